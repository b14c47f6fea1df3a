// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial link to the receiver: one command line out, the reply collected until it is
// complete or the reply timer ends the wait. Works on any QIODevice: a QSerialPort for a
// real cable (9600 bit/s, 8N1, no flow control), or an injected device in tests and demos.
//
// The wait runs a local event loop (the user interface stays responsive) that ends on the
// readyRead that completes the reply, on the single-shot reply timer (a precise timer:
// retries are 500 ms apart to the millisecond), or at once when the device fails (a
// vanished cable). Nothing polls. While a reply comes in at the pace of the line, one
// character after the other, the port is looked at only once enough characters can have
// come to complete it (the line's minimum read count, set in linewake.cpp through the
// port's public native handle where the platform has one), so that the wait costs a few
// wake-ups a reply. The port is used through its public API only.
//
// Which reply answers which command. The line is a loop-back cable: the echo of every
// character comes back as it is sent, and the receiver's answers share the wire. A reply
// is taken for its command only on what the link can prove:
// - Anchored attempts. An attempt is clean when what comes back is exactly this line's
//   echo followed by one whole answer (CR LF, 32 hex digits, CR LF; or CR LF "OK" CR
//   LF). Whatever else comes makes it disturbed. Only a reply that passes the grammar
//   ends the wait early; a failed attempt always waits out the time-out, and a retry
//   waits for a quiet line first, so the attempts of a step never come in a burst.
// - A clean step (its first attempt clean, on a settled line, nothing stray since the
//   step before) is taken at once: a normal exchange costs nothing more.
// - Any other step is confirmed before its data are handed on: the link waits until the
//   line has been quiet for two time-outs, then repeats the read (or, for a write, reads
//   the block back) as an isolated exchange: quiet before, clean, and quiet for two
//   time-outs after. A read is taken only when an isolated read agrees with the data
//   taken; a write only when its read-back shows what was written (it is written again
//   otherwise).
// - Characters that nothing explains (between steps, or breaking a step's first attempt)
//   mean an answer may have been taken by the wrong command: the last steps taken at
//   once are confirmed the same way, and a read among them that was wrong ends the step
//   with "Communication Error"; a transfer's last steps are watched for such characters
//   before it ends.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "link/linkresult.h"

class QEventLoop;
class QIODevice;
class QSerialPort;

namespace tqm4 {

class TransferObserver;

// Command lines: "AL~F" + four hex digits of the block address + "R" or "W" + 32 hex
// digits, ended by CR.
QString ReadCommand(int address);
QString WriteCommand(int address, const QString &hex32);
// The 32 data digits (characters 3 to 34) of a complete 36-character read reply.
inline QString ReplyData(const QString &reply) { return reply.mid(2, 32); }

inline const QString ComPortErrorMessage = QStringLiteral("COM Port Error");
inline const QString CommunicationErrorMessage = QStringLiteral("Communication Error");
// A fault in the program itself (an exception) rather than on the line; the detail says
// what happened.
inline const QString InternalErrorMessage = QStringLiteral("Internal Error");

class SerialLink : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReplyTimeoutMs = 500;
    static constexpr int MaxAttempts = 10;
    static constexpr int ReadReplyLength = 36;
    static constexpr int WriteReplyLength = 46;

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
    QString lastErrorDetail() const { return m_errorDetail; }

    // One read exchange: the 36-character reply, or "ERROR00" (port failure), "ERROR01"
    // (fewer than 36 characters), "ERROR02" (the last 36 not framed by CR LF).
    QString SendReadCommand(const QString &command);
    // One write exchange: 0 acknowledged, 1 not acknowledged, 2 too few characters,
    // 3 port failure.
    int SendWriteCommand(const QString &command);

    // The retry rule: up to 10 attempts per step. A port failure ends the step at once.
    using StepResult = LinkResult;
    StepResult readStepResult(const QString &command, QString *reply);
    StepResult writeStepResult(const QString &command);
    // The same, reporting a failure through the observer ("COM Port Error" with the
    // detail, or "Communication Error"). reply receives the full 36-character reply.
    bool readStep(const QString &command, QString *reply, TransferObserver &observer);
    bool writeStep(const QString &command, TransferObserver &observer);
    // Reports a failed step as the transfers do (nothing when the transfer was cancelled).
    void reportFailure(StepResult result, TransferObserver &observer);

    // The reply timer's interval (500 ms; tests may shorten it).
    void setReplyTimeout(int ms) { m_timeoutMs = ms; }
    int replyTimeout() const { return m_timeoutMs; }
    // How long the line must be quiet before a confirming exchange (two time-outs).
    int settleQuietMs() const { return 2 * m_timeoutMs; }
    // Whether an earlier command may still be answered: the next step is confirmed.
    bool lineUnsettled() const { return !m_settled || m_strayPending; }
    // Watches the line a moment after the last steps taken at once (at the end of a
    // transfer, and before read data are used for a write): characters that come then
    // mean one of them may have taken another command's answer, and those steps are
    // confirmed. Ok when nothing was wrong.
    StepResult confirmRecentSteps();
    // The same, reporting a failure through the observer as a step does.
    bool confirmRecentSteps(TransferObserver &observer);
    // Confirming exchanges run so far (tests).
    qint64 confirmationCount() const { return m_confirmations; }
    // When on, every line sent is noted: whether it was a confirming exchange (an
    // isolated read, a write sent again after its read-back) rather than an attempt of
    // the transfer's own steps (the soak compares the lines with its prediction).
    void setNoteSentLines(bool on) { m_noteSent = on; m_sentConfirming.clear(); }
    QList<bool> sentLinesConfirming() const { return m_sentConfirming; }
    void clearSentLines() { m_sentConfirming.clear(); }
    // The blocks whose write command went out in the running (or last) transfer, in
    // order: all acknowledged but perhaps the last (see TransferObserver).
    QList<int> writtenBlocks() const { return m_writtenBlocks; }
    // Stops the running transfer at the end of the exchange in progress: its next step
    // fails without a message, as a cancelled one (Ctrl+C in tqm4).
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }

    // Only one transfer at a time (see TransferLock).
    bool isBusy() const { return m_busy; }
    // Ends the wait of the running transfer; its current step fails as a port failure
    // without a message and the transfer stops (e.g. the main window is closing).
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    // Exchanges run so far (for tests and benchmarks).
    qint64 exchangeCount() const { return m_exchanges; }

