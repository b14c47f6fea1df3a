// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"
#include "settings/defaults.h"

#include "model_fixtures.h"
#include "files/clonefile.h"
#include "link/seriallink.h"
#include "model/memorymap.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstring>

namespace tqm4::fuzz {

// Turns fuzz input into a scripted conversation with a serial device and plays it back.
// ParseExchangeScript makes segments of the bytes; ScriptedLine takes one segment for a written
// command, queues its chunks on m_line and moves them into m_in, where the host reads them. It
// keeps what was read since the command, so that the Expected functions can judge the same bytes
// on their own. SegmentFromReply and EncodeExchangeScript build input from replies. The timers and
// waits need an event loop, so EnsureApplication has to come before them.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Static, because QCoreApplication keeps a reference to argc and uses argv for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "tqm4-fuzz";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives for the whole run
}

// Accepts input of any length: missing bytes read as 0, so empty input is a RawRead with argument
// 0 and no segments. The modulo and the masks below bring each control byte into range instead of
// rejecting it.
ExchangeScript ParseExchangeScript(const quint8 *data, size_t size)
{
    ExchangeScript script;
    size_t at = 0;
    auto take = [&](quint8 *out) {
        if (at >= size)
            return false;
        *out = data[at++];
        return true;
    };
    quint8 op = 0;
    take(&op);
    script.operation = ExchangeOperation(op % quint8(ExchangeOperation::Count));
    take(&script.argument);
    quint8 head = 0;
    // The limit is tested first, so no head byte is used up once the script is full.
    while (script.segments.size() < MaxSegments && take(&head)) {
        Segment segment;
        segment.write = (head & 0x08) != 0;
        const int chunks = head % 5;
        quint8 t = 0;
        // Input that ends inside a segment keeps the chunks read so far; the segment is still
        // added.
        for (int c = 0; c < chunks && take(&t); ++c) {
            Chunk chunk;
            chunk.timing = Chunk::Timing(t & 3);
            // The size is cut to what is left, so a chunk cannot reach past the input. T = 41
            // gives timing 41 & 3 = 1 (Posted) and size 41 >> 2 = 10; with 4 bytes left the chunk
            // gets 4.
            const size_t n = std::min<size_t>(t >> 2, size - at);
            chunk.bytes = QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(n));
            at += n;
            segment.chunks << chunk;
        }
        script.segments << segment;
    }
    return script;
}

QByteArray EncodeExchangeScript(const ExchangeScript &script)
{
    QByteArray out;
    out += char(script.operation);
    out += char(script.argument);
    for (const Segment &segment : script.segments) {
        // A segment holds at most four chunks of at most 63 characters; seeds are cut
        // to fit (longer replies lose their tail, which the fuzzer may grow back).
        QList<Chunk> cut;
        for (const Chunk &c : segment.chunks) {
            QByteArray rest = c.bytes;
            // The body runs at least once, so a chunk without bytes keeps its place and its
            // timing. 150 characters become pieces of 63, 63 and 24, all with the same timing.
            do {
                cut << Chunk{c.timing, rest.left(63)};
                rest.remove(0, 63);
            } while (!rest.isEmpty());
        }
        while (cut.size() > 4)
            cut.removeLast();
        out += char((segment.write ? 0x08 : 0x00) | (cut.size() % 5));
        for (const Chunk &c : cut) {
            // 63 is the largest size that fits beside the two timing bits: 63 << 2 | 3 is 255.
            out += char((c.bytes.size() << 2) | int(c.timing));
            out += c.bytes;
        }
    }
    return out;
}

Segment SegmentFromReply(const QByteArray &reply, bool write, unsigned variant)
{
    Segment segment;
    segment.write = write;
    switch (variant % 4) {
    case 0: // all at once on the next turn of the event loop
        for (qsizetype at = 0; at < reply.size(); at += 63)
            segment.chunks << Chunk{Chunk::Posted, reply.mid(at, 63)};
        break;
    case 1: // the echo already waiting, the reply later
        // A reply of ten characters or fewer is wholly in this chunk, and the loop below adds
        // nothing.
        segment.chunks << Chunk{Chunk::Ready, reply.left(10)};
        for (qsizetype at = 10; at < reply.size(); at += 63)
            segment.chunks << Chunk{Chunk::Posted, reply.mid(at, 63)};
        break;
    case 2: // a few characters at a time
        // Two pieces of 7, then one of up to 63, so at most 77 characters are used: a reply of 41
        // is cut into 7, 7 and 27.
        for (qsizetype at = 0, n = 7; at < reply.size() && segment.chunks.size() < 3; at += n)
            segment.chunks << Chunk{Chunk::Posted, reply.mid(at, segment.chunks.size() == 2 ? 63 : n)};
        break;
    default: // the reply arrives after the time-out
        segment.chunks << Chunk{Chunk::Late, reply.left(63)};
        break;
    }
    return segment;
}

LinkStep RawReadStep(int n)
{
    return LinkStep::Read(ChannelAddress(n % RadioSlotCount));
}

