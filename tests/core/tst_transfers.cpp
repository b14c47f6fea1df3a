// SPDX-License-Identifier: GPL-3.0-or-later
// The transfers against the in-process virtual receiver: what they send, in which order,
// and what the image and the receiver hold afterwards, failures included.

#include "link_support.h"

#include "link/verify.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QRegularExpression>

#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace tqm4;
using namespace tqm4::test;
using Fault = VirtualReceiver::Fault;

namespace {
// Runs memory, bank, settings and combined transfers against a simulated receiver and compares the
// commands sent and their order, what image and receiver hold afterwards, and the events the
// observer was told. A test builds a rig of link, receiver and observer, prepares an image,
// injects a fault if needed, makes the call and then reads the receiver's command log. The
// observers below act from inside a running transfer: they cancel it, throw, or start another. The
// table reads expected here keep a fixed order, flags, bank sizes, links: 10 + 7 + 1 = 18
// commands, the 18 in the counts further down.
QStringList memoryTableReads()
{
    return readShape(0x01C0, 10) + readShape(0x00C0, 7) + readShape(0x0260, 1);
}

// The enable flags the receiver holds, decoded.
std::array<bool, SlotCount> receiverFlags(const VirtualReceiver &receiver)
{
    // The image serves only as a place to decode in: the ten blocks lie 16 addresses apart from
    // 01C0, and DecodeFlagBlocks turns them into flags.
    CloneImage image;
    for (int j = 0; j < 10; ++j)
        image.FlagBlocks[j] = receiver.block(0x01C0 + 16 * j);
    DecodeFlagBlocks(image);
    return image.MemEnable;
}

// A receiver image whose bank 49 holds the last 5 channels.
CloneImage imageWithBank49()
{
    CloneImage image = SampleImage();
    // Bank 9 takes 45 while bank 49 takes 5, which puts bank 49 at slots 995 to 999.
    image.BankSizes[9] = 45;
    image.BankSizes[49] = 5;
    return image;
}

// Puts a recognisable channel in a slot before a transfer, so that a test can tell whether the
// slot was cleared or left as it was.
void markSlot(CloneImage &image, int slot)
{
    SetChannel(image, slot, 433.125, 0, 5, 3);
}

// Compares text and value of the fields before FieldNote, so two images whose notes differ still
// count as the same.
bool sameFields(const CloneImage &a, const CloneImage &b, int slot)
{
    for (int f = 0; f < FieldNote; ++f)
        if (a.MemText[slot][f] != b.MemText[slot][f] || a.MemValue[slot][f] != b.MemValue[slot][f])
            return false;
    return true;
}

// Cancels the transfer while it waits for the reply of the block at a given progress
// value, as a closing main window would.
class CancellingObserver : public RecordingObserver {
public:
    // Must point to the link in use before the transfer starts, since progressChanged hands it to
    // the timer.
    SerialLink *link = nullptr;
    int at = 0;
    void progressChanged(int value) override
    {
        RecordingObserver::progressChanged(value);
        // The cancel comes 10 ms later and not from this call, so that the transfer can send its
        // command and be waiting when it lands. With link as context the timer does not outlive
        // it.
        if (value == at)
            QTimer::singleShot(10, link, [l = link] { l->cancel(); });
    }
};

// Throws from one observer call, as a fault in the program would.
class ThrowingObserver : public RecordingObserver {
public:
    // Must equal one of the texts built in the calls below; it is emptied on the first hit.
    QString throwAt; // "progress 2", "settings", "busy Settings", ...
    void progressChanged(int value) override
    {
        RecordingObserver::progressChanged(value);
        maybeThrow(QStringLiteral("progress %1").arg(value));
    }
    void settingsChanged() override
    {
        RecordingObserver::settingsChanged();
        maybeThrow(QStringLiteral("settings"));
    }
    void buttonsBusy(Buttons which, bool busy) override
    {
        // Thrown before the base class records the event: a busy without its idle would otherwise
        // upset buttonsBalanced.
        if (busy && which == Buttons::Settings)
            maybeThrow(QStringLiteral("busy Settings")); // the buttons did not go busy
        RecordingObserver::buttonsBusy(which, busy);
    }

private:
    void maybeThrow(const QString &at)
    {
        if (at == throwAt) {
            // Clearing first makes the fault strike once, so the same observer can serve a
            // following transfer, or the memory half that runs after a failed settings half.
            throwAt.clear();
            throw std::runtime_error("observer fault at " + at.toStdString());
        }
    }
};

// Tries a second transfer from inside the first, as a click during the wait would.
class ReentrantObserver : public RecordingObserver {
public:
    CloneImage *image = nullptr;
    SerialLink *link = nullptr;
    int attempts = 0;
    bool anySucceeded = false;
    void progressChanged(int value) override
    {
        RecordingObserver::progressChanged(value);
        // One progress value sets off the attempt, so it happens once in a read. The |= evaluates
        // its right side in any case, so the second transfer is tried whatever the first returned.
        if (value == 1) {
            ++attempts;
            anySucceeded |= SettingsRead(*image, *link, *this).ok();
            anySucceeded |= WriteBankTransfer(*image, *link, *this).ok();
        }
    }
};
} // namespace

