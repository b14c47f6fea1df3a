// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiver's side of the clone protocol, for tests, `tqm4 emulate` and the desktop
// program's demo port.
//
// It takes command lines ("AL~F" + 4 hex digits + "R", or + "W" + 32 hex digits, ended by
// CR), answers a read with CR LF + the block's 32 hex digits + CR LF and a write with
// CR LF "OK" CR LF, and holds the whole 64 KiB memory in 16-byte blocks.
//
// The line is a loop-back cable: each line the host sends comes back as its echo the
// moment it is sent, whatever the receiver is doing (busy, late, holding commands), and
// the echo shares the wire with the receiver's own output: sent while an answer is on its
// way, the two mix character by character.
// Its output can be paced like a serial line of a given speed (10 bits a character), never
// faster than such a line carries it, and faults can be injected. Each of the unkind
// behaviours below is set on its own and combines with the others and with the faults:
// - an answer latency: every answer leaves a set time after its command's CR (the echo
//   still comes at once), in order, while the receiver goes on taking commands;
// - one answer behind: each answer waits until the next command line has come in;
// - reply shapes: characters before and after every answer (a 00 byte, ">", noise, an
//   extra CR LF), the CR of each echo coming back as CR LF, XOFF and XON after every
//   n-th answer, no echo at all;
// - stray bytes: one byte (never CR or LF) on the line every interval, whatever goes on.
// Transports: VirtualReceiverDevice (an in-process QIODevice) and VirtualReceiverPty (a
// pseudo-terminal).

#include "model/cloneimage.h"
#include "model/memorymap.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace tqm4 {

class LineClock;

class VirtualReceiver : public QObject {
    Q_OBJECT
public:
    static constexpr int BlockCount = ReceiverBlockCount; // addresses 0x0000..0xFFF0
    static constexpr int AnyAddress = -1;

    explicit VirtualReceiver(QObject *parent = nullptr);
    ~VirtualReceiver() override;

    // --- Memory ---------------------------------------------------------------------
    // A factory-fresh receiver: default settings ("TQ-M4 J"), the VFO factory defaults,
    // the default bank layout and link block, every channel empty and disabled, the
    // presets of the model; everything else erased (FF).
    void loadFactoryFresh();
    // The memory as a full write of the image would leave it: settings, VFO bands,
    // channels 0..1209, flags, bank table, links, search-pass order and count, presets.
    void loadImage(const CloneImage &image);
    QString block(int address) const;               // 32 upper-case hex digits
    void setBlock(int address, const QString &hex32);
    QByteArray memory() const { return m_memory; }  // 65536 bytes
    // Every block as "AAAA" + blank + 32 hex digits, CR LF after each line.
    QByteArray dumpText() const;

    // --- The line -------------------------------------------------------------------
    // Paces the output like a line of baud bit/s (start, 8 data and stop bit per
    // character); 0 sends as fast as the transport takes it.
    void setBaud(int baud);
    int baud() const { return m_baud; }
    // When off, commands are not echoed (the reply alone comes back).
    void setEcho(bool echo) { m_echo = echo; }
    // When on (and paced), each character is handed over alone at its own time, as a UART
    // without a FIFO delivers them; otherwise characters go in bursts of up to 16 ms, as a
    // USB serial adapter delivers them.
    void setCharacterPacing(bool on) { m_perCharacter = on; }
    bool characterPacing() const { return m_perCharacter; }
    // Every answer (a read's reply, a write's acknowledgement) leaves `ms` after its
    // command's CR; the echo comes at once, the answers keep their order and the
    // receiver takes the commands that come meanwhile. A late reply comes on top of it.
    void setAnswerLatency(int ms) { m_latencyMs = std::max(0, ms); }
    int answerLatency() const { return m_latencyMs; }
    // Always one answer behind: a command's answer leaves only once the next command line
    // has come in (the last one waits until another line comes).
    void setOneBehind(bool on);
    // Characters sent before and after every answer ("\0", ">", "\r\n", noise ...).
    void setAnswerPrefix(const QByteArray &prefix) { m_prefix = prefix; }
    void setAnswerSuffix(const QByteArray &suffix) { m_suffix = suffix; }
    // The CR that ends each echoed line comes back as CR LF.
    void setEchoCrAsCrLf(bool on) { m_echoCrLf = on; }
    // An XOFF byte (13 hex) and then an XON byte (11 hex) after every n-th answer; 0: never.
    void setXonXoffEvery(int n) { m_xonXoffEvery = std::max(0, n); }
    // One stray byte (never CR or LF) on the line every `intervalMs`; 0 stops it.
    void setStrayBytes(int intervalMs);

