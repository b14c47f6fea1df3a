// SPDX-License-Identifier: GPL-3.0-or-later
// Verify against the receiver: reading what a write of a view would send and comparing it
// with the image, on the in-process virtual receiver and through tqm4 verify.

#include "link_support.h"

#include "model/memoryview.h"
#include "files/clonefile.h"
#include "link/verify.h"
#include "model/codecs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::test;

namespace {

// What a verify came to, in one word.
enum class Status { Match, Differ, TransferFailed };
// Collapses a result into one value, so that a test can tell a clean mismatch from a comparison
// that was cut short.
Status statusOf(const VerifyResult &result)
{
    // The order matters only for the last case: a result that neither matches nor differs is taken
    // as a transfer that failed.
    return result.matches() ? Status::Match : result.differs() ? Status::Differ : Status::TransferFailed;
}

// Gives the report lines as the failure text of QVERIFY2, so a failing check shows which fields
// differed.
QString describe(const VerifyResult &result)
{
    return VerifyResultLines(result).join(QLatin1Char('\n'));
}

// The blocks a write of the view sends, as read commands.
QStringList expectedReads(const CloneImage &image, int view)
{
    // The order counts as well as the content, because the caller compares this list with the
    // recorded commands element by element.
    QStringList reads = readShape(0x00C0, 7) + readShape(0x0260, 1) + readShape(0x01C0, 10);
    // The search-pass blocks are expected for these two views only; a bank view must not read
    // them.
    if (view == ViewSearchPass || view == ViewAll)
        reads += readShape(0x0280, 7) + readShape(0x0050, 1);
    // One read per slot follows, in rising slot order, with range.last() included.
    const SlotRange range = ViewRange(image, view);
    for (int s = range.first; s <= range.last(); ++s)
        reads += readShape(channelAddress(s), 1);
    return reads;
}

// The image with one channel's frequency changed (both forms).
CloneImage withFrequency(CloneImage image, int slot, double mhz)
{
    // The image is taken by value, so the caller's copy keeps its old frequency. Only the number
    // changes here; the text form still holds the old value until the record is decoded again.
    image.MemValue[slot][FieldFrequency] = mhz;
    // Encoding the slot and decoding it back brings MemText in line with MemValue. The CR LF in
    // front gives the record the form of a receiver's reply.
    DecodeChannelRecord(image, QStringLiteral("\r\n") + EncodeChannelRecord(image, slot), slot);
    return image;
}

} // namespace

// Tests that talk to the virtual receiver in-process each build their own LinkRig, so changed
// blocks and injected faults never carry over from one to the next.
class TestVerify : public QObject {
    Q_OBJECT
private slots:
    void afterAWriteTheViewMatches_data();
    void afterAWriteTheViewMatches();
    void findsOneChangedChannel();
    void comparesOnlyTheFlagsAWriteWouldLeave();
    void searchPassOrderAndCount();
    void failedTransfer();
    void verifyCommand();
};

void TestVerify::afterAWriteTheViewMatches_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("bank 2") << 2;
    QTest::newRow("program scan") << int(ViewProgramScan);
    QTest::newRow("search pass") << int(ViewSearchPass);
    QTest::newRow("all") << int(ViewAll);
}

void TestVerify::afterAWriteTheViewMatches()
{
    QFETCH(int, view);
    LinkRig rig;
    rig.receiver.loadFactoryFresh();
    const CloneImage original = SampleImage();
    CloneImage written = original;
    QVERIFY(MemoryWrite(written, view, rig.link, rig.observer));
    // Drops the commands of the write, so that the list checked below holds what the verify sent
    // and nothing else.
    rig.receiver.clearCommands();

    // Verified with the image as it was before the write (the write merges the
    // receiver's flags into the image; verify must not depend on that).
    const VerifyResult result = VerifyView(original, view, rig.link, rig.observer);
    QVERIFY2(statusOf(result) == Status::Match, qPrintable(describe(result)));
    QCOMPARE(VerifyResultLines(result), QStringList{QStringLiteral("All blocks match.")});
    QCOMPARE(shape(rig.receiver.commands()), expectedReads(original, view)); // reads only, in write order
    QVERIFY(rig.observer.errors.isEmpty());
    QVERIFY(rig.observer.buttonsBalanced());

    // Shows that the match above came from the limited view: the same image compared as a whole
    // must differ. After a write of everything there is nothing left to differ, so that row is
    // left out.
    if (view != ViewAll) { // the rest of the receiver is still factory-fresh
        const VerifyResult all = VerifyView(original, ViewAll, rig.link, rig.observer);
        QCOMPARE(statusOf(all), Status::Differ);
    }
}

