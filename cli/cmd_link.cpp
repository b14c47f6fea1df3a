// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 read / write / emulate: the transfers with the receiver over a serial device, and
// the virtual receiver on a pseudo-terminal for the other end.

#include "cli/command.h"
#include "cli/linkcommon.h"
#include "cli/output.h"
#include "settings/defaults.h"
#include "files/backups.h"
#include "files/clonefile.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "link/writechanges.h"
#include "receiver/virtualreceiverdevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// Invalid exists only so that parseWhat can report a bad word. parseLinkOptions turns it into a
// usage error, so the code past that point sees the other three.
enum class What { All, Settings, Memory, Invalid };
What parseWhat(const QString &text)
{
    // A missing --what arrives here as an empty string and means All, the same as the word itself.
    // The comparison is exact, so "All" or "mem" ends as Invalid. Code that must tell a missing
    // option from an explicit "all" has to ask parser.isSet, as writeChanges does.
    if (text.isEmpty() || text == QLatin1String("all"))
        return What::All;
    if (text == QLatin1String("settings"))
        return What::Settings;
    if (text == QLatin1String("memory"))
        return What::Memory;
    return What::Invalid;
}

// The values parseLinkOptions has checked. They are meaningful only when it returned ExitOk: on a
// usage error some fields are already overwritten, and the commands return without using them.
struct LinkOptions {
    DeviceChoice device;
    What what = What::All;
    int view = ViewAll;
};

// The options the transfer commands share.
void addLinkOptions(QCommandLineParser &parser)
{
    // No option is given a default value, so parser.value returns an empty string for one left out
    // and the code that reads it supplies the default. The names must match the strings used in
    // the lookups exactly, because QCommandLineParser also returns an empty string for a name it
    // does not know.
    parser.addOptions({
        {QStringLiteral("device"),
         QCoreApplication::translate("tqm4::cli", "The serial device of the receiver (default: the COM port the desktop program uses)."),
         QStringLiteral("DEV")},
        {QStringLiteral("what"), QCoreApplication::translate("tqm4::cli", "all (default), settings or memory."), QStringLiteral("WHAT")},
        {QStringLiteral("view"),
         QCoreApplication::translate("tqm4::cli", "The view of a memory transfer: bank:N (0..49), scan, search, priority or all (default)."),
         QStringLiteral("VIEW")},
        {QStringLiteral("no-backup"), QCoreApplication::translate("tqm4::cli", "Keep no copy of the image in the backups folder.")},
    });
}

// Fills *options and returns ExitOk, or returns the status of usageError for the first option that
// is wrong. No file is opened and no transfer started here, so a mistyped command line ends before
// anything is touched.
int parseLinkOptions(const QCommandLineParser &parser, LinkOptions *options)
{
    options->device = chooseDevice(parser.value(QStringLiteral("device")));
    options->what = parseWhat(parser.value(QStringLiteral("what")));
    if (options->what == What::Invalid)
        return usageError(QCoreApplication::translate("tqm4::cli", "--what is all, settings or memory"));
    const QString viewText = parser.value(QStringLiteral("view"));
    options->view = parseView(viewText);
    // A negative number is how parseView reports text it cannot read, so a usable view is zero or
    // more.
    if (options->view < 0)
        return usageError(QCoreApplication::translate("tqm4::cli", "--view is bank:N (0..49), scan, search, priority or all"));
    // All is also the default, so "--view bank:3" alone is refused here and needs "--what memory"
    // beside it. Without this check the narrower view would be passed on with a job that covers
    // everything.
    if (options->what == What::All && options->view != ViewAll)
        return usageError(QCoreApplication::translate("tqm4::cli", "--what all works on the view all; use --what memory with --view %1")
                              .arg(viewText));
    return ExitOk;
}

// The job of the table for a read or a write of `what`.
JobKind jobKind(What what, bool reading)
{
    // The default branch serves All. Invalid would land there too and become a full transfer,
    // which is why parseLinkOptions must have refused it before this is called.
    switch (what) {
    case What::Settings: return reading ? JobKind::ReadSettings : JobKind::WriteSettings;
    case What::Memory: return reading ? JobKind::ReadMemory : JobKind::WriteMemory;
    default: return reading ? JobKind::ReadAll : JobKind::WriteAll;
    }
}

