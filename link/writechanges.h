// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Write changes": sends the receiver only what differs between the image and a baseline
// (the image as last read from, or written to, the receiver).
//
// Channel records that differ are written as they are. The shared blocks that the changes
// touch (bank table, bank links, enable flags, and for a change among the search-pass
// channels the search-pass order table and the count in settings block 2) are first read
// from the receiver; only the banks, links and flags the user changed are replaced in
// them, so nothing the user did not change is altered on the receiver. Every block
// written is then read back and compared.

#include "link/outcome.h"
#include "model/cloneimage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tqm4 {

class SerialLink;
class TransferObserver;

struct ChangePlan {
    QList<int> channels;   // slots 0..1209 whose channel record differs
    QList<int> flags;      // slots 0..1239 whose enable flag differs
    QList<int> banks;      // bank table items 0..50 whose size differs
    QList<int> links;      // link flags 0..55 that differ
    bool searchPass = false; // a search-pass channel or its flag changed
    int imageModel = 0;
    int baselineModel = 0;

    bool sameModel() const { return imageModel == baselineModel; }
    bool isEmpty() const { return channels.isEmpty() && flags.isEmpty() && banks.isEmpty() && links.isEmpty(); }
    // Exchanges the write will need, about (for the progress bar and the summary).
    int estimatedExchanges() const;
};

// What differs between image and baseline, as a write to the receiver would see it
// (records as encoded, the bank table as its encoding cuts it, the link checks as a write
// copies them into the flags). Notes and slots 1210..1239 never travel, except the
// enable flags of the spare slots, which live in the flag blocks.
ChangePlan PlanChanges(const CloneImage &image, const CloneImage &baseline);

// The plan in words, for the confirmation in the window and for `tqm4 write`:
// "3 channels: 5, 17, 230", "Enable flags of 2 slots", "Bank sizes: bank 2, bank 3",
// "Bank links: bank 4", "Search-pass order and count". Empty when there is nothing.
QStringList ChangePlanLines(const ChangePlan &plan);

struct WriteChangesResult {
    // How the transfer ended (Ok, the failure shown, Busy: nothing was sent, Cancelled).
    TransferOutcome outcome;
    bool nothingToWrite = false; // the image equals the baseline as the receiver sees it
    int blocksWritten = 0;
    int blocksVerified = 0;
    QList<int> mismatches; // addresses of blocks whose read-back differs
    // Everything written and read back alike.
    bool written() const { return outcome.ok() && !nothingToWrite && mismatches.isEmpty(); }
    // Written, but a block read back differs (see mismatches).
    bool readBackDiffers() const { return outcome.ok() && !mismatches.isEmpty(); }
};

// Runs the write under the link's transfer lock; the memory buttons are busy and the
// progress bar follows the exchanges. The image and the baseline are not changed.
WriteChangesResult WriteChanges(const CloneImage &image, const CloneImage &baseline, SerialLink &link,
                                TransferObserver &observer);

// "Verify Error" lines after a failed read-back: which blocks differ.
QString WriteChangesMismatchText(const WriteChangesResult &result);

} // namespace tqm4
