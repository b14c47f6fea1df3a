// SPDX-License-Identifier: GPL-3.0-or-later
// End to end: `tqm4 emulate` serves a virtual receiver on a pseudo-terminal; `tqm4 read`
// and `tqm4 write` talk to it through a real serial port.

#include "cli_support.h"
#include "link_support.h"
#include "settings/defaults.h"

#include "files/clonefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#endif

using namespace tqm4;
using namespace tqm4::test;

// Drives the built program as a child process and judges it by exit status, error text, the files
// it leaves and the receiver's contents. Some tests put a separate emulator process at the other
// end and call runTqm4(), which waits for the program to end; others keep the virtual receiver
// inside the test, to inject faults and count commands, and run the program through serve(), which
// keeps events flowing. initTestCase() must run first, since it fills the program path and checks
// the temporary folder that the tests share for clone files and backups. Slots run in declaration
// order, and the backup count in the first test after it relies on that.
class TestLinkEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readThenWriteLeavesTheReceiverAsItWas();
    void viewReadOntoABase();
    void failedTransferWritesNothing();
    void failedWriteSaysWhichBlocksMayHaveBeenWritten();
    void ctrlCStopsAtTheEndOfTheExchange_data();
    void slowReceiverAt9600_data();
    void slowReceiverAt9600();
    void ctrlCStopsAtTheEndOfTheExchange();
    void emulateBehavioursReachTheLine_data();
    void emulateBehavioursReachTheLine();
    void strayBytesAndBadBehaviourOptions();

private:
    using Run = Tqm4Run;
    Run runTqm4(const QStringList &args);

    // Set once in initTestCase() and passed to serve(); runTqm4() does not use it.
    QString m_tqm4;
    // Holds the clone files and, below "data", the program's own data folder. It is deleted with
    // the test object, so nothing is left in the user's home.
    QTemporaryDir m_dir;
};

void TestLinkEndToEnd::initTestCase()
{
    const QString binDir = qEnvironmentVariable("TQM4_BIN_DIR");
    m_tqm4 = Tqm4Program();
    // A skip in initTestCase() skips the whole class, so a build without the program reports
    // skipped tests rather than failures.
    if (binDir.isEmpty() || !QFile::exists(m_tqm4))
        QSKIP("TQM4_BIN_DIR does not hold the tqm4 program");
    QVERIFY(m_dir.isValid());
}

// Points XDG_DATA_HOME into the temporary folder, so backups go to data/tqm4/backups there. The
// round trip test looks for them at that path, so the two must change together.
Tqm4Run TestLinkEndToEnd::runTqm4(const QStringList &args)
{
    Tqm4RunOptions options;
    options.environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    return RunTqm4(args, options);
}

