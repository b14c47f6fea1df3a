// SPDX-License-Identifier: GPL-3.0-or-later
// The command exchange and the retry rule, against the in-process virtual receiver.

#include "link_support.h"

#include "link/linewake.h"

#include "model/codecs.h"
#include "settings/defaults.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSerialPort>
#include <QTest>

#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_LINUX
#include <pty.h>
#include <unistd.h>
#endif

using namespace tqm4;
using namespace tqm4::test;
using Fault = VirtualReceiver::Fault;

Q_DECLARE_METATYPE(tqm4::VirtualReceiver::Fault)
Q_DECLARE_METATYPE(tqm4::ReplyJudgement)

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void readReply_data();
    void readReply();
    void writeReply_data();
    void writeReply();
    void completeReplyEndsTheWait_data();
    void completeReplyEndsTheWait();
    void retryRule_data();
    void retryRule();
    void vanishedDeviceIsAPortFailureAtOnce();
    void deviceThatCannotOpen();
    void closingDuringAWaitEndsTheStep();
    void pulledCableOnASerialPort();
    void busySerialPort();
    void oneTransferAtATime();
    void inProcessDemoReceiver();
    void characterPacedSerialLine();
    void aLinkOnAWorkerThread_data();
    void aLinkOnAWorkerThread();
    void aCancelFromAnotherThreadEndsABlockingWait();
    void aStopAskedBeforeTheTransferIsKept();
    void theWakeThresholdHoldsABlockingWait();
    void aHangUpReachesALinkOnAnotherThread();
};

// 32 hex digits, so 16 bytes: what the receiver answers for address 0x0040 when nothing has been
// loaded into it. Write tests reuse it as a payload, also for other addresses.
static const QString Block40 = QStringLiteral("A500FF8100060000FFFFFFFF00011E03");

void TestExchange::readReply_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("fault"); // -1: none
    QTest::addColumn<QByteArray>("custom");
    QTest::addColumn<ReplyJudgement>("judgement");
    QTest::addColumn<QString>("reply"); // the reply taken
    const QString good = QStringLiteral("\r\n") + Block40 + QStringLiteral("\r\n");
    const auto taken = ReplyJudgement::Taken, tooShort = ReplyJudgement::TooShort, unframed = ReplyJudgement::Unframed;
    QTest::newRow("echo, then the reply") << true << -1 << QByteArray() << taken << good;
    QTest::newRow("reply alone") << false << -1 << QByteArray() << taken << good;
    QTest::newRow("noise before the reply") << true << int(Fault::Noise) << QByteArray() << taken << good;
    QTest::newRow("36 characters not starting with CR LF")
        << false << int(Fault::Custom) << (QByteArray("XX") + Block40.toLatin1() + "\r\n") << unframed << QString();
    QTest::newRow("framing broken") << true << int(Fault::Garbled) << QByteArray() << unframed << QString();
    QTest::newRow("partial reply") << true << int(Fault::Partial) << QByteArray() << tooShort << QString();
    QTest::newRow("echo only") << true << int(Fault::NoReply) << QByteArray() << tooShort << QString();
    QTest::newRow("silence") << true << int(Fault::Silent) << QByteArray() << tooShort << QString();
    QTest::newRow("endless noise") << false << int(Fault::Custom) << QByteArray(100000, 'Z') << unframed << QString();
}

void TestExchange::readReply()
{
    QFETCH(bool, echo);
    QFETCH(int, fault);
    QFETCH(QByteArray, custom);
    QFETCH(ReplyJudgement, judgement);
    QFETCH(QString, reply);
    LinkRig rig;
    rig.receiver.setEcho(echo);
    if (fault >= 0)
        rig.receiver.injectFault(Fault(fault), 0x0040, 1, custom);
    const ExchangeResult got = rig.link.exchangeOnce(LinkStep::Read(0x0040));
    QCOMPARE(got.judgement, judgement);
    QCOMPARE(got.result, judgement == ReplyJudgement::Taken ? LinkResult::Ok : LinkResult::CommunicationFailure);
    QCOMPARE(got.reply, reply);
    QCOMPARE(rig.receiver.commands(), QStringList{QStringLiteral("AL~F0040R")});
}

