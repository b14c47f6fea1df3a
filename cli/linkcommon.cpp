// SPDX-License-Identifier: GPL-3.0-or-later
// The device choice and the terminal observer of the transfer commands.

#include "cli/linkcommon.h"

#include "cli/command.h"
#include "link/portsettings.h"
#include "link/seriallink.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace tqm4::cli {

namespace {
// Runs a transfer job under an event loop, turns signals into a cancel, and words the outcome on
// standard error. A signal handler only leaves a mark here, in process-wide state, and the event
// loop picks it up and calls the stop callback. Meanwhile the observer turns the job's events into
// a progress bar and failure lines, remembering which blocks a write may have touched. Device
// choice comes before a job and its explanation after a failed one, joined by the DeviceChoice
// passed between them.
volatile std::sig_atomic_t g_stopRequested = 0;
#ifdef Q_OS_UNIX
// Index 0 is the end the event loop reads, index 1 the end the handler writes; -1 means closed.
int g_signalFd[2] = {-1, -1};
#endif

void onSignal(int)
{
    g_stopRequested = 1;
#ifdef Q_OS_UNIX
    // write() is among the few calls a signal handler may make, while Qt functions and allocation
    // are not, so the real work waits for the event loop.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFd[1], &byte, 1);
#endif
}
} // namespace

bool StopOnSignal::start(std::function<void()> onStop)
{
    m_onStop = std::move(onStop);
    g_stopRequested = 0;
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFd) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets restartable system calls that the signal interrupts carry on instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(g_signalFd[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        // The byte must be taken out, or the descriptor stays readable and the notifier fires
        // again without a new signal.
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalFd[0], &byte, 1);
        if (m_onStop)
            m_onStop();
    });
#else
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
        if (g_stopRequested && m_onStop) {
            // Cleared before the call, so that one signal gives one call and not one at every 100
            // ms tick.
            g_stopRequested = 0;
            m_onStop();
        }
    });
    m_poll.start(100);
#endif
    // Set only once the handlers are in place; the destructor restores nothing and closes nothing
    // without it.
    m_started = true;
    return true;
}

StopOnSignal::~StopOnSignal()
{
    if (!m_started)
        return;
    // The default handlers come back first, so that a late signal cannot write to a descriptor
    // closed below. The notifier goes next, since it must not outlive the descriptor it watches.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
#ifdef Q_OS_UNIX
    m_notifier.reset();
    ::close(g_signalFd[0]);
    ::close(g_signalFd[1]);
    g_signalFd[0] = g_signalFd[1] = -1;
#endif
}

JobResult runJob(JobRequest request, const QString &devicePath, bool readTwice, TransferObserver &observer,
                 bool *interrupted)
{
    JobRunner runner;
    runner.setPortName(devicePath);
    runner.setReadTwice(readTwice);
    runner.setProgressInterval(0);   // the terminal's bar draws what it needs itself
    FollowJob(runner, observer);
    bool stopped = false;
    // Declared after the runner and the flag its callback uses, so it is destroyed before them and
    // no callback can reach a dead object.
    StopOnSignal signal;
    signal.start([&] {
        // Every wait ends at once, the exchange in progress too: a read keeps nothing, and
        // a write's last block is among those that may have been written.
        if (!stopped)
            printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "stopping"));
        // A second signal prints nothing more but still cancels again.
        stopped = true;
        runner.cancel();
    });
    JobResult result;
    // Connected before start(), so the end of even a very short job is noticed. The result is
    // copied because it has to outlive the signal's argument.
    QObject::connect(&runner, &JobRunner::finished, &runner, [&](const JobResult &ended) {
        result = ended;
        QCoreApplication::quit();
    });
    runner.start(std::move(request));
    QCoreApplication::exec();
    runner.closePort();
    runner.waitForIdle();
    if (interrupted)
        *interrupted = stopped;
    return result;
}

int finishInterrupted(bool writing, const QList<int> &written)
{
    if (!writing) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "stopped; nothing was saved"));
        return ExitInterrupted;
    }
    if (written.isEmpty())
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "stopped before any block was written; the receiver is as it was"));
    else
        printWrittenBlocks(written);
    return ExitInterrupted;
}

