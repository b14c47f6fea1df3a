// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfers between the clone image and the receiver. They run on the caller's
// thread to completion (the exchanges block on the port; the link may run on a worker
// thread), report through an observer and return one TransferOutcome: Ok when every step
// succeeded, Busy when another transfer holds the link, Cancelled when stopped on request,
// else the failure with its detail and the blocks a failed write sent. Only one transfer may
// run at a time (SerialLink::isBusy()).
//
// The transfers are the runs of the job table (jobs/transferjobs.h); the programs start
// them as jobs. Adding observer methods with empty default bodies is fine.

#include "link/linkresult.h"
#include "link/outcome.h"
#include "model/cloneimage.h"
#include <QList>
#include <QString>
#include <functional>

namespace tqm4 {

class SerialLink;

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // A failed step, in meanings (the texts are the programs': LinkResultMessage gives the
    // system's own); detail may say more (a permission problem, a busy port). Said once per
    // failed transfer; never for a stopped one.
    virtual void transferFailed(LinkResult result, const QString &detail) = 0;
    // Progress of the channel loop: value 0..maximum (maximum may be 0). A memory
    // transfer shows the bar at 0 when it starts (progressStarted(0)) and calls
    // progressStarted again with the loop's maximum once the slot range is known.
    virtual void progressStarted(int maximum) { Q_UNUSED(maximum); }
    virtual void progressChanged(int value) { Q_UNUSED(value); }
    virtual void progressFinished() {}
    // The memory buttons (Read/Write) or the bank buttons (Read Bank/Write Bank) or
    // the settings buttons are busy (disabled) or idle again.
    enum class Buttons { Memory, Bank, Settings };
    virtual void buttonsBusy(Buttons which, bool busy) { Q_UNUSED(which); Q_UNUSED(busy); }
    // The image changed: the bank page should show sizes / links again, the memory grid
    // rebuild its rows, the channels be redrawn, the settings page and VFO grid follow.
    virtual void bankSizesChanged() {}
    virtual void linksChanged() {}
    virtual void rowsChanged() {}
    virtual void channelsChanged() {}
    virtual void settingsChanged() {}
    // The VFO tables changed (settings read): redraw the VFO grid and make row 1,
    // column 1 current with the whole row selected.
    virtual void vfoChanged() {}
    // A half of Read ALL or Write ALL begins (the window shows its page).
    enum class AllHalf { Settings, Memory };
    virtual void allHalfStarted(AllHalf half) { Q_UNUSED(half); }
    // A write that failed or was stopped: the blocks whose write command went out in this
    // transfer (in order; the last one may or may not have been carried out). They may
    // differ from what the receiver held before; a new write, or Write changes, mends it.
    // Comes just before transferFailed() (and, for a stopped write, instead of it).
    virtual void blocksMayHaveBeenWritten(const QList<int> &addresses) { Q_UNUSED(addresses); }
};

// Passes everything it hears on to another observer; a base for observers that note
// something on the way.
class ForwardingObserver : public TransferObserver {
public:
    explicit ForwardingObserver(TransferObserver &next) : m_next(next) {}
    void transferFailed(LinkResult result, const QString &detail) override { m_next.transferFailed(result, detail); }
    void progressStarted(int maximum) override { m_next.progressStarted(maximum); }
    void progressChanged(int value) override { m_next.progressChanged(value); }
    void progressFinished() override { m_next.progressFinished(); }
    void buttonsBusy(Buttons which, bool busy) override { m_next.buttonsBusy(which, busy); }
    void bankSizesChanged() override { m_next.bankSizesChanged(); }
    void linksChanged() override { m_next.linksChanged(); }
    void rowsChanged() override { m_next.rowsChanged(); }
    void channelsChanged() override { m_next.channelsChanged(); }
    void settingsChanged() override { m_next.settingsChanged(); }
    void vfoChanged() override { m_next.vfoChanged(); }
    void allHalfStarted(AllHalf half) override { m_next.allHalfStarted(half); }
    void blocksMayHaveBeenWritten(const QList<int> &addresses) override { m_next.blocksMayHaveBeenWritten(addresses); }

private:
    TransferObserver &m_next;
};

