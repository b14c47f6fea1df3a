// SPDX-License-Identifier: GPL-3.0-or-later
// Replies that come after the time-out, and the time-out itself: a late reply or
// acknowledgement is never taken for another command's, in reads and writes of memory and
// settings, whether the busy receiver keeps or loses what it is sent meanwhile.
//
// The delays are given in reply time-outs (the link here waits 60 ms instead of 500 ms,
// so 1.2 stands for 600 ms, 2.8 for 1400 ms, 6 for 3000 ms).

#include "link_support.h"

#include "model/codecs.h"
#include "settings/defaults.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace tqm4;
using namespace tqm4::test;
using WhileBusy = VirtualReceiver::WhileBusy;

Q_DECLARE_METATYPE(tqm4::VirtualReceiver::WhileBusy)

namespace {
constexpr int TimeoutMs = 60;

enum class Kind { MemoryRead, MemoryWriteFlagRead, MemoryWriteAck, SettingsRead, SettingsWriteAck, PresetAck };

int lateAddress(Kind kind)
{
    switch (kind) {
    case Kind::MemoryRead: return ChannelAddress(1203);
    case Kind::MemoryWriteFlagRead: return BlockAddress(FlagBlocksAddress, 1);
    case Kind::MemoryWriteAck: return ChannelAddress(1203);
    case Kind::SettingsRead: return VfoBandAddress(5);
    case Kind::SettingsWriteAck: return VfoBandAddress(5);
    case Kind::PresetAck: return 0x0590;
    }
    return 0;
}

bool isRead(Kind kind)
{
    return kind == Kind::MemoryRead || kind == Kind::SettingsRead;
}

bool runKind(Kind kind, CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    switch (kind) {
    case Kind::MemoryRead: return MemoryRead(image, ViewPriority, link, observer).ok();
    case Kind::SettingsRead: return SettingsRead(image, link, observer).ok();
    case Kind::MemoryWriteFlagRead:
    case Kind::MemoryWriteAck: return MemoryWrite(image, ViewPriority, link, observer).ok();
    case Kind::SettingsWriteAck:
    case Kind::PresetAck: return SettingsWrite(image, link, observer).ok();
    }
    return false;
}

// Every slot or band the read touched holds the receiver's data; the others are as they were.
QStringList wrongAfterRead(Kind kind, const CloneImage &image, const CloneImage &before, const VirtualReceiver &receiver)
{
    QStringList wrong;
    if (kind == Kind::MemoryRead) {
        for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s) {
            const QString got = EncodeChannelRecord(image, s);
            if (got != receiver.block(ChannelAddress(s)) && got != EncodeChannelRecord(before, s))
                wrong << QStringLiteral("slot %1").arg(s);
        }
        CloneImage flags;
        for (int j = 0; j < FlagBlockCount; ++j)
            flags.FlagBlocks[j] = receiver.block(BlockAddress(FlagBlocksAddress, j));
        DecodeFlagBlocks(flags);
        if (image.MemEnable != flags.MemEnable && image.MemEnable != before.MemEnable)
            wrong << QStringLiteral("enable flags");
    } else {
        for (int b = 0; b < BandCount; ++b) {
            const QString got = EncodeVfoRecord(image, b);
            if (got != receiver.block(VfoBandAddress(b)) && got != EncodeVfoRecord(before, b))
                wrong << QStringLiteral("band %1").arg(b);
        }
    }
    return wrong;
}