void TestLinkEndToEnd::readThenWriteLeavesTheReceiverAsItWas()
{
    CloneImage source = SampleImage();
    const QString sourceFile = m_dir.filePath(QStringLiteral("source.QM4"));
    QCOMPARE(SaveCloneFile(source, sourceFile), FileResult::Ok);
    const QString readFile = m_dir.filePath(QStringLiteral("read.QM4"));
    const QString dumpFile = m_dir.filePath(QStringLiteral("dump.txt"));

    // The emulator starts with the source image and is given a dump file, which is compared at the
    // end with what the same image should give.
    Tqm4Emulator emulator({QStringLiteral("-i"), sourceFile, QStringLiteral("--dump"), dumpFile});
    const QString device = emulator.device();
    if (device.isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");

    const Run read = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), device, QStringLiteral("-o"), readFile});
    QVERIFY2(read.exitCode == 0, read.err.constData());
    // Starts from another image than the source, so the matches below have to come from the file
    // that was read.
    CloneImage back = StartupImage();
    QCOMPARE(OpenCloneFile(back, readFile), FileResult::Ok);
    for (int s = 0; s < RadioSlotCount; ++s) {
        QCOMPARE(back.MemText[s][FieldFrequency], source.MemText[s][FieldFrequency]);
        QCOMPARE(back.MemValue[s][FieldTone], source.MemValue[s][FieldTone]);
    }
    QCOMPARE(back.MemEnable, source.MemEnable);
    QVERIFY(back.Settings == source.Settings);

    // Writes back the file that was just read, not the source file. An error in either direction
    // therefore shows up in the final dump.
    const Run write = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), device, QStringLiteral("-i"), readFile});
    QVERIFY2(write.exitCode == 0, write.err.constData());

    // The image read and the image about to be written were both kept as backups.
    QDir backups(m_dir.filePath(QStringLiteral("data/tqm4/backups")));
    const QStringList kept = backups.entryList({QStringLiteral("*.QM4")}, QDir::Files, QDir::Name);
    // Exactly two holds only while the backup folder starts empty. A slot declared before this one
    // that runs the program without --no-backup could leave more files here and break the count.
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.filter(QStringLiteral("_read_all")).size() == 1);
    QVERIFY(kept.filter(QStringLiteral("_before-write_all")).size() == 1);
    QFile readBackup(backups.filePath(kept.filter(QStringLiteral("_read_all")).first()));
    QFile readCopy(readFile);
    QVERIFY(readBackup.open(QIODevice::ReadOnly) && readCopy.open(QIODevice::ReadOnly));
    // The read's backup must equal the file given with -o byte for byte, not merely hold the same
    // channels.
    QCOMPARE(readBackup.readAll(), readCopy.readAll());

    // The emulator has to end before its dump is opened below; the status 0 also shows that it
    // ended normally.
    QCOMPARE(emulator.stop(), 0);
    QFile dump(dumpFile);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    VirtualReceiver expected;
    // The expected image is loaded from the saved file, as the emulator's was, so whatever saving
    // and opening do to an image affects both sides alike.
    CloneImage fromFile = StartupImage();
    QCOMPARE(OpenCloneFile(fromFile, sourceFile), FileResult::Ok);
    expected.loadImage(fromFile);
    const QList<QByteArray> got = dump.readAll().split('\n');
    const QList<QByteArray> want = expected.dumpText().split('\n');
    // The sizes are compared first because the loop indexes both lists by the size of one. Going
    // line by line makes a failure name the first line that differs.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]);
}

void TestLinkEndToEnd::viewReadOntoABase()
{
    // A bank read keeps everything else of the base file.
    CloneImage base = SampleImage();
    const QString baseFile = m_dir.filePath(QStringLiteral("base.QM4"));
    QCOMPARE(SaveCloneFile(base, baseFile), FileResult::Ok);
    const QString outFile = m_dir.filePath(QStringLiteral("bank1.QM4"));

    Tqm4Emulator emulator; // factory fresh: every channel empty
    const QString device = emulator.device();
    if (device.isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");
    const Run read = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), device, QStringLiteral("--what"),
                              QStringLiteral("memory"), QStringLiteral("--view"), QStringLiteral("bank:1"),
                              QStringLiteral("--base"), baseFile, QStringLiteral("-o"), outFile});
    // Stopped before the checks, since a failing check returns from the test at once.
    emulator.stop();
    QVERIFY2(read.exitCode == 0, read.err.constData());
    CloneImage out = StartupImage();
    QCOMPARE(OpenCloneFile(out, outFile), FileResult::Ok);
    for (int s = 0; s < RadioSlotCount; ++s) {
        // Bank 1 is slots 200 to 349. Slot 199 must still have the base file's frequency, while
        // slot 200 must be empty, because the fresh receiver has no channels. An empty channel
        // that was read thus replaces a filled one in the base.
        const bool inBank1 = s >= 200 && s < 350;
        QCOMPARE(out.MemText[s][FieldFrequency], inBank1 ? QString() : base.MemText[s][FieldFrequency]);
    }
}

void TestLinkEndToEnd::failedTransferWritesNothing()
{
    const QString outFile = m_dir.filePath(QStringLiteral("never.QM4"));
    const Run read = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), QStringLiteral("/dev/tqm4-absent"),
                              QStringLiteral("-o"), outFile});
    // A device that cannot be opened is a failed transfer, status 1, and must not leave an output
    // file behind.
    QCOMPARE(read.exitCode, 1);
    QVERIFY(read.err.contains("COM Port Error"));
    QVERIFY(!QFile::exists(outFile));
    // The view is what is wrong here: status 2 marks a usage error, as opposed to the 1 of a
    // failed transfer above.
    const Run usage = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), QStringLiteral("/dev/null"),
                               QStringLiteral("--view"), QStringLiteral("bank:50"), QStringLiteral("-o"), outFile});
    QCOMPARE(usage.exitCode, 2);
}