void TestVerify::findsOneChangedChannel()
{
    LinkRig rig;
    const CloneImage image = SampleImage();
    rig.receiver.loadImage(image);
    // Slot 203 holds 102.5375 MHz; it lies in bank 1 (banks of 200, 150, ...), row 3.
    const int slot = 203;
    // The slot must be programmed beforehand, or the change would not be one from an existing
    // frequency to another.
    QVERIFY(image.MemValue[slot][FieldFrequency] != 0);
    // Only the receiver's block changes. The image keeps the old frequency, so it supplies the
    // first value of the difference and the receiver the second.
    rig.receiver.setBlock(channelAddress(slot), EncodeChannelRecord(withFrequency(image, slot, 433.0), slot));

    const VerifyResult result = VerifyView(image, ViewAll, rig.link, rig.observer);
    QCOMPARE(statusOf(result), Status::Differ);
    const QList<ImageDifference> expected = {ImageDifference{DiffGroup::Channels, "Bank 1 row 3", "Frequency",
                                                             image.MemText[slot][FieldFrequency], "433.000000", slot, -1}};
    QVERIFY2(result.differences == expected, qPrintable(describe(result)));
    QCOMPARE(VerifyResultLines(result).last(),
             "  Bank 1 row 3  Frequency: " + image.MemText[slot][FieldFrequency] + " -> 433.000000");

    // An unprogrammed record where the image has an empty slot decodes alike but is not
    // what a write leaves: the raw record is listed.
    const int empty = 1;
    // Guards the premise of this half: the slot has to be empty in the image.
    QCOMPARE(image.MemValue[empty][FieldFrequency], 0.0);
    // A block is 16 bytes, hence 32 hex digits.
    rig.receiver.setBlock(channelAddress(empty), QString(32, QLatin1Char('F')));
    // Slot 203 still differs at this point, but bank 0 ends at slot 199, so a single difference is
    // expected.
    const VerifyResult bank0 = VerifyView(image, 0, rig.link, rig.observer);
    QCOMPARE(bank0.differences.size(), 1);
    QCOMPARE(bank0.differences.first().field, QStringLiteral("Record"));
    QCOMPARE(bank0.differences.first().where, QStringLiteral("Bank 0 row 1"));

    // Bank 2 holds neither slot.
    QCOMPARE(statusOf(VerifyView(image, 2, rig.link, rig.observer)), Status::Match);
}

void TestVerify::comparesOnlyTheFlagsAWriteWouldLeave()
{
    LinkRig rig;
    CloneImage image = SampleImage();
    rig.receiver.loadImage(image);
    // Flip on the receiver: slot 360 (bank 2, row 10) and slot 10 (bank 0, outside bank 2).
    CloneImage flipped = image;
    // Bank 2 starts at slot 200 + 150 = 350, so row 10 is slot 360.
    flipped.MemEnable[360] = !flipped.MemEnable[360];
    flipped.MemEnable[10] = !flipped.MemEnable[10];
    // Carries the changed MemEnable values over into FlagBlocks; without this the loop below would
    // send the receiver the unchanged flags.
    EncodeFlagBlocks(flipped);
    // Ten consecutive blocks of 16 bytes, from 0x01C0 to 0x0250, hold the flags.
    for (int j = 0; j < 10; ++j)
        rig.receiver.setBlock(0x01C0 + 16 * j, flipped.FlagBlocks[j]);

    // Slot 10's flag is read along with the rest, since the flag blocks are read whole, yet it
    // must not be reported: a write of bank 2 would leave the receiver's own flag there.
    const VerifyResult bank2 = VerifyView(image, 2, rig.link, rig.observer);
    QCOMPARE(bank2.differences.size(), 1);
    QCOMPARE(bank2.differences.first().group, DiffGroup::EnableFlags);
    QCOMPARE(bank2.differences.first().where, QStringLiteral("Bank 2 row 10"));
    QCOMPARE(bank2.differences.first().slot, 360);
    // With the whole memory in view both flips count.
    QCOMPARE(VerifyView(image, ViewAll, rig.link, rig.observer).differences.size(), 2);
    QCOMPARE(statusOf(VerifyView(image, ViewPriority, rig.link, rig.observer)), Status::Match);
}

void TestVerify::searchPassOrderAndCount()
{
    LinkRig rig;
    CloneImage image = SampleImage();
    rig.receiver.loadImage(image);
    QString block2 = rig.receiver.block(0x0050);
    // Characters 4 and 5 are the third byte of the block, at two hex digits a byte. The old value
    // is kept for the check below, which expects it in decimal.
    const QString count = block2.mid(4, 2);
    block2.replace(4, 2, QStringLiteral("00"));
    rig.receiver.setBlock(0x0050, block2);
    QString order = rig.receiver.block(0x0280);
    const QString first = order.left(2);
    // The byte is hexadecimal: 0x63 is 6 * 16 + 3 = 99.
    order.replace(0, 2, QStringLiteral("63")); // position 0 names channel 99
    rig.receiver.setBlock(0x0280, order);

    const VerifyResult result = VerifyView(image, ViewSearchPass, rig.link, rig.observer);
    // The size is checked first because the lines below index both entries; a failure here returns
    // before they are reached.
    QVERIFY2(result.differences.size() == 2, qPrintable(describe(result)));
    // The position comes ahead of the count, in the order the blocks are read: 0x0280 before
    // 0x0050.
    QCOMPARE(result.differences[0].field, QStringLiteral("Position 0"));
    QCOMPARE(result.differences[0].valueA, QString::number(first.toInt(nullptr, 16)));
    QCOMPARE(result.differences[0].valueB, QStringLiteral("99"));
    QCOMPARE(result.differences[1].field, QStringLiteral("Search-pass count"));
    QCOMPARE(result.differences[1].valueA, QString::number(count.toInt(nullptr, 16)));
    QCOMPARE(result.differences[1].valueB, QStringLiteral("0"));
    // A bank write sends neither block.
    QCOMPARE(statusOf(VerifyView(image, 0, rig.link, rig.observer)), Status::Match);
}

