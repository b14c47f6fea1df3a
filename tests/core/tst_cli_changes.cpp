// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 write --changes-since, ports, detect, and the transfers on the port the desktop
// program remembers, end to end against `tqm4 emulate` on a pseudo-terminal.

#include "cli_support.h"
#include "link_support.h"
#include "settings/defaults.h"

#include "files/clonefile.h"
#include "link/portsettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

using namespace tqm4;
using namespace tqm4::test;

namespace {

using Run = Tqm4Run;

// Loads the image into a receiver inside this process and splits its dump into lines, so an
// expected memory can be compared with the file that `tqm4 emulate --dump` writes, line for line
// in the same format.
QStringList dumpLines(const CloneImage &image)
{
    VirtualReceiver receiver;
    receiver.loadImage(image);
    return QString::fromLatin1(receiver.dumpText()).split(QLatin1Char('\n'));
}

} // namespace

// The slots run tqm4 as a separate process and judge it by exit status, standard output, standard
// error and the files it leaves. The statuses told apart here are 0 for success, 1 for a port or a
// receiver that fails, 2 for a refused baseline, 3 for an unusable file and 4 for a read-back that
// differs. All slots share m_dir, so each uses file names of its own. rememberedPortIsUsed leaves
// a configuration behind there, which a slot added after it would find if it ran without --device.
class TestCliChanges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writeChangesKeepsWhatTheReceiverHolds();
    void writeChangesRefusesAnotherModel();
    void writeChangesWithoutAReceiver();
    void writeChangesReadBackDiffers();
    void portsListsDevices();
    void detectFindsTheReceiver();
    void rememberedPortIsUsed();

private:
    Run runTqm4(const QStringList &args);
    // Only builds the name and creates nothing; the cases with missing.QM4 and never.QM4 depend on
    // that.
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Returns the full file name, or an empty string when saving failed, so a caller can test the
    // result with isEmpty(). Saving works on a copy, which leaves the caller's image as it was.
    QString save(const CloneImage &image, const char *name)
    {
        CloneImage copy = image;
        const QString file = path(name);
        return SaveCloneFile(copy, file) == FileResult::Ok ? file : QString();
    }
    // The desktop program's configuration folder under the test's XDG_CONFIG_HOME.
    QString configFolder() const { return m_dir.filePath(QStringLiteral("config/tqm4/tqm4")); }

    // Set by initTestCase(). writeChangesReadBackDiffers() starts this program itself instead of
    // going through runTqm4().
    QString m_tqm4;
    QTemporaryDir m_dir;
};