void TestExchange::writeReply_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("custom");
    QTest::addColumn<ReplyJudgement>("judgement");
    const auto taken = ReplyJudgement::Taken, tooShort = ReplyJudgement::TooShort, unframed = ReplyJudgement::Unframed;
    QTest::newRow("echo, then the acknowledgement") << true << -1 << QByteArray() << taken;
    QTest::newRow("46 characters ending in the acknowledgement")
        << false << int(Fault::Custom) << (QByteArray(40, 'E') + "\r\nOK\r\n") << taken;
    QTest::newRow("a lone acknowledgement") << false << -1 << QByteArray() << tooShort;
    QTest::newRow("not acknowledged") << true << int(Fault::Garbled) << QByteArray() << unframed;
    QTest::newRow("partial acknowledgement") << true << int(Fault::Partial) << QByteArray() << tooShort;
    QTest::newRow("silence") << true << int(Fault::Silent) << QByteArray() << tooShort;
}

void TestExchange::writeReply()
{
    QFETCH(bool, echo);
    QFETCH(int, fault);
    QFETCH(QByteArray, custom);
    QFETCH(ReplyJudgement, judgement);
    LinkRig rig;
    rig.receiver.setEcho(echo);
    if (fault >= 0)
        rig.receiver.injectFault(Fault(fault), 0x0040, 1, custom);
    const QString data = QStringLiteral("A501FF8100060000FFFFFFFF00011E03");
    const ExchangeResult got = rig.link.exchangeOnce(LinkStep::Write(0x0040, data));
    QCOMPARE(got.judgement, judgement);
    QCOMPARE(got.result, judgement == ReplyJudgement::Taken ? LinkResult::Ok : LinkResult::CommunicationFailure);
    QVERIFY(got.reply.isEmpty());
    QCOMPARE(rig.receiver.commands(), QStringList{QStringLiteral("AL~F0040W") + data});
}

void TestExchange::completeReplyEndsTheWait_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("read reply") << false << (QByteArray("\r\n") + Block40.toLatin1() + "\r\n");
    QTest::newRow("exactly 46 characters") << true << (QByteArray(40, 'E') + "\r\nOK\r\n");
}

void TestExchange::completeReplyEndsTheWait()
{
    // With a reply timer far longer than the test may take, a complete reply must end
    // the wait by itself.
    QFETCH(bool, write);
    QFETCH(QByteArray, reply);
    LinkRig rig(60000);
    rig.receiver.setEcho(false);
    rig.receiver.injectFault(Fault::Custom, 0x0040, 1, reply);
    QElapsedTimer clock;
    clock.start();
    const ExchangeResult got = rig.link.exchangeOnce(write ? LinkStep::Write(0x0040, Block40) : LinkStep::Read(0x0040));
    QCOMPARE(got.result, LinkResult::Ok);
    QCOMPARE(got.reply, write ? QString() : QString::fromLatin1(reply));
    QVERIFY(clock.elapsed() < 30000);
}

void TestExchange::retryRule_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("succeeds");
    for (const bool write : {false, true}) {
        const char *kind = write ? "write" : "read";
        // Nine and ten failures lie on either side of the limit: the tenth attempt is the last
        // that can succeed.
        QTest::addRow("%s: 9 failed attempts, then success", kind) << write << 9 << true;
        QTest::addRow("%s: 10 failed attempts", kind) << write << 10 << false;
    }
}

void TestExchange::retryRule()
{
    QFETCH(bool, write);
    QFETCH(int, failures);
    QFETCH(bool, succeeds);
    LinkRig rig;
    // Alternate the kinds of failure: each counts as a failed attempt.
    for (int i = 0; i < failures; ++i)
        rig.receiver.injectFault(i % 2 ? Fault::Garbled : Fault::Silent, 0x0C00, 1);
    QString reply;
    const bool ok = write ? WriteStep(rig.link, 0x0C00, Block40, rig.observer)
                          : ReadStep(rig.link, 0x0C00, &reply, rig.observer);
    QCOMPARE(ok, succeeds);
    // Ten attempts at most; a step that needed retries takes its clean attempt (an answer
    // of its own earlier attempts that comes late carries the same data).
    const QString line = write ? writeLine(0x0C00, Block40) : readLine(0x0C00);
    const QStringList expected(std::min(failures + 1, 10), line);
    QCOMPARE(rig.receiver.commands(), expected);
    QCOMPARE(rig.observer.errors, succeeds ? QStringList() : QStringList{QStringLiteral("Communication Error")});
    if (succeeds && !write)
        QCOMPARE(ReplyData(reply), rig.receiver.block(0x0C00));
}

