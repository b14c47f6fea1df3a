// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial link to the receiver: one command line out, the reply collected until it is
// complete or the reply's deadline ends the wait. Works on any QIODevice: a QSerialPort
// for a real cable (9600 bit/s, 8N1, no flow control), or an injected device in tests and
// demos (which must implement waitForReadyRead).
//
// The link runs on one thread at a time, which may be a worker thread: its transfers run
// there to completion, and every wait (the reply, a quiet wait, a watch) blocks on the
// device (waitForReadyRead) in slices of at most WaitSliceMs, with no event loop of its
// own. A wait ends when the characters that complete the reply have come, at its deadline
// (on the steady clock: retries are 500 ms apart to the millisecond), at once when the
// device fails (a vanished cable), and at the end of the slice in progress when the
// transfer is cancelled or, for quiet waits and watches, stopped. requestStop() and
// cancel() may be called from any thread. The port is made on the thread that opens it;
// the link owns no timer. While a reply comes in at the pace of the line, one character
// after the other, the port wakes the wait only once enough characters can have come to
// complete it (the line's minimum read count, set in linewake.cpp through the port's
// public native handle where the platform has one; the tty's poll honours it), so that
// the wait costs a few wake-ups a reply besides those of the slices. The port is used
// through its public API only.
//
// The link in parts: the port (linkport.h: opening, its failures, the wake threshold, one
// slice of a wait), the lines and the reply grammar (replygrammar.h: pure functions, the
// echo matcher, the answer scanner), one exchange (lineexchange.cpp: an attempt, a quiet
// wait, a watch) and the step policy below (seriallink.cpp). A step is a value
// (LinkStep: the block, read or write, the data).
//
// Which reply answers which command. The line is a loop-back cable: the echo of every
// character comes back as it is sent, and the receiver's answers share the wire. The link
// assumes of the receiver only what the line shows:
// - It counts the answers it is owed. Every line sent is owed one answer; every whole
//   answer heard (CR LF, 32 characters, CR LF; or CR LF "OK" CR LF), wherever it comes,
//   pays one. An answer heard while nothing is owed is a surplus: it may have been taken
//   by the wrong command, and the steps just taken are confirmed. Characters that cannot
//   be a whole answer (a stray byte, XON/XOFF, a prompt, an extra line end) cost nothing.
// - A step starts only when nothing is owed: answers still owed are waited for until
//   they come or the line has been quiet long enough; those given up make the link
//   suspicious for a while (see below).
// - An attempt is clean when its own echo comes first (one lost or extra character
//   allowed; the CR may come back as CR LF; a line that never echoes is learned on the
//   first exchanges) and exactly one whole answer follows. A clean attempt is taken at
//   once; any other passing attempt is confirmed by an isolated read (a quiet line
//   before, a clean answer, no answer during a watch after) that agrees with it, or for
//   a write by an isolated read-back that shows what was written (else written again).
// - A step that needed retries, or answers given up, may leave an answer that comes much
//   later and lands just after another command's echo. For a while afterwards (and for as
//   long as an answer given up may still come) the link remembers the data such a late
//   answer would carry: a step whose answer carries that data, or any write, is read once
//   more before it is taken; a read that then disagrees is confirmed in full.
// - The watches and quiet waits scale with how long clean exchanges of this line take
//   (measured), not with a fixed figure; a failed attempt always waits out the time-out,
//   so the attempts of a step are at least one time-out apart.
// - On a line that never echoes a block is taken when two isolated reads agree; writing
//   needs the echo (the write grammar counts it) and stops at the first write.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

#include "link/linkport.h"
#include "link/linkresult.h"
#include "link/replygrammar.h"

class QIODevice;

