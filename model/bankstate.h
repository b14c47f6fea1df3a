// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bank page's state as the core keeps it: the size texts and the link check boxes.
// The check boxes show the link flags of banks 0..49 themselves: a check clicked is the
// flag, and a link on an empty bank clears itself (the flag with it), so that what the
// page shows is what a save or a write sends.

#include "model/cloneimage.h"

namespace tqm4 {

// After a link block was read or loaded: the link of a bank whose size box shows 0
// clears itself. Returns true when a link was cleared.
bool LinksToChecks(CloneImage &image);
// Before the link block is encoded for a write or a save: the link of every bank whose
// size is 0 or less (after the bank table's cut) is cleared.
void ChecksToLinks(CloneImage &image);
// Sum of the sizes of banks 0..49 (the text of lblAll).
int BankTotal(const CloneImage &image);

} // namespace tqm4