// Every image read from the receiver, and every image about to be written to it, is kept
// in the backups folder unless --no-backup is given; a backup that fails only warns. The
// kind is the job table's.
void keepBackup(const CloneImage &image, BackupKind kind, int view, bool skip)
{
    // The skip flag is handed down, not tested here, and an empty warning means there is nothing
    // to tell the user. Nothing is returned, so a caller cannot make the transfer depend on the
    // backup.
    const QString warning = BackupForTransfer(image, kind, view, skip);
    if (!warning.isEmpty())
        printError(QStringLiteral("tqm4: warning: ") + warning);
}

// The names added here share one parser with those of addLinkOptions, and QCommandLineParser
// refuses a name it already has, so a new option must not reuse one of the shared names.
void setupRead(QCommandLineParser &parser)
{
    addLinkOptions(parser);
    parser.addOptions({
        {QStringLiteral("base"), QCoreApplication::translate("tqm4::cli", "The clone file to start from (default: the start-up image)."),
         QStringLiteral("BASE")},
        {{QStringLiteral("o"), QStringLiteral("output")}, QCoreApplication::translate("tqm4::cli", "The clone file to save (\"-\": standard output)."),
         QStringLiteral("OUT.QM4")},
        {QStringLiteral("twice"),
         QCoreApplication::translate("tqm4::cli", "Read every block twice, isolated, and keep it only when both agree: this alone catches a bit "
                        "error inside a data digit, or a well-framed answer carrying other data. A read then takes "
                        "about twice the line time.")},
    });
}

// Checks the options, prepares a starting image, runs the job on it and only then saves. The
// output file is written after a complete read, so a failed or interrupted transfer leaves an
// existing file at that path as it was.
int commandRead(const QCommandLineParser &parser)
{
    const bool noBackup = parser.isSet(QStringLiteral("no-backup"));
    LinkOptions options;
    const int parsed = parseLinkOptions(parser, &options);
    if (parsed != ExitOk)
        return parsed;
    const QString out = parser.value(QStringLiteral("output"));
    if (out.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -o OUT.QM4"));

    // The job starts from a full image, not an empty one. With --what memory, for instance, the
    // settings in the saved file have to come from this start-up image or from BASE.
    CloneImage image = StartupImage();
    const QString base = parser.value(QStringLiteral("base"));
    if (!base.isEmpty()) {
        const FileResult result = openCloneInput(image, base);
        if (result != FileResult::Ok)
            return inputError(base, result);
    }

    TerminalObserver observer;
    JobRequest request;
    // The true asks jobKind for the reading half of the table: memory gives ReadMemory, where
    // commandWrite with false gets WriteMemory.
    request.kind = jobKind(options.what, true);
    request.view = options.view;
    request.image = image;
    bool interrupted = false;
    JobResult read = runJob(std::move(request), options.device.path, parser.isSet(QStringLiteral("twice")), observer,
                            &interrupted);
    const bool ok = read.outcome.ok();
    // An interrupt counts only if it kept the job from finishing. When the signal came but the
    // outcome is still ok, the image is complete and is saved as usual. The false marks a read,
    // where the write commands pass true.
    if (interrupted && !ok)
        return finishInterrupted(false, read.outcome.written);
    // Either sign of failure is enough: an outcome that is ok is still rejected when the observer
    // has recorded a failure, so a doubtful image reaches neither the backup nor the output file.
    if (!ok || observer.failed) {
        explainDevice(options.device);
        return ExitTransferFailed; // nothing written
    }
    // From here image holds what the job returned, not the starting image. The move empties only
    // read.image; the other fields of read are still needed for the backup kind below.
    image = std::move(read.image);
    // The job table's kind is the starting value, and ReadBackupKind gets a pointer to it so that
    // it can replace it from the result. It looks up read.kind, the kind the result carries, not
    // the one that was requested.
    BackupKind kind = JobFor(read.kind).backup;
    ReadBackupKind(read, &kind);
    // The backup comes before the save, so if the output path cannot be written the data is not
    // tied to that one file and the transfer need not be repeated, unless --no-backup was given.
    keepBackup(image, kind, options.view, noBackup);
    const FileResult saved = saveCloneOutput(image, out);
    if (saved != FileResult::Ok)
        return fileError(out, saved);
    return ExitOk;
}

// Only -i is required by commandWrite. When --changes-since is present it hands the whole run to
// writeChanges, which has stricter rules for --what and --view.
void setupWrite(QCommandLineParser &parser)
{
    addLinkOptions(parser);
    parser.addOptions({
        {QStringLiteral("changes-since"),
         QCoreApplication::translate("tqm4::cli", "Write only what differs from the clone file BASE, the image as last read from or "
                        "written to the receiver: the changed channels and the shared blocks they touch (merged "
                        "into what the receiver holds), then read back and compare (exit status 4 when a block "
                        "differs). Memory only; BASE must be of the same model."),
         QStringLiteral("BASE")},
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file (.QM4) to write."),
         QStringLiteral("IN")},
    });
}

