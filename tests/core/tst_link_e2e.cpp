// SPDX-License-Identifier: GPL-3.0-or-later
// End to end: `tqm4 emulate` serves a virtual receiver on a pseudo-terminal; `tqm4 read`
// and `tqm4 write` talk to it through a real serial port.

#include "cli_support.h"
#include "link_support.h"
#include "settings/defaults.h"

#include "files/clonefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::test;

class TestLinkEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readThenWriteLeavesTheReceiverAsItWas();
    void viewReadOntoABase();
    void failedTransferWritesNothing();

private:
    using Run = Tqm4Run;
    Run runTqm4(const QStringList &args);

    QString m_tqm4;
    QTemporaryDir m_dir;
};

void TestLinkEndToEnd::initTestCase()
{
    const QString binDir = qEnvironmentVariable("TQM4_BIN_DIR");
    m_tqm4 = Tqm4Program();
    if (binDir.isEmpty() || !QFile::exists(m_tqm4))
        QSKIP("TQM4_BIN_DIR does not hold the tqm4 program");
    QVERIFY(m_dir.isValid());
}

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

    Tqm4Emulator emulator({QStringLiteral("-i"), sourceFile, QStringLiteral("--dump"), dumpFile});
    const QString device = emulator.device();
    if (device.isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");

    const Run read = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), device, QStringLiteral("-o"), readFile});
    QVERIFY2(read.exitCode == 0, read.err.constData());
    CloneImage back = StartupImage();
    QCOMPARE(OpenCloneFile(back, readFile), FileResult::Ok);
    for (int s = 0; s < RadioSlotCount; ++s) {
        QCOMPARE(back.MemText[s][FieldFrequency], source.MemText[s][FieldFrequency]);
        QCOMPARE(back.MemValue[s][FieldTone], source.MemValue[s][FieldTone]);
    }
    QCOMPARE(back.MemEnable, source.MemEnable);
    QVERIFY(back.Settings == source.Settings);

    const Run write = runTqm4({QStringLiteral("write"), QStringLiteral("--device"), device, QStringLiteral("-i"), readFile});
    QVERIFY2(write.exitCode == 0, write.err.constData());

    // The image read and the image about to be written were both kept as backups.
    QDir backups(m_dir.filePath(QStringLiteral("data/tqm4/backups")));
    const QStringList kept = backups.entryList({QStringLiteral("*.QM4")}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.filter(QStringLiteral("_read_all")).size() == 1);
    QVERIFY(kept.filter(QStringLiteral("_before-write_all")).size() == 1);
    QFile readBackup(backups.filePath(kept.filter(QStringLiteral("_read_all")).first()));
    QFile readCopy(readFile);
    QVERIFY(readBackup.open(QIODevice::ReadOnly) && readCopy.open(QIODevice::ReadOnly));
    QCOMPARE(readBackup.readAll(), readCopy.readAll());

    QCOMPARE(emulator.stop(), 0);
    QFile dump(dumpFile);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    VirtualReceiver expected;
    CloneImage fromFile = StartupImage();
    QCOMPARE(OpenCloneFile(fromFile, sourceFile), FileResult::Ok);
    expected.loadImage(fromFile);
    const QList<QByteArray> got = dump.readAll().split('\n');
    const QList<QByteArray> want = expected.dumpText().split('\n');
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
    emulator.stop();
    QVERIFY2(read.exitCode == 0, read.err.constData());
    CloneImage out = StartupImage();
    QCOMPARE(OpenCloneFile(out, outFile), FileResult::Ok);
    for (int s = 0; s < RadioSlotCount; ++s) {
        const bool inBank1 = s >= 200 && s < 350;
        QCOMPARE(out.MemText[s][FieldFrequency], inBank1 ? QString() : base.MemText[s][FieldFrequency]);
    }
}

void TestLinkEndToEnd::failedTransferWritesNothing()
{
    const QString outFile = m_dir.filePath(QStringLiteral("never.QM4"));
    const Run read = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), QStringLiteral("/dev/tqm4-absent"),
                              QStringLiteral("-o"), outFile});
    QCOMPARE(read.exitCode, 1);
    QVERIFY(read.err.contains("COM Port Error"));
    QVERIFY(!QFile::exists(outFile));
    const Run usage = runTqm4({QStringLiteral("read"), QStringLiteral("--device"), QStringLiteral("/dev/null"),
                               QStringLiteral("--view"), QStringLiteral("bank:50"), QStringLiteral("-o"), outFile});
    QCOMPARE(usage.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestLinkEndToEnd)
#include "tst_link_e2e.moc"