void TestExchange::vanishedDeviceIsAPortFailureAtOnce()
{
    LinkRig rig(2000);
    rig.receiver.setHangUpAfter(3);
    for (int j = 0; j < 3; ++j)
        QVERIFY(ReadStep(rig.link, 0x01C0 + 16 * j, nullptr, rig.observer));
    QString reply;
    QVERIFY(!ReadStep(rig.link, 0x01F0, &reply, rig.observer));
    // One attempt, not ten: the device is gone.
    QCOMPARE(rig.receiver.commandCount(), qint64(4));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("COM Port Error")});
    QVERIFY(!rig.observer.details.first().isEmpty());
    // The next step cannot open the device again: a port failure, no command sent.
    QCOMPARE(rig.link.exchangeOnce(LinkStep::Write(0x0040, Block40)).result, LinkResult::PortFailure);
    QCOMPARE(rig.receiver.commandCount(), qint64(4));
}

void TestExchange::deviceThatCannotOpen()
{
    SerialLink link;
    link.setPortName(QStringLiteral("/dev/tqm4-no-such-device"));
    QCOMPARE(link.exchangeOnce(LinkStep::Read(0x0040)).result, LinkResult::PortFailure);
    QVERIFY(link.lastErrorDetail().contains(QLatin1String("No such device")));
    RecordingObserver observer;
    QVERIFY(!WriteStep(link, 0x0040, Block40, observer));
    QCOMPARE(observer.errors, QStringList{QStringLiteral("COM Port Error")});
    QVERIFY(observer.details.first().contains(QLatin1String("/dev/tqm4-no-such-device")));
}

void TestExchange::closingDuringAWaitEndsTheStep()
{
    // A port changed in the COM dialog while a transfer waits for a reply.
    LinkRig rig(60000);
    rig.receiver.injectFault(Fault::Silent, 0x0040, 10);
    QTimer::singleShot(10, &rig.link, [&] { rig.link.setPortName(QStringLiteral("/dev/ttyUSB3")); });
    QVERIFY(!ReadStep(rig.link, 0x0040, nullptr, rig.observer));
    QCOMPARE(rig.receiver.commandCount(), qint64(1));
    QCOMPARE(rig.observer.errors, QStringList{QStringLiteral("COM Port Error")});
    QVERIFY(!rig.device.isOpen());
}

void TestExchange::pulledCableOnASerialPort()
{
    // Through a real serial port on a pseudo-terminal: the far end goes away mid-transfer.
    ThreadedReceiverPty pty; // the link blocks on its port: the receiver runs beside it
    if (!pty.open())
        QSKIP("no pseudo-terminal");
    pty.onReceiver([](VirtualReceiver &r) { r.setHangUpAfter(2); });
    SerialLink link;
    link.setPortName(pty.devicePath());
    link.setReplyTimeout(2000);
    RecordingObserver observer;
    QVERIFY(ReadStep(link, 0x0040, nullptr, observer));
    QVERIFY(ReadStep(link, 0x0050, nullptr, observer));
    QVERIFY(!ReadStep(link, 0x0C00, nullptr, observer));
    QCOMPARE(pty.onReceiver([](VirtualReceiver &r) { return r.commandCount(); }), qint64(3));
    QCOMPARE(observer.errors, QStringList{QStringLiteral("COM Port Error")});
    // The detail says what happened in the user's words, then the system's own text.
    const QStringList detail = observer.details.first().split(QLatin1Char('\n'));
    QVERIFY2(detail.size() == 2, qPrintable(observer.details.first()));
    QCOMPARE(detail.first(), QStringLiteral("The cable or its adapter was unplugged."));
    QVERIFY2(!detail.last().isEmpty(), qPrintable(observer.details.first()));
    QVERIFY(!link.isOpen());
}