// The test functions share no state: each builds its own LinkRig, so faults, command counts and a
// cancelled link do not carry over. Qt Test calls the private slots in the order declared here and
// runs a _data method before the test it belongs to.
class TestTransfers : public QObject {
    Q_OBJECT
private slots:
    void memoryRead_data();
    void memoryRead();
    void memoryReadRejectedRecordsClearTheSlot();
    void memoryReadFailsOnLinkBlock();
    void memoryReadFailsInChannelLoop();
    void memoryWrite_data();
    void memoryWrite();
    void writingOneBankKeepsTheReceiversFlagsElsewhere();
    void searchPassCount_data();
    void searchPassCount();
    void failureOnBlock0050SendsNoChannel();
    void bankButtons();
    void settingsWritePresets_data();
    void settingsWritePresets();
    void settingsWritePresetFailure_data();
    void settingsWritePresetFailure();
    void settingsRead();
    void settingsReadFailures();
    void readAllGoesOnAfterAFailedSettingsHalf();
    void writeAllThenReadAllRoundTrip();
    void secondTransferDuringAWaitIsRefused();
    void cancelStopsQuietly();
    void settingsWriteSendsTheImageAsItWasAtTheStart();
    void memoryTransfersKeepTheViewAndRecordsOfTheStart();
    void writeAllSendsTheImageOfItsStart();
    void aLinkOnAnEmptyBankClearsItsCheckBox_data();
    void aLinkOnAnEmptyBankClearsItsCheckBox();
    void unexpectedExceptionIsAnInternalError_data();
    void unexpectedExceptionIsAnInternalError();
    void exceptionInTheSettingsHalfOfAllKeepsTheMemoryHalf_data();
    void exceptionInTheSettingsHalfOfAllKeepsTheMemoryHalf();
};

void TestTransfers::memoryRead_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("bank49Table");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("bank 0") << 0 << false << 0 << 200;
    QTest::newRow("bank 3") << 3 << false << 500 << 100;
    // The columns first and count give the slots the view should cover. Here 995 + 5 = 1000 ends
    // just where the program scan slots begin. The range has to come from the table fetched in the
    // same read, because the image starts with bank 49 empty.
    QTest::newRow("bank 49, sizes from the table just read") << 49 << true << 995 << 5;
    QTest::newRow("empty bank") << 12 << false << 1000 << 0;
    QTest::newRow("program scan") << int(ViewProgramScan) << false << 1000 << 100;
    QTest::newRow("search pass") << int(ViewSearchPass) << false << 1100 << 100;
    QTest::newRow("priority") << int(ViewPriority) << false << 1200 << 10;
    QTest::newRow("all") << int(ViewAll) << false << 0 << 1210;
}