// After a write: each block the write sends holds what the image encodes, or (after a
// failure) what it held before; the enable flags outside the view are the receiver's own.
QStringList wrongAfterWrite(Kind kind, const CloneImage &sent, const QByteArray &memoryBefore, bool ok,
                            const VirtualReceiver &receiver)
{
    QStringList wrong;
    auto blockBefore = [&](int address) {
        return QString::fromLatin1(memoryBefore.mid(address, BlockBytes).toHex().toUpper());
    };
    auto check = [&](int address, const QString &expected, const QString &what) {
        const QString got = receiver.block(address);
        if (got != expected && (ok || got != blockBefore(address)))
            wrong << what;
    };
    if (kind == Kind::MemoryWriteFlagRead || kind == Kind::MemoryWriteAck) {
        for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
            check(ChannelAddress(s), EncodeChannelRecord(sent, s), QStringLiteral("slot %1").arg(s));
        // The flags: the receiver's own outside the view, the image's inside.
        CloneImage before;
        CloneImage after;
        for (int j = 0; j < FlagBlockCount; ++j) {
            before.FlagBlocks[j] = blockBefore(BlockAddress(FlagBlocksAddress, j));
            after.FlagBlocks[j] = receiver.block(BlockAddress(FlagBlocksAddress, j));
        }
        DecodeFlagBlocks(before);
        DecodeFlagBlocks(after);
        for (int s = 0; s < SlotCount; ++s) {
            const bool inView = s >= FirstPrioritySlot && s < RadioSlotCount;
            const bool expected = inView ? sent.MemEnable[s] : before.MemEnable[s];
            if (after.MemEnable[s] != expected && (ok || after.MemEnable[s] != before.MemEnable[s]))
                wrong << QStringLiteral("enable %1").arg(s);
        }
    } else {
        CloneImage encoded = sent;
        EncodeSettings(encoded);
        check(SettingsBlock1Address, encoded.SettingsBlock1, QStringLiteral("settings 1"));
        check(SettingsBlock2Address, encoded.SettingsBlock2, QStringLiteral("settings 2"));
        for (int b = 0; b < BandCount; ++b)
            check(VfoBandAddress(b), EncodeVfoRecord(sent, b), QStringLiteral("band %1").arg(b));
        for (const QString &command : PresetCommands(PresetGroup(sent.Settings.model)))
            check(command.mid(4, 4).toInt(nullptr, 16), command.mid(9, 32), QStringLiteral("preset ") + command.mid(4, 4));
    }
    return wrong;
}
} // namespace

Q_DECLARE_METATYPE(Kind)

class TestExchangeLate : public QObject {
    Q_OBJECT
private slots:
    void lateReply_data();
    void lateReply();
    void retriesAreOneTimeOutApart();
    void lateAnswersToARetriedStepAreAbsorbed();
    void aLineThatNeverFallsQuietEndsTheStep();
    void charactersBetweenExchangesUnsettleTheLine();
};

void TestExchangeLate::lateReply_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("late");     // in reply time-outs
    QTest::addColumn<WhileBusy>("whileBusy");
    const std::pair<Kind, const char *> kinds[] = {
        {Kind::MemoryRead, "memory read: channel"},
        {Kind::MemoryWriteFlagRead, "memory write: flag-block read"},
        {Kind::MemoryWriteAck, "memory write: channel acknowledgement"},
        {Kind::SettingsRead, "settings read: VFO band"},
        {Kind::SettingsWriteAck, "settings write: VFO acknowledgement"},
        {Kind::PresetAck, "settings write: preset acknowledgement"},
    };
    for (const auto &[kind, name] : kinds) {
        for (const double late : {1.2, 1.8, 2.8, 6.0, 13.0}) {
            QTest::addRow("%s, %.1f time-outs late, queued", name, late) << kind << late << WhileBusy::Queue;
            // Losing what comes meanwhile: a few delays (past the step's ten attempts the
            // receiver loses them alike).
            if (late < 3 || (late > 10 && kind == Kind::MemoryRead))
                QTest::addRow("%s, %.1f time-outs late, lost", name, late) << kind << late << WhileBusy::Drop;
        }
    }
}

