// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ui/freqlistpreview.h"

#include "files/importreport.h"
#include "model/slotfields.h"

#include <QBrush>
#include <algorithm>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace tqm4 {

// Shows a frequency list before it is imported and maps it again whenever one of the two options
// changes. setList() takes the rows and the image, resets the options and calls remap(), which
// fills m_import and refreshes the table, the summary and the Import button. The table model holds
// only a pointer to the dialog's m_import, so the two must be changed in step. The image is held
// by pointer too and must outlive the last remap(); here it is only handed to the mapping as an
// option.
FreqListPreviewModel::FreqListPreviewModel(QObject *parent) : QAbstractTableModel(parent) {}

// The switch has no default, so a compiler can warn when a new drop reason is not listed. Until it
// is, the line after the switch falls back to the report's own text.
QString FreqListPreviewModel::dropText(const ChannelListRow &row, int modelIndex)
{
    switch (row.drop) {
    case ChannelListDrop::None: return {};
    case ChannelListDrop::NoLocation: return tr("no location");
    case ChannelListDrop::BadLocation: return tr("location %1 is not a channel 0 to 999").arg(row.dropDetail);
    case ChannelListDrop::NoSlotLeft: return tr("no channel left after 999");
    case ChannelListDrop::NoFrequency: return tr("no frequency");
    case ChannelListDrop::BadFrequency: return tr("frequency %1 is not one the receiver holds").arg(row.dropDetail);
    case ChannelListDrop::FrequencyOutOfBand:
        return tr("frequency %1 MHz is outside the bands of %2").arg(row.dropDetail, ModelName(modelIndex));
    case ChannelListDrop::FrequencyRefused:
        return tr("frequency %1 MHz is in a range %2 refuses").arg(row.dropDetail, ModelName(modelIndex));
    case ChannelListDrop::UnsupportedMode: return tr("mode %1 is not one the receiver has").arg(row.dropDetail);
    case ChannelListDrop::RangeEntry: return tr("a range %1 is a search, not a channel").arg(row.dropDetail);
    case ChannelListDrop::Unreadable: return tr("not readable: %1").arg(row.dropDetail);
    case ChannelListDrop::Replaced: return tr("replaced by line %1 for the same channel").arg(row.dropDetail);
    case ChannelListDrop::NoBankLeft: return tr("group %1 finds no bank left after bank 49").arg(row.dropDetail);
    }
    return ChannelListDropText(row, modelIndex);
}

// Keeps the pointer without copying, so the import must stay alive and unchanged until the next
// call; null empties the table.
void FreqListPreviewModel::setImport(const ChannelListImport *import)
{
    beginResetModel();
    m_import = import;
    m_channelOfRow.clear();
    if (m_import) {
        m_channelOfRow.reserve(m_import->report.rows.size());
        // Stored rows are numbered in order, which relies on channels holding one entry per stored
        // row in the same order. Rows stored, dropped, stored give 0, -1, 1.
        qsizetype next = 0;
        for (const ChannelListRow &row : m_import->report.rows)
            m_channelOfRow << (row.stored() ? int(next++) : -1);
    }
    endResetModel();
}

int FreqListPreviewModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent gets 0 rows because the table is flat and its cells have no children.
    return parent.isValid() || !m_import ? 0 : int(m_import->report.rows.size());
}

int FreqListPreviewModel::columnCount(const QModelIndex &parent) const
{
    // Does not depend on the import, so the headers stay when the table is empty.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FreqListPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!m_import || !index.isValid() || index.row() >= m_import->report.rows.size())
        return {};
    const ChannelListRow &row = m_import->report.rows.at(index.row());
    const int channel = m_channelOfRow.value(index.row(), -1);
    // An empty QVariant leaves stored rows in the view's normal text colour.
    if (role == Qt::ForegroundRole)
        return row.stored() ? QVariant() : QVariant(QBrush(Qt::darkRed));
    // The result text can be wider than its column, so the tooltip repeats the cell's text in
    // full.
    if (role == Qt::ToolTipRole && index.column() == ColResult)
        return data(index, Qt::DisplayRole);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColLine: return row.line;
    // The two-argument arg() fills both places in one pass, so a name from the file that contains
    // "%2" is not mistaken for a placeholder. Chained arg() calls would replace it.
    case ColName: return row.location.isEmpty() ? row.name : tr("%1 (Location %2)").arg(row.name, row.location);
    case ColGroup: return row.group;
    case ColChannel:
        if (!row.stored())
            return QString();
        return row.bank >= 0 ? tr("%1 (Bank %2)").arg(row.slot).arg(row.bank) : QString::number(row.slot);
    case ColBecomes: {
        // Covers the -1 of a dropped row as well as an index past the end of channels.
        if (channel < 0 || channel >= m_import->channels.size())
            return QString();
        const ChannelEntry &e = m_import->channels.at(channel).entry;
        QString text = QStringLiteral("%1  %2  %3").arg(FormatMHz(e.frequency), ModeText(e.mode), StepLabels().value(e.step));
        if (e.shift != 0)
            text += QStringLiteral("  %1 %2").arg(ShiftText(e.shift), FormatMHz(e.offset));
        // The tone is shown only when the upper four bits of option are 3, that is for 48 to 63:
        // 53 / 16 gives 3, 64 / 16 gives 4.
        if (e.option / 16 == 3)
            text += QStringLiteral("  Tone %1").arg(ToneLabels().value(e.tone));
        return text;
    }
    case ColResult:
        if (!row.stored())
            return tr("dropped: %1").arg(dropText(row, m_import->report.modelIndex));
        return row.notes.isEmpty() ? tr("stored") : row.notes.join(QStringLiteral("; "));
    }
    return {};
}