    // --- Faults ---------------------------------------------------------------------
    enum class Fault {
        NoReply,  // echo, then nothing; the command is not carried out
        Garbled,  // carried out; the reply's framing is broken ("\n\r" / "NG")
        Partial,  // carried out; only the first half of the reply comes back
        Noise,    // carried out; 200 characters of line noise before the reply
        Silent,   // nothing at all, not even the echo; not carried out
        Custom,   // carried out; the given bytes instead of the echo and the reply
        Late,     // carried out and echoed; the reply comes late (injectLateReply)
        Twice,    // carried out; the reply is sent twice, one copy after the other
        Stale,    // carried out, its answer held back; the next command for another block
                  // is carried out without an answer, and the held one comes right after
                  // its echo (an answer owed that lands on a command the receiver drops)
        Repeat,   // carried out, not answered; right after its echo the answer sent last
                  // comes again (a copy nothing owes; nothing when none was sent yet)
        LostEchoCharacter // the echo lacks one character in its middle; carried out and
                          // answered as usual
    };
    // The next `times` commands for the block at `address` (or any block) meet the fault.
    void injectFault(Fault fault, int address = AnyAddress, int times = 1, const QByteArray &custom = {});
    // Every `every`-th command line (the n-th, the 2n-th, ...) meets the fault until
    // clearFaults(); 0 ends it. Not for the faults that take more (Late, Custom).
    void injectFaultEvery(Fault fault, int every);
    // What the receiver does with what it receives while it is busy with a late reply:
    // handles it after the reply, one command at a time in order (Queue), loses it
    // (Drop), or is not held up at all: it answers later commands at once and the late
    // answer comes on its own when its time comes (Answer).
    enum class WhileBusy { Queue, Drop, Answer };
    // The next `times` commands for the block at `address` are carried out (the echo
    // comes back at once, as on any loop-back cable), but their reply or acknowledgement
    // leaves `delayMs` after the command's CR. With Queue the receiver is busy until then,
    // and then answers what it kept one command after the other, each answer on its own.
    // `secondDelayMs` >= 0 sends the same answer once more, that long after the CR (two
    // late answers to one command; never held up by the receiver's business).
    void injectLateReply(int delayMs, int address = AnyAddress, int times = 1,
                         WhileBusy whileBusy = WhileBusy::Queue, int secondDelayMs = -1);
    // A device that talks on its own: every `intervalMs` a line of 32 characters and
    // CR LF (NMEA-like), whatever it is sent; 0 stops it.
    void setOwnLines(int intervalMs);
    // Busy with a late reply (or holding commands that came meanwhile), or with answers
    // that wait for their latency. An answer held until the next command is not counted.
    bool isBusy() const { return m_busy || !m_held.isEmpty() || m_scheduled > 0 || !m_due.isEmpty(); }
    void clearFaults();
    // Answers `commands` more commands, then hangs up on the next one (-1: never).
    void setHangUpAfter(int commands);
    bool hasHungUp() const { return m_hungUp; }
    // Puts bytes on the line (noise, a late reply).
    void sendRaw(const QByteArray &bytes);

    // --- What arrived ---------------------------------------------------------------
    void setRecording(bool on) { m_recording = on; }
    // The lines as they arrived (without CR), also those a busy receiver held or lost.
    QStringList commands() const { return m_commands; }
    // When each line's CR arrived (steady clock, nanoseconds), beside commands().
    QList<qint64> commandTimesNs() const { return m_commandTimes; }
    void clearCommands()
    {
        m_commands.clear();
        m_commandTimes.clear();
    }
    qint64 commandCount() const { return m_commandCount; }

