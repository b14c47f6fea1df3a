// SPDX-License-Identifier: GPL-3.0-or-later
// One exchange of the link: an attempt (the line out, its echo matched and its reply
// collected until the grammar takes it or the deadline ends the wait), a quiet wait (a
// settle) and a watch, each a blocking wait on the port in slices; and the scanner that
// notes every whole answer the line carries, wherever it comes. The step policy that
// decides what to make of them is in seriallink.cpp.
#include "link/seriallink.h"

#include "link/linktrace.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace tqm4 {

void SerialLink::heardAnswer()
{
    // A whole answer pays the oldest answer owed; one that nothing owed (or one given up)
    // is a surplus: it may have been taken by the wrong command.
    if (m_owed > 0)
        --m_owed;
    else if (m_forgiven > 0)
        --m_forgiven; // an answer given up has come after all: the wariness covers it
    else
        ++m_surplus;
    if (m_phase == Phase::Waiting) {
        if (m_echo.seen() || m_echoShape == EchoShape::Absent)
            ++m_attemptAnswers;
        else
            ++m_answersBeforeEcho;
    } else {
        ++m_settleAnswers;
    }
}

void SerialLink::scan(const char *buffer, qint64 n)
{
    constexpr char Xon = 0x11, Xoff = 0x13;
    const qint64 nowNs = m_clock.nsecsElapsed();
    for (qint64 i = 0; i < n; ++i) {
        const char c = buffer[i];
        if (c == Xon || c == Xoff)
            continue; // flow control: no part of anything
        // A character counts as activity of the line unless it comes alone: a stray byte
        // between exchanges keeps no quiet wait from ending.
        const bool lineEnd = c == '\r' || c == '\n';
        const bool alone = !lineEnd && (m_lastCharNs < 0 || nowNs - m_lastCharNs > 20'000'000);
        if (!alone)
            m_lastActivity.restart();
        m_lastCharNs = nowNs;
        if (m_phase == Phase::Waiting)
            m_echo.take(c); // the echo of the line sent
        if (m_answers.take(c))
            heardAnswer();
    }
}

void SerialLink::drain()
{
    m_port.readAvailable([this](const char *buffer, qint64 n) {
        scan(buffer, n);
        if (m_complete)
            return; // after the reply: only whole answers count (above)
        // The grammar takes the reply the moment it is complete, as it would looking at
        // each character as it comes: what follows it in the same piece (an extra line
        // end, XOFF/XON) is no part of it. It looks at the last 46 characters at most.
        for (qint64 i = 0; i < n; ++i) {
            ++m_total;
            m_tail.append(buffer[i]);
            if (m_tail.size() > 2 * WriteReplyLength)
                m_tail.remove(0, m_tail.size() - WriteReplyLength);
            if (buffer[i] == '\n' && ReplyTaken(m_expect == Expect::Write, m_tail, m_total)) {
                m_complete = true;
                break;
            }
        }
    });
}

bool SerialLink::replyComplete() const
{
    // Only a reply the grammar takes ends the wait early; any other waits out the
    // time-out, so that a retry never follows at once.
    return m_complete || ReplyTaken(m_expect == Expect::Write, m_tail, m_total);
}

int SerialLink::charactersBeforeComplete() const
{
    // While the echo comes in, the grammar can first take the reply once the rest of the
    // echo and a whole answer are in.
    const bool echoComing = !m_echo.done() && m_echoShape == EchoShape::Present;
    return CharactersBeforeComplete(m_expect == Expect::Write, m_tail, m_total, echoComing ? m_echo.left() : -1);
}

void SerialLink::onReadyRead()
{
    // Characters while no exchange waits (the link's thread runs its events between
    // transfers): only a whole answer among them means anything (a surplus, or an answer
    // owed that came late). While a wait runs, the wait reads what comes.
    if (m_phase == Phase::Idle)
        m_port.readAvailable([this](const char *buffer, qint64 n) { scan(buffer, n); });
}