QVariant FreqListPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColLine: return tr("Line");
    case ColName: return tr("Name");
    case ColGroup: return tr("Group");
    case ColChannel: return tr("Channel");
    case ColBecomes: return tr("Becomes");
    case ColResult: return tr("What happens");
    }
    return {};
}

DlgFreqListPreview::DlgFreqListPreview(QWidget *parent) : QDialog(parent), m_model(new FreqListPreviewModel(this))
{
    setObjectName(QStringLiteral("dlgFreqListPreview"));
    setWindowTitle(tr("Import Frequency List"));
    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("lblFormat"));
    m_format->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_banks = new QCheckBox(tr("Put each group in a bank of its own"), this);
    m_banks->setObjectName(QStringLiteral("chkBanksFromGroups"));
    m_firstSlot = new QSpinBox(this);
    m_firstSlot->setObjectName(QStringLiteral("spnFirstSlot"));
    auto *firstLabel = new QLabel(tr("First channel:"), this);
    firstLabel->setBuddy(m_firstSlot);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblFreqListPreview"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Widths for the usual texts, set once: measuring 10,000 rows would cost more.
    const int digit = m_table->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths in digits for the first five columns; the sixth stretches over what is left. With
    // digits 7 pixels wide the first column gets 6 * 7 + 12 = 54 pixels.
    const int widths[] = {6, 20, 12, 13, 34};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c] * digit + 12);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    auto *buttons = new QDialogButtonBox(this);
    m_importButton = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    m_importButton->setObjectName(QStringLiteral("cmdImport"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *options = new QHBoxLayout;
    options->addWidget(m_banks);
    options->addSpacing(24);
    options->addWidget(firstLabel);
    options->addWidget(m_firstSlot);
    options->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_format);
    layout->addLayout(options);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    resize(1000, 540);

    // The spin box keeps its value while disabled, so unticking the box brings back the earlier
    // first channel. remap() passes both settings on either way.
    connect(m_banks, &QCheckBox::toggled, this, [this] {
        m_firstSlot->setEnabled(!m_banks->isChecked());
        remap();
    });
    // Fires for typed digits as well as for the arrows, so the whole list may be mapped several
    // times while a number is entered.
    connect(m_firstSlot, &QSpinBox::valueChanged, this, [this] { remap(); });
}

// Copies the rows but keeps only the address of the image. Choices made for an earlier list are
// dropped.
void DlgFreqListPreview::setList(const QString &fileName, const FreqListRead &read, const CloneImage &image,
                                 int currentSlot)
{
    m_read = read;
    m_image = &image;
    m_format->setText(tr("%1: %2, %n row(s)", nullptr, int(read.rows.size()))
                          .arg(QFileInfo(fileName).fileName(), FreqListFormatTitle(read.format)));
    // Without the blockers, resetting the controls could run remap() several times on half-set
    // options. They also silence the toggled handler, which is why the spin box is enabled by hand
    // below; the one remap() at the end is a direct call and still runs.
    const QSignalBlocker blockBanks(m_banks);
    const QSignalBlocker blockSlot(m_firstSlot);
    m_banks->setChecked(false);
    m_firstSlot->setEnabled(true);
    // A channel list may keep each row at its Location (the value below 0).
    m_firstSlot->setRange(read.byLocation ? -1 : 0, MemoryChannelCount - 1);
    // Qt shows this text in place of the minimum, here -1.
    m_firstSlot->setSpecialValueText(read.byLocation ? tr("By Location") : QString());
    // A list with locations starts at -1 whatever currentSlot is; otherwise a currentSlot of -1
    // becomes 0.
    m_firstSlot->setValue(read.byLocation ? -1 : std::max(0, currentSlot));
    remap();
}

void DlgFreqListPreview::remap()
{
    FreqListOptions options;
    options.modelIndex = m_image ? m_image->ModelIndex : 0;
    options.firstSlot = m_firstSlot->value() < 0 ? NoFirstSlot : m_firstSlot->value();
    options.banksFromGroups = m_banks->isChecked();
    options.image = m_image;
    // The model must let go of m_import before it is overwritten, or the view could read new rows
    // through the old row-to-channel index.
    m_model->setImport(nullptr);
    m_import = MapFrequencyList(m_read, options);
    // The address is the same as before, but the call is still needed: it rebuilds the index and
    // tells the view to reload.
    m_model->setImport(&m_import);
    m_summary->setText(summaryText());
    // With no channel stored there is nothing to apply, so the dialog can then only be cancelled.
    m_importButton->setEnabled(!m_import.channels.isEmpty());
}

QString DlgFreqListPreview::summaryText() const
{
    const ChannelListReport &report = m_import.report;
    QString text = tr("Channels imported: %1").arg(report.storedCount()) + QStringLiteral("   ")
        + tr("Rows dropped: %1").arg(report.droppedCount()) + QStringLiteral("   ")
        + tr("Changed on the way: %1").arg(report.changedCount());
    // Counts only banks that received channels: sizes 0, 12 and 5 give 2.
    const auto set = std::count_if(m_import.banks.begin(), m_import.banks.end(),
                                   [](const ChannelListImport::Bank &b) { return b.size > 0; });
    if (set > 0)
        text += QStringLiteral("   ") + tr("Banks set: %1").arg(set);
    for (const QString &note : report.notes)
        text += QLatin1Char('\n') + note;
    return text;
}

} // namespace tqm4