namespace tqm4 {

// What one exchange came to: Ok when the reply grammar took the reply (a read's 36
// characters in reply); CommunicationFailure when it did not (judgement says how);
// PortFailure (the detail in lastErrorDetail()); Cancelled.
struct ExchangeResult {
    LinkResult result = LinkResult::PortFailure;
    ReplyJudgement judgement = ReplyJudgement::TooShort;
    QString reply;
};

inline const QString ComPortErrorMessage = QStringLiteral("COM Port Error");
inline const QString CommunicationErrorMessage = QStringLiteral("Communication Error");
// A fault in the program itself (an exception) rather than on the line; the detail says
// what happened.
inline const QString InternalErrorMessage = QStringLiteral("Internal Error");
// A write on a line whose characters never come back: the write grammar counts the echo.
inline const QString NoEchoMessage = QStringLiteral("The cable does not echo: writing needs the loop-back clone cable");

class SerialLink : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReplyTimeoutMs = 500;
    static constexpr int MaxAttempts = 10;
    static constexpr int ReadReplyLength = tqm4::ReadReplyLength;
    static constexpr int WriteReplyLength = tqm4::WriteReplyLength;
    // The longest a blocking wait on the device lasts before the link looks at its stop
    // and cancel flags again.
    static constexpr int WaitSliceMs = 20;

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // The serial device to open for the next exchange (a path such as /dev/ttyUSB0).
    // Closes an open port, as choosing a port in the COM dialog does.
    void setPortName(const QString &devicePath);
    QString portName() const;
    // Uses an already made device instead of a serial port (tests, in-process
    // receivers). Not owned; it must outlive the link or be reset with nullptr. The link
    // opens it read-write when it is closed.
    void setDevice(QIODevice *device);

    bool isOpen() const;
    // Opens the port now (exchanges open it themselves when needed). On failure the
    // detail says why: a permission problem, a busy port, a missing device.
    bool open();
    void close();
    // Why the port failed, for the "COM Port Error" box's detail; empty when unknown.
    QString lastErrorDetail() const { return m_port.errorDetail(); }

    // One exchange of the step's line, judged by the reply grammar alone (no retry, no
    // confirmation).
    ExchangeResult exchangeOnce(const LinkStep &step);

    // A careful read for finding the receiver on an unknown device, within about budgetMs:
    // taken only when the answer follows the echo of its own command and a second read,
    // isolated, agrees; attempts at least one time-out apart. Ok with the 32 data digits;
    // otherwise *heardSomething says whether anything like an answer came.
    LinkResult probeRead(int address, int budgetMs, QByteArray *data, bool *heardSomething);

    // One step with the retry rule (up to 10 attempts) and the confirmations below. A port
    // failure ends the step at once; a stopped or cancelled one ends as Cancelled. A read's
    // reply receives the full 36-character reply.
    using StepResult = LinkResult;
    StepResult step(const LinkStep &step, QString *reply = nullptr);
    StepResult readStep(int address, QString *reply) { return step(LinkStep::Read(address), reply); }
    StepResult writeStep(int address, const QString &hex32) { return step(LinkStep::Write(address, hex32)); }