void TestTransfers::memoryRead()
{
    QFETCH(int, view);
    QFETCH(bool, bank49Table);
    QFETCH(int, first);
    QFETCH(int, count);
    LinkRig rig;
    const CloneImage source = bank49Table ? imageWithBank49() : SampleImage();
    rig.receiver.loadImage(source);
    CloneImage image = StartupImage(); // default bank table: bank 49 is empty here
    // The neighbour just below the range must survive the read: 499 for bank 3, 994 for bank 49. A
    // range that starts at 0 has no such neighbour, so 1215 is taken, past the 1210 slots of the
    // widest view.
    const int outside = first > 0 ? first - 1 : 1215;
    markSlot(image, outside);
    const CloneImage before = image;

    QVERIFY(MemoryRead(image, view, rig.link, rig.observer));

    QStringList expected = memoryTableReads();
    // Channels follow the tables one by one in slot order. An empty bank adds none and leaves just
    // the 18 table reads.
    for (int s = first; s < first + count; ++s)
        expected << QStringLiteral("R%1").arg(channelAddress(s), 4, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(shape(rig.receiver.commands()), expected);
    // The flags come in for the whole receiver, not just for the chosen view.
    QCOMPARE(image.MemEnable, receiverFlags(rig.receiver));
    QCOMPARE(image.BankSizes[49], bank49Table ? qint16(5) : qint16(0));
    // Encoding a slot again must give the very block the receiver holds, which checks the whole
    // record with one comparison.
    for (int s = first; s < first + count; ++s)
        QCOMPARE(EncodeChannelRecord(image, s), rig.receiver.block(channelAddress(s)));
    for (int f = 0; f < FieldNote; ++f)
        QCOMPARE(image.MemText[outside][f], before.MemText[outside][f]);
    QVERIFY(rig.observer.errors.isEmpty());
    QVERIFY(rig.observer.events.contains(QStringLiteral("channels")));
    // Progress counts from 0, so 200 channels end at 199; an empty bank gives max(0, -1) = 0 and
    // not a negative maximum.
    QCOMPARE(rig.observer.progressMaximum, std::max(0, count - 1));
    QVERIFY(rig.observer.buttonsBalanced());
    // The progress display is closed before the buttons are released.
    QCOMPARE(rig.observer.events.mid(rig.observer.events.size() - 2),
             (QStringList{QStringLiteral("progress end"), QStringLiteral("idle Memory")}));
}

void TestTransfers::memoryReadRejectedRecordsClearTheSlot()
{
    LinkRig rig;
    rig.receiver.setBlock(channelAddress(3), QString(32, QLatin1Char('F')));  // unprogrammed
    rig.receiver.setBlock(channelAddress(4), QString(32, QLatin1Char('0')));  // empty
    CloneImage image = StartupImage();
    // Both slots start out filled, so the empty frequency found below must come from the read.
    markSlot(image, 3);
    markSlot(image, 4);
    QVERIFY(MemoryRead(image, 0, rig.link, rig.observer));
    for (int slot : {3, 4}) {
        QCOMPARE(image.MemValue[slot][FieldFrequency], 0.0);
        QVERIFY(image.MemText[slot][FieldFrequency].isEmpty());
        QVERIFY(!image.MemEnable[slot]);
    }
}

void TestTransfers::memoryReadFailsOnLinkBlock()
{
    LinkRig rig;
    CloneImage source = SampleImage();
    source.BankSizes[0] = 120;
    rig.receiver.loadImage(source);
    // Ten faults use up the attempts for this block: the ten R0260 in the log are the first try
    // and nine repeats.
    rig.receiver.injectFault(Fault::NoReply, 0x0260, 10);
    CloneImage image = StartupImage();

    QVERIFY(!MemoryRead(image, ViewAll, rig.link, rig.observer));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
    QCOMPARE(shape(rig.receiver.commands()), readShape(0x01C0, 10) + readShape(0x00C0, 7) + QStringList(10, QStringLiteral("R0260")));
    QCOMPARE(image.MemEnable, receiverFlags(rig.receiver)); // read before the failure
    // Each table takes effect as it arrives: the 120 from the bank blocks stays, although the link
    // block after it failed.
    QCOMPARE(image.BankSizes[0], qint16(120));
    QVERIFY(!rig.observer.events.contains(QStringLiteral("channels")));
    QVERIFY(rig.observer.buttonsBalanced());
}

void TestTransfers::memoryReadFailsInChannelLoop()
{
    LinkRig rig;
    rig.receiver.loadImage(SampleImage());
    rig.receiver.injectFault(Fault::Silent, channelAddress(14), 10);
    CloneImage image = StartupImage();
    markSlot(image, 21);
    const CloneImage before = image;

    QVERIFY(!MemoryRead(image, 0, rig.link, rig.observer));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
    // 18 table reads, slots 0 to 13 answered, then ten tries on slot 14: 42 commands, and slot 15
    // is not asked for.
    QCOMPARE(rig.receiver.commandCount(), qint64(18 + 14 + 10));
    QCOMPARE(EncodeChannelRecord(image, 7), rig.receiver.block(channelAddress(7)));
    QVERIFY(sameFields(image, before, 21)); // not read: kept
    // The notice goes out after a failure too, since slots 0 to 13 have changed.
    QVERIFY(rig.observer.events.contains(QStringLiteral("channels")));
}

void TestTransfers::memoryWrite_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("searchSteps");
    QTest::newRow("bank 3") << 3 << 500 << 100 << false;
    QTest::newRow("empty bank") << 20 << 1000 << 0 << false;
    QTest::newRow("priority") << int(ViewPriority) << 1200 << 10 << false;
    QTest::newRow("search pass") << int(ViewSearchPass) << 1100 << 100 << true;
    QTest::newRow("all") << int(ViewAll) << 0 << 1210 << true;
}

void TestTransfers::memoryWrite()
{
    QFETCH(int, view);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, searchSteps);
    LinkRig rig;
    CloneImage image = SampleImage();

    QVERIFY(MemoryWrite(image, view, rig.link, rig.observer));

    // The flags are read before they are written, because those outside the view have to be taken
    // from the receiver. That makes 7 + 1 + 10 + 10 = 28 commands before a channel or a search
    // block is sent.
    QStringList expected = writeShape(0x00C0, 7) + writeShape(0x0260, 1) + readShape(0x01C0, 10) + writeShape(0x01C0, 10);
    // The search pass and all views also send the search order. Block 0050 is read first, since
    // only its third byte changes and the rest must go back as it was.
    if (searchSteps)
        expected += writeShape(0x0280, 7) + readShape(0x0050, 1) + writeShape(0x0050, 1);
    expected += writeShape(channelAddress(first), count);
    QCOMPARE(shape(rig.receiver.commands()), expected);
    for (int s = first; s < first + count; ++s)
        QCOMPARE(rig.receiver.block(channelAddress(s)), EncodeChannelRecord(image, s));
    QCOMPARE(rig.receiver.block(0x0260), image.LinkBlock);
    // Banks 0 and 2 are linked in the sample. Bank 0 is the highest bit, so the first byte is 1010
    // 0000, or A0.
    QVERIFY(image.LinkBlock.startsWith(QLatin1String("A0")));
    QVERIFY(rig.observer.errors.isEmpty());
    QVERIFY(rig.observer.buttonsBalanced());
}

void TestTransfers::writingOneBankKeepsTheReceiversFlagsElsewhere()
{
    LinkRig rig;
    CloneImage receiverImage = StartupImage();
    // Bank 3 covers 500 to 599, and these slots lie on both sides of its edges: 499 and 600 just
    // outside keep the receiver's flag, 500 and 501 inside give way to the image's.
    for (int s : {0, 1, 2, 499, 500, 501, 600, 1105, 1239})
        receiverImage.MemEnable[s] = true;
    rig.receiver.loadImage(receiverImage);
    const auto receiverBefore = receiverFlags(rig.receiver);

    CloneImage image = StartupImage();
    for (int s : {3, 502, 598, 599, 700, 1100})
        image.MemEnable[s] = true;
    const auto imageBefore = image.MemEnable;

    QVERIFY(MemoryWrite(image, 3, rig.link, rig.observer));
    const auto after = receiverFlags(rig.receiver);
    for (int s = 0; s < SlotCount; ++s) {
        const bool inBank = s >= 500 && s < 600;
        // For example, 502 is set in the image and ends up on, while 499 is set in the receiver
        // and stays on although the bank next to it was written.
        QCOMPARE(after[s], inBank ? imageBefore[s] : receiverBefore[s]);
        QCOMPARE(image.MemEnable[s], after[s]); // the image follows the receiver elsewhere
    }
}

