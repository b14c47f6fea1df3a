// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which the link decides which answer belongs to which command, one case
// each: every case fails when its rule is taken out of the link.

#include "link_support.h"

#include "link/detect.h"
#include "link/writechanges.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tqm4;
using namespace tqm4::test;
using Fault = VirtualReceiver::Fault;

namespace {
constexpr int TimeoutMs = 60;

QByteArray answer(const QString &hex32)
{
    return "\r\n" + hex32.toLatin1() + "\r\n";
}

QByteArray echo(int address)
{
    return ReadCommand(address).toLatin1();
}

// Runs `then` once the receiver's output has held `marker` for the nth time.
void onOutput(VirtualReceiver &receiver, const QByteArray &marker, int nth, const std::function<void()> &then)
{
    auto seen = std::make_shared<int>(0);
    QObject::connect(&receiver, &VirtualReceiver::output, &receiver, [marker, nth, then, seen](const QByteArray &out) {
        if (*seen < nth && out.contains(marker) && ++*seen == nth)
            then();
    });
}

// The answer a wrong one pushed aside: `bytes` come a moment after the nth output holding
// `marker`, well within the watch after a step.
void followWith(VirtualReceiver &receiver, const QByteArray &marker, int nth, const QByteArray &bytes)
{
    onOutput(receiver, marker, nth, [&receiver, bytes] {
        QTimer::singleShot(2, Qt::PreciseTimer, &receiver, [&receiver, bytes] { receiver.sendRaw(bytes); });
    });
}

// The same block's hex digits with the first one changed.
QString otherDigits(const QString &hex32)
{
    QString other = hex32;
    other[0] = hex32.at(0) == QLatin1Char('0') ? QLatin1Char('F') : QLatin1Char('0');
    return other;
}

struct HookedObserver : RecordingObserver {
    std::function<void()> onProgress;
    void progressChanged(int value) override
    {
        RecordingObserver::progressChanged(value);
        if (onProgress)
            onProgress();
    }
};
} // namespace

class TestExchangePolicy : public QObject {
    Q_OBJECT
private slots:
    void charactersThatCannotBeAnAnswerCostNothing_data();
    void charactersThatCannotBeAnAnswerCostNothing();
    void aWholeAnswerNothingOwedImplicatesTheStepsTaken();
    void anAnswerOwedIsWaitedForBeforeTheNextStep_data();
    void anAnswerOwedIsWaitedForBeforeTheNextStep();
    void anAnswerPushedAsideIsWatchedForBeforeReadDataAreUsed_data();
    void anAnswerPushedAsideIsWatchedForBeforeReadDataAreUsed();
    void anIsolatedReadFollowedByAnAnswerIsNotTaken();
    void anAnswerNothingOwedDuringAStepHasItConfirmed();
    void anAnswerNothingOwedDuringAConfirmedStepImplicatesTheStepsBefore();
    void aWriteWhoseReadBackDiffersIsSentAgain();
    void aLateAnswerCarryingDataGivenUpIsReadAgain();
    void theDataOfAStepThatNeededARetryAreReadAgain();
    void aLineWithoutEchoTakesTwoIsolatedReads();
    void writingOnALineWithoutEchoStopsAtTheFirstWrite();
    void readTwiceCatchesAWellFramedWrongAnswer();
    void aStopEndsAQuietWaitAtOnce();
    void onlyABlockWhoseCommandWentOutMayHaveBeenWritten();
    void detectNeedsTheEchoAndASecondReadThatAgrees_data();
    void detectNeedsTheEchoAndASecondReadThatAgrees();
};

void TestExchangePolicy::charactersThatCannotBeAnAnswerCostNothing_data()
{
    QTest::addColumn<QByteArray>("between");
    QTest::newRow("a stray byte") << QByteArray("\xA7");
    QTest::newRow("XOFF, XON") << QByteArray("\x13\x11");
    QTest::newRow("a line end") << QByteArray("\r\n");
    QTest::newRow("half an answer") << QByteArray("\r\n0123456789ABCDEF");
    QTest::newRow("a prompt") << QByteArray(">");
}