LinkStep RawWriteStep(int n)
{
    // Eight upper-case hex digits four times over make 32 characters that show which step wrote
    // them: n = 26 gives 0000001A repeated.
    QString hex = QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
    return LinkStep::Write(ChannelAddress(n % RadioSlotCount), hex.repeated(4));
}

ScriptedLine::ScriptedLine(QList<Segment> segments, int lateMs, QObject *parent)
    : QIODevice(parent), m_segments(std::move(segments)), m_lateMs(lateMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ScriptedLine::deliver);
}

ScriptedLine::~ScriptedLine() = default;

// Only the unread characters are dropped. The place in the script and the chunks on the line stay,
// so a reopened device goes on where it was.
bool ScriptedLine::open(OpenMode mode)
{
    m_in.clear();
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, which would put
    // characters into m_read before the host had taken them.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 ScriptedLine::bytesAvailable() const
{
    return m_in.size() + QIODevice::bytesAvailable();
}

bool ScriptedLine::waitForReadyRead(int msecs)
{
    // Ready chunks enter m_in without a readyRead signal, so a wait for the signal alone would
    // miss them.
    if (!m_in.isEmpty())
        return true;
    if (!isOpen())
        return false;
    QEventLoop loop;
    connect(this, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    // A vanishing device closes itself; this ends the wait then instead of at the time-out.
    connect(this, &QIODevice::aboutToClose, &loop, &QEventLoop::quit);
    // A negative time is taken as 0, not as a wait without end.
    QTimer::singleShot(std::max(0, msecs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return !m_in.isEmpty();
}

qint64 ScriptedLine::readData(char *data, qint64 maxSize)
{
    const qint64 n = std::min<qint64>(maxSize, m_in.size());
    if (n > 0) {
        std::memcpy(data, m_in.constData(), size_t(n));
        m_read += QByteArray(m_in.constData(), n);
        m_in.remove(0, n);
    }
    return n;
}

// Each call counts as one command whatever its bytes are. Its chunks queue behind any left from
// earlier commands, so a late reply can turn up during the next exchange. Once the segments are
// used up, a command adds nothing to the line.
qint64 ScriptedLine::writeData(const char *, qint64 size)
{
    ++m_commands;
    m_read.clear();
    m_readBeforeVanish.clear();
    m_vanished = false;
    if (m_next < m_segments.size()) {
        const Segment &segment = m_segments[m_next++];
        for (const Chunk &chunk : segment.chunks)
            m_line << chunk;
    }
    // Characters already on their way are in the buffer by the time the host looks.
    while (!m_line.isEmpty() && m_line.first().timing == Chunk::Ready)
        m_in += m_line.takeFirst().bytes;
    schedule();
    return size;
}

void ScriptedLine::schedule()
{
    // One timer serves the head of the queue, which keeps the chunks in order; a Late chunk's
    // delay starts only when it has become the first.
    if (m_line.isEmpty() || m_timer.isActive())
        return;
    m_timer.start(m_line.first().timing == Chunk::Late ? m_lateMs : 0);
}

void ScriptedLine::deliver()
{
    if (m_line.isEmpty())
        return;
    const Chunk chunk = m_line.takeFirst();
    if (chunk.timing == Chunk::Vanish) {
        m_line.clear();
        // The record is made before the signals below, so a slot they call already sees that the
        // device has vanished.
        m_readBeforeVanish = m_read;
        m_vanished = true;
        if (isOpen()) {
            setErrorString(QStringLiteral("The device has gone."));
            emit readChannelFinished();
            close();
        }
        return;
    }
    if (isOpen() && !chunk.bytes.isEmpty()) {
        m_in += chunk.bytes;
        emit readyRead();
    }
    // A slot on readyRead may have written a command and started the timer already; schedule()
    // then leaves it running.
    schedule();
}

bool ReplyComplete(const QByteArray &received, bool write)
{
    const int needed = write ? SerialLink::WriteReplyLength : SerialLink::ReadReplyLength;
    return received.size() >= needed && received.endsWith("\r\n");
}

// Written out here once more, apart from the link's grammar, so that the two are checked
// against each other.
ReplyJudgement ExpectedReadResult(const QByteArray &received)
{
    if (received.size() < SerialLink::ReadReplyLength)
        return ReplyJudgement::TooShort;
    // Only the tail is judged, so stray characters in front of a complete reply do not spoil it.
    const QByteArray last = received.right(SerialLink::ReadReplyLength);
    if (!last.startsWith("\r\n") || !last.endsWith("\r\n"))
        return ReplyJudgement::Unframed;
    return ReplyJudgement::Taken;
}

ReplyJudgement ExpectedWriteResult(const QByteArray &received)
{
    if (received.size() < SerialLink::WriteReplyLength)
        return ReplyJudgement::TooShort;
    return received.endsWith("\r\nOK\r\n") ? ReplyJudgement::Taken : ReplyJudgement::Unframed;
}

QList<CloneImage> SeedImages()
{
    QList<CloneImage> images;
    images << StartupImage();
    CloneImage fresh = StartupImage();
    NewCloneImage(fresh);
    images << fresh;
    images << testing::FullImage();
    return images;
}

} // namespace tqm4::fuzz