// tqm4 write --changes-since BASE.QM4: sends only what differs from the baseline.
int writeChanges(const QCommandLineParser &parser, const LinkOptions &options, const QString &in, bool noBackup)
{
    // The parser is passed along with the parsed options because LinkOptions cannot show whether
    // All was typed or is just the default. Left out, --what is accepted and means memory here; an
    // explicit "--what all" is refused, since settings would not be sent.
    const QString base = parser.value(QStringLiteral("changes-since"));
    if (options.what == What::Settings || (options.what == What::All && parser.isSet(QStringLiteral("what"))))
        return usageError(QCoreApplication::translate("tqm4::cli", "--changes-since writes memory changes only; give --what memory or leave --what out"));
    if (options.view != ViewAll)
        return usageError(QCoreApplication::translate("tqm4::cli", "--changes-since writes every change; it takes no --view"));

    // The image to write is opened before the baseline, so when both files are bad the error names
    // the input file. Both must load before they can be compared.
    CloneImage image = StartupImage();
    FileResult result = openCloneInput(image, in);
    if (result != FileResult::Ok)
        return inputError(in, result);
    CloneImage baseline = StartupImage();
    result = openCloneInput(baseline, base);
    if (result != FileResult::Ok)
        return inputError(base, result);

    // The plan is worked out from the two files alone, with no contact with the receiver. That
    // lets a model mismatch or an empty difference end the command before a backup is made or the
    // device is used.
    const ChangePlan plan = PlanChanges(image, baseline);
    if (!plan.sameModel()) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "%1 is for the %2 and %3 for the %4: the changes cannot be told apart. "
                                  "Write the whole image with 'tqm4 write' without --changes-since.")
                       .arg(base, ModelName(plan.baselineModel), in, ModelName(plan.imageModel)));
        return ExitUsage;
    }
    if (plan.isEmpty())
        return writeStandardOutput((QCoreApplication::translate("tqm4::cli", "Nothing to write.") + QLatin1Char('\n')).toUtf8()) ? ExitOk : ExitFileError;

    // The list of changes goes out before the transfer starts, so the user can see what was about
    // to be sent even if the link then fails. If standard output cannot take it, the command stops
    // with nothing sent.
    QByteArray text = QCoreApplication::translate("tqm4::cli", "Changes since %1:\n").arg(base).toLocal8Bit();
    for (const QString &line : ChangePlanLines(plan))
        text += "  " + line.toLocal8Bit() + '\n';
    if (!writeStandardOutput(text))
        return ExitFileError;

    // The copy kept is the full new image, not just the changed parts, and the view is fixed at
    // ViewAll because any other was refused above.
    keepBackup(image, WriteBackupKind(JobKind::WriteChanges), ViewAll, noBackup);
    TerminalObserver observer;
    JobRequest request;
    request.kind = JobKind::WriteChanges;
    request.view = ViewAll;
    // The job gets both images, not the finished plan; the plan made above serves the checks and
    // the printed list. Both must therefore stay unchanged between PlanChanges and this point.
    request.image = image;
    request.baseline = baseline;
    bool interrupted = false;
    const JobResult job = runJob(std::move(request), options.device.path, false, observer, &interrupted);
    const WriteChangesResult &written = job.changes;
    // The order of the tests from here on matters. An unfinished interrupted job is handled first,
    // then the two good endings, then a read-back that differs, then a busy device, and what is
    // left counts as a failed transfer. A new outcome must be placed before that last part to get
    // its own message.
    if (interrupted && !written.outcome.ok())
        return finishInterrupted(true, job.outcome.written);
    // At this point the receiver has already been changed, so ExitFileError tells of a failed
    // print to standard output and not of a failed write. One block has its own sentence, so a
    // count of 1 never goes into the plural text.
    if (written.written())
        return writeStandardOutput((written.blocksWritten == 1 ? QCoreApplication::translate("tqm4::cli", "Written and read back: 1 block.\n")
                                                               : QCoreApplication::translate("tqm4::cli", "Written and read back: %1 blocks.\n").arg(written.blocksWritten)).toLocal8Bit())
            ? ExitOk
            : ExitFileError;
    // This is the job's own finding, separate from the earlier plan.isEmpty test: a plan with
    // changes in it can still end in a job that reports nothing to write.
    if (written.outcome.ok() && written.nothingToWrite)
        return writeStandardOutput((QCoreApplication::translate("tqm4::cli", "Nothing to write.") + QLatin1Char('\n')).toUtf8()) ? ExitOk : ExitFileError;
    // The transfer itself worked but the receiver holds something else than was sent, so this gets
    // its own status and the text names the mismatch. The device hints of explainDevice are left
    // out, as the line is not the issue.
    if (written.readBackDiffers()) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "Verify Error") + QStringLiteral(": ") + WriteChangesMismatchText(written));
        return ExitDiffers;
    }
    if (written.outcome.result == LinkResult::Busy) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "another transfer is running on %1").arg(options.device.path));
        return ExitTransferFailed;
    }
    // The general message is printed only when the observer has not recorded a failure.
    if (!observer.failed)
        printError(QStringLiteral("tqm4: ") + CommunicationErrorMessage);
    explainDevice(options.device);
    return ExitTransferFailed;
}

