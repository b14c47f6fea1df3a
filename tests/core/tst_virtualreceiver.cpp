// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual receiver's unkind behaviours, byte for byte as they come down the line: an
// answer latency, one answer behind, a stale answer, reply shapes, stray bytes and a lost
// echo character, alone and together with the older faults.

#include "receiver/virtualreceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>

using namespace tqm4;
using Fault = VirtualReceiver::Fault;
using WhileBusy = VirtualReceiver::WhileBusy;

namespace {
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A receiver and what it has put on the line, with when each byte came.
struct Line {
    VirtualReceiver rx;
    QByteArray out;
    QList<qint64> timesNs; // beside out

    Line()
    {
        QObject::connect(&rx, &VirtualReceiver::output, &rx, [this](const QByteArray &bytes) {
            out += bytes;
            for (qsizetype i = 0; i < bytes.size(); ++i)
                timesNs << nowNs();
        });
        rx.setBlock(0x0040, QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        rx.setBlock(0x0050, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    }
    // Sends a line and returns when its CR went.
    qint64 send(const QByteArray &line)
    {
        rx.receive(line + '\r');
        return nowNs();
    }
    // Runs the event loop for `ms`, or until `until` holds.
    void wait(int ms, const std::function<bool()> &until = {})
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && !(until && until()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void waitFor(const QByteArray &expected, int ms = 3000)
    {
        wait(ms, [&] { return out.size() >= expected.size(); });
        wait(20); // nothing more comes
    }
};

const QByteArray Read40 = "AL~F0040R";
const QByteArray Read50 = "AL~F0050R";
const QByteArray Reply40 = "\r\n00112233445566778899AABBCCDDEEFF\r\n";
const QByteArray Reply50 = "\r\n0123456789ABCDEF0123456789ABCDEF\r\n";
const QByteArray Write60 = "AL~F0060W00000000000000001111111111111111";
const QByteArray Ack = "\r\nOK\r\n";
} // namespace

class TestVirtualReceiver : public QObject {
    Q_OBJECT
private slots:
    void answerLatency();
    void answerLatencyUnderALateReply();
    void oneBehind();
    void staleAnswer();
    void repeatedAnswer();
    void replyShapes_data();
    void replyShapes();
    void shapedAnswersArePacedLikeACable();
    void strayBytes();
    void lostEchoCharacter();
};

void TestVirtualReceiver::answerLatency()
{
    // The echo at once, each answer no sooner than the latency after its CR, in order;
    // the second command, sent while the first answer waits, is taken too.
    Line line;
    line.rx.setAnswerLatency(80);
    const qint64 first = line.send(Read40);
    const qint64 second = line.send(Read50);
    line.wait(30);
    QCOMPARE(line.out, Read40 + '\r' + Read50 + '\r');
    const QByteArray expected = Read40 + '\r' + Read50 + '\r' + Reply40 + Reply50;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    const qsizetype replies = Read40.size() * 2 + 2;
    QVERIFY(line.timesNs.at(replies) - first >= 79'000'000);
    QVERIFY(line.timesNs.at(replies + Reply40.size()) - second >= 79'000'000);
    QCOMPARE(line.rx.commands(), (QStringList{QString::fromLatin1(Read40), QString::fromLatin1(Read50)}));
}

void TestVirtualReceiver::answerLatencyUnderALateReply()
{
    // A late reply that does not hold the receiver up comes on top of the latency: the
    // next command's answer overtakes it.
    Line line;
    line.rx.setAnswerLatency(40);
    line.rx.injectLateReply(120, 0x0040, 1, WhileBusy::Answer);
    const qint64 sent = line.send(Read40);
    line.send(Read50);
    const QByteArray expected = Read40 + '\r' + Read50 + '\r' + Reply50 + Reply40;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    QVERIFY(line.timesNs.at(expected.size() - Reply40.size()) - sent >= 159'000'000);
}

void TestVirtualReceiver::oneBehind()
{
    Line line;
    line.rx.setOneBehind(true);
    line.send(Read40);
    line.wait(40);
    QCOMPARE(line.out, Read40 + '\r'); // the answer waits for the next line
    QVERIFY(!line.rx.isBusy());
    line.send(Write60);
    QByteArray expected = Read40 + '\r' + Write60 + '\r' + Reply40;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    line.send(Read50);
    expected += Read50 + '\r' + Ack;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    QCOMPARE(line.rx.block(0x0060), QStringLiteral("00000000000000001111111111111111"));
    // With a latency as well: the answer leaves the latency after the line that lets it go.
    line.rx.setAnswerLatency(60);
    line.out.clear();
    line.send(Read40);
    line.wait(30);
    QCOMPARE(line.out, Read40 + '\r');
    line.waitFor(Read40 + '\r' + Reply50);
    QCOMPARE(line.out, Read40 + '\r' + Reply50);
}

void TestVirtualReceiver::staleAnswer()
{
    // The answer of 0040 is held back; the next command for another block is carried out
    // without its own answer, and the held one comes right after its echo.
    Line line;
    line.rx.injectFault(Fault::Stale, 0x0040, 1);
    line.send(Read40);
    line.wait(30);
    QCOMPARE(line.out, Read40 + '\r');
    line.send(Read40); // the same block again: answered as usual
    line.waitFor(Read40 + '\r' + Read40 + '\r' + Reply40);
    line.out.clear();
    const QByteArray write = "AL~F0060WFFFFFFFFFFFFFFFF0000000000000000";
    line.send(write);
    const QByteArray expected = write + '\r' + Reply40;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    QCOMPARE(line.rx.block(0x0060), QStringLiteral("FFFFFFFFFFFFFFFF0000000000000000"));
}

void TestVirtualReceiver::repeatedAnswer()
{
    Line line;
    line.rx.injectFault(Fault::Repeat, VirtualReceiver::AnyAddress, 1);
    line.send(Read40); // nothing sent before: the echo alone
    line.wait(30);
    QCOMPARE(line.out, Read40 + '\r');

    line.out.clear();
    line.send(Write60);
    line.rx.injectFault(Fault::Repeat, 0x0050, 1);
    line.send(Read50); // the acknowledgement again instead of the reply
    QByteArray expected = Write60 + '\r' + Ack + Read50 + '\r' + Ack;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);

    // A write: stored, and the read reply before it comes again.
    line.out.clear();
    line.send(Read40);
    line.rx.injectFault(Fault::Repeat, 0x0060, 1);
    const QByteArray write = "AL~F0060WFFFFFFFFFFFFFFFF0000000000000000";
    line.send(write);
    expected = Read40 + '\r' + Reply40 + write + '\r' + Reply40;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    QCOMPARE(line.rx.block(0x0060), QStringLiteral("FFFFFFFFFFFFFFFF0000000000000000"));

    // Every third line: the third answered with the answer before, the others as usual.
    Line every;
    every.rx.injectFaultEvery(Fault::Repeat, 3);
    every.send(Read40);
    every.send(Read50);
    every.send(Read40);
    every.send(Read40);
    expected = Read40 + '\r' + Reply40 + Read50 + '\r' + Reply50 + Read40 + '\r' + Reply50 + Read40 + '\r' + Reply40;
    every.waitFor(expected);
    QCOMPARE(every.out, expected);
}

void TestVirtualReceiver::replyShapes_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<bool>("echoCrLf");
    QTest::addColumn<int>("xonXoff");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray w = Write60 + '\r';
    const QByteArray r = Read40 + '\r';
    QTest::newRow("a 00 byte before every answer")
        << QByteArray(1, '\0') << QByteArray() << false << 0 << true
        << (r + QByteArray(1, '\0') + Reply40 + w + QByteArray(1, '\0') + Ack + r + QByteArray(1, '\0') + Reply40);
    QTest::newRow("> before every answer") << QByteArray(">") << QByteArray() << false << 0 << true
                                           << (r + ">" + Reply40 + w + ">" + Ack + r + ">" + Reply40);
    QTest::newRow("noise before every answer")
        << QByteArray("\x7f*~&") << QByteArray() << false << 0 << true
        << (r + "\x7f*~&" + Reply40 + w + "\x7f*~&" + Ack + r + "\x7f*~&" + Reply40);
    QTest::newRow("an extra CR LF after every answer")
        << QByteArray() << QByteArray("\r\n") << false << 0 << true
        << (r + Reply40 + "\r\n" + w + Ack + "\r\n" + r + Reply40 + "\r\n");
    QTest::newRow("CR echoed as CR LF") << QByteArray() << QByteArray() << true << 0 << true
                                        << (r + '\n' + Reply40 + w + '\n' + Ack + r + '\n' + Reply40);
    QTest::newRow("XOFF and XON after every second answer")
        << QByteArray() << QByteArray() << false << 2 << true << (r + Reply40 + w + Ack + "\x13\x11" + r + Reply40);
    QTest::newRow("no echo") << QByteArray() << QByteArray() << false << 0 << false << (Reply40 + Ack + Reply40);
    QTest::newRow("all at once")
        << QByteArray(">") << QByteArray("\r\n") << true << 3 << true
        << (r + '\n' + ">" + Reply40 + "\r\n" + w + '\n' + ">" + Ack + "\r\n" + r + '\n' + ">" + Reply40 + "\r\n"
            + "\x13\x11");
}

void TestVirtualReceiver::replyShapes()
{
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, suffix);
    QFETCH(bool, echoCrLf);
    QFETCH(int, xonXoff);
    QFETCH(bool, echo);
    QFETCH(QByteArray, expected);
    Line line;
    line.rx.setAnswerPrefix(prefix);
    line.rx.setAnswerSuffix(suffix);
    line.rx.setEchoCrAsCrLf(echoCrLf);
    line.rx.setXonXoffEvery(xonXoff);
    line.rx.setEcho(echo);
    line.send(Read40);
    line.wait(20);
    line.send(Write60);
    line.wait(20);
    line.send(Read40);
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
}