    // The reply timer's interval (500 ms; tests may shorten it).
    void setReplyTimeout(int ms) { m_timeoutMs = ms; }
    int replyTimeout() const { return m_timeoutMs; }
    // Whether an earlier command may still be answered: answers owed, given up, or heard
    // that nothing owed.
    bool lineUnsettled() const { return m_owed > 0 || m_forgiven > 0 || m_surplus > 0; }
    // Watches the line after the last steps taken at once (at the end of a transfer, and
    // before read data are used for a write), as long as a clean exchange of this line
    // takes: a whole answer that comes then means one of them may have taken another
    // command's answer, and those steps are confirmed. Ok when nothing was wrong.
    StepResult confirmRecentSteps();
    // Confirming exchanges run so far (tests).
    qint64 confirmationCount() const { return m_confirmations; }
    // When on, every line sent is noted: whether it was a confirming exchange (an
    // isolated read, a write sent again after its read-back) rather than an attempt of
    // the transfer's own steps (the soak compares the lines with its prediction).
    void setNoteSentLines(bool on)
    {
        m_noteSent = on;
        clearSentLines();
    }
    QList<bool> sentLinesConfirming() const { return m_sentConfirming; }
    // Beside each line noted: whether it followed a clean answer, and so could go out at
    // once (after any other attempt a line waits until one time-out after the one before).
    QList<bool> sentLinesAtOnce() const { return m_sentAtOnce; }
    void clearSentLines()
    {
        m_sentConfirming.clear();
        m_sentAtOnce.clear();
    }
    // The blocks whose write command went out in the running (or last) transfer, in
    // order: all acknowledged but perhaps the last (see TransferObserver).
    QList<int> writtenBlocks() const { return m_writtenBlocks; }
    // Stops the running transfer at the end of the exchange in progress: its next step
    // ends as Cancelled, without a message. Quiet waits and watches end at once. Any
    // thread may ask; the request holds (also for a transfer about to start) until
    // clearStop().
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }
    // Forgets a stop or cancel asked before: called (on the link's thread) before a
    // transfer runs. A transfer's lock leaves them as they are.
    void clearStop();

    // Reads every block twice, isolated, and takes it only when both agree (a bit error
    // inside a data digit, or a well-framed answer carrying other data, is caught only
    // this way); a read then takes about twice the line time.
    void setReadTwice(bool on) { m_readTwice = on; }
    bool readTwice() const { return m_readTwice; }
    // What the line has shown of its echo: unknown yet, present, or absent.
    enum class EchoShape { Unknown, Present, Absent };
    EchoShape echoShape() const { return m_echoShape; }
    // How long a watch for a late answer lasts now, and a quiet wait (scaled to the
    // clean exchanges measured on this line).
    int watchMs() const;
    int quietMs() const;
    // Answers owed by lines sent and not yet heard; answers given up.
    int answersOwed() const { return m_owed; }
    int answersGivenUp() const { return m_forgiven; }

    // Only one transfer at a time (see TransferLock).
    bool isBusy() const { return m_busy; }
    // Ends every wait of the running transfer at once (within a wait slice); its current
    // step ends as Cancelled, without a message, and the transfer stops (the main window
    // closing, Ctrl+C). Any thread may call it; it holds until clearStop(). isCancelled():
    // cancel() was called, or a stop has taken effect, since the last clearStop().
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    // Exchanges run so far (for tests and benchmarks).
    qint64 exchangeCount() const { return m_exchanges; }