void TestExchangeLate::lateReply()
{
    QFETCH(Kind, kind);
    QFETCH(double, late);
    QFETCH(WhileBusy, whileBusy);
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    const QByteArray memoryBefore = rig.receiver.memory();
    CloneImage image = isRead(kind) ? StartupImage() : ExchangeImageToWrite();
    const CloneImage before = image;
    rig.receiver.injectLateReply(int(late * TimeoutMs), lateAddress(kind), 1, whileBusy);

    const bool ok = runKind(kind, image, rig.link, rig.observer);
    if (ok || isRead(kind))
        WaitUntilIdle(rig.receiver);

    // Up to about a second late: recovered, with the right data. Later: the right data or
    // "Communication Error" once; never wrong data.
    if (late < 9)
        QVERIFY2(ok, qPrintable(rig.observer.errors.join(QLatin1Char(','))));
    else if (!ok)
        QCOMPARE(rig.observer.errors, QStringList{CommunicationErrorMessage});
    if (ok)
        QVERIFY(rig.observer.errors.isEmpty());
    if (ok || isRead(kind)) {
        const QStringList wrong = isRead(kind) ? wrongAfterRead(kind, image, before, rig.receiver)
                                               : wrongAfterWrite(kind, before, memoryBefore, ok, rig.receiver);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(','))));
    }
    if (ok && isRead(kind)) {
        const QStringList all = wrongAfterRead(kind, image, CloneImage(), rig.receiver);
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char(','))));
    }

    // The answers still owed after a failed step do not reach the next transfer, started
    // at once (the receiver is still busy, and then sends them all).
    if (!ok) {
        CloneImage again = isRead(kind) ? StartupImage() : ExchangeImageToWrite();
        const CloneImage againBefore = again;
        const QByteArray memoryNow = memoryBefore;
        rig.observer.errors.clear();
        QVERIFY(runKind(kind, again, rig.link, rig.observer));
        WaitUntilIdle(rig.receiver);
        const QStringList wrongAgain = isRead(kind) ? wrongAfterRead(kind, again, CloneImage(), rig.receiver)
                                                    : wrongAfterWrite(kind, againBefore, memoryNow, true, rig.receiver);
        QVERIFY2(wrongAgain.isEmpty(), qPrintable(wrongAgain.join(QLatin1Char(','))));
    }
    QVERIFY(rig.observer.buttonsBalanced());
}

void TestExchangeLate::retriesAreOneTimeOutApart()
{
    // The full 500 ms time-out: a step whose first three attempts get no answer.
    LinkRig rig(SerialLink::DefaultReplyTimeoutMs);
    rig.receiver.injectFault(VirtualReceiver::Fault::Silent, SettingsBlock1Address, 3);
    QString reply;
    QVERIFY(ReadStep(rig.link, SettingsBlock1Address, &reply, rig.observer));
    QList<qint64> sent = rig.receiver.commandTimesNs();
    QCOMPARE(sent.size(), 4); // four attempts
    QList<double> intervals;
    for (int i = 1; i < sent.size(); ++i)
        intervals << (sent[i] - sent[i - 1]) / 1e6;
    const QString shown = QStringLiteral("retries after %1 ms").arg(
        QStringList{QString::number(intervals[0]), QString::number(intervals[1]), QString::number(intervals[2])}.join(", "));
    qInfo().noquote() << shown;
    // Never early (a coarse timer may end the wait 25 ms early), and 500 ms to within a
    // few milliseconds (the median, so that one late turn of a loaded machine does not count).
    for (const double ms : intervals)
        QVERIFY2(ms >= 500.0, qPrintable(shown));
    std::sort(intervals.begin(), intervals.end());
    QVERIFY2(intervals[1] <= 503.0, qPrintable(shown));
}

