// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/importreport.h"

#include "model/compare.h"

#include <QCoreApplication>

namespace tqm4 {

// Turns the results of two kinds of import, CSV records and channel-list rows, into translated
// text. Both halves are built alike: a switch gives the phrase for a drop reason, one function
// builds a text line per record or row, and another sums up the whole import in a sentence or two.
// The line builders call the phrase functions for whatever was dropped. After a failed import,
// ChannelListReportLines closes with the text of ChannelListSummaryText, while ImportReportLines
// words its own last line. The functions keep no state: they read the report, and the image if
// there is one, and return new strings.
QString CsvDropReasonText(CsvDropReason reason)
{
    // There is no default label, so a compiler that checks enum switches can point out a reason
    // added without a phrase. A value that matches no case reaches the empty return below.
    switch (reason) {
    case CsvDropReason::None: return {};
    case CsvDropReason::UnknownSection: return QCoreApplication::translate("ImportReport", "unknown section");
    case CsvDropReason::EmptyLabel: return QCoreApplication::translate("ImportReport", "empty label");
    case CsvDropReason::UnusableLabel: return QCoreApplication::translate("ImportReport", "unusable label");
    case CsvDropReason::ZeroFrequency: return QCoreApplication::translate("ImportReport", "zero frequency");
    case CsvDropReason::FrequencyOutOfRange: return QCoreApplication::translate("ImportReport", "frequency out of range");
    case CsvDropReason::UnknownMode: return QCoreApplication::translate("ImportReport", "unknown mode");
    case CsvDropReason::UnknownStep: return QCoreApplication::translate("ImportReport", "unknown step");
    case CsvDropReason::SecretOutOfRange: return QCoreApplication::translate("ImportReport", "secret code out of range");
    case CsvDropReason::OffsetOutOfRange: return QCoreApplication::translate("ImportReport", "offset out of range");
    }
    return {};
}

QStringList ImportReportLines(const CsvImportReport &report, const CloneImage *image)
{
    QStringList lines;
    for (const CsvRecordReport &r : report.records) {
        // Where the record goes (or would have gone): its channel or band.
        QString place;
        // Band is tested first because the index then counts VFO bands, not slots. A negative
        // index leaves place empty, which picks the shorter "dropped" wording further down.
        // SlotPlaceText is reached only with an image and an index below SlotCount; otherwise the
        // bare slot number is shown.
        if (r.target == CsvTarget::Band && r.index >= 0)
            place = QCoreApplication::translate("ImportReport", "VFO band %1").arg(r.index);
        else if (r.target != CsvTarget::None && r.index >= 0 && image && r.index < SlotCount)
            place = SlotPlaceText(*image, r.index);
        else if (r.target != CsvTarget::None && r.index >= 0)
            place = QCoreApplication::translate("ImportReport", "slot %1").arg(r.index);
        // Both texts go into one arg() call, so a "%2" inside the section text is not taken for a
        // placeholder. With an empty label the trim removes the space left behind: "MEMORY "
        // becomes "MEMORY".
        const QString record = QStringLiteral("%1 %2").arg(r.section, r.label).trimmed();
        QString line;
        // The line number is filled in first and the text from the file last, in a single call. In
        // the other order, a label containing "%1" would swallow the number.
        if (r.stored())
            line = QCoreApplication::translate("ImportReport", "Line %1  %2  stored in %3")
                       .arg(r.line)
                       .arg(record, place);
        else if (!place.isEmpty())
            line = QCoreApplication::translate("ImportReport", "Line %1  %2  dropped: %3 (for %4)")
                       .arg(r.line)
                       .arg(record, CsvDropReasonText(r.reason), place);
        else
            line = QCoreApplication::translate("ImportReport", "Line %1  %2  dropped: %3")
                       .arg(r.line)
                       .arg(record, CsvDropReasonText(r.reason));
        lines << line.trimmed();
    }
    // The records read before the error stay listed; this line comes after them.
    if (report.error != CsvError::None)
        lines << QCoreApplication::translate("ImportReport", "The import stopped at line %1: the file is damaged.")
                     .arg(report.errorLine);
    return lines;
}

QString ImportSummaryText(const CsvImportReport &report)
{
    // Whole sentences for one record and for several: tqm4 has no translation to give
    // the plural forms, and the window's translation words each on its own.
    // A failed import wrote nothing anywhere: its count is of what was read, never of
    // records "imported".
    if (report.error != CsvError::None) {
        const int read = report.storedCount();
        // The 1 is part of this sentence, so %2 is the dropped count here but the stored count in
        // the plural sentence below. A translation has to keep the two apart.
        if (read == 1)
            return QCoreApplication::translate("ImportReport", "The import failed at line %1 (File Open Error): 1 record "
                                                               "read before it, %2 dropped.")
                .arg(report.errorLine)
                .arg(report.droppedCount());
        return QCoreApplication::translate("ImportReport", "The import failed at line %1 (File Open Error): %2 records "
                                                           "read before it, %3 dropped.")
            .arg(report.errorLine)
            .arg(read)
            .arg(report.droppedCount());
    }
    // Tested only after the error, so a failed import without a single record is still reported as
    // failed.
    if (report.records.isEmpty())
        return QCoreApplication::translate("ImportReport", "No records of this model were found.");
    const int stored = report.storedCount();
    // Zero takes the plural sentence: "0 records imported, 2 dropped."
    if (stored == 1)
        return QCoreApplication::translate("ImportReport", "1 record imported, %1 dropped.").arg(report.droppedCount());
    return QCoreApplication::translate("ImportReport", "%1 records imported, %2 dropped.")
        .arg(stored)
        .arg(report.droppedCount());
}

// ---- Channel lists ----------------------------------------------------------------------

QString ChannelListDropText(const ChannelListRow &row, int modelIndex)
{
    // The meaning of dropDetail depends on the drop kind: a location, a frequency, a mode, a
    // range, a group, or the line that replaced this one. modelIndex matters only for the two
    // phrases that name the model.
    switch (row.drop) {
    case ChannelListDrop::None: return {};
    case ChannelListDrop::NoLocation: return QCoreApplication::translate("ImportReport", "no location");
    case ChannelListDrop::BadLocation:
        // The limits 0 and 999 are part of the translated text and do not follow SlotCount; the
        // same goes for 999 and bank 49 in the phrases below.
        return QCoreApplication::translate("ImportReport", "location %1 is not a channel 0 to 999").arg(row.dropDetail);
    case ChannelListDrop::NoSlotLeft: return QCoreApplication::translate("ImportReport", "no channel left after 999");
    case ChannelListDrop::NoFrequency: return QCoreApplication::translate("ImportReport", "no frequency");
    case ChannelListDrop::BadFrequency:
        return QCoreApplication::translate("ImportReport", "frequency %1 is not one the receiver holds").arg(row.dropDetail);
    case ChannelListDrop::FrequencyOutOfBand:
        return QCoreApplication::translate("ImportReport", "frequency %1 MHz is outside the bands of %2").arg(row.dropDetail, ModelName(modelIndex));
    case ChannelListDrop::FrequencyRefused:
        return QCoreApplication::translate("ImportReport", "frequency %1 MHz is in a range %2 refuses").arg(row.dropDetail, ModelName(modelIndex));
    case ChannelListDrop::UnsupportedMode:
        return QCoreApplication::translate("ImportReport", "mode %1 is not one the receiver has").arg(row.dropDetail);
    case ChannelListDrop::RangeEntry:
        return QCoreApplication::translate("ImportReport", "a range %1 is a search, not a channel").arg(row.dropDetail);
    case ChannelListDrop::Unreadable: return QCoreApplication::translate("ImportReport", "not readable: %1").arg(row.dropDetail);
    case ChannelListDrop::Replaced: return QCoreApplication::translate("ImportReport", "replaced by line %1 for the same channel").arg(row.dropDetail);
    case ChannelListDrop::NoBankLeft:
        return QCoreApplication::translate("ImportReport", "group %1 finds no bank left after bank 49").arg(row.dropDetail);
    }
    return {};
}

QString ChannelListErrorText(ChannelListError error)
{
    // These phrases have no capital and no full stop, because ChannelListSummaryText sets them
    // after a colon and adds the detail and the stop itself.
    switch (error) {
    case ChannelListError::None: return {};
    case ChannelListError::OpenFailed: return QCoreApplication::translate("ImportReport", "the file cannot be opened");
    case ChannelListError::ReadFailed: return QCoreApplication::translate("ImportReport", "the file cannot be read whole");
    case ChannelListError::UnclosedQuote: return QCoreApplication::translate("ImportReport", "a quoted field runs to the end of the file");
    case ChannelListError::NoFrequencyColumn:
        return QCoreApplication::translate("ImportReport", "the first line names no Frequency column, so this is no channel list");
    case ChannelListError::NoLocationColumn:
        return QCoreApplication::translate("ImportReport", "the first line names no Location column, so this is no channel list");
    case ChannelListError::CloneUtilityCsv:
        return QCoreApplication::translate("ImportReport", "this is a clone utility CSV file, not a channel list");
    case ChannelListError::TooManyRows:
        return QCoreApplication::translate("ImportReport", "the file has more than %1 rows").arg(MaxChannelListRows);
    case ChannelListError::Malformed: return QCoreApplication::translate("ImportReport", "the file is damaged");
    case ChannelListError::UnknownFormat:
        return QCoreApplication::translate("ImportReport", "the file is none of the lists this program reads (channel list, gqrx bookmarks, "
                                                            "SDR# or SDR++ frequency manager, PortaPack Freqman)");
    }
    return {};
}

QStringList ChannelListReportLines(const ChannelListReport &report, const CloneImage *image)
{
    QStringList lines;
    if (!report.formatTitle.isEmpty())
        lines << QCoreApplication::translate("ImportReport", "Read as %1.").arg(report.formatTitle);
    lines << report.notes;
    for (const ChannelListRow &r : report.rows) {
        // The location is left out only when the row has none and the report names a format.
        // Without a format title an empty location is still printed, as a gap after "Location".
        // Location and name share one arg() call, so a percent sign in either stays as it is.
        QString line = r.location.isEmpty() && !report.formatTitle.isEmpty()
            ? QCoreApplication::translate("ImportReport", "Line %1  \"%2\"  ").arg(r.line).arg(r.name)
            : QCoreApplication::translate("ImportReport", "Line %1  Location %2  \"%3\"  ").arg(r.line).arg(r.location, r.name);
        if (r.stored()) {
            // From here on text is appended rather than filled into the line, so a "%1" in the
            // channel name cannot be replaced by the slot number.
            line += QCoreApplication::translate("ImportReport", "stored in channel %1").arg(r.slot);
            // SlotPlaceText is called only for a slot from 0 to SlotCount - 1; without an image
            // the channel number stands alone.
            if (image && r.slot >= 0 && r.slot < SlotCount)
                line += QStringLiteral(" (%1)").arg(SlotPlaceText(*image, r.slot));
            for (const QString &note : r.notes)
                line += QStringLiteral("; ") + note;
        } else {
            line += QCoreApplication::translate("ImportReport", "dropped: ") + ChannelListDropText(r, report.modelIndex);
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
        const QString where = report.errorLine > 0 ? QCoreApplication::translate("ImportReport", " at line %1").arg(report.errorLine) : QString();
        const QString detail = report.errorDetail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(report.errorDetail);
        return QCoreApplication::translate("ImportReport", "The import failed%1 (File Open Error): %2%3. Nothing was imported.")
            .arg(where, ChannelListErrorText(report.error), detail);
    }
    if (report.rows.isEmpty())
        return QCoreApplication::translate("ImportReport", "No channels were found.");
    const int stored = report.storedCount();
    // Only a count of exactly 1 takes the singular: "1 channel imported (0 changed on the way), 2
    // dropped." The noun is translated on its own and put in as %2.
    return QCoreApplication::translate("ImportReport", "%1 %2 imported (%3 changed on the way), %4 dropped.")
        .arg(stored)
        .arg(stored == 1 ? QCoreApplication::translate("ImportReport", "channel") : QCoreApplication::translate("ImportReport", "channels"))
        .arg(report.changedCount())
        .arg(report.droppedCount());
}

} // namespace tqm4