// tqm4 against a virtual receiver of this test on a pseudo-terminal (so that faults can be
// put into it), with the event loop running meanwhile.
namespace {
// An exit code of -1 stands for a program that did not start or that ended abnormally, so it
// cannot be mistaken for a status the program chose itself.
struct Served {
    int exitCode = -1;
    QByteArray err;
};

// Polls the process in short rounds, because blocking until it ends would also stop event handling
// in this thread, where the virtual receiver lives. The optional callback runs after each round,
// so it is called many times and has to guard whatever should happen only once.
Served serve(const QString &tqm4, const QStringList &args, const QString &dataHome,
             const std::function<void(QProcess &)> &meanwhile = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.start(tqm4, args);
    Served served;
    if (!process.waitForStarted(10000))
        return served;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The default is an empty std::function, and calling that would throw.
        if (meanwhile)
            meanwhile(process);
    }
    process.waitForFinished(1000);
    // exitCode() means something only after a normal exit. A program killed by a signal gives -1
    // here, which the Ctrl-C test relies on.
    served.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    served.err = process.readAllStandardError();
    return served;
}
} // namespace

void TestLinkEndToEnd::failedWriteSaysWhichBlocksMayHaveBeenWritten()
{
#ifndef Q_OS_LINUX
    QSKIP("the receiver's pseudo-terminal is Linux-only");
#else
    const QString inFile = m_dir.filePath(QStringLiteral("to-write.QM4"));
    CloneImage sample = SampleImage();
    QCOMPARE(SaveCloneFile(sample, inFile), FileResult::Ok);
    VirtualReceiverPty pty;
    if (!pty.open())
        QSKIP("no pseudo-terminal for the virtual receiver");
    pty.receiver().setBaud(0);
    // The bank table goes through, then the link block is never answered.
    pty.receiver().injectFault(VirtualReceiver::Fault::NoReply, LinkBlockAddress, 100);
    // Only bank 0 is written, which keeps the list of touched blocks short and predictable for the
    // check on the message below.
    const Served write = serve(m_tqm4, {QStringLiteral("write"), QStringLiteral("--device"), pty.devicePath(),
                                        QStringLiteral("--what"), QStringLiteral("memory"), QStringLiteral("--view"),
                                        QStringLiteral("bank:0"), QStringLiteral("--no-backup"), QStringLiteral("-i"), inFile},
                               m_dir.filePath(QStringLiteral("data")));
    QCOMPARE(write.exitCode, 1);
    QVERIFY2(write.err.contains("tqm4: Communication Error"), write.err.constData());
    // Blocks are 0x10 apart, so 00C0 to 0120 is seven blocks (00C0, 00D0, 00E0, 00F0, 0100, 0110,
    // 0120) and the link block 0260 is the eighth. The link block counts although it was never
    // acknowledged: a missing answer does not prove that the receiver ignored the data.
    QVERIFY2(write.err.contains("00C0-0120, 0260 (8 blocks) may have been written"), write.err.constData());
    QVERIFY2(write.err.contains("a new write, or write --changes-since, mends it"), write.err.constData());
#endif
}

void TestLinkEndToEnd::ctrlCStopsAtTheEndOfTheExchange_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<bool>("neverQuiet");
    QTest::newRow("read") << false << false;
    QTest::newRow("write") << true << false;
    // The receiver starts talking on its own: the link waits for a quiet line that never
    // comes, and the signal ends that wait too.
    QTest::newRow("read, a line that never falls quiet") << false << true;
}