// A skip or failure here keeps all the other slots from running, so they need not check for the
// program again.
void TestCliChanges::initTestCase()
{
    const QString binDir = qEnvironmentVariable("TQM4_BIN_DIR");
    m_tqm4 = Tqm4Program();
    if (binDir.isEmpty() || !QFile::exists(m_tqm4))
        QSKIP("TQM4_BIN_DIR does not hold the tqm4 program");
    QVERIFY(m_dir.isValid());
    // Started only to learn whether a device name comes back; it goes out of scope at the end of
    // this function, and the slots start their own.
    Tqm4Emulator probe;
    if (probe.device().isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");
}

// Points the data and configuration folders into m_dir, so a run does not depend on the settings
// of whoever runs the test, and rememberedPortIsUsed() can plant a configuration for the program
// to find.
Run TestCliChanges::runTqm4(const QStringList &args)
{
    Tqm4RunOptions options;
    options.environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    options.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    return RunTqm4(args, options);
}

void TestCliChanges::writeChangesKeepsWhatTheReceiverHolds()
{
    // The receiver differs from BASE outside the changed slots: another channel in slot 7
    // and another enable flag for slot 14, in the same flag block as the changed slot 5
    // (both hold channels in BASE, so anything that wrote BASE's contents would show).
    // The user changed slots 5 and 17 and the flag of slot 40.
    const CloneImage base = SampleImage();
    // Guards the premise of the test: if the sample had slot 14 disabled already or slot 7 empty,
    // the edits below might not set the receiver apart from the baseline.
    QVERIFY(base.MemEnable[14] && !base.MemText[7][FieldFrequency].isEmpty());
    CloneImage onReceiver = base;
    SetChannel(onReceiver, 7, 430.125, 1, 2, 5);
    onReceiver.MemEnable[14] = false;
    CloneImage edited = base;
    SetChannel(edited, 5, 145.5, 0, 1, 12);
    SetChannel(edited, 17, 439.975, 2, 3, 20);
    // Negated rather than set to a fixed value, so the flag differs from the baseline whatever the
    // sample holds.
    edited.MemEnable[40] = !base.MemEnable[40];

    const QString baseFile = save(base, "base.QM4");
    const QString receiverFile = save(onReceiver, "receiver.QM4");
    const QString editedFile = save(edited, "edited.QM4");
    const QString dumpFile = path("dump.txt");
    QVERIFY(!baseFile.isEmpty() && !receiverFile.isEmpty() && !editedFile.isEmpty());

    Tqm4Emulator emulator({QStringLiteral("-i"), receiverFile, QStringLiteral("--dump"), dumpFile});
    QVERIFY(!emulator.device().isEmpty());
    const Run write = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), emulator.device(),
                               QStringLiteral("--changes-since"), baseFile, QStringLiteral("-i"), editedFile,
                               QStringLiteral("--no-backup")});
    QVERIFY2(write.exitCode == 0, write.err.constData());
    // Slots 5 and 17 are the 2 channels. Slot 40, where only the flag changed, joins them to make
    // the 3 slots in the flag count.
    QVERIFY2(write.out.contains("2 channels: ") && write.out.contains("Enable flags of 3 slots"), write.out.constData());
    QVERIFY2(write.out.contains("Written and read back"), write.out.constData());

    // Nothing differs between a file and itself: nothing is sent.
    const Run same = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), QStringLiteral("/dev/tqm4-absent"),
                              QStringLiteral("--changes-since"), editedFile, QStringLiteral("-i"), editedFile});
    // The device does not exist, so opening it would have ended with status 1. Status 0 therefore
    // shows that the comparison came first and the port was left alone.
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QByteArray("Nothing to write.\n"));

    // The emulator must have ended before its dump is opened, so that the file is complete when it
    // is read.
    QCOMPARE(emulator.stop(), 0);
    QFile dump(dumpFile);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QStringList got = QString::fromLatin1(dump.readAll()).split(QLatin1Char('\n'));
    CloneImage expected = onReceiver; // what it held, with the user's changes only
    SetChannel(expected, 5, 145.5, 0, 1, 12);
    SetChannel(expected, 17, 439.975, 2, 3, 20);
    expected.MemEnable[40] = edited.MemEnable[40];
    const QStringList want = dumpLines(expected);
    // Checked first because a failed QCOMPARE leaves the function: the loop then cannot index past
    // the end of the shorter list. Comparing line by line makes a failure show the one line that
    // differs.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]);
    // Checks the test itself: the edited image still has the sample's slot 7 and slot 14 enabled,
    // so the loop above can tell a partial write from a full one.
    QVERIFY(dumpLines(edited) != want); // a full write would have replaced slot 100 and the rest
}

void TestCliChanges::writeChangesRefusesAnotherModel()
{
    CloneImage base = SampleImage();
    CloneImage edited = base;
    SetChannel(edited, 5, 145.5, 0, 1, 12);
    // Picks a different model number within 0 to 4: a sample with model 2 gives the baseline 3,
    // and 4 wraps round to 0.
    base.Settings.model = (edited.Settings.model + 1) % 5;
    const QString baseFile = save(base, "othermodel.QM4");
    const QString editedFile = save(edited, "edited-model.QM4");
    QVERIFY(!baseFile.isEmpty() && !editedFile.isEmpty());

    // Refused before the device is opened (an absent one would fail with exit status 1).
    const Run r = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), QStringLiteral("/dev/tqm4-absent"),
                           QStringLiteral("--changes-since"), baseFile, QStringLiteral("-i"), editedFile});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(baseFile.toLocal8Bit()) && r.err.contains("without --changes-since"), r.err.constData());
    QVERIFY(r.out.isEmpty());

    // A damaged or missing baseline is named, as any other file.
    QFile damaged(path("damaged.QM4"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a clone file\r\n");
    // Closed before the program starts, so the buffered bytes are in the file when the other
    // process reads it.
    damaged.close();
    // The first file exists with contents that are no clone file; the second was never created.
    // Both must end the same way.
    for (const QString &bad : {damaged.fileName(), path("missing.QM4")}) {
        const Run b = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), QStringLiteral("/dev/tqm4-absent"),
                               QStringLiteral("--changes-since"), bad, QStringLiteral("-i"), editedFile});
        // Status 3 rather than 1 also shows that the baseline is read before the absent device is
        // tried.
        QCOMPARE(b.exitCode, 3);
        QVERIFY2(b.err.startsWith(QStringLiteral("tqm4: %1: ").arg(bad).toLocal8Bit()), b.err.constData());
    }
}

void TestCliChanges::writeChangesWithoutAReceiver()
{
    CloneImage base = SampleImage();
    CloneImage edited = base;
    SetChannel(edited, 5, 145.5, 0, 1, 12);
    const QString baseFile = save(base, "base-silent.QM4");
    const QString editedFile = save(edited, "edited-silent.QM4");

    // A port that cannot be opened.
    Run r = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), QStringLiteral("/dev/tqm4-absent"),
                     QStringLiteral("--changes-since"), baseFile, QStringLiteral("-i"), editedFile});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("COM Port Error") && r.err.contains("/dev/tqm4-absent"), r.err.constData());