void TestTransfers::searchPassCount_data()
{
    QTest::addColumn<int>("enabled");
    QTest::addColumn<QString>("digits");
    QTest::newRow("none") << 0 << QStringLiteral("00");
    QTest::newRow("ten") << 10 << QStringLiteral("0A");
    QTest::newRow("all hundred") << 100 << QStringLiteral("64");
}

void TestTransfers::searchPassCount()
{
    QFETCH(int, enabled);
    QFETCH(QString, digits);
    LinkRig rig;
    // The mixed digits show which part is replaced: 1234 and all from 7890 on must come back, and
    // only the 56 between them gives way to the count, 0A for ten or 64 for a hundred.
    rig.receiver.setBlock(0x0050, QStringLiteral("1234567890ABCDEF1234567890ABCDEF"));
    CloneImage image = StartupImage();
    for (int i = 0; i < 100; ++i)
        image.MemEnable[FirstSearchPassSlot + i] = i < enabled;
    // The frequencies fall as the slots rise, 200, 199, 198 and so on, so slot order and frequency
    // order are opposite.
    for (int i = 0; i < enabled; ++i)
        SetChannel(image, FirstSearchPassSlot + i, 200.0 - i, 0, 1, 8);

    QVERIFY(MemoryWrite(image, ViewSearchPass, rig.link, rig.observer));
    QCOMPARE(rig.receiver.block(0x0050), QStringLiteral("1234") + digits + QStringLiteral("7890ABCDEF1234567890ABCDEF"));
    // The order is worked out again on a copy, so the image that was sent stays as the transfer
    // left it.
    CloneImage order = image;
    BuildSearchOrder(order);
    for (int j = 0; j < 7; ++j)
        QCOMPARE(rig.receiver.block(0x0280 + 16 * j), order.OrderBlocks[j]);
}

void TestTransfers::failureOnBlock0050SendsNoChannel()
{
    LinkRig rig;
    rig.receiver.injectFault(Fault::NoReply, 0x0050, 10);
    CloneImage image = SampleImage();
    QVERIFY(!MemoryWrite(image, ViewAll, rig.link, rig.observer));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
    const QStringList sent = shape(rig.receiver.commands());
    // The log ends with the ten reads, so neither the count nor a channel was written after them.
    QCOMPARE(sent.mid(sent.size() - 10), QStringList(10, QStringLiteral("R0050")));
    QVERIFY(rig.observer.buttonsBalanced());
}

void TestTransfers::bankButtons()
{
    // Read Bank with the receiver off: ten attempts on the first bank block, nothing changed.
    {
        LinkRig rig;
        // A thousand faults far outlast ten tries, yet only ten reads go out: the transfer gives
        // up at its first block and does not try the next.
        rig.receiver.injectFault(Fault::Silent, VirtualReceiver::AnyAddress, 1000);
        CloneImage image = SampleImage();
        image.BankSizes[0] = 77;
        QVERIFY(!ReadBank(image, rig.link, rig.observer));
        QCOMPARE(shape(rig.receiver.commands()), QStringList(10, QStringLiteral("R00C0")));
        QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
        QCOMPARE(image.BankSizes[0], qint16(77));
        // The full list shows that the buttons are released after the error, and that nothing is
        // announced as changed.
        QCOMPARE(rig.observer.events, (QStringList{QStringLiteral("busy Bank"), QStringLiteral("error Communication Error"), QStringLiteral("idle Bank")}));
    }
    // Read Bank and Write Bank move the bank table and the links only.
    {
        LinkRig rig;
        CloneImage source = SampleImage();
        source.BankSizes[0] = 150;
        source.BankSizes[10] = 50;
        rig.receiver.loadImage(source);
        CloneImage image = StartupImage();
        QVERIFY(ReadBank(image, rig.link, rig.observer));
        QCOMPARE(shape(rig.receiver.commands()), readShape(0x00C0, 7) + readShape(0x0260, 1));
        QCOMPARE(image.BankSizes[10], qint16(50));
        QVERIFY(image.LinkFlags[0] && image.LinkFlags[2] && !image.LinkFlags[1]);

        rig.receiver.clearCommands();
        image.BankSizes[0] = 900; // cut to 1000 in all on the way out
        image.LinkFlags[2] = false;
        QVERIFY(WriteBankTransfer(image, rig.link, rig.observer));
        QCOMPARE(shape(rig.receiver.commands()), writeShape(0x00C0, 7) + writeShape(0x0260, 1));
        // 900 for bank 0 leaves 1000 - 900 = 100 for bank 1. The cut size is put back into the
        // image, so image and receiver agree.
        QCOMPARE(image.BankSizes[1], qint16(100));
        QCOMPARE(rig.receiver.block(0x00C0), image.BankBlocks[0]);
        // With bank 2 unlinked only the top bit is left: 1000 0000 is 80.
        QVERIFY(rig.receiver.block(0x0260).startsWith(QLatin1String("80")));
        QVERIFY(rig.observer.buttonsBalanced());
    }
}

