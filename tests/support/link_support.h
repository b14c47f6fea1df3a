// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the link tests: a serial link wired to an in-process virtual receiver, an
// observer that records what the transfers report, and command-list builders.

#include "link/seriallink.h"
#include "link/transfers.h"
#include "receiver/virtualreceiver.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/memorymap.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace tqm4::test {

class RecordingObserver : public TransferObserver {
public:
    void transferFailed(LinkResult result, const QString &detail) override;
    void progressStarted(int maximum) override;
    void progressChanged(int value) override;
    void progressFinished() override;
    void buttonsBusy(Buttons which, bool busy) override;
    void bankSizesChanged() override { events << QStringLiteral("bankSizes"); }
    void linksChanged() override { events << QStringLiteral("links"); }
    void rowsChanged() override { events << QStringLiteral("rows"); }
    void channelsChanged() override { events << QStringLiteral("channels"); }
    void settingsChanged() override { events << QStringLiteral("settings"); }
    void vfoChanged() override { events << QStringLiteral("vfo"); }

    QStringList errors;      // the messages, in order
    QStringList details;
    QStringList events;      // "busy Memory", "idle Memory", "progress 199", "bankSizes", ...
    int lastProgress = -1;
    int progressMaximum = -1;
    // Every "busy X" has its "idle X" and no group is left busy.
    bool buttonsBalanced() const;
};

// A link on an in-process receiver (unpaced, short reply timeout).
struct LinkRig {
    explicit LinkRig(int replyTimeoutMs = 20);
    VirtualReceiver receiver;
    VirtualReceiverDevice device{&receiver};
    SerialLink link;
    RecordingObserver observer;
};

// Command lines as the receiver records them (without CR).
QString readLine(int address);
QString writeLine(int address, const QString &hex32);
QStringList readLines(int firstAddress, int count);
// Just the "R"/"W" and address of each line: "R01C0", "W1000", ...
QStringList shape(const QStringList &lines);
QStringList readShape(int firstAddress, int count);
QStringList writeShape(int firstAddress, int count);
int channelAddress(int slot);
// Runs the event loop until the receiver has sent everything it owes (a late reply, the
// commands it held meanwhile) or the time is up.
void WaitUntilIdle(VirtualReceiver &receiver, int timeoutMs = 10000);

// An image with varied, in-range channels in every region and some enabled slots.
CloneImage SampleImage();
// Sets a slot's fields (both forms) and enables it.
void SetChannel(CloneImage &image, int slot, double mhz, int mode, int step, int tone);

// For the exchange tests: the receiver's content, with every priority slot, VFO band and
// one flag in three different from what SampleImage() (the image read into) holds; and
// the image written, with its priority slots, VFO bands and volume different again.
CloneImage ExchangeReceiverContent();
CloneImage ExchangeImageToWrite();
// ExchangeImageToWrite() with 40 search-pass flags and a link flag changed as well.
CloneImage ExchangeImageToWriteWithFlags();

// --- The exchange matrices ------------------------------------------------------------
// What a read leaves in the image, as lines to compare: every channel record and enable
// flag, the VFO bands, the bank table, flag and link blocks, the settings blocks, the bank
// sizes and links.
QStringList ExchangeReadResult(const CloneImage &image);
// The blocks where two memories differ, as hexadecimal addresses.
QStringList DifferentBlocks(const QByteArray &a, const QByteArray &b);

// What a transfer against a receiver left.
struct ExchangeOutcome {
    bool ok = false;
    QStringList errors;    // the messages reported
    QStringList read;      // a read: what it leaves to keep (ExchangeReadResult, verify's lines)
    QByteArray memory;     // the receiver's memory afterwards
    QStringList commands;  // the lines the receiver saw
    QList<qint64> timesNs; // when each came
    QList<bool> sentAtOnce; // beside commands: the line followed a clean answer (the link's note)
};
// A transfer on the rig: true on success; what it read goes to *read.
using ExchangeTransfer = std::function<bool(LinkRig &rig, QStringList *read)>;
// Runs the transfer on a link with the time-out `timeoutMs` at 115200 bit/s, the receiver
// holding ExchangeReceiverContent() and then set up by `setUp` (may be empty); waits until
// the receiver has sent what it owes.
ExchangeOutcome RunExchange(int timeoutMs, const ExchangeTransfer &transfer,
                            const std::function<void(VirtualReceiver &)> &setUp);
// Empty when the outcome is the clean run's: success with exactly its data (a read: what it
// read; else the receiver's memory), or an honest failure: exactly one of the `failures`
// messages (none at all when `failures` is empty) and no success claimed. Otherwise what
// is wrong, in words.
QString ExchangeVerdict(const ExchangeOutcome &outcome, const ExchangeOutcome &clean, bool isRead,
                        const QStringList &failures = {CommunicationErrorMessage});
// Empty when every command that went out again right after itself went no sooner than
// (nearly) one time-out after it, unless the one before was answered clean (a confirming
// read); else the first that came too soon.
QString AttemptsTooClose(const ExchangeOutcome &outcome, int timeoutMs);

} // namespace tqm4::test
