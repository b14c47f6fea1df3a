// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/jobrunner.h"

#include "link/seriallink.h"
#include "link/transfers.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QIODevice>
#include <QPointer>

#include <memory>

namespace tqm4 {

namespace {
// The job's observer on the worker: what the caller's thread is to hear goes there queued.
// Progress is passed on a few times a second (and always its last value); the texts of a
// failure are not made here.
class WorkerObserver : public TransferObserver {
public:
    WorkerObserver(JobRunner *runner, int intervalMs) : m_runner(runner), m_intervalMs(intervalMs) {}

    void transferFailed(LinkResult result, const QString &detail) override
    {
        post([result, detail](JobRunner *r) { emit r->failed(result, detail); });
    }
    void buttonsBusy(Buttons which, bool busy) override
    {
        post([which, busy](JobRunner *r) { emit r->partBusy(which, busy); });
    }
    void blocksMayHaveBeenWritten(const QList<int> &addresses) override
    {
        post([addresses](JobRunner *r) { emit r->blocksWritten(addresses); });
    }
    void progressStarted(int maximum) override
    {
        m_max = std::max(maximum, 0);
        // No real value is -1, so the first value passed on, even 0, counts as new.
        m_shown = -1;
        m_clock.start();
        post([maximum = m_max](JobRunner *r) { emit r->progressShown(maximum); });
    }
    void progressChanged(int value) override
    {
        // The maximum skips the interval, so the end of the bar is not lost. With 100 ms and a
        // maximum of 54, value 10 after 40 ms is dropped, but 54 goes out at once. An interval of
        // 0 holds nothing back.
        if (value != m_max && m_clock.isValid() && m_clock.elapsed() < m_intervalMs)
            return;
        m_clock.restart();
        if (value == m_shown)
            return;
        m_shown = value;
        post([value](JobRunner *r) { emit r->progressMoved(value); });
    }
    void progressFinished() override
    {
        m_clock.invalidate();
        post([](JobRunner *r) { emit r->progressHidden(); });
    }
    void allHalfStarted(AllHalf half) override
    {
        post([memory = half == AllHalf::Memory](JobRunner *r) { emit r->halfStarted(memory); });
    }

private:
    // f is copied into the queued call, since the worker's locals may be gone when it runs. Calls
    // from the worker to the runner keep their order, so these reports arrive before the job's
    // result, which is posted after them.
    template <typename F>
    void post(F f)
    {
        QMetaObject::invokeMethod(
            m_runner, [runner = m_runner, f] { f(runner); }, Qt::QueuedConnection);
    }
    JobRunner *m_runner;
    int m_intervalMs;
    int m_max = 0;
    int m_shown = -1;
    QElapsedTimer m_clock;
};
} // namespace

JobRunner::JobRunner(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("tqm4 link"));
    // Made without a parent: Qt does not move an object that has one to another thread.
    m_link = new SerialLink;
    m_context = new QObject;
    m_link->moveToThread(&m_thread);
    m_context->moveToThread(&m_thread);
    // Both go with the worker, on the worker: the port is closed where it was opened.
    SerialLink *link = m_link;
    QObject *context = m_context;
    // With no receiver object given, the lambda runs directly in the thread that emits finished,
    // which is the worker. It captures the pointers themselves and does not touch the runner.
    connect(&m_thread, &QThread::finished, [link, context] {
        link->close();
        delete link;
        delete context;
    });
    m_thread.start();
}

JobRunner::~JobRunner()
{
    // The worker's event loop can act on quit() only after RunJob has returned, so the job is cut
    // short first. The wait is needed because the queued work uses this object and a QThread must
    // not be destroyed while it runs. The result of a job cut off here is not delivered.
    cancel();
    m_thread.quit();
    m_thread.wait();
}

