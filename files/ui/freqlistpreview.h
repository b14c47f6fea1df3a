// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview of a frequency-list import: every row of the file with the channel it goes
// to, what it becomes, and what was dropped or changed and why, with the two choices that
// decide the places (banks from groups, the first channel). Nothing changes until the
// caller applies import() after the dialog was accepted.

#include "files/freqlist.h"

#include <QAbstractTableModel>
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tqm4 {

// One row a file row: Line, Name, Group, Channel, Becomes, What happens.
class FreqListPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColLine, ColName, ColGroup, ColChannel, ColBecomes, ColResult, ColumnCount };
    explicit FreqListPreviewModel(QObject *parent = nullptr);
    void setImport(const ChannelListImport *import);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Why a row is dropped, in the window's language (the report's text in English).
    static QString dropText(const ChannelListRow &row, int modelIndex);

private:
    const ChannelListImport *m_import = nullptr;
    QList<int> m_channelOfRow;   // index into m_import->channels, -1 for a dropped row
};

class DlgFreqListPreview : public QDialog {
    Q_OBJECT
public:
    explicit DlgFreqListPreview(QWidget *parent = nullptr);
    // The rows read from `fileName`, mapped for the image's model; `currentSlot` (0..999,
    // or -1) is the first channel offered.
    void setList(const QString &fileName, const FreqListRead &read, const CloneImage &image, int currentSlot);
    const ChannelListImport &import() const { return m_import; }
    QTableView *table() const { return m_table; }
    QCheckBox *banksFromGroups() const { return m_banks; }
    QSpinBox *firstSlot() const { return m_firstSlot; }
    QString summaryText() const;

private:
    void remap();

    FreqListRead m_read;
    const CloneImage *m_image = nullptr;
    ChannelListImport m_import;
    FreqListPreviewModel *m_model;
    QLabel *m_format;
    QCheckBox *m_banks;
    QSpinBox *m_firstSlot;
    QTableView *m_table;
    QLabel *m_summary;
    QPushButton *m_importButton;
};

} // namespace tqm4
