// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/replygrammar.h"

#include <algorithm>

namespace tqm4 {

namespace {
const QByteArray CrLf("\r\n");
const QByteArray Acknowledgement("\r\nOK\r\n");

QString hex4(int address)
{
    return QStringLiteral("%1").arg(address & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString ReadCommand(int address)
{
    return QStringLiteral("AL~F") + hex4(address) + QStringLiteral("R\r");
}

QString WriteCommand(int address, const QString &hex32)
{
    return QStringLiteral("AL~F") + hex4(address) + QLatin1Char('W') + hex32 + QLatin1Char('\r');
}

QByteArray LinkStep::line() const
{
    return (write ? WriteCommand(address, QString::fromLatin1(data)) : ReadCommand(address)).toLatin1();
}

ReplyJudgement JudgeReply(bool write, const QByteArray &tail, qint64 total)
{
    if (write) {
        if (total < WriteReplyLength)
            return ReplyJudgement::TooShort;
        return tail.endsWith(Acknowledgement) ? ReplyJudgement::Taken : ReplyJudgement::Unframed;
    }
    if (total < ReadReplyLength)
        return ReplyJudgement::TooShort;
    const QByteArray last = tail.right(ReadReplyLength);
    return last.size() == ReadReplyLength && last.startsWith(CrLf) && last.endsWith(CrLf) ? ReplyJudgement::Taken
                                                                                         : ReplyJudgement::Unframed;
}

int CharactersBeforeComplete(bool write, const QByteArray &tail, qint64 total, int echoLeft)
{
    // The rest of the 36 or 46, and past those a CR LF (one character when the last was a
    // CR, else two).
    const qint64 needed = (write ? WriteReplyLength : ReadReplyLength) - total;
    const int grammar = needed > 1 ? int(needed) : (tail.endsWith('\r') ? 1 : 2);
    if (echoLeft < 0)
        return grammar;
    // While the echo comes in, the grammar can first take the reply once the rest of the
    // echo and a whole answer are in.
    const int answer = write ? int(Acknowledgement.size()) : ReadReplyLength;
    return std::max(grammar, echoLeft - 1 + answer);
}

bool IsReceiverData(const QByteArray &digits)
{
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

void EchoMatcher::start(const QByteArray &line)
{
    m_line = line;
    m_pos = 0;
    m_slack = 1;
    m_done = line.isEmpty();
    m_broken = false;
}

void EchoMatcher::take(char c)
{
    const bool lineEnd = c == '\r' || c == '\n';
    if (m_done || (lineEnd && m_pos == 0))
        return; // line ends before it begins are an earlier answer's
    if (c == m_line.at(m_pos)) {
        ++m_pos;
    } else if (m_slack > 0 && m_pos + 1 < m_line.size() && c == m_line.at(m_pos + 1)) {
        --m_slack; // one character lost
        m_pos += 2;
    } else if (m_slack > 0 && !lineEnd) {
        --m_slack; // one extra character inside the echo (never a line end)
    } else {
        m_broken = true;
        m_done = true;
    }
    if (m_pos >= m_line.size())
        m_done = true; // a LF after the echoed CR goes to the scanner, harmless
}

bool AnswerScanner::take(char c)
{
    m_seen.append(c);
    if (m_seen.size() > 64)
        m_seen.remove(0, m_seen.size() - 40);
    if (c != '\n' || !m_seen.endsWith(CrLf))
        return false;
    const qsizetype size = m_seen.size();
    bool answer = m_seen.endsWith(Acknowledgement);
    if (!answer && size >= ReadReplyLength && m_seen.at(size - 36) == '\r' && m_seen.at(size - 35) == '\n') {
        answer = std::none_of(m_seen.constData() + size - 34, m_seen.constData() + size - 2,
                              [](char d) { return d == '\r' || d == '\n'; });
    }
    if (answer)
        m_seen.clear();
    return answer;
}

} // namespace tqm4
