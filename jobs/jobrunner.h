// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the transfer jobs beside the window (or the command line): the serial link lives on
// a worker thread of its own, where each job runs to its end with the port's blocking
// waits; the caller's thread only starts jobs and follows them through queued signals.
// One job at a time: a start while one runs is refused. The link's settings (the port, the
// device, read-twice) are handed to the worker in order, so they hold for the next job.

#include "jobs/transferjobs.h"
#include "link/transfers.h"

#include <QObject>
#include <QThread>

#include <atomic>

class QIODevice;

namespace tqm4 {

class SerialLink;

class JobRunner : public QObject {
    Q_OBJECT
public:
    explicit JobRunner(QObject *parent = nullptr);
    // Stops a running job at once and ends the worker.
    ~JobRunner() override;

    bool isRunning() const { return m_running; }
    bool runningJobWrites() const { return m_running && JobFor(m_kind).writes; }

    // The link's settings, taken by the worker before the next job.
    void setPortName(const QString &devicePath);
    // An in-process device instead of a port (tests, the demo); not owned. It is used on the
    // worker thread: it must be safe to use from there.
    void setDevice(QIODevice *device);
    void setReadTwice(bool on);
    void setReplyTimeout(int ms);
    // How often progress is passed on at most (100 ms: a few times a second, for the
    // window); 0 passes on every value (the command line's plain lines count quarters).
    void setProgressInterval(int ms) { m_progressIntervalMs = ms; }
    // Closes the port (a new port chosen, the window closing, Detect): at once when no job
    // runs, else after the job.
    void closePort();

    // Starts a job; false (and nothing happens) while one runs.
    bool start(JobRequest request);
    // The job stops at the end of the exchange in progress (quiet waits end at once).
    void stop();
    // Every wait of the job ends at once (Ctrl+C): the exchange in progress too.
    void cancel();
    // Waits (blocking this thread) until the worker has no job; for the end of a program.
    void waitForIdle();

signals:
    void started(tqm4::JobKind kind);
    // The progress of the job: shown at 0 of `maximum`, moved, hidden.
    void progressShown(int maximum);
    void progressMoved(int value);
    void progressHidden();
    // A half of Read ALL or Write ALL begins: its page is to be shown.
    void halfStarted(bool memory);
    // A step failed (said once per failed transfer, in meanings; the texts are the
    // programs'), a group of buttons is busy or idle, the blocks a failed write sent.
    void failed(tqm4::LinkResult result, const QString &detail);
    void partBusy(tqm4::TransferObserver::Buttons which, bool busy);
    void blocksWritten(const QList<int> &addresses);
    // The job has ended; isRunning() is false already.
    void finished(const tqm4::JobResult &result);

private:
    void onWorker(std::function<void()> work);
    void deliver(JobResult result);

    QThread m_thread;
    SerialLink *m_link = nullptr;   // lives on m_thread
    QObject *m_context = nullptr;   // lives on m_thread: the queue of work for it
    bool m_running = false;
    JobKind m_kind = JobKind::ReadMemory;
    std::atomic<bool> m_stopAsked{false};
    std::atomic<int> m_progressIntervalMs{100};
};

// Tells `observer`, on the runner's thread, what the runner's jobs report, as the transfers
// tell an observer (the command line's terminal follows its job this way).
void FollowJob(JobRunner &runner, TransferObserver &observer);

} // namespace tqm4