void TestLinkEndToEnd::ctrlCStopsAtTheEndOfTheExchange()
{
#ifndef Q_OS_LINUX
    QSKIP("signals and the receiver's pseudo-terminal are Linux-only here");
#else
    QFETCH(bool, writing);
    QFETCH(bool, neverQuiet);
    const QString inFile = m_dir.filePath(QStringLiteral("ctrl-c.QM4"));
    const QString outFile = m_dir.filePath(QStringLiteral("ctrl-c-out.QM4"));
    // The rows share this file name, so a leftover is removed to make the check for a missing file
    // speak of this run alone.
    QFile::remove(outFile);
    CloneImage sample = SampleImage();
    QCOMPARE(SaveCloneFile(sample, inFile), FileResult::Ok);
    VirtualReceiverPty pty;
    if (!pty.open())
        QSKIP("no pseudo-terminal for the virtual receiver");
    pty.receiver().setBaud(9600);
    // The receiver's command count when the signal was sent. -1 means not sent yet, which also
    // keeps the callback from sending it twice.
    qint64 atSignal = -1;
    QElapsedTimer sinceSignal;
    QElapsedTimer sinceChatter;
    QStringList args{writing ? QStringLiteral("write") : QStringLiteral("read"), QStringLiteral("--device"),
                     pty.devicePath(), QStringLiteral("--what"), QStringLiteral("memory"), QStringLiteral("--no-backup")};
    args << (writing ? QStringList{QStringLiteral("-i"), inFile} : QStringList{QStringLiteral("-o"), outFile});
    const Served run = serve(m_tqm4, args, m_dir.filePath(QStringLiteral("data")), [&](QProcess &process) {
        // The chatter starts only after 40 commands, so that the transfer is well under way. The
        // validity of the timer doubles as the flag that it has been switched on.
        if (neverQuiet && !sinceChatter.isValid() && pty.receiver().commandCount() >= 40) {
            pty.receiver().setOwnLines(20);
            sinceChatter.start();
        }
        // With chatter the signal waits another 400 ms, so that it arrives while the program is
        // waiting for quiet. The command count could not serve as the trigger there, since it may
        // stop growing during that wait.
        const bool due = neverQuiet ? sinceChatter.isValid() && sinceChatter.elapsed() > 400
                                    : pty.receiver().commandCount() >= 40;
        if (atSignal < 0 && due) {
            // The count is taken before the signal goes out, which makes it the baseline for the
            // limit of one more command checked below.
            atSignal = pty.receiver().commandCount();
            sinceSignal.start();
            ::kill(pid_t(process.processId()), SIGINT);
        }
    });
    const qint64 endedAfterMs = sinceSignal.isValid() ? sinceSignal.elapsed() : -1;
    pty.receiver().setOwnLines(0);
    // Without this a transfer that ended before the signal was due would be judged by the checks
    // below as if it had been interrupted.
    QVERIFY(atSignal > 0);
    // 130 is 128 plus 2, the number of SIGINT. The program must catch the signal and exit by
    // itself with this status; if the signal killed it, serve() would report -1.
    QCOMPARE(run.exitCode, 130);
    QVERIFY2(run.err.contains("tqm4: stopping"), run.err.constData());
    // The stop says what was stopped and what is left, and nothing of a failure.
    QVERIFY2(!run.err.contains("Communication Error") && !run.err.contains("COM Port Error"), run.err.constData());
    // Every wait ends on the signal, a wait for a quiet line included (a step's time of
    // waiting would be five seconds).
    QVERIFY2(endedAfterMs >= 0 && endedAfterMs < 2500, qPrintable(QString::number(endedAfterMs)));
    // At most the exchange in progress after the signal.
    QVERIFY2(pty.receiver().commandCount() <= atSignal + 1, qPrintable(QString::number(pty.receiver().commandCount())));
    // An interrupted write may leave the receiver changed, so the message has to say so; an
    // interrupted read must leave no file.
    if (writing) {
        QVERIFY2(run.err.contains("may have been written and may differ from what the receiver held"), run.err.constData());
    } else {
        QVERIFY2(run.err.contains("nothing was saved"), run.err.constData());
        QVERIFY(!QFile::exists(outFile));
    }
#endif
}

void TestLinkEndToEnd::slowReceiverAt9600_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("whileBusy");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("mustRecover");
    using WB = VirtualReceiver::WhileBusy;
    QTest::newRow("read, flags 01C0 1.5 s late, not holding up")
        << false << int(BlockAddress(FlagBlocksAddress, 0)) << 1500 << int(WB::Answer) << 1 << false;
    // The one row that must succeed: the late acknowledgement may not end in an error. In the
    // other rows status 1 is accepted too.
    QTest::newRow("write, links 0260 acknowledged 1 s late, not holding up")
        << true << int(LinkBlockAddress) << 1000 << int(WB::Answer) << 1 << true;
    QTest::newRow("write, flags 01C0 read twice 1 s late, one at a time")
        << true << int(BlockAddress(FlagBlocksAddress, 0)) << 1000 << int(WB::Queue) << 2 << false;
}

