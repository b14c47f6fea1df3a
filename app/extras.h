// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows of the further commands: a text report dialog (verify results,
// the import report), the table of File > Compare, and the summary box after a CSV
// import that offers the full report.

#include "files/importreport.h"
#include "model/compare.h"
#include "files/csv.h"
#include "model/cloneimage.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QStringList>

class QPlainTextEdit;
class QTableView;

namespace tqm4 {

class MessageBoxes;

// A read-only text with a Close button, shown without blocking.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportDialog(QWidget *parent = nullptr);
    void setLines(const QStringList &lines);
    QString text() const;

private:
    QPlainTextEdit *m_text;
};

// Shows the lines in the parent's report dialog of that object name (made on first use,
// then reused) and raises it.
ReportDialog *ShowReport(QWidget *parent, const QString &objectName, const QString &title,
                         const QStringList &lines);

// The differences as a table: group, where, field, this image, the other file.
class DifferenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { GroupColumn, WhereColumn, FieldColumn, ThisColumn, OtherColumn, ColumnCount };
    explicit DifferenceModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setDifferences(const QList<ImageDifference> &differences);
    const QList<ImageDifference> &differences() const { return m_differences; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ImageDifference> m_differences;
};

// File > Compare: the table of differences; a double-click on a channel row asks to
// jump to its slot, on a VFO band row to its band.
class CompareDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompareDialog(QWidget *parent = nullptr);
    void setComparison(const QString &otherPath, const QList<ImageDifference> &differences);
    QTableView *table() const { return m_table; }
    DifferenceModel *differenceModel() const { return m_model; }

signals:
    void jumpRequested(int slot);
    void bandJumpRequested(int band);

private:
    QTableView *m_table;
    DifferenceModel *m_model;
};

// The summary box after a CSV import ("Import Report"): an information box with the
// counts, OK the default, and "Show Report" for the whole report in a report dialog
// ("dlgImportReport") when any record was recognised.
void ShowImportSummary(QWidget *parent, MessageBoxes &messages, const CsvImportReport &report,
                       const CloneImage *image = nullptr);

} // namespace tqm4
