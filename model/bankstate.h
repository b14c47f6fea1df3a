// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bank page's state as the core keeps it: the size texts and the link check boxes.

#include "model/cloneimage.h"

namespace tqm4 {

// Link check boxes from LinkFlags(0..49); a link on an empty bank clears itself.
// Returns true when a check state changed (which sets Modified, as the page does).
bool LinksToChecks(CloneImage &image);
// LinkFlags(0..49) from the check boxes (a check on an empty bank clears first).
void ChecksToLinks(CloneImage &image);
// Clears the link check of every bank whose size is 0 or less.
void ClearLinksOfEmptyBanks(CloneImage &image);
// Sum of the sizes of banks 0..49 (the text of lblAll).
int BankTotal(const CloneImage &image);

} // namespace tqm4
