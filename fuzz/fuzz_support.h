// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets and the seed writer.
//
// The exchange target's input is a script of what the line delivers after each command:
//
//   byte 0          operation (see ExchangeOperation), byte 1 its argument
//   then per command a segment:
//     byte H        H % 5 chunks follow; bit 3 picks write (1) or read (0) in the mixed
//                   raw mode
//     per chunk:    byte T: timing T & 3 (Chunk::Timing), size T >> 2 (0..63),
//                   then `size` bytes
//
// The fuzz device (ScriptedLine) queues a command's segment on the line when the command
// is written and delivers it chunk by chunk from the event loop: at once in the
// device's buffer (Ready), on the next turn of the event loop (Posted), after the reply
// time-out (Late), or the device vanishes (Vanish: the cable is pulled; what was still on
// the line is lost).

#include "link/replygrammar.h"
#include "model/cloneimage.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tqm4::fuzz {

// A QCoreApplication for the targets (created once, never destroyed).
void EnsureApplication();

struct Chunk {
    enum Timing { Ready = 0, Posted = 1, Late = 2, Vanish = 3 };
    Timing timing = Posted;
    QByteArray bytes;
};
struct Segment {
    bool write = false;
    QList<Chunk> chunks;
};

enum class ExchangeOperation : quint8 {
    RawRead = 0,      // one read exchange per segment, checked against the reply grammar
    RawWrite = 1,     // one write exchange per segment, checked likewise
    RawMixed = 2,     // either, by the segment's write bit
    ReadSteps = 3,    // read steps (the retry rule) until the input is used up
    ReadBank = 4,
    SettingsRead = 5,
    MemoryRead = 6,   // argument: the view (0..53)
    MemoryWrite = 7,  // argument: the view
    SettingsWrite = 8,
    WriteBank = 9,
    Verify = 10,      // argument: the view
    Count = 11
};

struct ExchangeScript {
    ExchangeOperation operation = ExchangeOperation::RawRead;
    quint8 argument = 0;
    QList<Segment> segments;
};

constexpr int MaxSegments = 400;
ExchangeScript ParseExchangeScript(const quint8 *data, size_t size);
QByteArray EncodeExchangeScript(const ExchangeScript &script);
// A segment for a reply as it came off a line, cut into chunks of the given timings.
Segment SegmentFromReply(const QByteArray &reply, bool write, unsigned variant);

// The steps the raw operations send: the n-th read or write.
LinkStep RawReadStep(int n);
LinkStep RawWriteStep(int n);

// The fuzz device: a sequential QIODevice whose far end is the script.
class ScriptedLine : public QIODevice {
    Q_OBJECT
public:
    explicit ScriptedLine(QList<Segment> segments, int lateMs, QObject *parent = nullptr);
    ~ScriptedLine() override;

    bool isSequential() const override { return true; }
    bool open(OpenMode mode) override;
    qint64 bytesAvailable() const override;
    // The script's chunks come from this thread's timer, which runs while the wait lasts.
    bool waitForReadyRead(int msecs) override;

    // What the host read since its last command was written, and whether the device
    // vanished since then (with what had been read up to that moment).
    QByteArray readSinceCommand() const { return m_read; }
    bool vanishedSinceCommand() const { return m_vanished; }
    QByteArray readBeforeVanish() const { return m_readBeforeVanish; }
    int commandCount() const { return m_commands; }
    bool segmentsLeft() const { return m_next < m_segments.size(); }
    bool nextSegmentIsWrite() const { return segmentsLeft() && m_segments[m_next].write; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void schedule();
    void deliver();

    QList<Segment> m_segments;
    qsizetype m_next = 0;
    QList<Chunk> m_line;       // chunks on their way
    QByteArray m_in;           // arrived, not yet read
    QByteArray m_read;
    QByteArray m_readBeforeVanish;
    bool m_vanished = false;
    int m_commands = 0;
    int m_lateMs;
    QTimer m_timer;
};

// A sequential device over fixed bytes that hands out at most `piece` bytes a read (for
// checking that a reader gives the same result on the bytes whole or in small pieces).
class PieceDevice : public QIODevice {
public:
    PieceDevice(QByteArray data, qint64 piece) : m_data(std::move(data)), m_piece(piece) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 maxSize) override
    {
        const qint64 n = std::min({maxSize, m_piece, qint64(m_data.size()) - m_pos});
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_piece;
    qint64 m_pos = 0;
};

// What the reply grammar makes of everything read after a command.
ReplyJudgement ExpectedReadResult(const QByteArray &received);
ReplyJudgement ExpectedWriteResult(const QByteArray &received);
// Whether the exchange would have stopped waiting on these characters.
bool ReplyComplete(const QByteArray &received, bool write);

// Images for seeds: the start-up image, an empty one (File > New) and a full one.
QList<CloneImage> SeedImages();

} // namespace tqm4::fuzz