SerialLink::Settled SerialLink::settle(int quietMs, bool untilPaid)
{
    // Waits, taking note of the whole answers that come, until nothing that counts has
    // been sent or received for quietMs (or, untilPaid, until nothing is owed any more);
    // gives up when the line does not fall quiet within a step's time more.
    m_settleAnswers = 0;
    if (stopping())
        return Settled::Failed;
    if (!isOpen() || m_port.failed())
        return Settled::Quiet; // nothing is heard on a closed port; the exchange opens it
    const QDeadlineTimer deadline(qint64(quietMs) + qint64(MaxAttempts) * m_timeoutMs, Qt::PreciseTimer);
    m_phase = Phase::Settling;
    auto scanLine = [this] { m_port.readAvailable([this](const char *buffer, qint64 n) { scan(buffer, n); }); };
    scanLine();
    while (quietForMs() < quietMs && !(untilPaid && m_owed == 0) && !m_port.failed() && !stopping()
           && !deadline.hasExpired()) {
        // The next look once the quiet can be over, or sooner when characters come.
        m_port.wait(std::min<qint64>(quietMs - quietForMs(), deadline.remainingTime()), WaitSliceMs);
        scanLine();
    }
    m_phase = Phase::Idle;
    if (m_port.failed() || stopping())
        return Settled::Failed;
    if (untilPaid && m_owed == 0)
        return Settled::Quiet;
    if (quietForMs() < quietMs)
        return Settled::NeverQuiet;
    return Settled::Quiet;
}

SerialLink::Settled SerialLink::watch(int ms, int *answersHeard)
{
    // The line watched for ms: the whole answers that come meanwhile (nothing else counts).
    m_settleAnswers = 0;
    *answersHeard = 0;
    if (stopping())
        return Settled::Failed;
    if (!isOpen() || m_port.failed())
        return Settled::Quiet;
    m_phase = Phase::Settling;
    const QDeadlineTimer deadline(std::max(1, ms), Qt::PreciseTimer);
    auto scanLine = [this] { m_port.readAvailable([this](const char *buffer, qint64 n) { scan(buffer, n); }); };
    scanLine();
    while (!deadline.hasExpired() && !m_port.failed() && !stopping()) {
        m_port.wait(deadline.remainingTime(), WaitSliceMs);
        scanLine();
    }
    m_phase = Phase::Idle;
    *answersHeard = m_settleAnswers;
    if (m_port.failed() || stopping())
        return Settled::Failed;
    return Settled::Quiet;
}

