// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/memoryview.h"

#include <algorithm>

namespace tqm4 {

// Turns an entry of the bank selector into a caption, a run of slots and row labels. A bank stores
// no start: it follows from the sizes of the banks before it, read from the image at each call, so
// a changed size moves the later banks at once. The other views are fixed runs. RowLabels takes
// its run from ViewRange, which asks BankStart where a bank begins.
QString ViewName(int view)
{
    if (view >= 0 && view < BankCount)
        return QStringLiteral("Bank %1").arg(view);
    switch (view) {
    case ViewProgramScan: return QStringLiteral("Program Scan");
    case ViewSearchPass: return QStringLiteral("Seach Pass");
    case ViewPriority: return QStringLiteral("Priority");
    case ViewAll: return QStringLiteral("All");
    default: return {};
    }
}

int BankStart(const CloneImage &image, int bank)
{
    int start = 0;
    // A negative size counts as an empty bank.
    for (int i = 0; i < bank && i < BankCount; ++i)
        start += std::max<int>(image.BankSizes[i], 0);
    return std::clamp(start, 0, MemoryChannelCount);
}

SlotRange ViewRange(const CloneImage &image, int view)
{
    if (view >= 0 && view < BankCount) {
        const int start = BankStart(image, view);
        const int size = image.BankSizes[view];
        // With sizes 600, -5 and 700, bank 2 starts at 600 and its end is cut from 1300 to 1000,
        // so it shows 400 slots; bank 3 then starts at 1000 and is empty.
        const int end = std::clamp(start + std::max(size, 0), 0, MemoryChannelCount);
        return {start, std::max(end - start, 0)};
    }
    switch (view) {
    case ViewProgramScan: return {FirstScanEdgeSlot, 100};
    case ViewSearchPass: return {FirstSearchPassSlot, 100};
    case ViewPriority: return {FirstPrioritySlot, 10};
    case ViewAll: return {0, RadioSlotCount};
    default: return {0, 0};
    }
}

QString AllViewLabel(int slot)
{
    if (slot < FirstScanEdgeSlot)
        return QString::number(slot);
    if (slot < FirstSearchPassSlot) {
        // Two slots form a pair: n = 20 gives "10A" and n = 21 gives "10B".
        const int n = slot - FirstScanEdgeSlot;
        return QString::number(n / 2) + (n % 2 == 0 ? QLatin1Char('A') : QLatin1Char('B'));
    }
    if (slot < FirstPrioritySlot)
        return QStringLiteral("S%1").arg(slot - FirstSearchPassSlot);
    return QStringLiteral("Pr%1").arg(slot - FirstPrioritySlot);
}

QStringList RowLabels(const CloneImage &image, int view)
{
    const SlotRange range = ViewRange(image, view);
    QStringList labels;
    labels.reserve(range.count);
    for (int r = 0; r < range.count; ++r) {
        const int slot = range.first + r;
        if (view == ViewAll || view == ViewProgramScan)
            labels << AllViewLabel(slot);
        else
            labels << QString::number(r);
    }
    return labels;
}

} // namespace tqm4
