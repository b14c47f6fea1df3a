// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/extras.h"
#include "editor/ui/messageboxes.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace tqm4 {

// ---- Report dialog --------------------------------------------------------------------

ReportDialog::ReportDialog(QWidget *parent) : QDialog(parent)
{
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("reportText"));
    m_text->setReadOnly(true);
    // Long lines wrap at the window's edge: nothing of a line is out of sight.
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A fixed-pitch font keeps text lined up where lines are padded with spaces.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the box emits rejected() and not accepted(). Without this
    // connection the button would do nothing.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(560, 380);
}

void ReportDialog::setLines(const QStringList &lines)
{
    // Replaces the whole text, so a reused dialog shows only the latest report.
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
}

QString ReportDialog::text() const
{
    return m_text->toPlainText();
}

ReportDialog *ShowReport(QWidget *parent, const QString &objectName, const QString &title,
                         const QStringList &lines)
{
    // Only direct children are searched, so a dialog of the same name deeper in the window tree is
    // not taken by mistake. Without a parent there is nothing to search: each call makes a new
    // dialog, which the caller has to delete.
    auto *dialog = parent ? parent->findChild<ReportDialog *>(objectName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!dialog) {
        dialog = new ReportDialog(parent);
        // The name is the key by which the next call finds this dialog again.
        dialog->setObjectName(objectName);
    }
    dialog->setWindowTitle(title);
    dialog->setLines(lines);
    dialog->show();
    // A reused dialog may already be open behind other windows, where show() alone would not bring
    // it forward.
    dialog->raise();
    return dialog;
}

// ---- Differences table ----------------------------------------------------------------

void DifferenceModel::setDifferences(const QList<ImageDifference> &differences)
{
    // The list may change only between the begin and end calls. They make attached views drop
    // their old indexes and read the rows again.
    beginResetModel();
    m_differences = differences;
    endResetModel();
}

int DifferenceModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children. columnCount()
    // follows the same rule.
    return parent.isValid() ? 0 : int(m_differences.size());
}

int DifferenceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferenceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_differences.size())
        return {};
    const ImageDifference &d = m_differences.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case GroupColumn: return DiffGroupName(d.group);
        case WhereColumn: return d.where;
        case FieldColumn: return d.field;
        case ThisColumn: return d.valueA;
        case OtherColumn: return d.valueB;
        default: return {};
        }
    }
    // The slot is tested before the band, in the same order as the double-click handler in
    // CompareDialog, so the tip names the jump that will follow. A row with both negative has no
    // tip and no jump. Change the two places together.
    if (role == Qt::ToolTipRole && d.slot >= 0)
        return tr("Double-click to show this channel in the memory grid");
    if (role == Qt::ToolTipRole && d.band >= 0)
        return tr("Double-click to show this band in the VFO grid");
    return {};
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and the other roles, such as alignment, keep the base class's defaults.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case GroupColumn: return tr("Group");
    case WhereColumn: return tr("Where");
    case FieldColumn: return tr("Field");
    case ThisColumn: return tr("This image");
    case OtherColumn: return tr("Other file");
    default: return {};
    }
}

CompareDialog::CompareDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgCompare"));
    m_model = new DifferenceModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblDifferences"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // The view sits directly on the model, so the index's row is also the position in the list of
    // differences. A sorting proxy between them would break this unless the index were mapped back
    // first.
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid() || index.row() >= m_model->differences().size())
            return;
        const ImageDifference &d = m_model->differences().at(index.row());
        if (d.slot >= 0)
            emit jumpRequested(d.slot);
        else if (d.band >= 0)
            emit bandJumpRequested(d.band);
    });
    auto *note = new QLabel(tr("Double-click a channel or VFO band row to show it."), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(720, 420);
}

void CompareDialog::setComparison(const QString &otherPath, const QList<ImageDifference> &differences)
{
    // tr() puts the count in for %n first, and arg() then fills %1 with the file name without its
    // folder. Three differences against /data/old.QM4 give "Compare with old.QM4 - 3
    // difference(s)" when untranslated.
    setWindowTitle(tr("Compare with %1 - %n difference(s)", nullptr, int(differences.size()))
                       .arg(QFileInfo(otherPath).fileName()));
    m_model->setDifferences(differences);
    // Widths are measured from the cells, so this has to follow the new rows. The last column
    // still stretches to the edge.
    m_table->resizeColumnsToContents();
}

// ---- Import report --------------------------------------------------------------------

void ShowImportSummary(QWidget *parent, MessageBoxes &messages, const CsvImportReport &report,
                       const CloneImage *image)
{
    // An information box with OK the default; "Show Report" opens every record's line.
    const QString title = QCoreApplication::translate("ImportReport", "Import Report");
    // An error alone is enough to offer the report, even when no record was read; only an import
    // with neither records nor an error goes without.
    const bool any = !report.records.isEmpty() || report.error != CsvError::None;
    // The box comes first, and a true answer opens the report. Its fixed object name lets the next
    // import under the same parent reuse the window.
    if (messages.information(parent, title, ImportSummaryText(report), any ? QCoreApplication::translate("ImportReport", "Show &Report") : QString()))
        ShowReport(parent, QStringLiteral("dlgImportReport"), title, ImportReportLines(report, image));
}

} // namespace tqm4