void TestExchangePolicy::charactersThatCannotBeAnAnswerCostNothing()
{
    // Between every two steps: no retry, no confirming read, the right data.
    QFETCH(QByteArray, between);
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    for (int b = 0; b < 4; ++b) {
        QString reply;
        QVERIFY(ReadStep(rig.link, VfoBandAddress(b), &reply, rig.observer));
        QCOMPARE(ReplyData(reply), rig.receiver.block(VfoBandAddress(b)));
        rig.receiver.sendRaw(between);
        QTest::qWait(2);
    }
    QVERIFY(rig.link.confirmRecentSteps() == LinkResult::Ok);
    QCOMPARE(rig.receiver.commands(), readLines(VfoBandAddress(0), 4));
    QCOMPARE(rig.link.confirmationCount(), qint64(0));
}

void TestExchangePolicy::aWholeAnswerNothingOwedImplicatesTheStepsTaken()
{
    // A whole answer between two steps may be the one a step before took from another
    // command: the steps taken at once are read again before the next goes out.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    QVERIFY(ReadStep(rig.link, VfoBandAddress(0), nullptr, rig.observer));
    rig.receiver.sendRaw(answer(rig.receiver.block(VfoBandAddress(5))));
    QTest::qWait(5);
    QVERIFY(rig.link.lineUnsettled());
    QVERIFY(ReadStep(rig.link, VfoBandAddress(1), nullptr, rig.observer));
    QCOMPARE(shape(rig.receiver.commands()), (QStringList{QStringLiteral("R0C00"), QStringLiteral("R0C00"),
                                                          QStringLiteral("R0C10")}));
}

void TestExchangePolicy::anAnswerOwedIsWaitedForBeforeTheNextStep_data()
{
    // How late after its command the answer comes, in time-outs. The retry is answered one
    // time-out after the command; the line must then stay quiet for two more before the
    // answer is given up.
    QTest::addColumn<double>("late");
    QTest::newRow("1.3 time-outs") << 1.3;
    QTest::newRow("2.7 time-outs, near the end of the quiet wait") << 2.7;
}

void TestExchangePolicy::anAnswerOwedIsWaitedForBeforeTheNextStep()
{
    // The first attempt goes unanswered; its answer comes late, while the receiver answers
    // the retry at once. The next step goes out only once the late answer has come, so it
    // cannot take it.
    QFETCH(double, late);
    LinkRig rig(TimeoutMs);
    rig.receiver.setBaud(115200);
    rig.receiver.loadImage(ExchangeReceiverContent());
    rig.receiver.injectLateReply(int(late * TimeoutMs), VfoBandAddress(0), 1, VirtualReceiver::WhileBusy::Answer);
    QVERIFY(ReadStep(rig.link, VfoBandAddress(0), nullptr, rig.observer));
    QCOMPARE(rig.link.answersOwed(), 1);
    QString reply;
    QVERIFY(ReadStep(rig.link, VfoBandAddress(1), &reply, rig.observer));
    QCOMPARE(ReplyData(reply), rig.receiver.block(VfoBandAddress(1)));
    QCOMPARE(rig.link.answersOwed(), 0);
    QCOMPARE(rig.link.answersGivenUp(), 0); // it came: nothing was given up
    const QList<qint64> times = rig.receiver.commandTimesNs();
    QCOMPARE(times.size(), 3);
    QVERIFY2((times[2] - times[0]) / 1e6 >= late * TimeoutMs, "the next step waited for the answer owed");
}

