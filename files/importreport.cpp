// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/importreport.h"

#include "model/compare.h"

namespace tqm4 {

QString CsvDropReasonText(CsvDropReason reason)
{
    switch (reason) {
    case CsvDropReason::None: return {};
    case CsvDropReason::UnknownSection: return QStringLiteral("unknown section");
    case CsvDropReason::EmptyLabel: return QStringLiteral("empty label");
    case CsvDropReason::UnusableLabel: return QStringLiteral("unusable label");
    case CsvDropReason::ZeroFrequency: return QStringLiteral("zero frequency");
    case CsvDropReason::FrequencyOutOfRange: return QStringLiteral("frequency out of range");
    case CsvDropReason::UnknownMode: return QStringLiteral("unknown mode");
    case CsvDropReason::UnknownStep: return QStringLiteral("unknown step");
    case CsvDropReason::SecretOutOfRange: return QStringLiteral("secret code out of range");
    case CsvDropReason::OffsetOutOfRange: return QStringLiteral("offset out of range");
    }
    return {};
}

QStringList ImportReportLines(const CsvImportReport &report, const CloneImage *image)
{
    QStringList lines;
    for (const CsvRecordReport &r : report.records) {
        QString line = QStringLiteral("Line %1  %2 %3  ").arg(r.line).arg(r.section, r.label);
        if (r.stored()) {
            QString place;
            if (r.target == CsvTarget::Band)
                place = QStringLiteral("VFO band %1").arg(r.index);
            else if (image && r.index >= 0 && r.index < SlotCount)
                place = SlotPlaceText(*image, r.index);
            else
                place = QStringLiteral("slot %1").arg(r.index);
            line += QStringLiteral("stored in ") + place;
        } else {
            line += QStringLiteral("dropped: ") + CsvDropReasonText(r.reason);
        }
        lines << line.trimmed();
    }
    if (report.error != CsvError::None)
        lines << QStringLiteral("The import stopped at line %1: the file is damaged.").arg(report.errorLine);
    return lines;
}

QString ImportSummaryText(const CsvImportReport &report)
{
    // A failed import wrote nothing anywhere: its count is of what was read, never of
    // records "imported".
    if (report.error != CsvError::None) {
        const int read = report.storedCount();
        return QStringLiteral("The import failed at line %1 (File Open Error): %2 %3 read before it, %4 dropped.")
            .arg(report.errorLine)
            .arg(read)
            .arg(read == 1 ? QStringLiteral("record") : QStringLiteral("records"))
            .arg(report.droppedCount());
    }
    if (report.records.isEmpty())
        return QStringLiteral("No records of this model were found.");
    const int stored = report.storedCount();
    const int dropped = report.droppedCount();
    return QStringLiteral("%1 %2 imported, %3 dropped.")
        .arg(stored)
        .arg(stored == 1 ? QStringLiteral("record") : QStringLiteral("records"))
        .arg(dropped);
}

// ---- Channel lists ----------------------------------------------------------------------

QString ChannelListDropText(const ChannelListRow &row, int modelIndex)
{
    switch (row.drop) {
    case ChannelListDrop::None: return {};
    case ChannelListDrop::NoLocation: return QStringLiteral("no location");
    case ChannelListDrop::BadLocation:
        return QStringLiteral("location %1 is not a channel 0 to 999").arg(row.dropDetail);
    case ChannelListDrop::NoSlotLeft: return QStringLiteral("no channel left after 999");
    case ChannelListDrop::NoFrequency: return QStringLiteral("no frequency");
    case ChannelListDrop::BadFrequency:
        return QStringLiteral("frequency %1 is not one the receiver holds").arg(row.dropDetail);
    case ChannelListDrop::FrequencyOutOfBand:
        return QStringLiteral("frequency %1 MHz is outside the bands of %2").arg(row.dropDetail, ModelName(modelIndex));
    case ChannelListDrop::FrequencyRefused:
        return QStringLiteral("frequency %1 MHz is in a range %2 refuses").arg(row.dropDetail, ModelName(modelIndex));
    case ChannelListDrop::UnsupportedMode:
        return QStringLiteral("mode %1 is not one the receiver has").arg(row.dropDetail);
    }
    return {};
}

QString ChannelListErrorText(ChannelListError error)
{
    switch (error) {
    case ChannelListError::None: return {};
    case ChannelListError::OpenFailed: return QStringLiteral("the file cannot be opened");
    case ChannelListError::ReadFailed: return QStringLiteral("the file cannot be read whole");
    case ChannelListError::UnclosedQuote: return QStringLiteral("a quoted field runs to the end of the file");
    case ChannelListError::NoFrequencyColumn:
        return QStringLiteral("the first line names no Frequency column, so this is no channel list");
    case ChannelListError::TooManyRows:
        return QStringLiteral("the file has more than %1 rows").arg(MaxChannelListRows);
    }
    return {};
}

QStringList ChannelListReportLines(const ChannelListReport &report, const CloneImage *image)
{
    QStringList lines;
    for (const ChannelListRow &r : report.rows) {
        QString line = QStringLiteral("Line %1  Location %2  \"%3\"  ").arg(r.line).arg(r.location, r.name);
        if (r.stored()) {
            line += QStringLiteral("stored in channel %1").arg(r.slot);
            if (image && r.slot >= 0 && r.slot < SlotCount)
                line += QStringLiteral(" (%1)").arg(SlotPlaceText(*image, r.slot));
            for (const QString &note : r.notes)
                line += QStringLiteral("; ") + note;
        } else {
            line += QStringLiteral("dropped: ") + ChannelListDropText(r, report.modelIndex);
        }
        lines << line;
    }
    if (report.error != ChannelListError::None)
        lines << ChannelListSummaryText(report);
    return lines;
}

QString ChannelListSummaryText(const ChannelListReport &report)
{
    if (report.error != ChannelListError::None) {
        const QString where = report.errorLine > 0 ? QStringLiteral(" at line %1").arg(report.errorLine) : QString();
        return QStringLiteral("The import failed%1 (File Open Error): %2. Nothing was imported.")
            .arg(where, ChannelListErrorText(report.error));
    }
    if (report.rows.isEmpty())
        return QStringLiteral("No channels were found.");
    const int stored = report.storedCount();
    return QStringLiteral("%1 %2 imported (%3 changed on the way), %4 dropped.")
        .arg(stored)
        .arg(stored == 1 ? QStringLiteral("channel") : QStringLiteral("channels"))
        .arg(report.changedCount())
        .arg(report.droppedCount());
}

} // namespace tqm4
