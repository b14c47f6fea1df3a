// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The views of the bank selector: which slots a view shows and the row labels.

#include "model/cloneimage.h"
#include <QStringList>

namespace tqm4 {

struct SlotRange {
    int first = 0;  // first slot
    int count = 0;  // number of slots (0 for an empty bank)
    int last() const { return first + count - 1; }
    bool contains(int slot) const { return slot >= first && slot < first + count; }
};

// Caption of a selector entry: "Bank 0".."Bank 49", "Program Scan", "Seach Pass",
// "Priority", "All".
QString ViewName(int view);
// Slots of a view. A bank's range is clamped to the 1000 memory channels, so bank
// sizes that are negative or run past 1000 never reach other slots.
SlotRange ViewRange(const CloneImage &image, int view);
// First slot of bank b: sum of BankSizes items 0..b-1, negative sizes counting as 0,
// clamped to 0..1000.
int BankStart(const CloneImage &image, int bank);
// Row labels of a view, rows 1 onwards.
QStringList RowLabels(const CloneImage &image, int view);
// The label of a slot in the view "All": "0".."999", "0A".."49B", "S0".."S99", "Pr0".."Pr9".
QString AllViewLabel(int slot);

} // namespace tqm4
