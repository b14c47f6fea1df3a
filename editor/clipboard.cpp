// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/clipboard.h"
#include "files/importreport.h"

#include "editor/channelcommands.h"
#include "model/memoryview.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace tqm4 {

namespace {

// The export's records: the header, the 14 bands, then slots 0..1209.
constexpr int FirstSlotRecord = 1 + BandCount;

// The returned text also serves as the grouping key in PasteSummary(), so two outcomes with the
// same text would be counted as one reason. Dropped records get the import's own reason, which
// splits them into as many groups as there are reasons.
QString outcomeText(const PastedRecord &record)
{
    switch (record.outcome) {
    case PastedRecord::Outcome::Pasted: return {};
    case PastedRecord::Outcome::Dropped: return CsvDropReasonText(record.record.reason);
    case PastedRecord::Outcome::NotAChannel: return QCoreApplication::translate("Clipboard", "a VFO band");
    case PastedRecord::Outcome::Repeated: return QCoreApplication::translate("Clipboard", "repeated label");
    case PastedRecord::Outcome::NoSlot: return QCoreApplication::translate("Clipboard", "no slot left in the view");
    }
    return {};
}

} // namespace

QString CopySlotsText(const CloneImage &image, const QList<int> &slotList)
{
    QString text;
    if (slotList.isEmpty())
        return text;
    // The whole image is exported once, and the wanted records are then picked by position: slot s
    // is record 15 + s, so slot 0 is record 15 and slot 1209 is record 1224. A slot listed twice
    // is copied twice.
    const QStringList records = CsvExportRecords(image);
    for (int slot : slotList) {
        if (slot < 0 || slot >= RadioSlotCount || FirstSlotRecord + slot >= records.size())
            continue;
        text += records.at(FirstSlotRecord + slot);
        text += QLatin1String("\r\n");
    }
    return text;
}

QString CutSlots(CloneImage &image, const QList<int> &slotList)
{
    // The text has to be taken before the loop, since ClearSlot() wipes what the export reads.
    const QString text = CopySlotsText(image, slotList);
    for (int slot : slotList) {
        if (slot < 0 || slot >= RadioSlotCount)
            continue;
        ClearSlot(image, slot);
    }
    return text;
}

int PasteResult::pastedCount() const
{
    return int(std::count_if(records.begin(), records.end(),
                             [](const PastedRecord &r) { return r.outcome == PastedRecord::Outcome::Pasted; }));
}

int PasteResult::notPastedCount() const
{
    return int(records.size()) - pastedCount();
}

// Slots come out in ascending order, because PasteSlotsText() gives record i the slot firstSlot +
// i.
QList<int> PasteResult::pastedSlots() const
{
    QList<int> slotList;
    for (const PastedRecord &r : records)
        if (r.outcome == PastedRecord::Outcome::Pasted)
            slotList << r.slot;
    return slotList;
}