void TestExchangeLate::lateAnswersToARetriedStepAreAbsorbed()
{
    // Three attempts go unanswered while the receiver is busy; it then answers all four
    // in a row. The step takes the first, the next step none of the other three.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    rig.receiver.injectLateReply(int(3.5 * TimeoutMs), SettingsBlock1Address);
    QString first;
    QString second;
    // The step ends owing the answers of its unanswered attempts; the next step waits
    // until they have come.
    QVERIFY(ReadStep(rig.link, SettingsBlock1Address, &first, rig.observer));
    QVERIFY(rig.link.lineUnsettled());
    QVERIFY(ReadStep(rig.link, SettingsBlock2Address, &second, rig.observer));
    QCOMPARE(ReplyData(first), rig.receiver.block(SettingsBlock1Address));
    QCOMPARE(ReplyData(second), rig.receiver.block(SettingsBlock2Address));
    QCOMPARE(shape(rig.receiver.commands()), QStringList(4, QStringLiteral("R0040")) + QStringList{QStringLiteral("R0050")});
    QVERIFY(!rig.link.lineUnsettled());
    QVERIFY(rig.observer.errors.isEmpty());
}

void TestExchangeLate::aLineThatNeverFallsQuietEndsTheStep()
{
    // After an answer that nothing owed, the step taken before is confirmed on a quiet
    // line; answers every few milliseconds never let it fall quiet: "Communication
    // Error", the next command unsent.
    LinkRig rig(TimeoutMs);
    QVERIFY(ReadStep(rig.link, SettingsBlock1Address, nullptr, rig.observer));
    QTimer noise;
    const QByteArray answer = "\r\n" + QByteArray(32, '0') + "\r\n";
    QObject::connect(&noise, &QTimer::timeout, &rig.receiver, [&] { rig.receiver.sendRaw(answer); });
    noise.start(5);
    QTest::qWait(20);
    QVERIFY(rig.link.lineUnsettled());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!ReadStep(rig.link, SettingsBlock2Address, nullptr, rig.observer));
    noise.stop();
    QCOMPARE(rig.observer.errors, QStringList{CommunicationErrorMessage});
    // Only the isolated reads of the step before went out, never the next command.
    const QStringList sent = shape(rig.receiver.commands());
    QVERIFY(!sent.contains(QStringLiteral("R0050")));
    QVERIFY(sent.size() <= 1 + SerialLink::MaxAttempts);
    QVERIFY(clock.elapsed() < 3 * SerialLink::MaxAttempts * TimeoutMs);
}

void TestExchangeLate::charactersBetweenExchangesUnsettleTheLine()
{
    // A reply frame that comes while no exchange waits answered nothing sent: the next
    // different command waits for a quiet line and gets its own reply.
    LinkRig rig(TimeoutMs);
    rig.receiver.loadImage(ExchangeReceiverContent());
    QVERIFY(ReadStep(rig.link, SettingsBlock1Address, nullptr, rig.observer));
    QVERIFY(!rig.link.lineUnsettled());
    const QByteArray stray = "\r\n" + rig.receiver.block(VfoBandAddress(3)).toLatin1() + "\r\n";
    rig.receiver.sendRaw(stray);
    QTest::qWait(5);
    QVERIFY(rig.link.lineUnsettled());
    QTimer::singleShot(TimeoutMs / 2, &rig.receiver, [&] { rig.receiver.sendRaw(stray); }); // during the wait
    QString reply;
    QVERIFY(ReadStep(rig.link, SettingsBlock2Address, &reply, rig.observer));
    QCOMPARE(ReplyData(reply), rig.receiver.block(SettingsBlock2Address));
    // It may have been the answer the step before pushed aside: that step is confirmed by
    // an isolated read before the next goes out.
    const QStringList sent = shape(rig.receiver.commands());
    QVERIFY2(sent.mid(0, 3) == (QStringList{QStringLiteral("R0040"), QStringLiteral("R0040"), QStringLiteral("R0050")}),
             qPrintable(sent.join(QLatin1Char(' '))));
    QVERIFY(rig.link.confirmationCount() >= 1);
}

QTEST_GUILESS_MAIN(TestExchangeLate)
#include "tst_exchange_late.moc"