// How each half of Read ALL or Write ALL ended.
struct AllHalves {
    bool settings = false;
    bool memory = false;
};

// Block addresses as text, runs of consecutive blocks joined: "00C0-0120, 0260".
QString BlockListText(const QList<int> &addresses);

// Every transfer takes what it sends and the view it works on once, when it starts: edits
// of the image while it waits (a model chosen, a bank selected) change nothing it sends.
// An exception inside a transfer ends it with "Internal Error" and the exception's text
// as the detail.

// Runs the body of a transfer of another kind (write changes, say) as the transfers run
// theirs: an exception ends it with "Internal Error" and its text, and false.
bool RunGuarded(TransferObserver &observer, const std::function<bool()> &body);
// Runs `body` (true when every step succeeded) with an observer that keeps what a failure
// said and passes everything on to `observer`, and makes its outcome: Busy without running
// it when the link is held, Ok, the failure heard first, or Cancelled for a step that
// failed without a word (stopped on request). The blocks a failed or stopped write sent go
// with it.
TransferOutcome OutcomeOf(SerialLink &link, TransferObserver &observer,
                          const std::function<bool(TransferObserver &heard)> &body);

// Memory read of a view (flags, bank table, links, then the slots of the view by the
// bank sizes just read).
TransferOutcome MemoryRead(CloneImage &image, int view, SerialLink &link, TransferObserver &observer);
// Read Bank: bank table and link block only.
TransferOutcome ReadBank(CloneImage &image, SerialLink &link, TransferObserver &observer);
// Memory write of a view.
TransferOutcome MemoryWrite(CloneImage &image, int view, SerialLink &link, TransferObserver &observer);
// Write Bank: bank table and link block only.
TransferOutcome WriteBankTransfer(CloneImage &image, SerialLink &link, TransferObserver &observer);
// Settings read: both settings blocks and the 14 VFO records.
TransferOutcome SettingsRead(CloneImage &image, SerialLink &link, TransferObserver &observer);
// Settings write: both blocks, the VFO records and the preset commands of the model.
TransferOutcome SettingsWrite(CloneImage &image, SerialLink &link, TransferObserver &observer);
// The "ALL" entries: settings half then the memory half of the view "All" (the memory
// grid switches to it: rowsChanged, channelsChanged). A failed
// settings half (an exception in it included) does not stop the memory half; Write ALL
// sends both halves from the image as it was at its start.
// `halves`, when given, says how each half ended.
TransferOutcome ReadAll(CloneImage &image, SerialLink &link, TransferObserver &observer, AllHalves *halves = nullptr);
TransferOutcome WriteAll(CloneImage &image, SerialLink &link, TransferObserver &observer, AllHalves *halves = nullptr);

// One step of a transfer (see SerialLink::step), a failure reported through the observer
// ("COM Port Error" with the port's detail, "Communication Error", ...; nothing for a
// stopped step). A read's reply receives the full 36-character reply.
bool ReadStep(SerialLink &link, int address, QString *reply, TransferObserver &observer);
bool WriteStep(SerialLink &link, int address, const QString &hex32, TransferObserver &observer);
// SerialLink::confirmRecentSteps, a failure reported as a step's.
bool ConfirmRecentSteps(SerialLink &link, TransferObserver &observer);
// Reports a failed step as the transfers do: nothing when it was stopped or cancelled; else
// the blocks that may have been written, then the failure.
void ReportFailure(SerialLink &link, LinkResult result, TransferObserver &observer);

// Sends the preset commands of a group (0, 1, 2: 68, 65 or 74 commands) in order, each
// with the write retry rule; false at the first command that fails ten times or meets a
// port failure. Shows no message itself (the settings write reports
// "Communication Error"). Runs inside a transfer; takes no lock of its own.
bool SendPresets(SerialLink &link, int group);

} // namespace tqm4