void TestVirtualReceiver::shapedAnswersArePacedLikeACable()
{
    // 9600 bit/s: no character leaves sooner than the line could carry it, the prefix,
    // the suffix and the latency included.
    Line line;
    line.rx.setBaud(9600);
    line.rx.setAnswerLatency(30);
    line.rx.setAnswerPrefix(">");
    line.rx.setAnswerSuffix("\r\n");
    const qint64 sent = line.send(Read40);
    const QByteArray expected = Read40 + '\r' + ">" + Reply40 + "\r\n";
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
    const qint64 charNs = 10'000'000'000LL / 9600;
    // The echo from the CR on; the answer from the latency on.
    QVERIFY(line.timesNs.last() - sent >= 30'000'000 + (1 + Reply40.size() + 2 - 1) * charNs - 1'000'000);
    QVERIFY(line.timesNs.at(Read40.size()) - sent >= (Read40.size()) * charNs);
}

void TestVirtualReceiver::strayBytes()
{
    // Between exchanges and around them: single bytes, never CR or LF; an answer still
    // comes whole.
    Line line;
    line.rx.setStrayBytes(15);
    line.wait(3000, [&] { return line.out.size() >= 3; });
    QVERIFY2(line.out.size() >= 3, line.out.toHex().constData());
    QVERIFY(!line.out.contains('\r') && !line.out.contains('\n'));
    line.send(Read40);
    line.wait(60);
    QVERIFY(line.out.contains(Reply40));
    line.rx.setStrayBytes(0);
    line.wait(20);
    line.out.clear();
    line.wait(60);
    QCOMPARE(line.out, QByteArray());
}

void TestVirtualReceiver::lostEchoCharacter()
{
    Line line;
    line.rx.injectFault(Fault::LostEchoCharacter, 0x0060, 1);
    line.send(Write60);
    QByteArray echo = Write60 + '\r';
    echo.remove((echo.size() - 1) / 2, 1);
    line.waitFor(echo + Ack);
    QCOMPARE(line.out, echo + Ack); // taken whole: stored and acknowledged
    QCOMPARE(line.rx.block(0x0060), QStringLiteral("00000000000000001111111111111111"));
    QCOMPARE(line.rx.commands().last(), QString::fromLatin1(Write60));

    // Every third line, whatever its address.
    line.out.clear();
    line.rx.injectFaultEvery(Fault::LostEchoCharacter, 3);
    QByteArray lost = Read40 + '\r';
    lost.remove(4, 1);
    for (int i = 0; i < 5; ++i)
        line.send(Read40);
    const QByteArray whole = Read40 + '\r' + Reply40;
    const QByteArray expected = whole + lost + Reply40 + whole + whole + lost + Reply40;
    line.waitFor(expected);
    QCOMPARE(line.out, expected);
}

QTEST_GUILESS_MAIN(TestVirtualReceiver)
#include "tst_virtualreceiver.moc"
