// tqm4 read / write / emulate: the transfers with the receiver over a serial device, and
// the virtual receiver on a pseudo-terminal for the other end.

#include "cli/command.h"
#include "settings/defaults.h"
#include "files/backups.h"
#include "files/clonefile.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "link/virtualreceiverdevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// Options each sub-command takes, with (true) or without a value.
bool checkOptions(const QStringList &args, const QStringList &withValue, QString *bad)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (!withValue.contains(name)) {
            *bad = a;
            return false;
        }
        if (!a.contains(QLatin1Char('='))) {
            if (i + 1 >= args.size()) {
                *bad = a;
                return false;
            }
            ++i;
        }
    }
    return true;
}


enum class What { All, Settings, Memory, Invalid };
What parseWhat(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("all"))
        return What::All;
    if (text == QLatin1String("settings"))
        return What::Settings;
    if (text == QLatin1String("memory"))
        return What::Memory;
    return What::Invalid;
}

// Standard error for the messages; a progress bar when standard error is a terminal.
class TerminalObserver : public TransferObserver {
public:
    TerminalObserver() : m_tty(::isatty(STDERR_FILENO) == 1) {}
    ~TerminalObserver() override { endBar(); }

    void transferError(const QString &message, const QString &detail) override
    {
        endBar();
        failed = true;
        QString text = QStringLiteral("tqm4: ") + message;
        if (!detail.isEmpty())
            text += QStringLiteral(" (") + detail + QLatin1Char(')');
        printError(text);
    }
    void progressStarted(int maximum) override
    {
        m_maximum = maximum;
        m_drawn = -1;
        m_active = true; // drawn from the first step on
    }
    void progressChanged(int value) override { draw(value); }
    void progressFinished() override { endBar(); }

    bool failed = false;

private:
    void draw(int value)
    {
        if (!m_tty || !m_active)
            return;
        constexpr int Width = 40;
        const int total = m_maximum + 1;
        const int done = std::clamp(value, 0, total);
        const int filled = total > 0 ? done * Width / total : 0;
        if (filled == m_drawn)
            return; // redraw only when the bar moves
        m_drawn = filled;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(filled, '#').constData(),
                     QByteArray(Width - filled, '.').constData(), done, total);
        std::fflush(stderr);
    }
    void endBar()
    {
        if (m_tty && m_active) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
        m_active = false;
    }

    bool m_tty;
    bool m_active = false;
    int m_maximum = 0;
    int m_drawn = -1;
};

struct LinkOptions {
    QString device;
    What what = What::All;
    int view = ViewAll;
};

int parseLinkOptions(const QStringList &args, const QStringList &allowed, const char *name, LinkOptions *options)
{
    QString bad;
    if (!checkOptions(args, allowed, &bad))
        return usageError(QStringLiteral("%1: unknown option or missing value: %2").arg(QLatin1String(name), bad));
    options->device = optionValue(args, QStringLiteral("--device"));
    if (options->device.isEmpty())
        return usageError(QStringLiteral("%1 needs --device DEV").arg(QLatin1String(name)));
    options->what = parseWhat(optionValue(args, QStringLiteral("--what")));
    if (options->what == What::Invalid)
        return usageError(QStringLiteral("--what is all, settings or memory"));
    const QString viewText = optionValue(args, QStringLiteral("--view"));
    options->view = parseView(viewText);
    if (options->view < 0)
        return usageError(QStringLiteral("--view is bank:N (0..49), scan, search, priority or all"));
    if (options->what == What::All && options->view != ViewAll)
        return usageError(QStringLiteral("--what all works on the view all; use --what memory with --view %1")
                              .arg(viewText));
    return ExitOk;
}

BackupKind backupKind(What what, bool reading)
{
    switch (what) {
    case What::Settings: return reading ? BackupKind::ReadSettings : BackupKind::WriteSettings;
    case What::Memory: return reading ? BackupKind::ReadMemory : BackupKind::WriteMemory;
    default: return reading ? BackupKind::ReadAll : BackupKind::WriteAll;
    }
}