void TestTransfers::settingsWritePresets_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("presets");
    QTest::newRow("TQ-M4 J") << int(ModelJ) << 68;
    QTest::newRow("TQ-M4 E") << int(ModelE) << 65;
    QTest::newRow("TQ-M4 T") << int(ModelT) << 74;
    QTest::newRow("TQ-M4 K") << int(ModelK) << 74;
    QTest::newRow("TQ-P2 T") << int(ModelP2T) << 74;
}

void TestTransfers::settingsWritePresets()
{
    QFETCH(int, model);
    QFETCH(int, presets);
    LinkRig rig;
    CloneImage image = StartupImage();
    image.Settings.model = model;
    image.Settings.volume = 12;

    QVERIFY(SettingsWrite(image, rig.link, rig.observer));
    const QStringList sent = rig.receiver.commands();
    // Two settings blocks, fourteen VFO blocks, then the presets of the model: 2 + 14 + 68 = 84
    // commands for the J row, 90 for a T row.
    QCOMPARE(sent.size(), 2 + 14 + presets);
    QCOMPARE(shape(sent.mid(0, 16)), writeShape(0x0040, 2) + writeShape(0x0C00, 14));
    QCOMPARE(sent.mid(16), PresetCommands(PresetGroup(model)));
    QCOMPARE(rig.receiver.block(0x0040), image.SettingsBlock1);
    // The volume sits in digits 28 and 29 of the block, and 12 is 0C in hex.
    QCOMPARE(image.SettingsBlock1.mid(28, 2), QStringLiteral("0C"));
    // Band 4 lies at 0C00 + 4 * 16 = 0C40.
    QCOMPARE(rig.receiver.block(0x0C40), EncodeVfoRecord(image, 4));
    QCOMPARE(rig.observer.events, (QStringList{QStringLiteral("busy Settings"), QStringLiteral("idle Settings")}));
}

void TestTransfers::settingsWritePresetFailure_data()
{
    QTest::addColumn<bool>("hangUp");
    QTest::newRow("ten failed attempts") << false;
    QTest::newRow("port failure") << true;
}

void TestTransfers::settingsWritePresetFailure()
{
    // Both end in "Communication Error", once.
    QFETCH(bool, hangUp);
    LinkRig rig;
    if (hangUp)
        rig.receiver.setHangUpAfter(16 + 3);
    else
        rig.receiver.injectFault(Fault::NoReply, 0x0590, 10);
    CloneImage image = StartupImage();
    QVERIFY(!SettingsWrite(image, rig.link, rig.observer));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
    // Both faults strike at the fourth preset, after 16 settings and VFO blocks and three presets.
    // A port failure ends the transfer with that command, 20 in all, while a missing reply is
    // tried ten times, 29 in all.
    QCOMPARE(rig.receiver.commandCount(), qint64(hangUp ? 16 + 4 : 16 + 3 + 10));
}

void TestTransfers::settingsRead()
{
    LinkRig rig;
    CloneImage source = StartupImage();
    source.Settings.model = ModelE;
    source.Settings.volume = 7;
    source.Settings.beep = false;
    // Value and text of a field are stored apart, so both are set to keep the source image
    // consistent.
    source.VfoValue[6][FieldStep] = 5;
    source.VfoText[6][FieldStep] = StepLabels().at(5);
    rig.receiver.loadImage(source);
    CloneImage image = StartupImage();

    QVERIFY(SettingsRead(image, rig.link, rig.observer));
    QCOMPARE(shape(rig.receiver.commands()), readShape(0x0040, 2) + readShape(0x0C00, 14));
    QCOMPARE(image.Settings.model, int(ModelE));
    // The model is held in two places, and a read has to set both.
    QCOMPARE(image.ModelIndex, int(ModelE));
    QCOMPARE(image.Settings.volume, 7);
    QVERIFY(!image.Settings.beep);
    for (int b = 0; b < BandCount; ++b)
        QCOMPARE(EncodeVfoRecord(image, b), rig.receiver.block(0x0C00 + 16 * b));
    QCOMPARE(rig.observer.events, (QStringList{QStringLiteral("busy Settings"), QStringLiteral("settings"), QStringLiteral("vfo"), QStringLiteral("idle Settings")}));
}

