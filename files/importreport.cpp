// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/importreport.h"

#include "model/compare.h"

#include <QCoreApplication>

namespace tqm4 {

QString CsvDropReasonText(CsvDropReason reason)
{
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
        if (r.target == CsvTarget::Band && r.index >= 0)
            place = QCoreApplication::translate("ImportReport", "VFO band %1").arg(r.index);
        else if (r.target != CsvTarget::None && r.index >= 0 && image && r.index < SlotCount)
            place = SlotPlaceText(*image, r.index);
        else if (r.target != CsvTarget::None && r.index >= 0)
            place = QCoreApplication::translate("ImportReport", "slot %1").arg(r.index);
        const QString record = QStringLiteral("%1 %2").arg(r.section, r.label).trimmed();
        QString line;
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
    if (report.records.isEmpty())
        return QCoreApplication::translate("ImportReport", "No records of this model were found.");
    const int stored = report.storedCount();
    if (stored == 1)
        return QCoreApplication::translate("ImportReport", "1 record imported, %1 dropped.").arg(report.droppedCount());
    return QCoreApplication::translate("ImportReport", "%1 records imported, %2 dropped.")
        .arg(stored)
        .arg(report.droppedCount());
}

} // namespace tqm4