#ifdef Q_OS_LINUX
    // A port with nothing behind it: a pseudo-terminal nobody answers on.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    // The other end of a pseudo-terminal can be opened only after unlockpt(), so both calls must
    // succeed before the name is handed to the program.
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    // ptsname() returns a static buffer that a later call may overwrite, so the name is copied at
    // once.
    const QString silent = QString::fromLocal8Bit(::ptsname(master));
    // The master stays open until the run is over, so the device can be opened, but nothing reads
    // from it or replies.
    r = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), silent, QStringLiteral("--changes-since"), baseFile,
                 QStringLiteral("-i"), editedFile, QStringLiteral("--no-backup")});
    ::close(master);
    QCOMPARE(r.exitCode, 1);
    // A different message from the one for the absent device: here the port opened and the
    // exchange failed.
    QVERIFY2(r.err.contains("Communication Error"), r.err.constData());
    QVERIFY(!r.out.contains("Written"));
#endif
}

void TestCliChanges::writeChangesReadBackDiffers()
{
#ifndef Q_OS_LINUX
    QSKIP("the receiver's pseudo-terminal is Linux-only");
#else
    // The receiver takes the write of slot 5 but reads the block back as zeros.
    const CloneImage base = SampleImage();
    CloneImage edited = base;
    SetChannel(edited, 5, 145.5, 0, 1, 12);
    const QString baseFile = save(base, "base-readback.QM4");
    const QString editedFile = save(edited, "edited-readback.QM4");

    VirtualReceiverPty pty;
    pty.receiver().setBaud(0);
    pty.receiver().loadImage(base);
    if (!pty.open())
        QSKIP("no pseudo-terminal for the virtual receiver");
    const int address = channelAddress(5);
    // Kept as the mark for "not written yet": the handler below acts once the block no longer
    // equals this text.
    const QString before = pty.receiver().block(address);
    bool injected = false;
    // Runs at each output of the receiver. Until slot 5 is written the block equals `before` and
    // nothing happens. The first output after the write replaces the block with zeros, which also
    // differ from `before`, so the flag is what limits this to one time.
    connect(&pty.receiver(), &VirtualReceiver::output, this, [&] {
        if (!injected && pty.receiver().block(address) != before) { // written: the next command is the read-back
            injected = true; // the block now holds zeros, whatever was written
            pty.receiver().setBlock(address, QString(32, QLatin1Char('0')));
        }
    });

    // The receiver lives in this process, so the program is started without blocking, and the wait
    // below keeps events being handled while the two talk.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.start(m_tqm4, {QStringLiteral("write"), QStringLiteral("--device"), pty.devicePath(),
                           QStringLiteral("--changes-since"), baseFile, QStringLiteral("-i"), editedFile,
                           QStringLiteral("--no-backup")});
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
    const QByteArray err = process.readAllStandardError();
    // NotRunning also holds for a program that never started. This check shows that the write
    // reached the receiver and the block was really replaced.
    QVERIFY(injected);
    QCOMPARE(process.exitCode(), 4);
    // The message must name the block by its address as four upper-case hexadecimal digits: 416
    // would be looked for as "01A0".
    QVERIFY2(err.contains("Verify Error") && err.contains(QByteArray::number(address, 16).toUpper().rightJustified(4, '0')),
             err.constData());
    QVERIFY(!process.readAllStandardOutput().contains("Written"));
#endif
}

void TestCliChanges::portsListsDevices()
{
    const Run r = runTqm4({QStringLiteral("ports")});
    QCOMPARE(r.exitCode, 0);
    // The result depends on the machine. Without serial devices the notice goes to standard error
    // and the status is still 0, so a script reading standard output gets an empty list.
    if (r.out.isEmpty()) {
        QCOMPARE(r.err, QByteArray("No serial devices.\n"));
        return;
    }
    QVERIFY(r.err.isEmpty());
    // Trimmed because the final newline would otherwise yield an empty last element, which fails
    // the test for a leading slash. The newline itself is checked on the untrimmed output below.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    for (const QByteArray &line : lines)
        QVERIFY2(line.startsWith('/'), line.constData());
    QVERIFY(r.out.endsWith('\n'));
}

