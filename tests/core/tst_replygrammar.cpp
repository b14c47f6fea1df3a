// SPDX-License-Identifier: GPL-3.0-or-later
// The clone protocol's lines and reply grammar on their own: no device, no clock.

#include "link/replygrammar.h"

#include <QTest>

using namespace tqm4;

// Checks the text of the protocol's commands and the rules that decide when a reply is complete,
// with hand-built byte strings in place of a port. A _data method fills a table of rows, and the
// method it is named after runs once for each row. The tests start from the line sent, go on to
// judging what came back and counting what is still due, and end with two classes that take the
// input one character at a time and keep state between characters. The metatype declaration lets a
// verdict be a table column.
Q_DECLARE_METATYPE(tqm4::ReplyJudgement)

class TestReplyGrammar : public QObject {
    Q_OBJECT
private slots:
    void commandLines();
    void judgeReply_data();
    void judgeReply();
    void charactersBeforeComplete_data();
    void charactersBeforeComplete();
    void receiverData_data();
    void receiverData();
    void echoMatcher_data();
    void echoMatcher();
    void answerScanner_data();
    void answerScanner();
};

// Thirty-two upper-case hex digits, the payload that the lengths below build on: with CR LF at
// both ends a read's reply is 36 characters, and a write command is 9 + 32 + 1 = 42.
static const QByteArray Data = "A500FF8100060000FFFFFFFF00011E03";

void TestReplyGrammar::commandLines()
{
    QCOMPARE(ReadCommand(0x0040), QStringLiteral("AL~F0040R\r"));
    QCOMPARE(ReadCommand(0xFFF0), QStringLiteral("AL~FFFF0R\r"));
    QCOMPARE(WriteCommand(0x0C00, QString::fromLatin1(Data)), QStringLiteral("AL~F0C00W") + QString::fromLatin1(Data) + '\r');
    QCOMPARE(LinkStep::Read(0x1A30).line(), QByteArray("AL~F1A30R\r"));
    QCOMPARE(LinkStep::Write(0x0040, Data).line(), "AL~F0040W" + Data + "\r");
    // Only the 32 characters in the middle are handed on, without the two line ends.
    QCOMPARE(ReplyData(QString::fromLatin1("\r\n" + Data + "\r\n")), QString::fromLatin1(Data));
}

void TestReplyGrammar::judgeReply_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QByteArray>("received"); // everything after the command went out
    QTest::addColumn<ReplyJudgement>("judgement");
    const auto taken = ReplyJudgement::Taken, tooShort = ReplyJudgement::TooShort, unframed = ReplyJudgement::Unframed;
    const QByteArray reply = "\r\n" + Data + "\r\n";
    const QByteArray echo = "AL~F0040R\r";
    QTest::newRow("read: the reply alone") << false << reply << taken;
    QTest::newRow("read: echo and reply") << false << (echo + reply) << taken;
    QTest::newRow("read: one character short") << false << reply.mid(1) << tooShort;
    QTest::newRow("read: nothing") << false << QByteArray() << tooShort;
    QTest::newRow("read: 36 not starting with CR LF") << false << ("XX" + Data + "\r\n") << unframed;
    QTest::newRow("read: 36 ending in LF CR") << false << ("\r\n" + Data + "\n\r") << unframed;
    // These 39 characters end in CR LF, but the last 36 begin at index 3, inside the data, so the
    // good reply before them does not count.
    QTest::newRow("read: the last 36 only count") << false << (reply + "X\r\n") << unframed;
    QTest::newRow("read: an extra CR LF after it") << false << (reply + "\r\n") << unframed;
    QTest::newRow("read: noise, then the reply") << false << (QByteArray(200, 'Z') + reply) << taken;
    const QByteArray writeEcho = "AL~F0040W" + Data + "\r";
    // A full echo and its acknowledgement make 42 + 6 = 48, two above the 46 a write needs.
    QTest::newRow("write: echo and acknowledgement") << true << (writeEcho + "\r\nOK\r\n") << taken;
    // The 40 characters before the acknowledgement are counted, not compared with the echo, so
    // forty E pass.
    QTest::newRow("write: exactly 46 ending in it") << true << (QByteArray(40, 'E') + "\r\nOK\r\n") << taken;
    QTest::newRow("write: 45 ending in it") << true << (QByteArray(39, 'E') + "\r\nOK\r\n") << tooShort;
    QTest::newRow("write: a lone acknowledgement") << true << QByteArray("\r\nOK\r\n") << tooShort;
    QTest::newRow("write: not acknowledged") << true << (writeEcho + "\r\nNG\r\n") << unframed;
    QTest::newRow("write: the echo alone") << true << writeEcho << tooShort;
}