// Every image read from the receiver, and every image about to be written to it, is kept
// in the backups folder unless --no-backup is given; a backup that fails only warns.
void keepBackup(const CloneImage &image, What what, int view, bool reading, bool skip)
{
    const QString warning = BackupForTransfer(image, backupKind(what, reading), view, skip);
    if (!warning.isEmpty())
        printError(QStringLiteral("tqm4: warning: ") + warning);
}

bool runRead(CloneImage &image, SerialLink &link, TransferObserver &observer, What what)
{
    switch (what) {
    case What::Settings: return SettingsRead(image, link, observer);
    case What::Memory: return MemoryRead(image, link, observer);
    default: return ReadAll(image, link, observer);
    }
}

bool runWrite(CloneImage &image, SerialLink &link, TransferObserver &observer, What what)
{
    switch (what) {
    case What::Settings: return SettingsWrite(image, link, observer);
    case What::Memory: return MemoryWrite(image, link, observer);
    default: return WriteAll(image, link, observer);
    }
}

int commandRead(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool noBackup = args.removeAll(QStringLiteral("--no-backup")) > 0;
    LinkOptions options;
    const int parsed = parseLinkOptions(
        args, {QStringLiteral("--device"), QStringLiteral("--what"), QStringLiteral("--view"), QStringLiteral("--base"), QStringLiteral("-o")},
        "read", &options);
    if (parsed != ExitOk)
        return parsed;
    const QString out = optionValue(args, QStringLiteral("-o"));
    if (out.isEmpty())
        return usageError(QStringLiteral("read needs -o OUT.QM4"));

    CloneImage image = StartupImage();
    const QString base = optionValue(args, QStringLiteral("--base"));
    if (!base.isEmpty()) {
        const FileResult result = OpenCloneFile(image, base);
        if (result != FileResult::Ok) {
            printError(QStringLiteral("tqm4: %1: %2").arg(base, FileResultMessage(result)));
            return ExitFileError;
        }
    }
    image.BankSelection = options.view;

    SerialLink link;
    link.setPortName(options.device);
    TerminalObserver observer;
    const bool ok = runRead(image, link, observer, options.what);
    link.close();
    if (!ok || observer.failed)
        return ExitTransferFailed; // nothing written
    keepBackup(image, options.what, options.view, true, noBackup);
    const FileResult saved = SaveCloneFile(image, out);
    if (saved != FileResult::Ok) {
        printError(QStringLiteral("tqm4: %1: %2").arg(out, FileResultMessage(saved)));
        return ExitFileError;
    }
    return ExitOk;
}

int commandWrite(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool noBackup = args.removeAll(QStringLiteral("--no-backup")) > 0;
    LinkOptions options;
    const int parsed = parseLinkOptions(
        args, {QStringLiteral("--device"), QStringLiteral("--what"), QStringLiteral("--view"), QStringLiteral("-i")},
        "write", &options);
    if (parsed != ExitOk)
        return parsed;
    const QString in = optionValue(args, QStringLiteral("-i"));
    if (in.isEmpty())
        return usageError(QStringLiteral("write needs -i IN.QM4"));

    CloneImage image = StartupImage();
    const FileResult result = OpenCloneFile(image, in);
    if (result != FileResult::Ok) {
        printError(QStringLiteral("tqm4: %1: %2").arg(in, FileResultMessage(result)));
        return ExitFileError;
    }
    image.BankSelection = options.view;
    keepBackup(image, options.what, options.view, false, noBackup);

    SerialLink link;
    link.setPortName(options.device);
    TerminalObserver observer;
    const bool ok = runWrite(image, link, observer, options.what);
    link.close();
    return ok && !observer.failed ? ExitOk : ExitTransferFailed;
}

// SIGINT / SIGTERM end the event loop through a socket pair (the handler only writes).
int g_signalFd[2] = {-1, -1};
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFd[1], &byte, 1);
}