void TestExchangePolicy::anAnswerPushedAsideIsWatchedForBeforeReadDataAreUsed_data()
{
    // A read taken at once carried wrong data, and its own answer comes a moment after:
    // before the data go into a write, or before the transfer ends, the line is watched and
    // the read confirmed. The data the receiver holds afterwards are right, or the
    // transfer fails.
    QTest::addColumn<int>("transfer");
    QTest::newRow("memory write: the flag blocks read for the merge") << 0;
    QTest::newRow("write changes: a flag block read for the merge") << 1;
    QTest::newRow("write changes: the last read-back") << 2;
}

void TestExchangePolicy::anAnswerPushedAsideIsWatchedForBeforeReadDataAreUsed()
{
    QFETCH(int, transfer);
    LinkRig rig(TimeoutMs);
    HookedObserver observer;
    bool ok = false;
    int address = 0;
    QString expected; // what the block must hold after a success
    QString written;  // the last row: the record written, and the receiver's loss
    const QString lost(32, QLatin1Char('F'));
    bool done = false;
    if (transfer == 0) {
        // The last flag block, shared by the priority slots and others kept as they are.
        rig.receiver.loadImage(ExchangeReceiverContent());
        address = FlagBlocksAddress + 9 * 16;
        const QString real = rig.receiver.block(address);
        rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(otherDigits(real)));
        followWith(rig.receiver, answer(otherDigits(real)), 1, answer(real));
        CloneImage image = ExchangeImageToWrite();
        ok = MemoryWrite(image, ViewPriority, rig.link, observer).ok();
        expected = real.left(1); // slots 1152..1155, outside the range written
    } else {
        const CloneImage baseline = SampleImage();
        CloneImage image = baseline;
        rig.receiver.loadImage(baseline);
        if (transfer == 1) {
            image.MemEnable[900] = !image.MemEnable[900];
            address = FlagBlocksAddress + 7 * 16; // slots 896..1023
            const QString real = rig.receiver.block(address);
            rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(otherDigits(real)));
            followWith(rig.receiver, answer(otherDigits(real)), 1, answer(real));
            expected = real.left(1); // slots 896..899 keep the receiver's flags
        } else {
            // The receiver loses the record right after acknowledging it; the read-back takes
            // an answer carrying what was written, and the receiver's own comes after it.
            SetChannel(image, 3, 145.5, 0, 5, 0);
            address = ChannelAddress(3);
            written = EncodeChannelRecord(image, 3);
            observer.onProgress = [&] {
                if (done || rig.receiver.block(address) != written)
                    return;
                done = true;
                rig.receiver.setBlock(address, lost);
                rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(written));
                followWith(rig.receiver, answer(written), 1, answer(lost));
            };
            expected = written;
        }
        ok = WriteChanges(image, baseline, rig.link, observer).written();
    }
    WaitUntilIdle(rig.receiver);
    if (ok)
        QVERIFY(observer.errors.isEmpty());
    else
        QCOMPARE(observer.errors, QStringList{CommunicationErrorMessage});
    if (ok || transfer < 2)
        QCOMPARE(rig.receiver.block(address).left(expected.size()), expected);
}

void TestExchangePolicy::anIsolatedReadFollowedByAnAnswerIsNotTaken()
{
    // A step with two answers is confirmed by isolated reads; the first of them is followed
    // by another answer during its watch, and so agrees with nothing.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const int address = VfoBandAddress(2);
    const QString real = rig.receiver.block(address);
    const QString wrong = otherDigits(real);
    rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(wrong) + answer(wrong));
    rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(wrong));
    followWith(rig.receiver, answer(wrong), 2, answer(real));
    QString reply;
    QVERIFY(ReadStep(rig.link, address, &reply, rig.observer));
    QCOMPARE(ReplyData(reply), real);
}

void TestExchangePolicy::anAnswerNothingOwedDuringAStepHasItConfirmed()
{
    // The first attempt fails with two whole answers (one that nothing owed); the retry
    // comes back clean but may have taken another command's answer: it is confirmed.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const int address = VfoBandAddress(4);
    const QString real = rig.receiver.block(address);
    rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r\nOK\r\n\r\nOK\r\n");
    rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(otherDigits(real)));
    QString reply;
    QVERIFY(ReadStep(rig.link, address, &reply, rig.observer));
    QCOMPARE(ReplyData(reply), real);
}