private:
    friend class TransferLock;
    enum class Expect { Read, Write };
    enum class Phase { Idle, Settling, Waiting };
    enum class Settled { Quiet, NeverQuiet, Failed };
    enum class Judged { Passed, Failed, PortFailure };
    // One attempt: judged by the grammar, and what the line showed around it.
    struct Attempt {
        Judged judged = Judged::Failed;
        ReplyJudgement judgement = ReplyJudgement::TooShort;
        bool sent = false;
        bool clean = false;       // own echo first, then exactly one whole answer
        bool echoSeen = false;    // the echo came back (one character lost or extra allowed)
        bool noEcho = false;      // an answer came with no echo before it
        int answers = 0;          // whole answers heard during the attempt
        QString reply;            // a read's 36 characters
        qint64 total = 0;
        qint64 elapsedMs = 0;     // from the line sent to the reply complete
    };
    static constexpr int KeptSteps = 2; // steps taken at once that a surplus answer may implicate
    // A step taken at once, kept until the line has shown it was right.
    struct TakenStep {
        bool write = false;
        int address = 0;
        QByteArray data;          // the 32 hex digits read or written
        QByteArray command;       // the line as sent (with CR)
    };
    bool exchange(const QByteArray &line, Expect expect, Attempt &result);
    Attempt attempt(const QByteArray &line, Expect expect);
    Settled settle(int quietMs, bool untilPaid = false);
    Settled watch(int ms, int *answersHeard);
    StepResult runStep(const LinkStep &step, QString *reply);
    StepResult payOwed();
    StepResult isolatedRead(int address, QByteArray *data);
    StepResult confirmRead(int address, QByteArray candidate, QString *reply);
    StepResult confirmWrite(const QByteArray &line, int address, const QByteArray &data);
    StepResult confirmTaken();
    StepResult readAgain(const QByteArray &line, const QByteArray &candidate, bool *agrees);
    void suspectFor(const QByteArray &data, bool write);
    bool suspicious(const QByteArray &data, bool write) const;
    void noteCleanExchange(qint64 elapsedMs, int lineCharacters);
    static StepResult fromSettled(Settled settled);
    StepResult stoppedAs(StepResult result) const;
    StepResult confirmRecentStepsNow();
    void scan(const char *buffer, qint64 n);
    void heardAnswer();
    void onReadyRead();
    bool stopping() const { return m_cancelled || m_stopRequested; }
    int charactersBeforeComplete() const;
    void drain();
    bool replyComplete() const;
    qint64 quietForMs() const;
    void resetLine();

    LinkPort m_port;
    Expect m_expect = Expect::Read;
    Phase m_phase = Phase::Idle;

    // The ledger of answers.
    int m_owed = 0;                       // answers owed by the lines sent
    int m_forgiven = 0;                   // owed answers given up after a quiet line
    int m_surplus = 0;                    // answers heard that nothing owed, not yet acted on
    QList<QByteArray> m_suspectData;      // what a late or repeated answer may carry
    bool m_suspectWrites = false;         // a late acknowledgement may still come
    QByteArray m_lastAnswerData;          // the data of the last read answer that passed
    QByteArray m_dataBefore;              // the same, before the attempt just made
    QDeadlineTimer m_suspectUntil;        // the wariness after a disturbed step ends then
    QList<TakenStep> m_taken;             // the last steps taken at once

    // What the scanner has seen of the line.
    AnswerScanner m_answers;              // whole answers, wherever they come
    QElapsedTimer m_lastActivity;         // since the last line sent or character that counts
    qint64 m_lastCharNs = -1;             // when the last character came (steady clock)
    QElapsedTimer m_clock;
    EchoShape m_echoShape = EchoShape::Unknown;

    // The attempt being waited for.
    EchoMatcher m_echo;                   // its echo
    int m_attemptAnswers = 0;
    int m_answersBeforeEcho = 0;
    QByteArray m_tail;
    bool m_complete = false;              // the grammar took the reply
    qint64 m_total = 0;
    int m_settleAnswers = 0;              // whole answers heard during the last settle or watch

    // Measured clean exchanges (milliseconds from the line sent to the answer complete).
    QList<int> m_cleanMs;
    int m_cleanMax = -1;

    qint64 m_confirmations = 0;
    QList<int> m_writtenBlocks;
    bool m_confirming = false;            // the exchange running is a confirming one
    bool m_noteSent = false;
    QList<bool> m_sentConfirming;
    QList<bool> m_sentAtOnce;
    QElapsedTimer m_lastSent;             // since the last line went out
    bool m_lastAttemptClean = true;
    bool m_followsClean = true;
    std::atomic<bool> m_stopRequested{false};
    bool m_readTwice = false;
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_cancelled{false};
    int m_timeoutMs = DefaultReplyTimeoutMs;
    qint64 m_exchanges = 0;
};

// Holds the link for one transfer: `TransferLock lock(link); if (!lock) return false;`
// A second transfer while one runs gets a false lock and must return at once. Taking it
// leaves a stop asked before as it is (see SerialLink::clearStop).
class TransferLock {
public:
    explicit TransferLock(SerialLink &link);
    ~TransferLock();
    TransferLock(const TransferLock &) = delete;
    TransferLock &operator=(const TransferLock &) = delete;
    explicit operator bool() const { return m_owns; }

private:
    SerialLink &m_link;
    bool m_owns = false;
};

} // namespace tqm4