void TestTransfers::settingsReadFailures()
{
    CloneImage source = StartupImage();
    source.Settings.volume = 7;
    // Band b gets b + 0.5, so a value tells which band it came from.
    for (int b = 0; b < BandCount; ++b) {
        source.VfoValue[b][FieldFrequency] = 0.5 + b;
        source.VfoText[b][FieldFrequency] = FormatMHz(0.5 + b);
    }
    // The receiver stops answering during the VFO reads: the bands read so far stay.
    {
        LinkRig rig;
        rig.receiver.loadImage(source);
        // 0C50 is band 5, so bands 0 to 4 are in when the failure comes.
        rig.receiver.injectFault(Fault::Silent, 0x0C50, 10);
        CloneImage image = StartupImage();
        const CloneImage before = image;
        QVERIFY(!SettingsRead(image, rig.link, rig.observer));
        QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
        // 4.5 is the receiver's value for band 4, the last band that answered; band 5 keeps what
        // the image held before.
        QCOMPARE(image.VfoValue[4][FieldFrequency], 4.5);
        QCOMPARE(image.VfoValue[5][FieldFrequency], before.VfoValue[5][FieldFrequency]);
        QVERIFY(rig.observer.events.contains(QStringLiteral("vfo")));
    }
    // A failure on settings block 2: block 1 new, block 2 old, nothing decoded.
    {
        LinkRig rig;
        rig.receiver.loadImage(source);
        rig.receiver.setBlock(0x0040, QStringLiteral("A503FF8100060000FFFFFFFF00011E03"));
        rig.receiver.injectFault(Fault::Garbled, 0x0050, 10);
        CloneImage image = StartupImage();
        const CloneImage before = image;
        QVERIFY(!SettingsRead(image, rig.link, rig.observer));
        // Block 1 is stored as soon as it arrives, but the settings are not decoded until block 2
        // is in as well, so they stay as they were.
        QCOMPARE(image.SettingsBlock1, QStringLiteral("A503FF8100060000FFFFFFFF00011E03"));
        QCOMPARE(image.SettingsBlock2, before.SettingsBlock2);
        QVERIFY(image.Settings == before.Settings);
        // One read of block 1 and ten of block 2.
        QCOMPARE(rig.receiver.commandCount(), qint64(11));
    }
}

void TestTransfers::readAllGoesOnAfterAFailedSettingsHalf()
{
    LinkRig rig;
    rig.receiver.loadImage(SampleImage());
    rig.receiver.injectFault(Fault::Silent, 0x0040, 10);
    CloneImage image = StartupImage();
    // The failed settings half makes the whole call fail, although the memory half after it
    // succeeds; the error is reported once.
    QVERIFY(!ReadAll(image, rig.link, rig.observer));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("Communication Error")});
    QVERIFY(rig.observer.events.contains(QStringLiteral("rows")));   // the grid switches to "All"
    // After the failed step (its answers given up once the line was quiet) the memory
    // half's first read is an isolated one: a quiet line before it, a watch after it.
    const QStringList sent = shape(rig.receiver.commands());
    // Ten tries on the first settings block, 18 table reads and 1210 channels: 1238 commands. The
    // rest of the settings half is not attempted.
    QCOMPARE(sent.size(), 10 + 18 + 1210);
    QCOMPARE(sent.mid(10, 18), memoryTableReads());
    QCOMPARE(EncodeChannelRecord(image, 1209), rig.receiver.block(channelAddress(1209)));
}

void TestTransfers::writeAllThenReadAllRoundTrip()
{
    LinkRig rig;
    CloneImage image = SampleImage();
    image.Settings.model = ModelK;
    image.Settings.squelch = 6;
    image.VfoValue[3][FieldShiftFreq] = 1.25;
    image.VfoText[3][FieldShiftFreq] = FormatMHz(1.25);
    // Twenty channels move from bank 0 to bank 11, 180 + 20, so the changed table still adds up to
    // 1000 and is not cut on the way out.
    image.BankSizes[0] = 180;
    image.BankSizes[11] = 20;
    QVERIFY(WriteAll(image, rig.link, rig.observer));
    QVERIFY(rig.observer.errors.isEmpty());

    CloneImage back = StartupImage();
    QVERIFY(ReadAll(back, rig.link, rig.observer));
    QVERIFY(rig.observer.errors.isEmpty());
    // Only the slots below RadioSlotCount travel as channel records, whereas the flags are
    // compared for the full table.
    for (int s = 0; s < RadioSlotCount; ++s)
        QVERIFY2(sameFields(back, image, s), qPrintable(QString::number(s)));
    QCOMPARE(back.MemEnable, image.MemEnable);
    QVERIFY(back.Settings == image.Settings);
    for (int b = 0; b < BandCount; ++b)
        QCOMPARE(EncodeVfoRecord(back, b), EncodeVfoRecord(image, b));
    QCOMPARE(back.BankSizes, image.BankSizes);
    QCOMPARE(back.LinkFlags, image.LinkFlags);
    QVERIFY(rig.observer.buttonsBalanced());
}

void TestTransfers::secondTransferDuringAWaitIsRefused()
{
    LinkRig rig;
    CloneImage image = SampleImage();
    ReentrantObserver observer;
    observer.image = &image;
    observer.link = &rig.link;
    QVERIFY(MemoryRead(image, 0, rig.link, observer));
    QCOMPARE(observer.attempts, 1);
    QVERIFY(!observer.anySucceeded);
    // 18 + 200 is exactly the outer read, so the two refused transfers sent nothing.
    QCOMPARE(rig.receiver.commandCount(), qint64(18 + 200));
    QVERIFY(observer.errors.isEmpty());
}