// Through a real serial port at 9600 bit/s with the 500 ms time-out: the same data as a
// clean run, or exit status 1 (and, for a read, no file).
void TestLinkEndToEnd::slowReceiverAt9600()
{
#ifndef Q_OS_LINUX
    QSKIP("the receiver's pseudo-terminal is Linux-only");
#else
    QFETCH(bool, writing);
    QFETCH(int, address);
    QFETCH(int, delayMs);
    QFETCH(int, whileBusy);
    QFETCH(int, times);
    QFETCH(bool, mustRecover);
    CloneImage sample = SampleImage();
    const QString inFile = m_dir.filePath(QStringLiteral("slow-in.QM4"));
    QCOMPARE(SaveCloneFile(sample, inFile), FileResult::Ok);
    CloneImage content = SampleImage();
    // The values cycle from 430 to 436 with the slot number, so neighbouring slots differ and a
    // mix-up between them would show in the comparison.
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        SetChannel(content, s, 430.0 + s % 7, 0, 1, 3);
    struct Result {
        int exitCode = -1;
        QByteArray memory;
        QByteArray file;
    };
    // Each run gets a new receiver loaded with the same content, so the clean and the slow run
    // differ only in the late reply. If no pseudo-terminal opens, the result keeps its -1.
    auto runOnce = [&](bool slow) {
        Result result;
        VirtualReceiverPty pty;
        if (!pty.open())
            return result;
        pty.receiver().setBaud(9600);
        pty.receiver().loadImage(content);
        if (slow)
            pty.receiver().injectLateReply(delayMs, address, times, VirtualReceiver::WhileBusy(whileBusy));
        const QString outFile = m_dir.filePath(slow ? QStringLiteral("slow-out.QM4") : QStringLiteral("clean-out.QM4"));
        // The names are reused from row to row. An old file left here would be read below as the
        // output of a run that saved nothing.
        QFile::remove(outFile);
        QStringList args{writing ? QStringLiteral("write") : QStringLiteral("read"), QStringLiteral("--device"),
                         pty.devicePath(), QStringLiteral("--what"), QStringLiteral("memory"), QStringLiteral("--view"),
                         QStringLiteral("priority"), QStringLiteral("--no-backup")};
        args << (writing ? QStringList{QStringLiteral("-i"), inFile} : QStringList{QStringLiteral("-o"), outFile});
        const Served run = serve(m_tqm4, args, m_dir.filePath(QStringLiteral("data")));
        // A late or queued answer may still be pending when the program has ended, so the memory
        // is read only after the receiver has settled.
        WaitUntilIdle(pty.receiver(), 20000);
        result.exitCode = run.exitCode;
        result.memory = pty.receiver().memory();
        QFile file(outFile);
        if (file.open(QIODevice::ReadOnly))
            result.file = file.readAll();
        return result;
    };
    // The clean run comes first because its memory or file is the reference for the slow one.
    const Result clean = runOnce(false);
    if (clean.exitCode == -1)
        QSKIP("no pseudo-terminal for the virtual receiver");
    QCOMPARE(clean.exitCode, 0);
    const Result slow = runOnce(true);
    if (mustRecover)
        QCOMPARE(slow.exitCode, 0);
    QVERIFY2(slow.exitCode == 0 || slow.exitCode == 1, qPrintable(QString::number(slow.exitCode)));
    // Success with other data is the outcome this guards against, such as a late answer taken for
    // that of a later request. Giving up with status 1 is allowed, silently wrong data is not.
    if (slow.exitCode == 0) {
        if (writing)
            QVERIFY2(slow.memory == clean.memory, "the receiver holds other data than after a clean write");
        else
            QVERIFY2(slow.file == clean.file, "the clone file differs from a clean read's");
    } else if (!writing) {
        QVERIFY(slow.file.isEmpty());
    }
#endif
}

