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

} // namespace tqm4