// Writes a whole image or one part of it. All arguments and the input file are checked before the
// backup and the transfer, so a bad command line or an unreadable file never reaches the receiver.
int commandWrite(const QCommandLineParser &parser)
{
    const bool noBackup = parser.isSet(QStringLiteral("no-backup"));
    LinkOptions options;
    const int parsed = parseLinkOptions(parser, &options);
    if (parsed != ExitOk)
        return parsed;
    const QString in = parser.value(QStringLiteral("input"));
    if (in.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4"));
    // This branch leaves before the image is opened, because writeChanges opens the input itself
    // along with the baseline.
    if (parser.isSet(QStringLiteral("changes-since")))
        return writeChanges(parser, options, in, noBackup);

    CloneImage image = StartupImage();
    const FileResult result = openCloneInput(image, in);
    if (result != FileResult::Ok)
        return inputError(in, result);
    const JobKind kind = jobKind(options.what, false);
    // The backup is made before the job runs, so a copy of what was being sent exists even when
    // the write stops halfway.
    keepBackup(image, WriteBackupKind(kind), options.view, noBackup);

    TerminalObserver observer;
    JobRequest request;
    request.kind = kind;
    request.view = options.view;
    request.image = image;
    bool interrupted = false;
    const JobResult job = runJob(std::move(request), options.device.path, false, observer, &interrupted);
    const bool ok = job.outcome.ok();
    // As with a read, a late signal does not spoil a finished job. The true marks a write, and the
    // written value goes with it because a stopped write may have left part of the data in the
    // receiver.
    if (interrupted && !ok)
        return finishInterrupted(true, job.outcome.written);
    if (!ok || observer.failed) {
        explainDevice(options.device);
        return ExitTransferFailed;
    }
    return ExitOk;
}

// The defaults named in these texts are not known to the parser. commandEmulate and
// setUpBehaviours supply them, so a changed default has to be changed in both places.
void setupEmulate(QCommandLineParser &parser)
{
    parser.addOptions({
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file the receiver holds (default: factory fresh)."),
         QStringLiteral("IN.QM4")},
        {QStringLiteral("baud"), QCoreApplication::translate("tqm4::cli", "Line speed in bit/s (default 9600; 0: unpaced)."), QStringLiteral("N")},
        {QStringLiteral("link"), QCoreApplication::translate("tqm4::cli", "Make PATH a symbolic link to the pseudo-terminal while it runs."),
         QStringLiteral("PATH")},
        {QStringLiteral("dump"), QCoreApplication::translate("tqm4::cli", "Write the receiver's memory to FILE when stopped."), QStringLiteral("FILE")},
        // How unkind the receiver is: each on its own, any together.
        {QStringLiteral("latency"), QCoreApplication::translate("tqm4::cli", "Send every answer MS after its command (the echo at once)."),
         QStringLiteral("MS")},
        {QStringLiteral("one-behind"), QCoreApplication::translate("tqm4::cli", "Send each answer only when the next command has come in.")},
        {QStringLiteral("late-once"),
         QCoreApplication::translate("tqm4::cli", "Answer the first command (for block ADDR, in hex) MS late, on top of the latency."),
         QStringLiteral("MS[:ADDR]")},
        {QStringLiteral("while-late"),
         QCoreApplication::translate("tqm4::cli", "What comes meanwhile: queue (answered after), drop (lost) or answer (at once)."),
         QStringLiteral("queue|drop|answer")},
        {QStringLiteral("no-echo"), QCoreApplication::translate("tqm4::cli", "A cable without loop-back: no echo of the commands.")},
        {QStringLiteral("echo-crlf"), QCoreApplication::translate("tqm4::cli", "Echo the CR that ends each command as CR LF.")},
        {QStringLiteral("answer-prefix"),
         QCoreApplication::translate("tqm4::cli", "Send TEXT before every answer (C escapes: \\x00, \\r, \\n, \\t, \\\\)."), QStringLiteral("TEXT")},
        {QStringLiteral("answer-suffix"), QCoreApplication::translate("tqm4::cli", "Send TEXT after every answer (C escapes as above)."),
         QStringLiteral("TEXT")},
        {QStringLiteral("xonxoff-every"), QCoreApplication::translate("tqm4::cli", "Send XOFF and XON after every N-th answer."), QStringLiteral("N")},
        {QStringLiteral("stray-every"), QCoreApplication::translate("tqm4::cli", "Put one stray byte (not CR or LF) on the line every MS."),
         QStringLiteral("MS")},
        {QStringLiteral("stale-every"),
         QCoreApplication::translate("tqm4::cli", "Carry out every N-th command without answering it; the answer sent last comes again."),
         QStringLiteral("N")},
        {QStringLiteral("lost-echo-every"), QCoreApplication::translate("tqm4::cli", "Lose one character of every N-th command's echo."),
         QStringLiteral("N")},
    });
}