void TestReplyGrammar::judgeReply()
{
    QFETCH(bool, write);
    QFETCH(QByteArray, received);
    QFETCH(ReplyJudgement, judgement);
    // The link keeps the last characters only: judged alike on the last 46.
    QCOMPARE(JudgeReply(write, received, received.size()), judgement);
    // The third argument stays the full count while the text is cut to its end, so 200 characters
    // of noise before a reply must not change the verdict.
    QCOMPARE(JudgeReply(write, received.right(WriteReplyLength), received.size()), judgement);
    QCOMPARE(ReplyTaken(write, received, received.size()), judgement == ReplyJudgement::Taken);
}

void TestReplyGrammar::charactersBeforeComplete_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<int>("echoLeft");
    QTest::addColumn<int>("characters");
    const QByteArray reply = "\r\n" + Data + "\r\n";
    QTest::newRow("read: nothing yet") << false << QByteArray() << -1 << 36;
    QTest::newRow("read: 34 in") << false << reply.left(34) << -1 << 2;
    QTest::newRow("read: 35 in, the last a CR") << false << reply.left(35) << -1 << 1;
    // Enough characters have come, but the frame is wrong, so at least one more CR LF must follow:
    // 2. When the last character is already a CR, as in the next row, 1 is enough.
    QTest::newRow("read: 36 in, not framed, last a LF") << false << ("XX" + Data + "\r\n") << -1 << 2;
    QTest::newRow("read: 40 in, the last a CR") << false << (QByteArray(39, 'Z') + "\r") << -1 << 1;
    // With an echo outstanding the count is echo + answer - 1: 10 + 36 - 1 = 45 here, 1 + 36 - 1 =
    // 36 in the next row and 42 + 6 - 1 = 47 for a write. The one less agrees with an echo that
    // may lose a character and still be accepted.
    QTest::newRow("read: the echo's 10 still to come") << false << QByteArray() << 10 << 45;
    QTest::newRow("read: the echo's CR still to come") << false << QByteArray("AL~F0040R") << 1 << 36;
    QTest::newRow("write: nothing yet") << true << QByteArray() << -1 << 46;
    QTest::newRow("write: the echo's 42 still to come") << true << QByteArray() << 42 << 47;
    // With -1 for the echo only the minimum length counts: 46 - 42 = 4.
    QTest::newRow("write: 42 in, no echo counted") << true << QByteArray(42, 'E') << -1 << 4;
}

void TestReplyGrammar::charactersBeforeComplete()
{
    QFETCH(bool, write);
    QFETCH(QByteArray, received);
    QFETCH(int, echoLeft);
    QFETCH(int, characters);
    QCOMPARE(CharactersBeforeComplete(write, received, received.size(), echoLeft), characters);
}

void TestReplyGrammar::receiverData_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<bool>("receivers");
    // All rows are 32 characters long, so a refusal comes from the characters and not from the
    // length.
    QTest::newRow("upper-case hex") << Data << true;
    QTest::newRow("0 to 9 and A to F, the bounds") << QByteArray("09AF09AF09AF09AF09AF09AF09AF09AF") << true;
    QTest::newRow("lower case") << QByteArray("a500ff8100060000ffffffff00011e03") << false;
    QTest::newRow("G, just past F") << QByteArray("G500FF8100060000FFFFFFFF00011E03") << false;
    QTest::newRow("a device's own text") << QByteArray("$GPGGA,123519,4807.038,N,01131.0") << false;
}

void TestReplyGrammar::receiverData()
{
    QFETCH(QByteArray, digits);
    QFETCH(bool, receivers);
    QCOMPARE(IsReceiverData(digits), receivers);
}