void TestTransfers::cancelStopsQuietly()
{
    // The reply time is so long that a time-out cannot end the wait first: only the cancel can.
    LinkRig rig(60000);
    rig.receiver.loadImage(SampleImage());
    rig.receiver.injectFault(Fault::Silent, channelAddress(8), 10);
    CloneImage image = StartupImage();
    CancellingObserver observer;
    observer.link = &rig.link;
    observer.at = 8;
    QVERIFY(!MemoryRead(image, ViewAll, rig.link, observer));
    QVERIFY(observer.errors.isEmpty()); // no message, no ten attempts
    // Slots 0 to 7 were answered and the single command for slot 8 was cut off: 18 + 9 = 27.
    QCOMPARE(rig.receiver.commandCount(), qint64(18 + 9));
    QCOMPARE(EncodeChannelRecord(image, 7), rig.receiver.block(channelAddress(7))); // kept
    QVERIFY(observer.buttonsBalanced());
    QVERIFY(!rig.link.isBusy());
    // The next transfer runs normally, once the line has been quiet for a step's time (the
    // cancelled command may still be answered): ten time-outs, here shortened.
    QVERIFY(rig.link.lineUnsettled());
    // Ten time-outs of 60000 ms would hold up the next read for ten minutes; with 20 it is 200 ms.
    rig.link.setReplyTimeout(20);
    rig.receiver.clearFaults();
    // The cancel holds until it is cleared: a transfer started meanwhile sends nothing.
    QVERIFY(rig.link.isCancelled());
    const qint64 sent = rig.receiver.commandCount();
    QVERIFY(!MemoryRead(image, ViewPriority, rig.link, observer));
    QCOMPARE(rig.receiver.commandCount(), sent);
    QVERIFY(observer.errors.isEmpty());
    // Without this call the next read would be refused like the one before it; clearing the faults
    // is not enough.
    rig.link.clearStop();
    QVERIFY(MemoryRead(image, ViewPriority, rig.link, observer));
}

void TestTransfers::settingsWriteSendsTheImageAsItWasAtTheStart()
{
    // A model chosen and a VFO band edited while the write waits for its first reply.
    LinkRig rig;
    CloneImage image = StartupImage();
    image.Settings.model = ModelJ;
    image.Settings.volume = 9;
    // Taken before the call, as the image itself is changed while the write runs.
    const CloneImage atStart = image;
    // A zero timer fires at the first turn of the event loop. The test runs no loop of its own, so
    // that turn comes while the transfer waits for a reply.
    QTimer::singleShot(0, &rig.link, [&] {
        image.Settings.model = ModelE;
        image.Settings.volume = 30;
        image.VfoValue[4][FieldFrequency] = 77.5;
        image.VfoText[4][FieldFrequency] = FormatMHz(77.5);
    });
    QVERIFY(SettingsWrite(image, rig.link, rig.observer));
    QCOMPARE(image.Settings.model, int(ModelE)); // the edit itself stays
    const QStringList sent = rig.receiver.commands();
    // The presets go out last, well after the edit, and still belong to the model at the start: 68
    // commands for J, where E would give 65.
    QCOMPARE(sent.mid(16), PresetCommands(PresetGroup(ModelJ)));
    CloneImage encoded = atStart;
    // Encoding the copy gives the block to expect, with volume 9 and not the 30 typed later.
    EncodeSettings(encoded);
    QCOMPARE(rig.receiver.block(SettingsBlock1Address), encoded.SettingsBlock1);
    QCOMPARE(rig.receiver.block(VfoBandAddress(4)), EncodeVfoRecord(atStart, 4));
}

void TestTransfers::memoryTransfersKeepTheViewAndRecordsOfTheStart()
{
    // Read: another bank selected and a size typed while the read waits.
    {
        LinkRig rig;
        rig.receiver.loadImage(SampleImage());
        CloneImage image = StartupImage();
        QVERIFY(MemoryRead(image, ViewPriority, rig.link, rig.observer));
        // One read for each slot from 1200 to 1209 follows the tables; the writeShape with a count
        // of 0 adds nothing.
        QCOMPARE(shape(rig.receiver.commands()), memoryTableReads() + writeShape(0, 0)
                                                     + [] {
                                                           QStringList r;
                                                           for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
                                                               r << readShape(ChannelAddress(s), 1);
                                                           return r;
                                                       }());
    }
    // Write: a channel edited and another view selected while the write waits; the
    // explicit view is the one written.
    {
        LinkRig rig;
        CloneImage image = SampleImage();
        const CloneImage atStart = image;
        // One edit changes a record and the other a flag. They travel in different blocks, so both
        // paths are checked for late changes.
        QTimer::singleShot(0, &rig.link, [&] {
            SetChannel(image, 1205, 444.0, 0, 1, 2);
            image.MemEnable[1206] = !image.MemEnable[1206];
        });
        QVERIFY(MemoryWrite(image, ViewPriority, rig.link, rig.observer));
        const QStringList sent = shape(rig.receiver.commands());
        // Channels are sent last, so the final ten commands show which view was written.
        QCOMPARE(sent.mid(sent.size() - 10), writeShape(ChannelAddress(FirstPrioritySlot), 10));
        for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
            QCOMPARE(rig.receiver.block(ChannelAddress(s)), EncodeChannelRecord(atStart, s));
        // The receiver's flags are decoded into a separate image, where slot 1206 must hold the
        // flag as it was before the timer flipped it.
        CloneImage flags;
        for (int j = 0; j < FlagBlockCount; ++j)
            flags.FlagBlocks[j] = rig.receiver.block(BlockAddress(FlagBlocksAddress, j));
        DecodeFlagBlocks(flags);
        QCOMPARE(flags.MemEnable[1206], atStart.MemEnable[1206]);
    }
}

void TestTransfers::writeAllSendsTheImageOfItsStart()
{
    // A channel edited while the settings half runs: the memory half sends it as it was.
    LinkRig rig;
    CloneImage image = SampleImage();
    const CloneImage atStart = image;
    // The timer fires in the first wait of the settings half, long before slot 700 is due. The new
    // 321.0 must not reach the receiver: both halves send the state from before the call.
    QTimer::singleShot(0, &rig.link, [&] { SetChannel(image, 700, 321.0, 0, 1, 2); });
    QVERIFY(WriteAll(image, rig.link, rig.observer));
    QCOMPARE(rig.receiver.block(ChannelAddress(700)), EncodeChannelRecord(atStart, 700));
}