// TEXT with the C escapes \xHH, \0, \r, \n, \t and \\ as bytes; false on a bad escape.
bool unescape(const QString &text, QByteArray *bytes)
{
    const QByteArray in = text.toUtf8();
    bytes->clear();
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Bytes other than a backslash are copied as they are. This also holds for multi-byte
        // characters, since no byte inside a UTF-8 sequence equals a backslash.
        if (in.at(i) != '\\') {
            *bytes += in.at(i);
            continue;
        }
        // Steps to the letter after the backslash; a backslash at the very end has none and is an
        // error.
        if (++i >= in.size())
            return false;
        switch (in.at(i)) {
        case 'r': *bytes += '\r'; break;
        case 'n': *bytes += '\n'; break;
        case 't': *bytes += '\t'; break;
        case '0': *bytes += '\0'; break;
        case '\\': *bytes += '\\'; break;
        case 'x': {
            // Exactly two hex digits are required. "\x4" at the end of the text yields one
            // character and fails. Each is tested with isxdigit because toInt alone would also
            // take a sign, as in "+4", and the uchar casts keep bytes above 0x7F from reaching
            // isxdigit as negative values.
            const QByteArray digits = in.mid(i + 1, 2);
            if (digits.size() != 2 || !std::isxdigit(uchar(digits.at(0))) || !std::isxdigit(uchar(digits.at(1))))
                return false;
            *bytes += char(digits.toInt(nullptr, 16));
            // Leaves i on the second digit and the loop's own step moves past it. For "\x41B" the
            // digits 41 give "A" and the next round reads "B" as plain text.
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// The unkind behaviours the options ask for; an empty string, or what is wrong.
QString setUpBehaviours(const QCommandLineParser &parser, VirtualReceiver &rx)
{
    // An option left out returns true and leaves *value alone, so the caller's starting value is
    // the default. Given text must be a whole number from minimum to 3600000, an hour when it is
    // milliseconds; the same ceiling applies to the counts.
    auto number = [&](const QString &name, int minimum, int *value) {
        const QString text = parser.value(name);
        if (text.isEmpty())
            return true;
        bool ok = false;
        *value = text.toInt(&ok);
        return ok && *value >= minimum && *value <= 3600000;
    };
    int latency = 0;
    if (!number(QStringLiteral("latency"), 0, &latency))
        return QCoreApplication::translate("tqm4::cli", "--latency is a time in milliseconds");
    rx.setAnswerLatency(latency);
    rx.setOneBehind(parser.isSet(QStringLiteral("one-behind")));
    rx.setEcho(!parser.isSet(QStringLiteral("no-echo")));
    rx.setEchoCrAsCrLf(parser.isSet(QStringLiteral("echo-crlf")));
    // Both texts follow the same rules, so one loop serves them and the name picks the setter. A
    // missing option unescapes to no bytes, which sets an empty prefix or suffix.
    for (const QString &name : {QStringLiteral("answer-prefix"), QStringLiteral("answer-suffix")}) {
        QByteArray bytes;
        if (!unescape(parser.value(name), &bytes))
            return QCoreApplication::translate("tqm4::cli", "--%1 takes text with the escapes \\xHH, \\0, \\r, \\n, \\t and \\\\").arg(name);
        if (name == QLatin1String("answer-prefix"))
            rx.setAnswerPrefix(bytes);
        else
            rx.setAnswerSuffix(bytes);
    }
    // n is set back to 0 before each of the following options. Without that, "--xonxoff-every 5"
    // alone would leave 5 in n, and the three later settings would take it as well. The user
    // cannot type 0, as the minimum is 1, so 0 reaches the receiver only for an option left out.
    int n = 0;
    if (!number(QStringLiteral("xonxoff-every"), 1, &n))
        return QCoreApplication::translate("tqm4::cli", "--xonxoff-every is a count of answers (1 or more)");
    rx.setXonXoffEvery(n);
    n = 0;
    if (!number(QStringLiteral("stray-every"), 1, &n))
        return QCoreApplication::translate("tqm4::cli", "--stray-every is a time in milliseconds (1 or more)");
    rx.setStrayBytes(n);
    n = 0;
    if (!number(QStringLiteral("stale-every"), 1, &n))
        return QCoreApplication::translate("tqm4::cli", "--stale-every is a count of commands (1 or more)");
    rx.injectFaultEvery(VirtualReceiver::Fault::Stale, n);
    n = 0;
    if (!number(QStringLiteral("lost-echo-every"), 1, &n))
        return QCoreApplication::translate("tqm4::cli", "--lost-echo-every is a count of commands (1 or more)");
    rx.injectFaultEvery(VirtualReceiver::Fault::LostEchoCharacter, n);

    // A wrong word is refused even without --late-once, but the value is used only by the
    // injectLateReply call below. An empty text and "queue" both keep the starting value.
    const QString whileLate = parser.value(QStringLiteral("while-late"));
    VirtualReceiver::WhileBusy whileBusy = VirtualReceiver::WhileBusy::Queue;
    if (whileLate == QLatin1String("drop"))
        whileBusy = VirtualReceiver::WhileBusy::Drop;
    else if (whileLate == QLatin1String("answer"))
        whileBusy = VirtualReceiver::WhileBusy::Answer;
    else if (!whileLate.isEmpty() && whileLate != QLatin1String("queue"))
        return QCoreApplication::translate("tqm4::cli", "--while-late is queue, drop or answer");
    const QString late = parser.value(QStringLiteral("late-once"));
    if (!late.isEmpty()) {
        bool ok = false;
        // The text is split at the first colon. "500:1A2F" gives 500 ms and address 0x1A2F, and
        // "500" alone keeps AnyAddress. "500:" is refused because the empty address does not
        // parse, and so is "500:10:20", since all that follows the first colon is read as one
        // number.
        const int ms = late.section(QLatin1Char(':'), 0, 0).toInt(&ok);
        int address = VirtualReceiver::AnyAddress;
        bool addressOk = true;
        if (late.contains(QLatin1Char(':')))
            address = late.section(QLatin1Char(':'), 1).toInt(&addressOk, 16);
        if (!ok || ms < 0 || ms > 3600000 || !addressOk || (address != VirtualReceiver::AnyAddress && (address < 0 || address > 0xFFF0)))
            return QCoreApplication::translate("tqm4::cli", "--late-once is MS or MS:ADDR (a block address in hex)");
        // The low four bits are cleared so that any address inside a block of 16 names its start:
        // 0x1A2F becomes 0x1A20. AnyAddress is a marker, not an address, and must pass through
        // unmasked. The 1 asks for a single late reply.
        rx.injectLateReply(ms, address == VirtualReceiver::AnyAddress ? address : (address & 0xFFF0), 1, whileBusy);
    }
    return {};
}

// Sets up the receiver first, then opens the terminal, makes the link, watches for signals and
// prints the path, and only then runs the event loop. Bad options and an unreadable input file are
// thus reported before any terminal or link exists.
int commandEmulate(const QCommandLineParser &parser)
{
    int baud = 9600;
    const QString baudText = parser.value(QStringLiteral("baud"));
    if (!baudText.isEmpty()) {
        bool ok = false;
        // Zero is a valid speed and means unpaced, so only negative numbers, values above 4000000
        // and text that is not a number are refused.
        baud = baudText.toInt(&ok);
        if (!ok || baud < 0 || baud > 4000000)
            return usageError(QCoreApplication::translate("tqm4::cli", "--baud is a speed in bit/s (0: unpaced)"));
    }
    const QString linkPath = parser.value(QStringLiteral("link"));
    const QString dumpPath = parser.value(QStringLiteral("dump"));

    VirtualReceiverPty pty;
    pty.receiver().setRecording(false);
    pty.receiver().setBaud(baud);
    if (const QString wrong = setUpBehaviours(parser, pty.receiver()); !wrong.isEmpty())
        return usageError(wrong);
    const QString in = parser.value(QStringLiteral("input"));
    if (!in.isEmpty()) {
        CloneImage loaded = StartupImage();
        const FileResult result = openCloneInput(loaded, in);
        if (result != FileResult::Ok)
            return inputError(in, result);
        pty.receiver().loadImage(loaded);
    }
    if (!pty.open()) {
        printError(QStringLiteral("tqm4: ") + pty.errorString());
        return ExitFileError;
    }
    if (!linkPath.isEmpty()) {
        // isSymLink is asked first because exists follows a link and is false for one whose target
        // is gone, as after an earlier run whose terminal has closed. Such a link is replaced,
        // while a real file or folder at the path is never removed.
        const QFileInfo existing(linkPath);
        if (existing.isSymLink())
            QFile::remove(linkPath);
        else if (existing.exists()) {
            printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "%1 exists and is not a symbolic link").arg(linkPath));
            return ExitFileError;
        }
        // The link can be made only after open, since the device path is not known before.
        // QFile::link does not overwrite, so the old link has to be gone by now.
        if (!QFile::link(pty.devicePath(), linkPath)) {
            printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "cannot make the link %1").arg(linkPath));
            return ExitFileError;
        }
    }

    // The signal watch starts before the path is printed. A script that waits for that line and
    // then stops the program right away finds the watch in place, and the clean-up after the event
    // loop can run.
    StopOnSignal stop;
    if (!stop.start([] { QCoreApplication::quit(); })) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "cannot watch for signals"));
        return ExitFileError;
    }
    // The path stands alone on standard output so that a script can read it as one line, encoded
    // as a file name. The friendlier message for people goes through printError to keep it apart.
    if (!writeStandardOutput(QFile::encodeName(pty.devicePath()) + '\n'))
        return ExitFileError;
    printError(QStringLiteral("tqm4: ")
               + (baud > 0 ? QCoreApplication::translate("tqm4::cli", "virtual receiver on %1 at %2 bit/s; stop with Ctrl+C").arg(pty.devicePath()).arg(baud)
                           : QCoreApplication::translate("tqm4::cli", "virtual receiver on %1 (unpaced); stop with Ctrl+C").arg(pty.devicePath())));
    // Blocks here while the receiver answers, until the stop callback calls quit. What follows is
    // the normal way out.
    QCoreApplication::exec();

    // The type is checked again because the path may have been replaced during the run; anything
    // but a symbolic link is left in place.
    if (!linkPath.isEmpty() && QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
    int status = ExitOk;
    // The dump is taken after the loop ends, so it shows the memory with all that was written to
    // it during the run. A failure sets the status but does not return, so the terminal is still
    // closed.
    if (!dumpPath.isEmpty()) {
        const FileResult written = writeOutput(dumpPath, pty.receiver().dumpText());
        if (written != FileResult::Ok)
            status = fileError(dumpPath, written);
    }
    pty.close();
    return status;
}

} // namespace