void TestCliChanges::detectFindsTheReceiver()
{
    Tqm4Emulator emulator;
    QVERIFY(!emulator.device().isEmpty());
    Run r = runTqm4({QStringLiteral("detect"), emulator.device()});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Standard output holds the device name and a newline, nothing else; remarks about devices
    // that failed go to standard error.
    QCOMPARE(r.out, emulator.device().toLocal8Bit() + '\n');

    // Tried in order: the missing one is passed over.
    r = runTqm4({QStringLiteral("detect"), QStringLiteral("/dev/tqm4-absent"), emulator.device()});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(r.out, emulator.device().toLocal8Bit() + '\n');
    // The device passed over is still reported, although the run succeeds.
    QVERIFY2(r.err.contains("/dev/tqm4-absent"), r.err.constData());

    r = runTqm4({QStringLiteral("detect"), QStringLiteral("/dev/tqm4-absent")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("/dev/tqm4-absent") && r.err.contains("No receiver answered."), r.err.constData());

#ifdef Q_OS_LINUX
    // A device that is there but silent: no answer within about a second.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const QString silent = QString::fromLocal8Bit(::ptsname(master));
    r = runTqm4({QStringLiteral("detect"), silent});
    ::close(master);
    QCOMPARE(r.exitCode, 1);
    // The remark is tied to the device name, unlike the closing "No receiver answered." checked
    // above.
    QVERIFY2(r.err.contains((silent + QStringLiteral(": no answer")).toLocal8Bit()), r.err.constData());
#endif
}

void TestCliChanges::rememberedPortIsUsed()
{
    // Without --device, read, write and verify use the COM port the desktop program
    // keeps ("TQ-M4.ini") and the device it points that number at ("ports.ini").
    const CloneImage held = SampleImage();
    const QString heldFile = save(held, "held.QM4");
    Tqm4Emulator emulator({QStringLiteral("-i"), heldFile});
    QVERIFY(!emulator.device().isEmpty());
    // Both parts must be in place before the first run: the program takes the number 3 from one
    // file, then looks up 3 in the other to reach the emulator's device.
    QVERIFY(WritePortNumber(configFolder(), 3));
    PortMapping(configFolder()).setDevice(3, emulator.device());

    const QString readFile = path("remembered.QM4");
    Run r = runTqm4({QStringLiteral("read"), QStringLiteral("--what"), QStringLiteral("memory"), QStringLiteral("-o"),
                     readFile, QStringLiteral("--no-backup")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Starts from the startup image, not from a copy of `held`, so what matches below was read
    // from the file.
    CloneImage back = StartupImage();
    QCOMPARE(OpenCloneFile(back, readFile), FileResult::Ok);
    QCOMPARE(back.MemEnable, held.MemEnable);
    // The flags are compared in full, the frequencies only in slots 0, 7, 14 and so on.
    for (int s = 0; s < RadioSlotCount; s += 7)
        QCOMPARE(back.MemText[s][FieldFrequency], held.MemText[s][FieldFrequency]);

    // Expected to match because the emulator was started with this same file.
    r = runTqm4({QStringLiteral("verify"), QStringLiteral("-i"), heldFile});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Sends back the file the receiver was loaded from, so the verify with --device below can
    // still expect a match.
    r = runTqm4({QStringLiteral("write"), QStringLiteral("--what"), QStringLiteral("memory"), QStringLiteral("--view"),
                 QStringLiteral("bank:0"), QStringLiteral("-i"), heldFile, QStringLiteral("--no-backup")});
    QVERIFY2(r.exitCode == 0, r.err.constData());

    // --device still wins over the remembered port.
    PortMapping(configFolder()).setDevice(3, QStringLiteral("/dev/tqm4-absent"));
    // The remembered device is now an absent one, so success can only come from the device named
    // on the command line. The mapping stays like this for the loop below.
    r = runTqm4({QStringLiteral("verify"), QStringLiteral("--device"), emulator.device(), QStringLiteral("-i"), heldFile});
    QVERIFY2(r.exitCode == 0, r.err.constData());

    // A remembered device that cannot be opened is named, with the port and where it is kept.
    for (const QString &command : {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("verify")}) {
        QStringList args{command};
        // read names the file it would create with -o, while write and verify name an existing one
        // with -i.
        args << (command == QLatin1String("read") ? QStringLiteral("-o") : QStringLiteral("-i"))
             << (command == QLatin1String("read") ? path("never.QM4") : heldFile) << QStringLiteral("--no-backup");
        // verify is run without --no-backup, so the option just appended is taken off again,
        // leaving "verify -i" and the file.
        if (command == QLatin1String("verify"))
            args.removeLast();
        r = runTqm4(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("COM Port Error"), r.err.constData());
        QVERIFY2(r.err.contains("the device was /dev/tqm4-absent: COM 3"), r.err.constData());
        QVERIFY2(r.err.contains(QDir(configFolder()).filePath(QStringLiteral("TQ-M4.ini")).toLocal8Bit()),
                 r.err.constData());
    }
    // The failed read must not leave an output file behind, not even an empty one.
    QVERIFY(!QFile::exists(path("never.QM4")));
}

// Runs the slots under a QCoreApplication: there is an event loop for the process and the
// receiver, and no display is needed.
QTEST_GUILESS_MAIN(TestCliChanges)
#include "tst_cli_changes.moc"
