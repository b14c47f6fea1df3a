// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding a channel: a frequency (exact, or a range such as "144-146") or a text in the
// note, searched in every slot the receiver holds (0..1209), and the view that shows a
// slot found.

#include "model/cloneimage.h"

#include <QList>
#include <QString>

namespace tqm4 {

struct FindQuery {
    enum class Kind { Empty, Frequency, Range, Text };
    Kind kind = Kind::Empty;
    double low = 0;    // MHz; the frequency itself for Kind::Frequency
    double high = 0;
    QString text;      // the note text looked for (Kind::Text)
};

// "145.5" is a frequency; "144-146", "144 - 146", "144..146" a range (ends in either
// order, both included); anything else a note text (case does not matter). Blanks
// around the query are ignored.
FindQuery ParseFindQuery(const QString &query);
// A frequency matches to the Hz; a slot without a frequency matches no frequency or range.
bool SlotMatches(const CloneImage &image, int slot, const FindQuery &query);
// The matching slots, in slot order.
QList<int> FindSlots(const CloneImage &image, const FindQuery &query);
// The bank selector entry to show a slot in: the current view when it holds the slot,
// else the bank that holds it (a memory channel in no bank: "All"), "Program Scan",
// "Seach Pass" or "Priority".
int ViewHoldingSlot(const CloneImage &image, int slot, int currentView);

} // namespace tqm4