PasteResult PasteSlotsText(CloneImage &image, int view, int firstSlot, const QString &text)
{
    PasteResult result;
    // The import converts and checks into an image of its own; only usable records are
    // then copied into the view's slotList.
    CloneImage converted;
    QByteArray bytes = text.toUtf8();
    // QBuffer works on the byte array it is given a pointer to, so `bytes` must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvImportReport report;
    if (ImportCsv(converted, buffer, &report) != FileResult::Ok) {
        result.ok = false;
        // A failed import that names no error is reported as ReadFailed, so a result with ok =
        // false from here carries an error. `image` has not been touched yet.
        result.error = report.error == CsvError::None ? CsvError::ReadFailed : report.error;
        return result;
    }

    // The conversion keeps one row per section and label: the last record naming it.
    auto key = [](const CsvRecordReport &r) { return r.target == CsvTarget::Band ? -1 - r.index : r.index; };
    // Bands take the keys -1, -2, ... and slots keep 0 and up, so band 0 and slot 0 do not
    // collide. Later records overwrite earlier ones: if records 0 and 2 both name slot 5, the
    // entry for 5 is 2 and record 0 counts as repeated.
    QHash<int, qsizetype> lastStored;
    for (qsizetype i = 0; i < report.records.size(); ++i)
        if (report.records.at(i).stored())
            lastStored[key(report.records.at(i))] = i;

    const SlotRange range = ViewRange(image, view);
    const bool startInView = range.contains(firstSlot) && firstSlot < RadioSlotCount;
    for (qsizetype i = 0; i < report.records.size(); ++i) {
        PastedRecord pasted;
        pasted.record = report.records.at(i);
        // Computed in 64 bits so that a long text cannot overflow int before the range test. With
        // firstSlot 100 and a view ending at 101, the third record gets 102 and is NoSlot.
        const qint64 slot = qint64(firstSlot) + i;
        if (!startInView || slot > range.last()) {
            pasted.outcome = PastedRecord::Outcome::NoSlot;
            result.records << pasted;
            continue;
        }
        pasted.slot = int(slot);
        // The order of the tests matters. Only stored records are in lastStored, and value() gives
        // 0 for a missing key, which would match record 0. Bands must be sorted out before the
        // copy, as their index is no slot number.
        if (!pasted.record.stored())
            pasted.outcome = PastedRecord::Outcome::Dropped;
        else if (pasted.record.target != CsvTarget::Slot)
            pasted.outcome = PastedRecord::Outcome::NotAChannel;
        else if (lastStored.value(key(pasted.record)) != i)
            pasted.outcome = PastedRecord::Outcome::Repeated;
        else {
            // The label says where the import put the record, the position says where it goes: a
            // first record labelled slot 5, pasted at 100, is copied from converted slot 5 to
            // image slot 100.
            const int from = pasted.record.index;
            image.MemValue[slot] = converted.MemValue[from];
            image.MemText[slot] = converted.MemText[from];
            image.MemEnable[slot] = converted.MemEnable[from];
            pasted.outcome = PastedRecord::Outcome::Pasted;
        }
        result.records << pasted;
    }
    return result;
}

QString PasteSummary(const PasteResult &result)
{
    if (!result.ok) {
        switch (result.error) {
        case CsvError::UnclosedQuote: return QCoreApplication::translate("Clipboard", "Nothing pasted: a quote is not closed");
        case CsvError::NumberTooLarge: return QCoreApplication::translate("Clipboard", "Nothing pasted: a train value is too large");
        default: return QCoreApplication::translate("Clipboard", "Nothing pasted: the text ends inside a record");
        }
    }
    if (result.records.isEmpty())
        return QCoreApplication::translate("Clipboard", "Nothing to paste");
    const int pasted = result.pastedCount();
    QString text = pasted == 1 ? QCoreApplication::translate("Clipboard", "1 row pasted") : QCoreApplication::translate("Clipboard", "%1 rows pasted").arg(pasted);
    const int notPasted = result.notPastedCount();
    if (notPasted == 0)
        return text;
    // The reasons, most frequent first.
    QMap<QString, int> reasons;
    for (const PastedRecord &r : result.records)
        if (r.outcome != PastedRecord::Outcome::Pasted)
            ++reasons[outcomeText(r)];
    QList<QPair<int, QString>> ordered;
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        ordered << qMakePair(it.value(), it.key());
    // The map delivers the reasons sorted by text, and the stable sort keeps that order among
    // equal counts, so the same result reads the same each time.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList parts;
    // A single reason needs no count, as it would repeat the total. With two repeated labels and
    // one band after four pasted rows the line reads "4 rows pasted, 3 not pasted (2 repeated
    // label, 1 a VFO band)".
    for (const auto &p : ordered)
        parts << (ordered.size() == 1 ? p.second : QCoreApplication::translate("Clipboard", "%1 %2").arg(p.first).arg(p.second));
    text = QCoreApplication::translate("Clipboard", "%1, %2 not pasted (%3)")
               .arg(text)
               .arg(notPasted)
               .arg(parts.join(QCoreApplication::translate("Clipboard", ", ")));
    return text;
}

} // namespace tqm4
