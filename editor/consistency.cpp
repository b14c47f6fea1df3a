// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/consistency.h"

#include "editor/channeledit.h"
#include "model/memoryview.h"

#include <QCoreApplication>
#include <algorithm>

namespace tqm4 {

namespace {

// Where a slot stands for the user: its bank and row, or its view and label.
QString placeOfSlot(const CloneImage &image, int slot)
{
    // The first BankCount views are the banks. The row counts from the bank's first slot: in a
    // bank starting at slot 100, slot 105 is row 5.
    if (slot < MemoryChannelCount) {
        for (int b = 0; b < BankCount; ++b) {
            const SlotRange r = ViewRange(image, b);
            if (r.contains(slot))
                return QCoreApplication::translate("Check", "Bank %1 row %2").arg(b).arg(slot - r.first);
        }
        // Reached when the bank sizes add up to less than the slot's number, so that no bank
        // extends to it.
        return QCoreApplication::translate("Check", "Memory %1 (no bank)").arg(slot);
    }
    // The tests go up through the slot regions, each relying on the ones before it having failed;
    // what remains is a priority slot.
    if (slot < FirstSearchPassSlot)
        return QCoreApplication::translate("Check", "Program Scan %1").arg(AllViewLabel(slot));
    if (slot < FirstPrioritySlot)
        return QCoreApplication::translate("Check", "Seach Pass %1").arg(slot - FirstSearchPassSlot);
    return QCoreApplication::translate("Check", "Priority %1").arg(slot - FirstPrioritySlot);
}

bool inside(double mhz, double low, double high)
{
    // Both edges belong to the range. The margin of 1e-9 MHz absorbs floating-point rounding, so a
    // frequency exactly on a band edge is not reported.
    return mhz >= low - 1e-9 && mhz <= high + 1e-9;
}

bool covered(int group, double mhz)
{
    // Groups 2 and 3 are held against the first 8 limits alone. For ModelT, entries 8 and 9 are
    // the refused ranges that cellular() reads, so they must not count as coverage.
    const int bands = group >= 2 ? 8 : BandCount;
    for (int b = 0; b < bands; ++b)
        if (inside(mhz, BandLimit(group, b, 0), BandLimit(group, b, 1)))
            return true;
    return false;
}

bool cellular(int group, double mhz)
{
    if (group != ModelT)
        return false;
    return inside(mhz, BandLimit(group, 8, 0), BandLimit(group, 8, 1))
           || inside(mhz, BandLimit(group, 9, 0), BandLimit(group, 9, 1));
}

QString mhzText(double mhz) { return FormatMHz(mhz) + QStringLiteral(" MHz"); }

} // namespace

QList<ConsistencyFinding> CheckConsistency(const CloneImage &image)
{
    using Rule = ConsistencyFinding::Rule;
    QList<ConsistencyFinding> findings;
    // The index goes into the band limits and model names, so a value outside 0..3 is brought into
    // range first.
    const int group = std::clamp(image.ModelIndex, 0, 3);
    EditForm form;
    // The form is filled just for its stepEnabled list, which tells the steps this model group
    // offers.
    PrepareMemoryForm(form, group);

    for (int s = 0; s < RadioSlotCount; ++s) {
        const FieldValues &v = image.MemValue[s];
        const double mhz = v[FieldFrequency];
        if (mhz == 0)
            continue;
        const QString place = placeOfSlot(image, s);
        // A disabled slot is excused from the frequency checks, but its step is still checked
        // below. The cellular test comes first, so one frequency yields one finding, not two.
        if (image.MemEnable[s]) {
            if (cellular(group, mhz))
                findings.append({Rule::CellularRange, s, -1, place,
                                 QCoreApplication::translate("Check", "%1 lies in a cellular telephone range the "
                                                                      "receiver refuses")
                                     .arg(mhzText(mhz))});
            else if (!covered(group, mhz))
                findings.append({Rule::OutsideCoverage, s, -1, place,
                                 QCoreApplication::translate("Check", "%1 lies outside the bands of %2")
                                     .arg(mhzText(mhz), ModelName(group))});
        }
        const int step = int(v[FieldStep]);
        // The range tests must stand before the stepEnabled lookup, which they keep within bounds.
        // The message falls back to the bare number when there is no label for the step.
        if (step < 0 || step >= StepItemCount || !form.stepEnabled[step])
            findings.append({Rule::StepNotOffered, s, -1, place,
                             QCoreApplication::translate("Check", "step %1 is not offered by %2")
                                 .arg(step >= 0 && step < StepLabels().size() ? StepLabels().at(step) : QString::number(step),
                                      ModelName(group))});
    }

    for (int i = 0; i < 100; ++i) {
        const double a = image.MemValue[FirstSearchPassSlot + i][FieldFrequency];
        if (a == 0)
            continue;
        // Each channel is compared with the earlier ones and the search stops at the first match.
        // If channels 5, 9 and 12 share a frequency, 9 and 12 are each reported against 5, and 5
        // itself is not.
        for (int j = 0; j < i; ++j) {
            if (image.MemValue[FirstSearchPassSlot + j][FieldFrequency] == a) {
                findings.append({Rule::SearchPassDuplicate, FirstSearchPassSlot + i, -1,
                                 placeOfSlot(image, FirstSearchPassSlot + i),
                                 QCoreApplication::translate("Check", "%1 is also in Seach Pass %2").arg(mhzText(a)).arg(j)});
                break;
            }
        }
    }

    for (int n = 0; n < 50; ++n) {
        // The edges of a pair lie side by side, A before B: pair 3 uses the slots at offsets 6 and
        // 7.
        const int slotA = FirstScanEdgeSlot + 2 * n;
        const double a = image.MemValue[slotA][FieldFrequency];
        const double b = image.MemValue[slotA + 1][FieldFrequency];
        // A pair with an edge still at 0 is incomplete and is passed over; equal edges are
        // accepted.
        if (a != 0 && b != 0 && a > b)
            findings.append({Rule::ScanEdgesReversed, slotA, -1, QCoreApplication::translate("Check", "Program Scan pair %1").arg(n),
                             QCoreApplication::translate("Check", "edge A (%1) lies above edge B (%2)").arg(mhzText(a), mhzText(b))});
    }

    int total = 0;
    for (int b = 0; b < BankCount; ++b)
        total += image.BankSizes[b];
    if (total > MemoryChannelCount)
        findings.append({Rule::BanksOverfull, -1, -1, QCoreApplication::translate("Check", "Banks"),
                         QCoreApplication::translate("Check", "the bank sizes add up to %1, more than 1000; saving or "
                                                              "writing cuts them")
                             .arg(total)});

    for (int b = 0; b < BankCount; ++b)
        if (image.LinkFlags[b] && image.BankSizes[b] <= 0)
            findings.append({Rule::LinkOnEmptyBank, -1, b, QCoreApplication::translate("Check", "Bank %1").arg(b),
                             QCoreApplication::translate("Check", "is linked but holds no channel")});
    return findings;
}

QStringList ConsistencyLines(const QList<ConsistencyFinding> &findings)
{
    if (findings.isEmpty())
        return {QCoreApplication::translate("Check", "No problems found.")};
    QStringList lines;
    // Giving both texts to one arg() call replaces the markers in a single pass, so a percent sign
    // and digit inside the place is not taken for a marker.
    for (const ConsistencyFinding &f : findings)
        lines << QCoreApplication::translate("Check", "%1: %2").arg(f.place, f.text);
    return lines;
}

} // namespace tqm4