void TestExchange::busySerialPort()
{
    ThreadedReceiverPty pty;
    if (!pty.open())
        QSKIP("no pseudo-terminal");
    SerialLink first;
    first.setPortName(pty.devicePath());
    QVERIFY(first.open());
    SerialLink second;
    second.setPortName(pty.devicePath());
    QCOMPARE(second.exchangeOnce(LinkStep::Read(0x0040)).result, LinkResult::PortFailure);
    QVERIFY2(second.lastErrorDetail().contains(QLatin1String("in use")), qPrintable(second.lastErrorDetail()));
    // The first link still works.
    first.setReplyTimeout(2000);
    QCOMPARE(ReplyData(first.exchangeOnce(LinkStep::Read(0x0040)).reply),
             pty.onReceiver([](VirtualReceiver &r) { return r.block(0x0040); }));
}

void TestExchange::oneTransferAtATime()
{
    LinkRig rig;
    CloneImage image = SampleImage();
    const CloneImage before = image;
    {
        // The lock lasts until the end of this block. A second one on the same link does not wait:
        // it tests false, and the transfers below return false as well.
        TransferLock first(rig.link);
        QVERIFY(first);
        QVERIFY(rig.link.isBusy());
        TransferLock second(rig.link);
        QVERIFY(!second);
        QVERIFY(!MemoryRead(image, 0, rig.link, rig.observer));
        QVERIFY(!SettingsWrite(image, rig.link, rig.observer));
    }
    QVERIFY(!rig.link.isBusy());
    // The refused transfers left no trace: no command, no observer event and an unchanged image.
    QCOMPARE(rig.receiver.commandCount(), qint64(0));
    QVERIFY(rig.observer.events.isEmpty());
    QVERIFY(image.MemText == before.MemText && image.MemEnable == before.MemEnable);
}

void TestExchange::inProcessDemoReceiver()
{
    // The demo port where there is no pseudo-terminal: a device the link takes directly.
    QObject owner;
    // Guarded pointers, because the receiver belongs to the device and both are gone before the
    // owner is.
    QPointer<VirtualReceiverDevice> device = StartInProcessDemoReceiver(&owner, 0);
    QPointer<VirtualReceiver> receiver = device->receiver();
    receiver->loadImage(SampleImage());
    SerialLink link;
    link.setDevice(device);
    link.setReplyTimeout(200);
    CloneImage image = StartupImage();
    RecordingObserver observer;
    QVERIFY(MemoryRead(image, ViewPriority, link, observer));
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        QCOMPARE(EncodeChannelRecord(image, s), receiver->block(ChannelAddress(s)));
    // The link must let go of the device before it is deleted, or it would be left with a dangling
    // pointer.
    link.setDevice(nullptr);
    delete device.data();
    QVERIFY(receiver.isNull()); // it went with its device
}

void TestExchange::characterPacedSerialLine()
{
    // A receiver that hands over one character at a time at 9600 bit/s, through a real
    // serial port: the link looks at the port only when a reply can be complete, and
    // still gets every reply whole.
    ThreadedReceiverPty pty;
    if (!pty.open())
        QSKIP("no pseudo-terminal");
    std::atomic<qsizetype> handOvers = 0;
    std::atomic<qsizetype> longest = 0;
    pty.onReceiver([&](VirtualReceiver &r) {
        r.loadImage(SampleImage());
        r.setBaud(9600);
        r.setCharacterPacing(true);
        // Counted on the receiver's thread, as each piece goes out.
        connect(&r, &VirtualReceiver::output, &r, [&](const QByteArray &bytes) {
            ++handOvers;
            longest = std::max(longest.load(), bytes.size());
        });
    });
    SerialLink link;
    link.setPortName(pty.devicePath());
    RecordingObserver observer;
    CloneImage image = StartupImage();
    QVERIFY(MemoryRead(image, ViewPriority, link, observer));
    QVERIFY(observer.errors.isEmpty());
    const QStringList held = pty.onReceiver([](VirtualReceiver &r) {
        QStringList blocks;
        for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
            blocks << r.block(ChannelAddress(s));
        return blocks;
    });
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        QCOMPARE(EncodeChannelRecord(image, s), held.at(s - FirstPrioritySlot));
    QCOMPARE(longest.load(), qsizetype(1));
    QCOMPARE(handOvers.load(), qsizetype(28 * (10 + 36))); // 28 reads: echo and reply
    // And a write's acknowledgements.
    image.MemEnable[1201] = !image.MemEnable[1201];
    QVERIFY(MemoryWrite(image, ViewPriority, link, observer));
    QVERIFY(observer.errors.isEmpty());
}