void TestTransfers::aLinkOnAnEmptyBankClearsItsCheckBox_data()
{
    QTest::addColumn<bool>("bankButton");
    QTest::newRow("memory write") << false;
    QTest::newRow("Write Bank") << true;
}

void TestTransfers::aLinkOnAnEmptyBankClearsItsCheckBox()
{
    QFETCH(bool, bankButton);
    LinkRig rig;
    CloneImage image = SampleImage();
    QCOMPARE(image.BankSizes[12], qint16(0));
    // A link to a bank without channels is dropped on the way out by either transfer, and the
    // image follows, so that it agrees with what the receiver got. The link of bank 0 stays.
    image.LinkFlags[12] = true; // an empty bank
    QVERIFY(bankButton ? WriteBankTransfer(image, rig.link, rig.observer)
                       : MemoryWrite(image, ViewPriority, rig.link, rig.observer));
    QVERIFY(!image.LinkFlags[12]);
    QVERIFY(!image.LinkFlags[12]);
    QVERIFY(image.LinkFlags[0]);
    QCOMPARE(rig.receiver.block(LinkBlockAddress), image.LinkBlock);
}

void TestTransfers::unexpectedExceptionIsAnInternalError_data()
{
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<QString>("throwAt");
    QTest::newRow("memory read, in the channel loop") << "memory read" << "progress 2";
    QTest::newRow("settings read") << "settings read" << "settings";
    QTest::newRow("settings write, at its start") << "settings write" << "busy Settings";
    QTest::newRow("verify, in the channel loop") << "verify" << "progress 2";
}

void TestTransfers::unexpectedExceptionIsAnInternalError()
{
    QFETCH(QString, transfer);
    QFETCH(QString, throwAt);
    LinkRig rig;
    rig.receiver.loadImage(SampleImage());
    CloneImage image = StartupImage();
    ThrowingObserver observer;
    observer.throwAt = throwAt;
    bool ok = true;
    // The row's text picks the call, and the last branch is the verify. VerifyView returns its
    // outcome inside a larger result, so each branch is reduced to a plain ok.
    if (transfer == QLatin1String("memory read"))
        ok = MemoryRead(image, ViewPriority, rig.link, observer).ok();
    else if (transfer == QLatin1String("settings read"))
        ok = SettingsRead(image, rig.link, observer).ok();
    else if (transfer == QLatin1String("settings write"))
        ok = SettingsWrite(image, rig.link, observer).ok();
    else
        ok = VerifyView(image, ViewPriority, rig.link, observer).outcome.ok();
    QVERIFY(!ok);
    // Not a cable fault: the program's own, with what happened.
    QCOMPARE(observer.errors, QStringList{InternalErrorMessage});
    // The text of the exception must arrive as the detail. The local throwAt still holds the
    // place, while the observer's copy was emptied by the throw.
    QCOMPARE(observer.details, QStringList{QStringLiteral("observer fault at ") + throwAt});
    QVERIFY(observer.buttonsBalanced());
    QVERIFY(!rig.link.isBusy());
    // The link is fit for the next transfer.
    observer.errors.clear();
    // The same observer passes progress 2 here without throwing, as its fault has already struck.
    QVERIFY(MemoryRead(image, ViewPriority, rig.link, observer));
    QVERIFY(observer.errors.isEmpty());
}

void TestTransfers::exceptionInTheSettingsHalfOfAllKeepsTheMemoryHalf_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("Read ALL") << false;
    QTest::newRow("Write ALL") << true;
}

void TestTransfers::exceptionInTheSettingsHalfOfAllKeepsTheMemoryHalf()
{
    QFETCH(bool, write);
    LinkRig rig;
    rig.receiver.loadImage(SampleImage());
    CloneImage image = write ? SampleImage() : StartupImage();
    ThrowingObserver observer;
    // The settings half of Write ALL fails as it starts, that of Read ALL when it announces new
    // settings, so both an early and a late fault are covered.
    observer.throwAt = write ? QStringLiteral("busy Settings") : QStringLiteral("settings");
    QVERIFY(!(write ? WriteAll(image, rig.link, observer) : ReadAll(image, rig.link, observer)));
    QCOMPARE(observer.errors, QStringList{InternalErrorMessage});
    QVERIFY(observer.events.contains(QStringLiteral("rows")));   // the grid switches to "All"
    const QStringList sent = shape(rig.receiver.commands());
    // Slot 1209 is the last of the widest view, so the memory half ran to its end.
    QCOMPARE(sent.last(), (write ? writeShape(ChannelAddress(1209), 1) : readShape(ChannelAddress(1209), 1)).first());
    // The pattern keeps commands whose address starts with 1 to 5, where the channels lie, such as
    // R1A30. Tables and settings, at 00C0, 0260 or 0C00, start with 0 and drop out.
    QCOMPARE(sent.filter(QRegularExpression(QStringLiteral("^.[1-5]..0$"))).size(), RadioSlotCount); // every channel
    QVERIFY(observer.buttonsBalanced());
}

QTEST_GUILESS_MAIN(TestTransfers)
#include "tst_transfers.moc"
