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
// come to complete it (on Linux the line's minimum read count, and the port's read
// notifier rests for as long as the missing characters need on the line), so that the
// wait costs little more than one wake-up a reply.
//
// Late replies. A reply that comes after the time-out is never taken for another
// command's. The receiver answers its commands in order, so a late answer can only be
// taken by a retry of the same command, whose answer is the same. Before a command other
// than the one last sent, whenever an earlier attempt may still be answered (an attempt
// failed, or characters came while no exchange waited), the link waits until the line is
// quiet, discarding what arrives: quiet for one reply time-out after a step that
// succeeded on a retry (the answers still owed to its earlier attempts follow at once),
// and for a whole step's time (ten time-outs) after a step that failed, was cancelled or
// lost its port. A line that never falls quiet ends the step with "Communication
// Error" without sending the command.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QEventLoop;
class QIODevice;
class QSerialPort;
class QSocketNotifier;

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
    enum class StepResult { Ok, PortFailure, CommunicationFailure };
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
    // How long the line must be quiet before a new command after a failed attempt (one
    // time-out) and after a failed step (ten time-outs).
    int settleQuietMs() const { return m_timeoutMs; }
    int failedStepQuietMs() const { return MaxAttempts * m_timeoutMs; }
    // Whether an earlier command may still be answered (the next different command waits
    // for a quiet line first).
    bool lineUnsettled() const { return m_owed != Owed::None; }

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
    // What an earlier command may still send: nothing, the answers owed to the earlier
    // attempts of a step that got through, or those of a step that never did.
    enum class Owed { None, Short, Long };
    struct Outcome {
        bool portFailed = false;
        bool sent = false;        // the command went out
        bool neverQuiet = false;  // not sent: the line did not fall quiet
        qint64 total = 0;         // characters received after the command was sent
        QByteArray tail;          // the last 46 of them
    };
    enum class Settled { Quiet, NeverQuiet, Failed };
    Outcome exchange(const QString &command, Expect expect);
    Settled settle(int quietMs);
    void owe(Owed owed);
    void attachDevice();
    void detachDevice();
    void onReadyRead();
    void onQuietTimer();
    void onReplyTimer();
    int charactersBeforeComplete() const;
    void setWakeThreshold(int characters);
    void pauseReading(int characters);
    void resumeReading();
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
    QTimer m_pauseTimer;                  // until the port is watched again
    QPointer<QSocketNotifier> m_portReadNotifier;
    QEventLoop *m_loop = nullptr;         // the running wait, if any
    Expect m_expect = Expect::Read;
    Phase m_phase = Phase::Idle;
    Owed m_owed = Owed::None;
    QByteArray m_lastCommand;             // the last line sent
    QElapsedTimer m_lastActivity;         // since the last line sent or character received
    int m_settleQuietMs = 0;
    QDeadlineTimer m_settleDeadline;
    QByteArray m_tail;
    qint64 m_total = 0;
    bool m_waiting = false;
    bool m_neverQuiet = false;            // the last exchange found no quiet line
    int m_wakeThreshold = 0;              // characters the port waits for before it wakes
    QElapsedTimer m_replyClock;           // since the command went out
    qint64 m_firstArrivalNs = 0;          // when the first character of the reply came
    qint64 m_firstChunk = 0;              // how many came with it
    qint64 m_characterNs = 0;             // the pace characters came at (0: not known)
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