void TestExchange::aLinkOnAWorkerThread_data()
{
    QTest::addColumn<bool>("pseudoTerminal"); // else the in-process device
    QTest::newRow("in-process device") << false;
    QTest::newRow("serial port on a pseudo-terminal") << true;
}

void TestExchange::aLinkOnAWorkerThread()
{
    // The link made here and moved to a worker that runs a whole transfer there, blocking,
    // while the receiver runs on this thread (the window's demo, a transfer job).
    QFETCH(bool, pseudoTerminal);
    VirtualReceiver receiver;
    receiver.loadImage(SampleImage());
    VirtualReceiverDevice device(&receiver);
    VirtualReceiverPty pty;
    if (pseudoTerminal) {
        if (!pty.open())
            QSKIP("no pseudo-terminal");
        pty.receiver().loadImage(SampleImage());
    }
    VirtualReceiver &far = pseudoTerminal ? pty.receiver() : receiver;
    far.setBaud(115200);
    SerialLink link;
    if (pseudoTerminal)
        link.setPortName(pty.devicePath());
    else
        link.setDevice(&device);
    link.setReplyTimeout(200);
    QThread worker;
    link.moveToThread(&worker);
    worker.start();
    CloneImage image = StartupImage();
    RecordingObserver observer;
    std::atomic<int> ended = -1;
    QMetaObject::invokeMethod(&link, [&] {
        const bool ok = MemoryRead(image, ViewPriority, link, observer).ok();
        link.close(); // on the thread that opened it
        ended = ok ? 1 : 0;
    });
    QVERIFY(QTest::qWaitFor([&] { return ended >= 0; }, 20000));
    worker.quit();
    worker.wait();
    QCOMPARE(ended.load(), 1);
    QVERIFY2(observer.errors.isEmpty(), qPrintable(observer.errors.join(',')));
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        QCOMPARE(EncodeChannelRecord(image, s), far.block(ChannelAddress(s)));
    QCOMPARE(link.confirmationCount(), qint64(0)); // every step clean: taken at once
}

void TestExchange::aCancelFromAnotherThreadEndsABlockingWait()
{
    // A receiver that stays silent and a time-out of a minute: a cancel from another thread
    // ends the wait within a slice, the step ends as Cancelled, and nothing is said.
    ThreadedReceiverPty pty;
    if (!pty.open())
        QSKIP("no pseudo-terminal");
    pty.onReceiver([](VirtualReceiver &r) { r.injectFault(Fault::Silent, 0x0040, 10); });
    SerialLink link;
    link.setPortName(pty.devicePath());
    link.setReplyTimeout(60000);
    RecordingObserver observer;
    TransferLock lock(link);
    QElapsedTimer clock;
    std::atomic<qint64> cancelledAtMs = -1;
    clock.start();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        cancelledAtMs = clock.elapsed();
        link.cancel();
    });
    QString reply;
    const LinkResult result = link.readStep(0x0040, &reply);
    const qint64 endedMs = clock.elapsed();
    canceller.join();
    QCOMPARE(result, LinkResult::Cancelled);
    QVERIFY(cancelledAtMs >= 0);
    QVERIFY2(endedMs - cancelledAtMs < 200, qPrintable(QStringLiteral("%1 ms after the cancel").arg(endedMs - cancelledAtMs)));
    QVERIFY(link.isCancelled());
    QVERIFY(LinkResultMessage(result).isEmpty());
}