// Work runs in the order it was queued, one piece at a time, so a setting queued during a job
// waits until that job has returned.
void JobRunner::onWorker(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void JobRunner::setPortName(const QString &devicePath)
{
    onWorker([link = m_link, devicePath] { link->setPortName(devicePath); });
}

void JobRunner::setDevice(QIODevice *device)
{
    // If the device is deleted before the worker gets to this, the link is given null and not a
    // dangling pointer.
    QPointer<QIODevice> guarded(device);
    onWorker([link = m_link, guarded] { link->setDevice(guarded.data()); });
}

void JobRunner::setReadTwice(bool on)
{
    onWorker([link = m_link, on] { link->setReadTwice(on); });
}

void JobRunner::setReplyTimeout(int ms)
{
    onWorker([link = m_link, ms] { link->setReplyTimeout(ms); });
}

void JobRunner::closePort()
{
    // Waiting here would block the caller until the job ended, so the close is only queued.
    if (m_running) {
        onWorker([link = m_link] { link->close(); });
        return;
    }
    // No job runs: the port is closed when this returns (another program, or the search
    // for the receiver, may open it next).
    QMetaObject::invokeMethod(m_context, [link = m_link] { link->close(); }, Qt::BlockingQueuedConnection);
}

// Call this on the runner's own thread, since m_running is a plain bool that deliver() resets
// there. The request travels to the worker, RunJob blocks there until the transfer ends, and the
// result comes back as a queued call to deliver().
bool JobRunner::start(JobRequest request)
{
    if (m_running)
        return false;
    m_running = true;
    m_kind = request.kind;
    // Cleared before started is emitted, so a slot on that signal can already call stop() and have
    // it count.
    m_stopAsked = false;
    emit started(request.kind);
    // std::function needs a callable that can be copied; the shared pointer lets the request,
    // image included, be moved through it.
    auto shared = std::make_shared<JobRequest>(std::move(request));
    onWorker([this, shared] {
        m_link->clearStop();
        // A stop asked before the job began holds for it.
        if (m_stopAsked)
            m_link->requestStop();
        // The interval is read once here, so a change during a job holds from the next one.
        WorkerObserver observer(this, m_progressIntervalMs);
        JobResult result = RunJob(std::move(*shared), *m_link, observer);
        auto done = std::make_shared<JobResult>(std::move(result));
        QMetaObject::invokeMethod(
            this, [this, done] { deliver(std::move(*done)); }, Qt::QueuedConnection);
    });
    return true;
}

void JobRunner::deliver(JobResult result)
{
    // Reset first, so a slot on finished can start the next job.
    m_running = false;
    emit finished(result);
}

void JobRunner::stop()
{
    if (!m_running)
        return;
    // The flag is set before the link is asked. If the worker's clearStop() wipes the request, its
    // check of the flag comes later and asks again; in the other order a stop could fall between
    // the two and be lost.
    m_stopAsked = true;
    m_link->requestStop();
}

void JobRunner::cancel()
{
    if (!m_running)
        return;
    m_stopAsked = true;
    m_link->requestStop();
    m_link->cancel();
}

// The connections hold the observer by reference and last as long as the runner, so the observer
// must outlive the runner's signals. A second call with the same observer would make it hear
// everything twice.
void FollowJob(JobRunner &runner, TransferObserver &observer)
{
    QObject::connect(&runner, &JobRunner::progressShown, &runner, [&observer](int maximum) { observer.progressStarted(maximum); });
    QObject::connect(&runner, &JobRunner::progressMoved, &runner, [&observer](int value) { observer.progressChanged(value); });
    QObject::connect(&runner, &JobRunner::progressHidden, &runner, [&observer] { observer.progressFinished(); });
    QObject::connect(&runner, &JobRunner::partBusy, &runner,
                     [&observer](TransferObserver::Buttons which, bool busy) { observer.buttonsBusy(which, busy); });
    QObject::connect(&runner, &JobRunner::halfStarted, &runner, [&observer](bool memory) {
        observer.allHalfStarted(memory ? TransferObserver::AllHalf::Memory : TransferObserver::AllHalf::Settings);
    });
    QObject::connect(&runner, &JobRunner::blocksWritten, &runner,
                     [&observer](const QList<int> &addresses) { observer.blocksMayHaveBeenWritten(addresses); });
    QObject::connect(&runner, &JobRunner::failed, &runner,
                     [&observer](LinkResult result, const QString &detail) { observer.transferFailed(result, detail); });
}

// Not to be called on the worker, which would wait for itself. The finished signal of a job that
// ended meanwhile is still queued, and isRunning() stays true until the runner's event loop
// delivers it.
void JobRunner::waitForIdle()
{
    // Runs after everything queued before it.
    QMetaObject::invokeMethod(m_context, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace tqm4