void TestVerify::failedTransfer()
{
    LinkRig rig;
    const CloneImage image = SampleImage();
    rig.receiver.loadImage(image);
    // Slot 5 lies in bank 0, so the verify is sure to reach it. The fault lasts for MaxAttempts
    // commands, so that no retry gets an answer.
    rig.receiver.injectFault(VirtualReceiver::Fault::Silent, channelAddress(5), SerialLink::MaxAttempts);
    const VerifyResult result = VerifyView(image, 0, rig.link, rig.observer);
    QCOMPARE(statusOf(result), Status::TransferFailed);
    // However many attempts were made, the user is told once.
    QCOMPARE(rig.observer.errors, QStringList{CommunicationErrorMessage});
    QVERIFY(rig.observer.buttonsBalanced());
    QCOMPARE(VerifyResultLines(result).first(), QStringLiteral("Verify stopped: the transfer failed."));
    // Nothing was written.
    for (const QString &line : rig.receiver.commands())
        QVERIFY2(line.endsWith(QLatin1Char('R')), qPrintable(line));
}

void TestVerify::verifyCommand()
{
    const QString tqm4 = QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(QStringLiteral("tqm4"));
    // A missing program skips the test instead of failing it.
    if (!QFile::exists(tqm4))
        QSKIP("tqm4 not built (TQM4_BIN_DIR)");
    QTemporaryDir dir;
    CloneImage image = SampleImage();
    const QString same = dir.filePath("same.QM4");
    const QString other = dir.filePath("other.QM4");
    QCOMPARE(SaveCloneFile(image, same), FileResult::Ok);
    // Differs from the first file in slot 203 alone, which is in bank 1.
    CloneImage changed = withFrequency(SampleImage(), 203, 433.0);
    QCOMPARE(SaveCloneFile(changed, other), FileResult::Ok);

    QProcess emulator;
    // The emulator serves the unchanged image, and its first output line names the device to
    // connect to.
    emulator.start(tqm4, {"emulate", "-i", same, "--baud", "0"});
    QVERIFY(emulator.waitForStarted());
    // A read may deliver only part of a line, so this waits until a whole one is buffered, giving
    // up when 10 seconds pass without new output.
    while (!emulator.canReadLine() && emulator.waitForReadyRead(10000)) {
    }
    const QString device = QString::fromLocal8Bit(emulator.readLine()).trimmed();
    // Anything but an absolute path, no output included, means there is no device. The emulator is
    // stopped first, because QSKIP leaves the function at once.
    if (!device.startsWith(QLatin1Char('/'))) {
        emulator.kill();
        emulator.waitForFinished();
        QSKIP("no pseudo-terminal for the virtual receiver");
    }

    struct Run {
        QStringList args;
        int status;
        QString inOutput;
    };
    // All runs share one emulator, which works because verifying only reads. The changed file
    // gives status 4 for bank 1 but 0 for bank 2, which does not hold slot 203. The last three
    // cover a missing image file, a missing device and a bank that is not accepted, each with its
    // own exit status.
    const Run runs[] = {
        {{"--device", device, "-i", same}, 0, "All blocks match."},
        {{"--device", device, "-i", other, "--view", "bank:1"}, 4, "Bank 1 row 3  Frequency:"},
        {{"--device", device, "-i", other, "--view", "bank:2"}, 0, "All blocks match."},
        {{"--device", device, "-i", dir.filePath("missing.QM4")}, 3, ""},
        {{"--device", dir.filePath("no-such-device"), "-i", same}, 1, ""},
        {{"--device", device, "-i", same, "--view", "bank:50"}, 2, ""},
    };
    for (const Run &run : runs) {
        QProcess process;
        process.start(tqm4, QStringList{"verify"} + run.args);
        QVERIFY(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == run.status,
                 qPrintable(run.args.join(' ') + "\n" + out + process.readAllStandardError()));
        QVERIFY2(out.contains(run.inOutput), qPrintable(out));
    }
    // The emulator runs until told to stop, and has to exit within 10 seconds of the request.
    emulator.terminate();
    QVERIFY(emulator.waitForFinished(10000));
}

// Supplies a main() with a QCoreApplication, so the test runs without a display. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVerify)
#include "tst_verify.moc"