void TestLinkEndToEnd::emulateBehavioursReachTheLine_data()
{
    // Byte for byte what `tqm4 emulate` with its behaviour options puts on the line for
    // two reads (settings block 1, then the block at 0010), unpaced.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    // A new receiver gives the expected block texts, matching an emulator started without an
    // image.
    VirtualReceiver fresh;
    const QByteArray r0 = "AL~F0000R\r";
    const QByteArray r1 = "AL~F0010R\r";
    const QByteArray a0 = "\r\n" + fresh.block(0x0000).toLatin1() + "\r\n";
    const QByteArray a1 = "\r\n" + fresh.block(0x0010).toLatin1() + "\r\n";
    QTest::newRow("plain") << QStringList{} << (r0 + a0 + r1 + a1);
    // The prefix is built with an explicit length of 2, since its first byte is NUL and would end
    // a plain C string. With a period of 2, the XOFF and XON bytes (0x13, 0x11) appear once, after
    // the second answer.
    QTest::newRow("shapes") << QStringList{"--answer-prefix", "\\x00>", "--answer-suffix", "\\r\\n", "--echo-crlf",
                                           "--xonxoff-every", "2"}
                            << (r0 + "\n" + QByteArray("\0>", 2) + a0 + "\r\n" + r1 + "\n" + QByteArray("\0>", 2) + a1
                                + "\r\n\x13\x11");
    QTest::newRow("no echo") << QStringList{"--no-echo"} << (a0 + a1);
    // The first read brings only its echo and the second brings the first one's answer, so the
    // block at 0010 never appears.
    QTest::newRow("one behind") << QStringList{"--one-behind"} << (r0 + r1 + a0);
    // The second line's answer held back: it comes after the next line for another block.
    QTest::newRow("stale every second") << QStringList{"--stale-every", "2"} << (r0 + a0 + r1);
    QByteArray lost = r1;
    // Drops the character at index 4, so the echo of AL~F0010R comes back as AL~F010R. The answer
    // is still that of block 0010: only the echo suffers, not the command.
    lost.remove(4, 1);
    QTest::newRow("lost echo every second") << QStringList{"--lost-echo-every", "2"} << (r0 + a0 + lost + a1);
    // The answer for 0000 is held for 900 ms, while the second request goes out after about 150 ms
    // and is answered after 100 ms. So a1 overtakes a0.
    QTest::newRow("latency and a late answer")
        << QStringList{"--latency", "100", "--late-once", "900:0000", "--while-late", "answer"} << (r0 + r1 + a1 + a0);
}

void TestLinkEndToEnd::emulateBehavioursReachTheLine()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    Tqm4Emulator emulator(options);
    const QString device = emulator.device();
    if (device.isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");
    QSerialPort port(device);
    QVERIFY(port.open(QIODevice::ReadWrite));
    QByteArray got;
    // Reads for the whole time instead of stopping at the first data, so that late or surplus
    // bytes are caught as well.
    auto collect = [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (port.waitForReadyRead(20))
                got += port.readAll();
        }
    };
    port.write("AL~F0000R\r");
    port.waitForBytesWritten(1000);
    // Long enough for an ordinary answer, yet short enough that the one delayed by 900 ms is still
    // pending when the second request is sent.
    collect(150);
    port.write("AL~F0010R\r");
    port.waitForBytesWritten(1000);
    // Has to outlast the 900 ms answer, which is due about 750 ms after the second request.
    collect(1300);
    QCOMPARE(got, expected);
    QCOMPARE(emulator.stop(), 0);
}

void TestLinkEndToEnd::strayBytesAndBadBehaviourOptions()
{
    // Stray bytes on a quiet line; a bad value is a usage error before anything starts.
    Tqm4Emulator emulator({QStringLiteral("--stray-every"), QStringLiteral("20")});
    const QString device = emulator.device();
    if (device.isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");
    QSerialPort port(device);
    QVERIFY(port.open(QIODevice::ReadWrite));
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // Ends as soon as three bytes have arrived; the 3 seconds are only the limit for a line that
    // stays silent.
    while (clock.elapsed() < 3000 && got.size() < 3)
        if (port.waitForReadyRead(20))
            got += port.readAll();
    QVERIFY2(got.size() >= 3, got.toHex().constData());
    // Nothing was asked, so the bytes must be noise without line ends, not an answer, which would
    // begin with CR LF.
    QVERIFY(!got.contains('\r') && !got.contains('\n'));
    QCOMPARE(emulator.stop(), 0);

    // One bad value of each kind: an unknown escape, an address that is not hexadecimal, an
    // unknown word, a period of zero and a negative time. The error must name the option at fault,
    // and standard output must stay empty.
    for (const QStringList &bad : {QStringList{"--answer-prefix", "\\q"}, QStringList{"--late-once", "300:zz"},
                                   QStringList{"--while-late", "later"}, QStringList{"--xonxoff-every", "0"},
                                   QStringList{"--latency", "-5"}}) {
        const Run r = runTqm4(QStringList{QStringLiteral("emulate")} + bad);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(bad.first().toLatin1()), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestLinkEndToEnd)
#include "tst_link_e2e.moc"
