// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone protocol's lines and replies, as pure functions and small matchers with no
// clock and no device: the command lines, the reply grammar (when a reply is complete and
// what it comes to), the echo matcher and the scanner of whole answers. The link feeds
// them the characters as they come; the tests feed them rows.
//
// A command line is "AL~F" + four hex digits of the block address + "R", or + "W" and the
// 32 hex digits to write, ended by CR. A read's reply is complete at 36 characters or more
// ending in CR LF and is taken when its last 36 are framed by CR LF (CR LF, the 32 data
// digits, CR LF); a write's at 46 characters or more ending in CR LF "OK" CR LF (its echo
// counted).

#include <QByteArray>
#include <QString>

namespace tqm4 {

inline constexpr int ReadReplyLength = 36;
inline constexpr int WriteReplyLength = 46;

QString ReadCommand(int address);
QString WriteCommand(int address, const QString &hex32);
// The 32 data digits (characters 3 to 34) of a complete 36-character read reply.
inline QString ReplyData(const QString &reply) { return reply.mid(2, 32); }

// One step of a transfer: the block, read or written, and for a write its 32 hex digits.
struct LinkStep {
    int address = 0;
    bool write = false;
    QByteArray data;

    static LinkStep Read(int address) { return {address, false, {}}; }
    static LinkStep Write(int address, const QByteArray &hex32) { return {address, true, hex32}; }
    static LinkStep Write(int address, const QString &hex32) { return Write(address, hex32.toLatin1()); }
    // The command line, CR included.
    QByteArray line() const;
    bool operator==(const LinkStep &) const = default;
};

// What the grammar makes of the characters that came after a command.
enum class ReplyJudgement {
    Taken,    // the reply: a read's 36 characters framed by CR LF, a write's acknowledgement
    TooShort, // fewer than 36 (46) characters
    Unframed, // enough characters, but the last 36 are not framed by CR LF / no "OK" at the end
};

// The grammar on what came after the command: `total` characters, of which `tail` holds
// the last ones (at least the last 46).
ReplyJudgement JudgeReply(bool write, const QByteArray &tail, qint64 total);
// Whether the grammar takes the reply now (the wait for it ends).
inline bool ReplyTaken(bool write, const QByteArray &tail, qint64 total)
{
    return JudgeReply(write, tail, total) == ReplyJudgement::Taken;
}
// The fewest characters still to come before the grammar can take the reply: the rest of
// the 36 (46), past those a CR LF (one character when the last was a CR); at least
// `echoLeft` characters of echo and a whole answer when the echo is still coming (-1: no
// echo counted).
int CharactersBeforeComplete(bool write, const QByteArray &tail, qint64 total, int echoLeft = -1);
// Whether the 32 data digits are the receiver's: upper-case hexadecimal digits only.
bool IsReceiverData(const QByteArray &digits);

// The echo of the line sent, character by character: exact, but one character may be lost
// or extra (never an extra line end); line ends before it begins belong to an answer
// before. The LF after the echoed CR (a CR that comes back as CR LF) is no part of it.
class EchoMatcher {
public:
    void start(const QByteArray &line);
    void take(char c);
    bool done() const { return m_done; }
    bool broken() const { return m_broken; }
    // The whole echo came (one character lost or extra allowed).
    bool seen() const { return m_done && !m_broken; }
    // Characters of the echo matched so far.
    qsizetype matched() const { return m_pos; }
    // Characters of the echo still to come (0 once done).
    int left() const { return m_done ? 0 : int(m_line.size() - m_pos); }

private:
    QByteArray m_line;
    qsizetype m_pos = 0;
    int m_slack = 1;
    bool m_done = true;
    bool m_broken = false;
};

// Whole answers on the line, wherever they come: CR LF, 32 characters (no line end among
// them), CR LF; or CR LF "OK" CR LF. Flow control characters (XON, XOFF) are no part of
// anything and are to be left out before.
class AnswerScanner {
public:
    // True when c ends a whole answer.
    bool take(char c);
    void clear() { m_seen.clear(); }

private:
    QByteArray m_seen; // the last characters
};

} // namespace tqm4
