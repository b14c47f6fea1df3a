// SPDX-License-Identifier: GPL-3.0-or-later
// Memory read and write of a 200-channel bank through `tqm4` and a real serial port on a
// pseudo-terminal, against the virtual receiver paced like a 9600 bit/s line.
//
// Prints the wall time against the time the characters need on the line (each exchange:
// the command, then the reply after the echo that overlaps it) and the CPU time of the
// whole tqm4 process against the wall time. The receiver hands its characters over in
// bursts of up to 16 ms (a USB serial adapter), then, for the read once more, one
// character at a time, each at its own time (a UART without a FIFO): the link must wait
// for them without costing more than 1 % of a core.
//
//   bench_link [--baud N]      (tqm4 is looked for in TQM4_BIN_DIR, then beside this program)

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "receiver/virtualreceiverdevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace tqm4;

namespace {

// User and system CPU time of the finished children.
std::pair<double, double> childCpuSeconds()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return {double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6,
            double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6};
#else
    return {0.0, 0.0}; // not measured here
#endif
}

QString findTqm4()
{
    QStringList candidates;
    const QString binDir = qEnvironmentVariable("TQM4_BIN_DIR");
    if (!binDir.isEmpty())
        candidates << QDir(binDir).filePath(QStringLiteral("tqm4"));
    const QDir here(QCoreApplication::applicationDirPath());
    candidates << here.filePath(QStringLiteral("tqm4")) << here.filePath(QStringLiteral("../tqm4"));
    for (const QString &c : candidates)
        if (QFile::exists(c))
            return QDir::cleanPath(c);
    return {};
}

// The line time of what the receiver was sent: every command with its CR, then its reply
// (CR LF + 32 digits + CR LF for a read, CR LF "OK" CR LF for a write).
double lineSeconds(const QStringList &commands, int baud)
{
    qint64 characters = 0;
    for (const QString &c : commands)
        characters += c.size() + 1 + (c.size() > 8 && c.at(8) == QLatin1Char('R') ? 36 : 6);
    return double(characters) * 10.0 / baud;
}

struct Figures {
    bool ok = false;
    double wall = 0;
    double line = 0;
    double cpu = 0;
    double cpuSystem = 0;
    QByteArray error;
};

// Runs tqm4 without blocking the event loop, which the receiver needs.
Figures runTqm4(const QString &tqm4, const QStringList &args, VirtualReceiver &receiver, int baud)
{
    Figures f;
    receiver.clearCommands();
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    const auto cpuBefore = childCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    process.start(tqm4, args);
    loop.exec();
    f.wall = clock.nsecsElapsed() / 1e9;
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished();
    const auto cpuAfter = childCpuSeconds();
    f.cpuSystem = cpuAfter.second - cpuBefore.second;
    f.cpu = cpuAfter.first - cpuBefore.first + f.cpuSystem;
    f.line = lineSeconds(receiver.commands(), baud);
    f.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    f.error = process.readAllStandardError();
    return f;
}

// Budgets: wall time against line time, and CPU against wall time.
struct Budget {
    double maxWallPerLine;
    double maxCpuShare;
};

bool report(QTextStream &out, const char *name, const Figures &f, Budget budget)
{
    if (!f.ok) {
        out << name << " FAILED: " << f.error << Qt::endl;
        return false;
    }
    const double ratio = f.wall / f.line;
    const double cpuShare = f.cpu / f.wall;
    out << name << " wall=" << QString::number(f.wall, 'f', 3) << "s line=" << QString::number(f.line, 'f', 3)
        << "s ratio=" << QString::number(ratio, 'f', 4) << " line/wall=" << QString::number(f.line / f.wall, 'f', 4)
        << " (budget ratio <= " << QString::number(budget.maxWallPerLine, 'f', 3) << ")" << Qt::endl;
    out << name << " cpu=" << QString::number(f.cpu, 'f', 3) << "s (system " << QString::number(f.cpuSystem, 'f', 3)
        << "s) cpu/wall=" << QString::number(100 * cpuShare, 'f', 2)
        << "% (budget <= " << QString::number(100 * budget.maxCpuShare, 'f', 0) << "%)" << Qt::endl;
    return ratio <= budget.maxWallPerLine && cpuShare <= budget.maxCpuShare;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int baud = 9600;
    const QStringList args = app.arguments();
    const qsizetype b = args.indexOf(QStringLiteral("--baud"));
    if (b > 0 && b + 1 < args.size())
        baud = std::max(300, args.at(b + 1).toInt());

    const QString tqm4 = findTqm4();
    if (tqm4.isEmpty()) {
        out << "bench_link: tqm4 not found (set TQM4_BIN_DIR)" << Qt::endl;
        return 2;
    }
    QTemporaryDir dir;
    VirtualReceiverPty pty;
    pty.receiver().setBaud(baud);
    if (!dir.isValid() || !pty.open()) {
        out << "bench_link: no pseudo-terminal: " << pty.errorString() << Qt::endl;
        return 2;
    }

    // Bank 0 holds 200 channels in the default bank layout.
    CloneImage image = StartupImage();
    for (int s = 0; s < 200; ++s) {
        image.MemValue[s][FieldFrequency] = 140.0 + s * 0.025;
        image.MemText[s][FieldFrequency] = FormatMHz(image.MemValue[s][FieldFrequency]);
        image.MemValue[s][FieldStep] = 1;
        image.MemText[s][FieldStep] = StepLabels().at(1);
        image.MemEnable[s] = true;
    }
    const QString in = dir.filePath(QStringLiteral("bank200.QM4"));
    const QString outFile = dir.filePath(QStringLiteral("read.QM4"));
    if (SaveCloneFile(image, in) != FileResult::Ok) {
        out << "bench_link: cannot save " << in << Qt::endl;
        return 2;
    }
    pty.receiver().loadImage(image);
    const QStringList common = {QStringLiteral("--device"), pty.devicePath(), QStringLiteral("--what"),
                                QStringLiteral("memory"), QStringLiteral("--view"), QStringLiteral("bank:0")};

    out << "bench_link: " << tqm4 << " on " << pty.devicePath() << " at " << baud << " bit/s" << Qt::endl;
    const Figures read = runTqm4(tqm4, QStringList{QStringLiteral("read")} + common + QStringList{QStringLiteral("-o"), outFile},
                                 pty.receiver(), baud);
    const Budget bursts{1.02, 0.02}; // a write within 2% of the line time, at most 2% CPU
    const Budget clean{1.0 / 0.99, 0.01}; // a read: line/wall 0.99 or better, at most 1% CPU
    const bool readOk = report(out, "link.read.bank200", read, clean);
    const Figures write = runTqm4(tqm4, QStringList{QStringLiteral("write")} + common + QStringList{QStringLiteral("-i"), in},
                                  pty.receiver(), baud);
    const bool writeOk = report(out, "link.write.bank200", write, bursts);

    // One character at a time: at most 1 % of a core, at a line-time ratio of at least 0.99.
    pty.receiver().setCharacterPacing(true);
    const Figures single = runTqm4(tqm4, QStringList{QStringLiteral("read")} + common + QStringList{QStringLiteral("-o"), outFile},
                                   pty.receiver(), baud);
    const bool singleOk = report(out, "link.read.bank200.per-character", single, clean);
    return readOk && writeOk && singleOk ? 0 : 1;
}