void TestExchangePolicy::anAnswerNothingOwedDuringAConfirmedStepImplicatesTheStepsBefore()
{
    // A read taken at once carried wrong data; the next step is answered twice (one answer
    // nothing owed) and confirmed, and the first one's own answer comes meanwhile. The
    // step taken before is confirmed too: the read ends right or fails.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const int address = VfoBandAddress(0);
    const QString real = rig.receiver.block(address);
    rig.receiver.injectFault(Fault::Custom, address, 1, echo(address) + "\r" + answer(otherDigits(real)));
    followWith(rig.receiver, answer(otherDigits(real)), 1, answer(real));
    rig.receiver.injectFault(Fault::Twice, VfoBandAddress(1), 1);
    QString reply;
    const bool ok = ReadStep(rig.link, address, &reply, rig.observer)
        && ReadStep(rig.link, VfoBandAddress(1), nullptr, rig.observer)
        && ConfirmRecentSteps(rig.link, rig.observer);
    if (ok)
        QCOMPARE(ReplyData(reply), real);
    else
        QCOMPARE(rig.observer.errors, QStringList{CommunicationErrorMessage});
    QVERIFY(!ok || rig.observer.errors.isEmpty());
}

void TestExchangePolicy::aWriteWhoseReadBackDiffersIsSentAgain()
{
    // A write acknowledged twice is read back; the receiver did not keep it, so it is
    // written again and read back once more.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const int address = VfoBandAddress(1);
    const QString before = rig.receiver.block(address);
    const QString data = otherDigits(before);
    const QByteArray line = WriteCommand(address, data).toLatin1();
    rig.receiver.injectFault(Fault::Custom, address, 1, line + "\r\nOK\r\n\r\nOK\r\n");
    onOutput(rig.receiver, "OK", 1, [&] { rig.receiver.setBlock(address, before); });
    QVERIFY(WriteStep(rig.link, address, data, rig.observer));
    QCOMPARE(rig.receiver.block(address), data);
    int writes = 0;
    for (const QString &l : rig.receiver.commands())
        writes += l.at(8) == QLatin1Char('W');
    QCOMPARE(writes, 2);
}

void TestExchangePolicy::aLateAnswerCarryingDataGivenUpIsReadAgain()
{
    // A step needs a retry; an answer of it that never came is given up. Later, a command
    // the receiver carries out without answering has that old answer right after its echo:
    // the step takes nothing it cannot tell from the answer given up without reading again.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const QString first = rig.receiver.block(VfoBandAddress(0));
    rig.receiver.injectFault(Fault::NoReply, VfoBandAddress(0), 1);
    QVERIFY(ReadStep(rig.link, VfoBandAddress(0), nullptr, rig.observer));
    QVERIFY(ReadStep(rig.link, VfoBandAddress(1), nullptr, rig.observer)); // the one owed is given up
    QCOMPARE(rig.link.answersGivenUp(), 1);
    rig.receiver.injectFault(Fault::Custom, VfoBandAddress(2), 1, echo(VfoBandAddress(2)) + "\r" + answer(first));
    QString reply;
    QVERIFY(ReadStep(rig.link, VfoBandAddress(2), &reply, rig.observer));
    QCOMPARE(ReplyData(reply), rig.receiver.block(VfoBandAddress(2)));
    QVERIFY(rig.receiver.block(VfoBandAddress(2)) != first);
}

