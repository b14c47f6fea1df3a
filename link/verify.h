// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Verify against the receiver: reads the blocks that a memory write of a view would send
// (bank table, link block, enable flags, for "Seach Pass" and "All" also the search-pass
// order table and settings block 2, then the channel blocks of the view) and compares
// them with what the image encodes. Nothing is written and the image is not changed.
//
// Enable flags: only the flags a write of the view would leave on the receiver are
// compared, i.e. those of the view's slots (a write keeps the receiver's own flags for
// every other slot). Settings block 2: only its search-pass count byte.

#include "link/outcome.h"
#include "model/compare.h"
#include "model/cloneimage.h"

#include <QList>

namespace tqm4 {

class SerialLink;
class TransferObserver;

struct VerifyResult {
    // How the reads ended (Ok, the failure, Busy, Cancelled).
    TransferOutcome outcome = {LinkResult::Busy, {}, {}};
    // Banks and links, enable flags, channels (field names as the grid names them) and
    // receiver blocks (order table, search-pass count, raw block contents that decode
    // alike but differ); value A is the image's, value B the receiver's. On a failed
    // transfer the differences found before the failure.
    QList<ImageDifference> differences;
    int blocksRead = 0;
    // Every block read and alike.
    bool matches() const { return outcome.ok() && differences.isEmpty(); }
    // Every block read, and some differ.
    bool differs() const { return outcome.ok() && !differences.isEmpty(); }
};

// Runs under the link's transfer lock (a second transfer meanwhile ends as Busy, without
// a message); the memory buttons are busy while it runs, progress follows the channel
// loop, a failed step is reported once through the observer ("COM Port Error" /
// "Communication Error") as the transfers do.
VerifyResult VerifyView(const CloneImage &image, int view, SerialLink &link, TransferObserver &observer);

// The result as lines for the command line and a summary box: "All blocks match." or
// "N differences:" followed by DifferenceLines; "Verify stopped: the transfer failed."
// first on a failure.
QStringList VerifyResultLines(const VerifyResult &result);

} // namespace tqm4