void TestExchange::aStopAskedBeforeTheTransferIsKept()
{
    // Asked (from any thread) just before a transfer takes the link: the transfer sends
    // nothing and says nothing; clearStop() lets the next one run.
    LinkRig rig;
    rig.receiver.loadImage(SampleImage());
    std::thread([&] { rig.link.requestStop(); }).join();
    CloneImage image = StartupImage();
    QVERIFY(!MemoryRead(image, ViewPriority, rig.link, rig.observer));
    QCOMPARE(rig.receiver.commandCount(), qint64(0));
    QVERIFY(rig.observer.errors.isEmpty());
    QVERIFY(rig.link.stopRequested());
    {
        TransferLock lock(rig.link);
        QString reply;
        QCOMPARE(rig.link.readStep(0x0040, &reply), LinkResult::Cancelled);
    }
    rig.link.clearStop();
    QVERIFY(MemoryRead(image, ViewPriority, rig.link, rig.observer));
    QVERIFY(rig.observer.errors.isEmpty());
}

void TestExchange::theWakeThresholdHoldsABlockingWait()
{
    // The line's minimum read count holds a blocking wait on the port until that many
    // characters are in, as it held the event loop's: the terminal's poll honours it.
#ifndef Q_OS_LINUX
    QSKIP("the wake threshold is set on Linux only");
#else
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        QSKIP("no pseudo-terminal");
    QSerialPort port(QString::fromLocal8Bit(name));
    QVERIFY(port.open(QIODevice::ReadWrite));
    QVERIFY(SetLineWakeThreshold(port, 5));
    QCOMPARE(::write(master, "abc", 3), ssize_t(3));
    QVERIFY(!port.waitForReadyRead(100)); // 3 of 5
    QCOMPARE(port.bytesAvailable(), qint64(0));
    QCOMPARE(::write(master, "de", 2), ssize_t(2));
    QVERIFY(port.waitForReadyRead(1000));
    QCOMPARE(port.readAll(), QByteArray("abcde"));
    // Set back to 0: every character wakes it.
    QVERIFY(SetLineWakeThreshold(port, 0));
    QCOMPARE(::write(master, "f", 1), ssize_t(1));
    QVERIFY(port.waitForReadyRead(1000));
    QCOMPARE(port.readAll(), QByteArray("f"));
    port.close();
    ::close(master);
    ::close(slave);
#endif
}

void TestExchange::aHangUpReachesALinkOnAnotherThread()
{
    // The in-process receiver here hangs up while the link waits on a worker: the wait
    // ends at once as a port failure, and the device cannot be opened again.
    VirtualReceiver receiver;
    receiver.setHangUpAfter(2);
    VirtualReceiverDevice device(&receiver);
    SerialLink link;
    link.setDevice(&device);
    link.setReplyTimeout(60000);
    QThread worker;
    link.moveToThread(&worker);
    worker.start();
    QList<LinkResult> results;
    QString detail;
    qint64 lastMs = -1;
    std::atomic<bool> ended = false;
    QMetaObject::invokeMethod(&link, [&] {
        TransferLock lock(link);
        for (int address : {0x0040, 0x0050, 0x0C00}) {
            QElapsedTimer clock;
            clock.start();
            results << link.readStep(address, nullptr);
            lastMs = clock.elapsed();
        }
        detail = link.lastErrorDetail();
        results << link.readStep(0x0040, nullptr); // cannot open the device again
        ended = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return ended.load(); }, 20000));
    worker.quit();
    worker.wait();
    QCOMPARE(results, (QList<LinkResult>{LinkResult::Ok, LinkResult::Ok, LinkResult::PortFailure, LinkResult::PortFailure}));
    QVERIFY2(lastMs < 5000, qPrintable(QString::number(lastMs))); // not the minute's time-out
    QVERIFY2(!detail.isEmpty(), qPrintable(detail));
    QCOMPARE(receiver.commandCount(), qint64(3));
    QVERIFY(!device.isOpen());
}

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