void TestExchangePolicy::theDataOfAStepThatNeededARetryAreReadAgain()
{
    // A step needs a retry (its first attempt met an acknowledgement, which pays what it
    // owed); two steps later a command carries that step's data right after its echo. It
    // is read again, not taken.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const QString first = rig.receiver.block(VfoBandAddress(0));
    rig.receiver.injectFault(Fault::Custom, VfoBandAddress(0), 1, echo(VfoBandAddress(0)) + "\r\nOK\r\n");
    QVERIFY(ReadStep(rig.link, VfoBandAddress(0), nullptr, rig.observer));
    QCOMPARE(rig.link.answersOwed(), 0);
    QVERIFY(ReadStep(rig.link, VfoBandAddress(1), nullptr, rig.observer));
    rig.receiver.injectFault(Fault::Custom, VfoBandAddress(2), 1, echo(VfoBandAddress(2)) + "\r" + answer(first));
    QString reply;
    QVERIFY(ReadStep(rig.link, VfoBandAddress(2), &reply, rig.observer));
    QCOMPARE(ReplyData(reply), rig.receiver.block(VfoBandAddress(2)));
    QVERIFY(rig.receiver.block(VfoBandAddress(2)) != first);
}

void TestExchangePolicy::aLineWithoutEchoTakesTwoIsolatedReads()
{
    // Without an echo nothing anchors an answer to its command: a block is taken when two
    // isolated reads agree, and the data are right.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    rig.receiver.setEcho(false);
    CloneImage image = StartupImage();
    QVERIFY(SettingsRead(image, rig.link, rig.observer));
    QCOMPARE(rig.link.echoShape(), SerialLink::EchoShape::Absent);
    QCOMPARE(image.SettingsBlock1, rig.receiver.block(SettingsBlock1Address));
    for (int b = 0; b < BandCount; ++b)
        QCOMPARE(EncodeVfoRecord(image, b), rig.receiver.block(VfoBandAddress(b)));
    // Each of the 16 blocks read at least twice.
    QVERIFY2(rig.receiver.commandCount() >= 2 * 16, qPrintable(QString::number(rig.receiver.commandCount())));
}

void TestExchangePolicy::writingOnALineWithoutEchoStopsAtTheFirstWrite()
{
    // The write grammar counts the echo: without one no write can be acknowledged. The
    // link says so once, at the first write, and stops.
    LinkRig rig(TimeoutMs);
    rig.receiver.setEcho(false);
    CloneImage image = ExchangeImageToWrite();
    QVERIFY(!MemoryWrite(image, ViewPriority, rig.link, rig.observer));
    QCOMPARE(rig.observer.errors, QStringList{NoEchoMessage});
    QCOMPARE(rig.link.echoShape(), SerialLink::EchoShape::Absent);
    // The first write line, once: its acknowledgement came alone, without the echo.
    int writes = 0;
    for (const QString &line : rig.receiver.commands())
        writes += line.at(8) == QLatin1Char('W');
    QCOMPARE(writes, 1);
}

void TestExchangePolicy::readTwiceCatchesAWellFramedWrongAnswer()
{
    // A well-framed answer with other data after the echo: only a second read shows it.
    const QString wrong = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    for (const bool twice : {false, true}) {
        LinkRig rig(TimeoutMs);
        rig.receiver.loadImage(ExchangeReceiverContent());
        rig.link.setReadTwice(twice);
        rig.receiver.injectFault(Fault::Custom, VfoBandAddress(3), 1, echo(VfoBandAddress(3)) + "\r" + answer(wrong));
        QString reply;
        QVERIFY(ReadStep(rig.link, VfoBandAddress(3), &reply, rig.observer));
        if (twice)
            QCOMPARE(ReplyData(reply), rig.receiver.block(VfoBandAddress(3)));
        else
            QCOMPARE(ReplyData(reply), wrong); // what the protocol cannot tell apart
    }
}