private:
    // "The cable or its adapter was unplugged.", then the system's own text.
    static QString unpluggedText(const QString &systemText);
    friend class TransferLock;
    enum class Expect { Read, Write };
    enum class Phase { Idle, Settling, Waiting };
    struct Outcome {
        bool portFailed = false;
        bool sent = false;        // the command went out
        bool strayBefore = false; // characters were waiting before it went out
        bool clean = false;       // exactly the echo, then one whole answer
        bool unexplained = false; // characters that are no part of echo and answer
        qint64 total = 0;         // characters received after the command was sent
        QByteArray tail;          // the last 46 of them
    };
    enum class Settled { Quiet, NeverQuiet, Failed };
    // One attempt judged by the grammar: the data (reads) when it passed.
    enum class Judged { Passed, Failed, PortFailure };
    struct Attempt {
        Judged judged = Judged::Failed;
        bool clean = false;
        bool unexplained = false;
        QString reply;            // a read's 36 characters
        qint64 total = 0;
        QByteArray tail;
    };
    static constexpr int KeptSteps = 2; // steps taken at once that a stray answer may implicate
    // A step taken at once, kept until the line has shown it was right.
    struct TakenStep {
        bool write = false;
        int address = 0;
        QByteArray data;          // the 32 hex digits read or written
        QByteArray command;       // the line as sent (with CR)
    };
    Outcome exchange(const QString &command, Expect expect);
    Attempt attempt(const QByteArray &line, Expect expect);
    Settled settle(int quietMs);
    StepResult runStep(const QString &command, Expect expect, QString *reply);
    StepResult isolatedRead(int address, QByteArray *data);
    StepResult confirmRead(const QByteArray &line, QByteArray candidate, QString *reply);
    StepResult confirmWrite(const QByteArray &line, int address, const QByteArray &data);
    StepResult confirmTaken();
    static StepResult fromSettled(Settled settled);
    void matchPattern(const char *buffer, qint64 n);
    void attachDevice();
    void detachDevice();
    void onReadyRead();
    void onQuietTimer();
    void onReplyTimer();
    int charactersBeforeComplete() const;
    void setWakeThreshold(int characters);
    void onDeviceFailed(const QString &why);
    template <typename Take>
    void readAvailable(Take take);
    void discardInput();
    void drain();
    bool replyComplete() const;
    qint64 quietForMs() const;
    QString describeOpenFailure() const;

    QSerialPort *m_port = nullptr;        // owned; used unless a device was injected
    QPointer<QIODevice> m_injected;
    QPointer<QIODevice> m_attached;       // the device whose signals are connected
    QString m_portName;
    QString m_errorDetail;
    QTimer m_timer;                       // the reply timer
    QTimer m_quietTimer;                  // the settle's next look at the line
    QEventLoop *m_loop = nullptr;         // the running wait, if any
    Expect m_expect = Expect::Read;
    Phase m_phase = Phase::Idle;
    bool m_settled = true;                // nothing earlier may still be answered
    bool m_strayPending = false;          // characters came that nothing explains
    bool m_disturbedLately = false;       // in this transfer, anything but clean exchanges
    QList<TakenStep> m_taken;             // the last steps taken at once
    qint64 m_settleReceived = 0;          // characters that came during the last settle
    // The anchor: the line sent and the answer expected, and how much of it has come.
    QByteArray m_pattern;
    qsizetype m_matched = 0;
    bool m_clean = true;
    qint64 m_confirmations = 0;
    QList<int> m_writtenBlocks;
    bool m_confirming = false;            // the exchange running is a confirming one
    bool m_noteSent = false;
    QList<bool> m_sentConfirming;
    bool m_stopRequested = false;
    QByteArray m_lastCommand;             // the last line sent
    QElapsedTimer m_lastActivity;         // since the last line sent or character received
    int m_settleQuietMs = 0;
    QDeadlineTimer m_settleDeadline;
    QByteArray m_tail;
    qint64 m_total = 0;
    bool m_waiting = false;
    int m_wakeThreshold = 0;              // characters the port waits for before it wakes
    bool m_deviceFailed = false;
    bool m_busy = false;
    bool m_cancelled = false;
    int m_timeoutMs = DefaultReplyTimeoutMs;
    qint64 m_exchanges = 0;
};

// Holds the link for one transfer: `TransferLock lock(link); if (!lock) return false;`
// A second transfer while one runs gets a false lock and must return at once.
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