void TestReplyGrammar::echoMatcher_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("seen");   // the whole echo came
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("matched"); // characters of the line matched
    const QByteArray line = "AL~F0040R\r";
    QTest::newRow("exact") << line << line << true << false << 10;
    QTest::newRow("its CR as CR LF") << line << (line + "\n") << true << false << 10;
    // One lost or one extra character is forgiven, and matched then reports the whole line, 10,
    // not the 9 characters that arrived.
    QTest::newRow("one character lost") << line << QByteArray("AL~F040R\r") << true << false << 10;
    QTest::newRow("one character extra") << line << QByteArray("AL~F00x40R\r") << true << false << 10;
    QTest::newRow("two characters lost") << line << QByteArray("AL~F40R\r") << false << true << 5;
    // A stray x is forgiven, a CR inside the line is not: matching stops after AL~F, at 4. Line
    // ends before the first character are skipped, as the next row shows.
    QTest::newRow("an extra line end inside") << line << QByteArray("AL~F\r0040R\r") << false << true << 4;
    QTest::newRow("line ends of an answer before") << line << ("\r\n" + line) << true << false << 10;
    QTest::newRow("an answer instead") << line << ("\r\n" + Data + "\r\n") << false << true << 1; // its "A" fits
    // Neither seen nor broken: the matcher is still waiting, and left gives 10 - 5 = 5.
    QTest::newRow("half of it") << line << QByteArray("AL~F0") << false << false << 5;
}

void TestReplyGrammar::echoMatcher()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, received);
    QFETCH(bool, seen);
    QFETCH(bool, broken);
    QFETCH(int, matched);
    EchoMatcher echo;
    echo.start(line);
    for (char c : received)
        echo.take(c);
    QCOMPARE(echo.seen(), seen);
    QCOMPARE(echo.broken(), broken);
    QCOMPARE(int(echo.matched()), matched);
    // Once the matcher is done nothing more of the echo is awaited, so left is 0 whatever matched
    // says.
    QCOMPARE(echo.left(), echo.done() ? 0 : int(line.size()) - matched);
}

void TestReplyGrammar::answerScanner_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<int>>("ends"); // where a whole answer ends (index of its LF)
    const QByteArray reply = "\r\n" + Data + "\r\n";
    const QByteArray ack = "\r\nOK\r\n";
    QTest::newRow("a read's answer") << reply << QList<int>{35};
    QTest::newRow("an acknowledgement") << ack << QList<int>{5};
    // The index counts from the first character fed: 10 of echo and 36 of answer end at 45.
    QTest::newRow("echo, then the answer") << ("AL~F0040R\r" + reply) << QList<int>{45};
    QTest::newRow("an echoed CR as CR LF, then the answer") << ("AL~F0040R\r\n" + reply) << QList<int>{46};
    QTest::newRow("two answers") << (reply + ack) << QList<int>{35, 41};
    QTest::newRow("31 characters between the line ends") << ("\r\n" + Data.left(31) + "\r\n") << QList<int>{};
    // The outer line ends are 16 + 2 + 14 = 32 characters apart, but the inner CR LF splits them,
    // and neither 16 nor 14 makes an answer.
    QTest::newRow("a line end among the 32") << ("\r\n" + Data.left(16) + "\r\n" + Data.left(14) + "\r\n") << QList<int>{};
    // The broken-off 20 characters must not hide the answer after them: 20 + 36 - 1 = 55.
    QTest::newRow("half an answer, then a whole one") << (reply.left(20) + reply) << QList<int>{55};
    // The length 6 is given because the text holds a zero character, at which a plain C string
    // would end.
    QTest::newRow("stray characters") << QByteArray(">\0\r\n\r\n", 6) << QList<int>{};
}

void TestReplyGrammar::answerScanner()
{
    QFETCH(QByteArray, line);
    QFETCH(QList<int>, ends);
    AnswerScanner scanner;
    QList<int> heard;
    // One scanner takes the whole row, so what it remembers of one answer is carried into the
    // next.
    for (qsizetype i = 0; i < line.size(); ++i)
        if (scanner.take(line.at(i)))
            heard << int(i);
    QCOMPARE(heard, ends);
}

QTEST_GUILESS_MAIN(TestReplyGrammar)
#include "tst_replygrammar.moc"