void printWrittenBlocks(const QList<int> &addresses)
{
    // An empty list is normal, as after a failed read, so callers need not check first.
    if (addresses.isEmpty())
        return;
    printError(QStringLiteral("tqm4: ")
               + (addresses.size() == 1
                      ? QCoreApplication::translate("tqm4::cli", "%1 (1 block) may have been written and may differ from what the "
                                                                 "receiver held; a new write, or write --changes-since, mends it")
                            .arg(BlockListText(addresses))
                      : QCoreApplication::translate("tqm4::cli", "%1 (%2 blocks) may have been written and may differ from what the "
                                                                 "receiver held; a new write, or write --changes-since, mends it")
                            .arg(BlockListText(addresses))
                            .arg(addresses.size())));
}

void TerminalObserver::blocksMayHaveBeenWritten(const QList<int> &addresses)
{
    written = addresses;
}

bool standardErrorIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return ::_isatty(::_fileno(stderr)) != 0;
#endif
}

TerminalObserver::TerminalObserver() = default;

TerminalObserver::~TerminalObserver()
{
    m_bar.finish();
}

void TerminalObserver::transferFailed(LinkResult result, const QString &detail)
{
    // The system's own message of the meaning.
    const QString text = LinkResultMessage(result);
    // Both fields are set before the check for a repeated line, so they are right even when
    // nothing is printed.
    failed = true;
    message = text;
    QString line = QStringLiteral("tqm4: ") + text;
    // The detail is part of the line compared below: the same failure with another detail is
    // printed again.
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + detail + QLatin1Char(')');
    // A run of two transfers (settings, then memory) that fail alike says so once.
    if (line == m_lastLine)
        return;
    m_lastLine = line;
    printError(line); // on a line of its own, after the bar's
    // A write that failed: what may now be different in the receiver.
    printWrittenBlocks(std::exchange(written, {}));
}

void TerminalObserver::buttonsBusy(Buttons which, bool busy)
{
    // The end of a busy spell is ignored, so the kind of transfer stays known until the next one
    // begins.
    if (busy)
        m_settings = which == Buttons::Settings;
}

void TerminalObserver::progressStarted(int maximum)
{
    // The bar is drawn from the first step on, and told what it counts then.
    m_total = maximum + 1;
    // -1 stands for no step begun yet, as steps may start at 0.
    m_last = -1;
    m_started = false;
}

void TerminalObserver::progressChanged(int value)
{
    // The caption is fixed at the first step, so buttonsBusy() must have told the kind of transfer
    // by then. A transfer that fails before any step draws no bar.
    if (!m_started) {
        m_bar.start(ProgressBar::actionText(QLatin1String(currentCommand()), m_settings), m_total);
        m_started = true;
    }
    // The value is the step just begun, not the number done. With a maximum of 9 the total is 10,
    // and beginning the last step shows 9 of 10; progressFinished() adds the final 10.
    m_bar.update(value);
    m_last = value;
}

void TerminalObserver::progressFinished()
{
    // A transfer that went through shows its whole count; a failed or stopped one where it
    // stopped.
    if (m_started && !failed && m_last == m_total - 1)
        m_bar.update(m_total);
    m_bar.finish();
    m_started = false;
}

QString desktopConfigFolder()
{
    // The desktop program runs under the same application and organization names.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

DeviceChoice chooseDevice(const QString &deviceOption)
{
    DeviceChoice choice;
    // A device named by the user leaves remembered false, which keeps explainDevice() silent, and
    // the desktop program's settings are not read.
    if (!deviceOption.isEmpty()) {
        choice.path = deviceOption;
        return choice;
    }
    choice.remembered = true;
    choice.folder = desktopConfigFolder();
    // Each step needs the one before: the folder gives the port number, and the mapping in that
    // folder turns the number into a device path.
    choice.port = ReadPortNumber(choice.folder);
    choice.path = PortMapping(choice.folder).resolve(choice.port);
    return choice;
}

void explainDevice(const DeviceChoice &device)
{
    if (!device.remembered)
        return;
    // The path can be empty when the port resolves to no device; the message then says "none".
    printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "the device was %1: COM %2, the port the desktop program remembers (%3); "
                              "give another with --device DEV")
                   .arg(device.path.isEmpty() ? QStringLiteral("none") : device.path)
                   .arg(device.port)
                   .arg(QDir::toNativeSeparators(QDir(device.folder).filePath(PortNumberFileName))));
}

} // namespace tqm4::cli