TQM4_REGISTER_COMMAND(read, "read",
                      "read [--device DEV] [--what WHAT] [--view VIEW] [--base BASE] [--twice] [--no-backup] -o OUT",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Read from the receiver (WHAT: all, settings, memory; VIEW: bank:N, scan, search, priority, "
                      "all) into a clone file, starting from the start-up image or BASE. Without --device, the "
                      "COM port the desktop program uses. The image read is also kept in the backups folder "
                      "unless --no-backup is given. With --twice every block is read twice and kept only when "
                      "both agree (about twice the line time)."),
                      setupRead, commandRead, statusSet({ExitOk, ExitTransferFailed, ExitUsage, ExitFileError, ExitInterrupted}));
// ExitDiffers is in the set because of --changes-since: in commandWrite itself nothing is read
// back and compared.
TQM4_REGISTER_COMMAND(write, "write",
                      "write [--device DEV] [--what WHAT] [--view VIEW] [--changes-since BASE] [--no-backup] -i IN",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Write a clone file to the receiver (WHAT: all, settings, memory; VIEW: bank:N, scan, search, "
                      "priority, all), or with --changes-since only the memory changes since BASE, read back and "
                      "compared (exit status 4 when a block read back differs). Without --device, the COM port "
                      "the desktop program uses. The image is kept in the backups folder first unless --no-backup "
                      "is given."),
                      setupWrite, commandWrite,
                      statusSet({ExitOk, ExitTransferFailed, ExitUsage, ExitFileError, ExitDiffers, ExitInterrupted}));
TQM4_REGISTER_COMMAND(emulate, "emulate", "emulate [-i IN.QM4] [--baud N] [--link PATH] [--dump FILE] [BEHAVIOUR...]",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Serve a virtual receiver on a pseudo-terminal (its path is the first line of "
                      "output) until stopped; --dump writes its memory on the way out. The options from "
                      "--latency on (BEHAVIOUR) make it answer as a slow or odd receiver or cable "
                      "would, each alone or together."),
                      setupEmulate, commandEmulate);