bool SerialLink::exchange(const QByteArray &line, Expect expect, Attempt &result)
{
    // False on a port failure (the port could not be opened, the device failed, the
    // exchange was cancelled).
    if (m_waiting || m_cancelled)
        return false;
    ++m_exchanges;
    if (m_port.failed())
        close(); // a device that failed between exchanges is opened afresh
    if (!isOpen() && !open())
        return false;

    // Whatever happens below (an exception from an event handler included), the link
    // leaves the exchange idle.
    struct Reset {
        SerialLink *link;
        ~Reset()
        {
            link->m_waiting = false;
            link->m_phase = Phase::Idle;
            link->m_port.setWakeThreshold(0); // between exchanges every character is seen
        }
    } reset{this};
    m_waiting = true;

    // What came before this line is no part of its reply (a whole answer among it is
    // counted as it comes).
    m_port.readAvailable([this](const char *buffer, qint64 n) { scan(buffer, n); });

    if (!m_port.failed() && !m_cancelled) {
        m_tail.clear();
        m_total = 0;
        m_complete = false;
        m_expect = expect;
        m_echo.start(line);
        m_attemptAnswers = 0;
        m_answersBeforeEcho = 0;
        m_answers.clear();
        m_phase = Phase::Waiting;
        QElapsedTimer took;
        took.start();
        if (!m_port.send(line)) {
            m_waiting = false;
            close();
            return false;
        }
        result.sent = true;
        m_lastSent.start();
        ++m_owed;
        if (m_noteSent) {
            m_sentConfirming.append(m_confirming);
            m_sentAtOnce.append(m_followsClean);
        }
        m_lastActivity.restart();
        // The reply's deadline: the time-out after the line went out.
        const QDeadlineTimer deadline(m_timeoutMs, Qt::PreciseTimer);
        drain();
        while (!replyComplete() && !m_port.failed() && !m_cancelled) {
            if (deadline.hasExpired()) {
                // Characters the kernel holds below the wake threshold count as received.
                if (m_port.wakeThreshold() > 1) {
                    m_port.takeHeldCharacters();
                    drain();
                }
                break;
            }
            m_port.setWakeThreshold(charactersBeforeComplete());
            m_port.wait(deadline.remainingTime(), WaitSliceMs);
            drain();
        }
        m_phase = Phase::Idle;
        result.elapsedMs = took.elapsed();
    }
    m_waiting = false;
    if (m_port.failed() || m_cancelled) {
        const QString detail = m_port.errorDetail();
        close();
        m_port.setErrorDetail(detail);
        return false;
    }
    result.total = m_total;
    result.answers = m_attemptAnswers + m_answersBeforeEcho;
    result.echoSeen = m_echo.seen();
    // No echo: not even its "AL~F" came (which no answer holds) before the echo matching broke.
    result.noEcho = m_echoShape == EchoShape::Absent || (m_echo.broken() && m_echo.matched() < 4);
    // The line's shape, learned on the first answered exchange and held to afterwards: an
    // echo once seen is expected; an answer with no echo at all before it, on a line that
    // has shown none yet, makes a line without one (until an echo comes after all).
    if (result.answers > 0) {
        if (result.echoSeen)
            m_echoShape = EchoShape::Present;
        else if (result.noEcho && m_echoShape == EchoShape::Unknown) {
            m_echoShape = EchoShape::Absent;
            m_attemptAnswers += std::exchange(m_answersBeforeEcho, 0); // no echo to come before them
        }
    }
    const bool echoOk = result.echoSeen || m_echoShape == EchoShape::Absent;
    result.clean = echoOk && m_answersBeforeEcho == 0 && m_attemptAnswers == 1;
    result.judgement = JudgeReply(expect == Expect::Write, m_tail, m_total);
    if (result.judgement == ReplyJudgement::Taken) {
        result.judged = Judged::Passed;
        if (expect == Expect::Read)
            result.reply = QString::fromLatin1(m_tail.right(ReadReplyLength));
    }
    if (result.judged != Judged::Passed)
        result.clean = false;
    // The grammar does not look at the data; the receiver sends 32 upper-case hex digits,
    // so anything else (a device's own line of text) is never taken at once.
    if (result.clean && expect == Expect::Read)
        result.clean = IsReceiverData(result.reply.mid(2, 32).toLatin1());
    LINK_TRACE("attempt %s: %s clean=%d echo=%d answers=%d owed=%d given-up=%d surplus=%d %lld ms", line.left(9).constData(),
               result.judged == Judged::Passed ? "passed" : "failed", result.clean, result.echoSeen, result.answers, m_owed,
               m_forgiven, m_surplus, result.elapsedMs);
    return true;
}

SerialLink::Attempt SerialLink::attempt(const QByteArray &line, Expect expect)
{
    Attempt result;
    if (m_stopRequested && m_busy)
        m_cancelled = true; // the exchange before was the last one
    // After an attempt that was not clean, the next goes out no sooner than one time-out
    // after it: a receiver that is busy is never sent lines in a burst.
    const bool followsClean = m_lastAttemptClean;
    if (!followsClean && m_lastSent.isValid() && m_lastSent.elapsed() < m_timeoutMs && !m_cancelled) {
        int heard = 0;
        if (watch(int(m_timeoutMs - m_lastSent.elapsed()), &heard) == Settled::Failed && (m_cancelled || m_port.failed())) {
            result.judged = Judged::PortFailure;
            return result;
        }
    }
    m_followsClean = followsClean;
    if (!exchange(line, expect, result))
        result.judged = Judged::PortFailure;
    m_lastAttemptClean = result.clean;
    // The data of the answer before this one (a receiver one answer behind gives each
    // command the answer of the line before it).
    m_dataBefore = m_lastAnswerData;
    if (result.judged == Judged::Passed)
        m_lastAnswerData = expect == Expect::Read ? result.reply.mid(2, 32).toLatin1() : QByteArray();
    return result;
}

ExchangeResult SerialLink::exchangeOnce(const LinkStep &step)
{
    const Attempt result = attempt(step.line(), step.write ? Expect::Write : Expect::Read);
    ExchangeResult outcome;
    outcome.judgement = result.judgement;
    if (result.judged == Judged::PortFailure) {
        outcome.result = stoppedAs(LinkResult::PortFailure);
    } else if (result.judged == Judged::Passed) {
        outcome.result = LinkResult::Ok;
        outcome.reply = result.reply;
    } else {
        outcome.result = LinkResult::CommunicationFailure;
    }
    return outcome;
}

} // namespace tqm4
