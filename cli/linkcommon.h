// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands that talk to the receiver share: the messages and progress bar of a
// transfer on standard error, and the device to use (--device, or the port the desktop
// program remembers).

#include "cli/progress.h"
#include "jobs/jobrunner.h"
#include "link/transfers.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tqm4::cli {

// True when standard error is a terminal (progress is drawn only there).
bool standardErrorIsTerminal();

// Standard error for the messages; the progress of the transfer ("Reading channels") as
// ProgressBar shows it.
class TerminalObserver : public TransferObserver {
public:
    TerminalObserver();
    ~TerminalObserver() override;

    void transferFailed(LinkResult result, const QString &detail) override;
    void progressStarted(int maximum) override;
    void progressChanged(int value) override;
    void progressFinished() override;
    void buttonsBusy(Buttons which, bool busy) override;

    void blocksMayHaveBeenWritten(const QList<int> &addresses) override;

    bool failed = false;
    QString message; // the last message shown ("COM Port Error", "Communication Error", ...)
    QList<int> written; // a failed write: the blocks that may have been written

private:
    QString m_lastLine;
    bool m_settings = false; // the transfer in progress moves the settings, not channels
    ProgressBar m_bar;
    int m_total = 0;
    int m_last = -1; // the last step begun
    bool m_started = false;
};

// The serial device of a transfer.
struct DeviceChoice {
    QString path;
    bool remembered = false; // from the desktop program's port, not --device
    int port = 0;            // that port's COM number
    QString folder;          // the desktop program's configuration folder
};

// The device given with --device; without one, the COM port the desktop program remembers
// (its "TQ-M4.ini") and the device that port stands for (its "ports.ini"), both in the
// desktop program's configuration folder.
DeviceChoice chooseDevice(const QString &deviceOption);
// The desktop program's configuration folder, as it computes it.
QString desktopConfigFolder();

// After a failed transfer on a remembered port: which device it was and how to pick
// another ("tqm4: COM 3 stands for /dev/ttyUSB2 ..."). Nothing for a --device.
void explainDevice(const DeviceChoice &device);

// "tqm4: blocks 00C0-0120, 0260 (8 blocks) may have been written ...", on standard error.
void printWrittenBlocks(const QList<int> &addresses);

// SIGINT (Ctrl+C) and SIGTERM call onStop from the event loop, never from the signal
// handler itself. On Unix the handler writes a byte into a socket pair that the event
// loop watches; elsewhere it sets a flag that a timer looks at. One at a time.
class StopOnSignal {
public:
    StopOnSignal() = default;
    StopOnSignal(const StopOnSignal &) = delete;
    StopOnSignal &operator=(const StopOnSignal &) = delete;
    ~StopOnSignal();
    bool start(std::function<void()> onStop);

private:
    bool m_started = false;
    std::function<void()> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_poll;
};

// Runs one job to its end on the job runner's worker while this thread's event loop
// follows it: the terminal observer hears its progress and failures. Ctrl+C or SIGTERM
// ends every wait at once (*interrupted is set). The link uses `devicePath`.
JobResult runJob(JobRequest request, const QString &devicePath, bool readTwice, TransferObserver &observer,
                 bool *interrupted);

// For a stopped transfer: says what is left (a read: nothing saved; a write: the blocks
// that may differ now) and returns ExitInterrupted.
int finishInterrupted(bool writing, const QList<int> &written);

} // namespace tqm4::cli