void TestExchangePolicy::aStopEndsAQuietWaitAtOnce()
{
    // A line that never falls quiet (whole answers every few milliseconds): a stop ends the
    // wait for it at once, and the step fails without a message.
    LinkRig rig(SerialLink::DefaultReplyTimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    TransferLock lock(rig.link);
    QVERIFY(ReadStep(rig.link, VfoBandAddress(0), nullptr, rig.observer));
    QTimer chatter;
    const QByteArray line = answer(rig.receiver.block(VfoBandAddress(9)));
    QObject::connect(&chatter, &QTimer::timeout, &rig.receiver, [&] { rig.receiver.sendRaw(line); });
    chatter.start(10);
    QTest::qWait(30);
    QElapsedTimer clock;
    QTimer::singleShot(200, &rig.link, [&] {
        clock.start();
        rig.link.requestStop();
    });
    QVERIFY(!ReadStep(rig.link, VfoBandAddress(1), nullptr, rig.observer));
    chatter.stop();
    QVERIFY(clock.isValid());
    QVERIFY2(clock.elapsed() < SerialLink::DefaultReplyTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.observer.errors.isEmpty());
}

void TestExchangePolicy::onlyABlockWhoseCommandWentOutMayHaveBeenWritten()
{
    // A port that cannot be opened sends nothing: no block may have been written.
    SerialLink link;
    link.setPortName(QStringLiteral("/nonexistent/ttyUSB9"));
    RecordingObserver observer;
    struct Written : RecordingObserver {
        QList<int> blocks;
        void blocksMayHaveBeenWritten(const QList<int> &addresses) override { blocks = addresses; }
    } written;
    CloneImage image = ExchangeImageToWrite();
    QVERIFY(!SettingsWrite(image, link, written));
    QCOMPARE(written.errors, QStringList{ComPortErrorMessage});
    QVERIFY(written.blocks.isEmpty());
    QVERIFY(link.writtenBlocks().isEmpty());
}

void TestExchangePolicy::detectNeedsTheEchoAndASecondReadThatAgrees_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("the receiver") << 0 << int(ProbeResult::Status::Answered);
    QTest::newRow("no echo") << 1 << int(ProbeResult::Status::Garbled);
    QTest::newRow("streams lines like settings block 1") << 2 << int(ProbeResult::Status::Garbled);
    QTest::newRow("a wrong first answer") << 3 << int(ProbeResult::Status::Answered);
}

void TestExchangePolicy::detectNeedsTheEchoAndASecondReadThatAgrees()
{
    QFETCH(int, kind);
    QFETCH(int, expected);
    VirtualReceiver receiver;
    const QString block1 = receiver.block(SettingsBlock1Address);
    QTimer stream;
    if (kind == 1)
        receiver.setEcho(false);
    if (kind == 2) {
        // A device that echoes nothing and sends lines of settings block 1's shape.
        receiver.injectFault(Fault::Silent, VirtualReceiver::AnyAddress, 100);
        QObject::connect(&stream, &QTimer::timeout, &receiver, [&] { receiver.sendRaw(answer(block1)); });
        stream.start(20);
    }
    if (kind == 3) {
        receiver.injectFault(Fault::Custom, SettingsBlock1Address, 1,
                             echo(SettingsBlock1Address) + "\r" + answer(QStringLiteral("A5000000000000000000000000000000")));
    }
    VirtualReceiverDevice device(&receiver);
    const ProbeResult r = ProbeDevice(QString(), 1500, &device);
    stream.stop();
    QCOMPARE(int(r.status), expected);
    // The attempts of the probe are a time-out apart unless the one before was clean.
    const QList<qint64> times = receiver.commandTimesNs();
    for (qsizetype i = 2; i < times.size(); ++i)
        QVERIFY2((times[i] - times[i - 1]) / 1e6 >= SerialLink::DefaultReplyTimeoutMs * 0.95 || kind == 3,
                 qPrintable(QString::number((times[i] - times[i - 1]) / 1e6)));
}

QTEST_GUILESS_MAIN(TestExchangePolicy)
#include "tst_exchange_policy.moc"