    // --- Transport side -------------------------------------------------------------
    // Bytes from the host.
    void receive(const QByteArray &bytes);
    // Characters waiting to go out on the line.
    qsizetype pendingOutput() const { return m_pending.size(); }

signals:
    // Bytes to the host, at the pace of the line (always delivered from the event loop).
    void output(const QByteArray &bytes);
    // The receiver hung up (delivered from the event loop).
    void hungUp();

private:
    struct ActiveFault {
        Fault fault;
        int address;
        int remaining;
        QByteArray custom;
        int delayMs = 0;
        WhileBusy whileBusy = WhileBusy::Queue;
        int secondDelayMs = -1;
    };
    struct DueAnswer {
        qint64 dueNs;
        QByteArray reply;
    };
    void takeLine(const QByteArray &line);
    const ActiveFault *faultFor(const QByteArray &line) const;
    bool echoless(const QByteArray &line) const;
    QByteArray echoOf(const QByteArray &line);
    void answer(const QByteArray &reply);
    void schedule(const QByteArray &reply, int delayMs);
    void sendDue();
    void sendAnswer(const QByteArray &reply);
    void sendStray();
    void queueEcho(const QByteArray &echo);
    void sendLater(int delayMs, const QByteArray &bytes);
    void sendOwnLine();
    void handleLine(const QByteArray &line);
    bool takeFault(int address, ActiveFault *fault);
    void endLateReply();
    void scheduleHeld();
    void handleHeld();
    void queue(const QByteArray &bytes);
    void flush();
    void storeHex(int address, const QByteArray &hex32);
    void hangUp();

    QByteArray m_memory;
    QByteArray m_line;
    QByteArray m_cableLine;                // the host's line so far, for its echo
    QTimer m_ownLineTimer;
    int m_ownLines = 0;
    quint64 m_epoch = 0;
    int m_scheduled = 0;                   // answers still to leave on their own
    QByteArray m_pending;
    QList<ActiveFault> m_faults;
    QList<std::pair<Fault, int>> m_everyFaults; // a fault on every n-th command line
    QByteArray m_heldStale;                // an answer held back by Fault::Stale
    int m_heldStaleAddress = -1;
    int m_latencyMs = 0;
    QList<DueAnswer> m_due;                // answers waiting for their latency, in order
    QTimer m_dueTimer;
    bool m_oneBehind = false;
    QList<QByteArray> m_behind;            // the answer waiting for the next command line
    QByteArray m_prefix;
    QByteArray m_suffix;
    bool m_echoCrLf = false;
    int m_xonXoffEvery = 0;
    qint64 m_answersSent = 0;
    QByteArray m_lastAnswer;               // the answer sent last, as a stale one repeats it
    QTimer m_strayTimer;
    int m_strays = 0;
    QStringList m_commands;
    QList<qint64> m_commandTimes;
    qint64 m_commandCount = 0;
    qint64 m_answered = 0;
    int m_hangUpAfter = -1;
    int m_baud = 0;
    bool m_echo = true;
    bool m_recording = true;
    bool m_hungUp = false;
    bool m_perCharacter = false;
    bool m_busy = false;                   // a late reply is on its way
    WhileBusy m_whileBusy = WhileBusy::Queue;
    QByteArray m_held;                     // received while busy, handled after
    QByteArray m_lateReply;
    QTimer m_lateTimer;
    QTimer m_heldTimer;
    QTimer m_flushTimer;                   // unpaced output: next turn of the event loop
    std::unique_ptr<LineClock> m_clock;    // paced output
    qint64 m_nextDoneNs = 0;               // when the first pending character has gone
    qint64 m_lineFreeNs = 0;               // when the last sent character has gone
    qint64 m_armedForNs = 0;               // the due time the line clock is set for
    qint64 m_wakeLeadNs = 0;               // how early to wake (measured wake-up delay)
};

} // namespace tqm4