int commandEmulate(const QStringList &args)
{
    QString bad;
    if (!checkOptions(args, {QStringLiteral("-i"), QStringLiteral("--baud"), QStringLiteral("--link"), QStringLiteral("--dump")}, &bad))
        return usageError(QStringLiteral("emulate: unknown option or missing value: %1").arg(bad));
    int baud = 9600;
    const QString baudText = optionValue(args, QStringLiteral("--baud"));
    if (!baudText.isEmpty()) {
        bool ok = false;
        baud = baudText.toInt(&ok);
        if (!ok || baud < 0 || baud > 4000000)
            return usageError(QStringLiteral("--baud is a speed in bit/s (0: unpaced)"));
    }
    const QString linkPath = optionValue(args, QStringLiteral("--link"));
    const QString dumpPath = optionValue(args, QStringLiteral("--dump"));

    VirtualReceiverPty pty;
    pty.receiver().setRecording(false);
    pty.receiver().setBaud(baud);
    const QString in = optionValue(args, QStringLiteral("-i"));
    if (!in.isEmpty()) {
        CloneImage loaded = StartupImage();
        const FileResult result = OpenCloneFile(loaded, in);
        if (result != FileResult::Ok) {
            printError(QStringLiteral("tqm4: %1: %2").arg(in, FileResultMessage(result)));
            return ExitFileError;
        }
        pty.receiver().loadImage(loaded);
    }
    if (!pty.open()) {
        printError(QStringLiteral("tqm4: ") + pty.errorString());
        return ExitFileError;
    }
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        if (existing.isSymLink())
            QFile::remove(linkPath);
        else if (existing.exists()) {
            printError(QStringLiteral("tqm4: %1 exists and is not a symbolic link").arg(linkPath));
            return ExitFileError;
        }
        if (!QFile::link(pty.devicePath(), linkPath)) {
            printError(QStringLiteral("tqm4: cannot make the link %1").arg(linkPath));
            return ExitFileError;
        }
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFd) != 0) {
        printError(QStringLiteral("tqm4: cannot watch for signals"));
        return ExitFileError;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    QSocketNotifier stopNotifier(g_signalFd[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });

    {
        QTextStream out(stdout);
        out << pty.devicePath() << Qt::endl;
    }
    QTextStream(stderr) << "tqm4: virtual receiver on " << pty.devicePath()
                        << (baud > 0 ? QStringLiteral(" at %1 bit/s").arg(baud) : QStringLiteral(" (unpaced)"))
                        << "; stop with Ctrl+C" << Qt::endl;
    QCoreApplication::exec();

    if (!linkPath.isEmpty() && QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
    int status = ExitOk;
    if (!dumpPath.isEmpty()) {
        QSaveFile dump(dumpPath);
        const QByteArray text = pty.receiver().dumpText();
        if (!dump.open(QIODevice::WriteOnly) || dump.write(text) != text.size() || !dump.commit()) {
            printError(QStringLiteral("tqm4: %1: File Open Error").arg(dumpPath));
            status = ExitFileError;
        }
    }
    pty.close();
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::close(g_signalFd[0]);
    ::close(g_signalFd[1]);
    return status;
}

} // namespace

TQM4_REGISTER_COMMAND(read, "read",
                      "read --device DEV [--what all|settings|memory] [--view VIEW] [--base FILE.QM4] [--no-backup] -o OUT.QM4",
                      "Read from the receiver (VIEW: bank:N, scan, search, priority, all) into a clone "
                      "file, starting from the start-up image or BASE. The image read is also kept in the "
                      "backups folder unless --no-backup is given.",
                      commandRead);
TQM4_REGISTER_COMMAND(write, "write", "write --device DEV [--what all|settings|memory] [--view VIEW] [--no-backup] -i IN.QM4",
                      "Write a clone file to the receiver (VIEW: bank:N, scan, search, priority, all). The "
                      "image is kept in the backups folder first unless --no-backup is given.",
                      commandWrite);
TQM4_REGISTER_COMMAND(emulate, "emulate", "emulate [-i IN.QM4] [--baud N] [--link PATH] [--dump FILE]",
                      "Serve a virtual receiver on a pseudo-terminal (its path is the first line of "
                      "output) until stopped; --dump writes its memory on the way out.",
                      commandEmulate);
