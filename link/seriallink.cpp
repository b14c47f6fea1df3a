// SPDX-License-Identifier: GPL-3.0-or-later
// The step policy: the retry rule, the ledger of answers owed, given up and heard that
// nothing owed, and the confirmations of the design comment in seriallink.h. One exchange
// (an attempt, a quiet wait, a watch) is in lineexchange.cpp; the port in linkport.cpp;
// the lines and the reply grammar in replygrammar.cpp.
#include "link/seriallink.h"

#include "link/linktrace.h"

#include <algorithm>
#include <limits>

namespace tqm4 {

namespace {
const QByteArray CrLf("\r\n");
constexpr int AcknowledgementLength = 6; // CR LF "OK" CR LF
} // namespace

QString LinkResultMessage(LinkResult result)
{
    switch (result) {
    case LinkResult::Ok: break;
    case LinkResult::PortFailure: return ComPortErrorMessage;
    case LinkResult::CommunicationFailure: return CommunicationErrorMessage;
    case LinkResult::InternalError: return InternalErrorMessage;
    case LinkResult::NoEcho: return NoEchoMessage;
    case LinkResult::Cancelled: break;
    case LinkResult::Busy: break;
    }
    return QString();
}

SerialLink::SerialLink(QObject *parent) : QObject(parent), m_port(this)
{
    m_port.setOnReadyRead([this] { onReadyRead(); });
    m_clock.start();
}

SerialLink::~SerialLink() = default;

void SerialLink::setPortName(const QString &devicePath)
{
    close();
    m_port.setPortName(devicePath);
}

QString SerialLink::portName() const
{
    return m_port.portName();
}

void SerialLink::setDevice(QIODevice *device)
{
    close();
    m_port.setDevice(device);
}

bool SerialLink::isOpen() const
{
    return m_port.isOpen();
}

bool SerialLink::open()
{
    if (isOpen())
        return true;
    if (!m_port.open())
        return false;
    resetLine();
    return true;
}

void SerialLink::close()
{
    // Closing in the middle of an exchange (a port changed while a transfer waits) ends
    // that exchange as a port failure.
    if (m_waiting)
        m_port.fail(tr("The port was closed."));
    m_port.close(m_waiting);
}

void SerialLink::resetLine()
{
    // A port opened afresh owes nothing and has shown nothing of its shape yet.
    m_owed = 0;
    m_forgiven = 0;
    m_surplus = 0;
    m_suspectData.clear();
    m_suspectWrites = false;
    m_suspectUntil = QDeadlineTimer();
    m_lastAnswerData.clear();
    m_dataBefore.clear();
    m_taken.clear();
    m_answers.clear();
    m_lastCharNs = -1;
    m_echoShape = EchoShape::Unknown;
    m_cleanMs.clear();
    m_cleanMax = -1;
}

qint64 SerialLink::quietForMs() const
{
    return m_lastActivity.isValid() ? m_lastActivity.elapsed() : std::numeric_limits<qint64>::max();
}

int SerialLink::watchMs() const
{
    // As long as the slowest of the recent clean exchanges took (on a serial port the
    // line's own time taken off: the receiver's latency), a little more: an answer that a
    // command still owes comes within that time after its line. Before any was measured,
    // one time-out.
    // Never shorter than a 25th of the time-out on a serial port (a USB adapter may hold
    // characters back for 16 ms), a tenth on another device.
    const int measured = m_cleanMax >= 0 ? m_cleanMax + m_cleanMax / 8 + 2 : m_timeoutMs;
    const int least = m_port.isSerialPort() ? m_timeoutMs / 25 : m_timeoutMs / 10;
    return std::clamp(measured, std::max(1, least), m_timeoutMs + m_timeoutMs / 4);
}

int SerialLink::quietMs() const
{
    return std::min(2 * watchMs(), 2 * m_timeoutMs);
}

void SerialLink::noteCleanExchange(qint64 elapsedMs, int lineCharacters)
{
    // On a serial port the characters of the line and its answer take their time at 9600
    // bit/s (ten bits a character); what is left is the receiver's own latency. On another
    // device (in-process, no known speed) the whole exchange counts.
    constexpr int Kept = 32;
    if (m_port.isSerialPort())
        elapsedMs -= qint64(lineCharacters) * 10 * 1000 / 9600;
    m_cleanMs.append(int(std::clamp<qint64>(elapsedMs, 0, m_timeoutMs)));
    if (m_cleanMs.size() > Kept)
        m_cleanMs.removeFirst();
    m_cleanMax = *std::max_element(m_cleanMs.begin(), m_cleanMs.end());
}

SerialLink::StepResult SerialLink::fromSettled(Settled settled)
{
    switch (settled) {
    case Settled::Quiet: return StepResult::Ok;
    case Settled::NeverQuiet: return StepResult::CommunicationFailure;
    case Settled::Failed: break;
    }
    return StepResult::PortFailure;
}

void SerialLink::suspectFor(const QByteArray &data, bool write)
{
    // A step that needed retries, or whose answers were given up: for a while a late or
    // repeated answer of it may come, carrying this data.
    constexpr int SuspectTimeOuts = 12;
    if (m_forgiven == 0 && m_suspectUntil.hasExpired()) {
        m_suspectData.clear();
        m_suspectWrites = false;
    }
    if (write)
        m_suspectWrites = true;
    else if (!data.isEmpty() && !m_suspectData.contains(data))
        m_suspectData.append(data);
    m_suspectUntil = QDeadlineTimer(qint64(SuspectTimeOuts) * m_timeoutMs, Qt::PreciseTimer);
}

bool SerialLink::suspicious(const QByteArray &data, bool write) const
{
    // While answers given up may still come, and for a while after a disturbed step: the
    // data of the steps that were disturbed, and the data of the answer taken last (a
    // receiver that holds one answer back gives each command the one before it).
    if (m_forgiven == 0 && m_suspectUntil.hasExpired())
        return false;
    if (write)
        return m_suspectWrites;
    return m_suspectData.contains(data) || (!m_dataBefore.isEmpty() && data == m_dataBefore);
}

SerialLink::StepResult SerialLink::payOwed()
{
    // Answers owed: waited for until they come or the line has been quiet long enough;
    // the rest are given up (the receiver lost the commands, or is very late).
    if (m_owed == 0)
        return StepResult::Ok;
    const Settled settled = settle(quietMs(), true);
    if (settled == Settled::Failed)
        return StepResult::PortFailure;
    if (m_owed > 0) {
        LINK_TRACE("given up: %d answers", m_owed);
        m_forgiven += m_owed;
        m_owed = 0;
    }
    return settled == Settled::NeverQuiet ? StepResult::CommunicationFailure : StepResult::Ok;
}

SerialLink::StepResult SerialLink::isolatedRead(int address, QByteArray *data)
{
    // On a quiet line with nothing owed: a read whose echo and answer come back clean,
    // and no other answer during a watch after it.
    const QByteArray line = ReadCommand(address).toLatin1();
    for (int n = 0; n < MaxAttempts; ++n) {
        const StepResult paid = payOwed();
        if (paid != StepResult::Ok)
            return paid;
        const Settled before = settle(quietMs());
        if (before != Settled::Quiet)
            return fromSettled(before);
        m_surplus = 0;
        ++m_confirmations;
        m_confirming = true;
        const Attempt result = attempt(line, Expect::Read);
        m_confirming = false;
        if (result.judged == Judged::PortFailure)
            return StepResult::PortFailure;
        int heard = 0;
        if (watch(watchMs(), &heard) == Settled::Failed)
            return StepResult::PortFailure;
        if (result.judged == Judged::Passed && result.clean && heard == 0 && m_owed == 0) {
            m_surplus = 0;
            *data = result.reply.mid(2, 32).toLatin1();
            return StepResult::Ok;
        }
        if (result.judged != Judged::Passed && result.elapsedMs < m_timeoutMs) {
            // A failed attempt lasts its time-out.
            const Settled waited = settle(int(m_timeoutMs - result.elapsedMs));
            if (waited == Settled::Failed)
                return StepResult::PortFailure;
        }
    }
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::confirmRead(int address, QByteArray candidate, QString *reply)
{
    // Taken only when an isolated read agrees with it; a different isolated read is the
    // new candidate, to be agreed with in turn.
    for (int n = 0; n < MaxAttempts; ++n) {
        QByteArray now;
        const StepResult result = isolatedRead(address, &now);
        if (result != StepResult::Ok)
            return result;
        if (now == candidate) {
            if (reply)
                *reply = QString::fromLatin1(CrLf + now + CrLf);
            return StepResult::Ok;
        }
        candidate = now;
    }
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::confirmWrite(const QByteArray &line, int address, const QByteArray &data)
{
    // Done only when an isolated read-back shows what was written; else written again.
    for (int n = 0; n < MaxAttempts; ++n) {
        QByteArray now;
        const StepResult result = isolatedRead(address, &now);
        if (result != StepResult::Ok)
            return result;
        if (now == data)
            return StepResult::Ok;
        m_confirming = true;
        const Attempt rewritten = attempt(line, Expect::Write);
        m_confirming = false;
        if (rewritten.judged == Judged::PortFailure)
            return StepResult::PortFailure;
    }
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::readAgain(const QByteArray &line, const QByteArray &candidate, bool *agrees)
{
    // One more read of the block at once: agrees when it comes back clean, with nothing
    // owed before it, carrying the same data.
    *agrees = false;
    ++m_confirmations;
    m_confirming = true;
    const Attempt again = attempt(line, Expect::Read);
    m_confirming = false;
    if (again.judged == Judged::PortFailure)
        return StepResult::PortFailure;
    *agrees = again.judged == Judged::Passed && again.clean && m_owed == 0 && m_surplus == 0
        && again.reply.mid(2, 32).toLatin1() == candidate;
    return StepResult::Ok;
}

SerialLink::StepResult SerialLink::confirmTaken()
{
    // The steps taken at once lately: a write is read back (and mended); a read that was
    // wrong cannot be taken back, and ends the step.
    const QList<TakenStep> taken = std::exchange(m_taken, {});
    LINK_TRACE("confirming the %d steps taken before", int(taken.size()));
    for (const TakenStep &step : taken) {
        StepResult result = StepResult::Ok;
        if (step.write) {
            result = confirmWrite(step.command, step.address, step.data);
        } else {
            QByteArray now;
            result = isolatedRead(step.address, &now);
            if (result == StepResult::Ok && now != step.data)
                result = StepResult::CommunicationFailure;
        }
        if (result != StepResult::Ok)
            return result;
    }
    return StepResult::Ok;
}

SerialLink::StepResult SerialLink::runStep(const LinkStep &step, QString *reply)
{
    const QByteArray line = step.line();
    const bool write = step.write;
    const Expect expect = write ? Expect::Write : Expect::Read;
    const int address = step.address;
    const QByteArray written = write ? step.data : QByteArray();

    if (m_stopRequested && m_busy) {
        m_cancelled = true; // stopped between exchanges: no message
        return StepResult::Cancelled;
    }
    if (write && m_echoShape == EchoShape::Absent)
        return StepResult::NoEcho;
    // Answers the steps before still owe come first (or are given up).
    StepResult result = payOwed();
    if (result != StepResult::Ok)
        return result;
    // A whole answer that nothing owed: one of the steps just taken may have taken
    // another command's answer.
    if (std::exchange(m_surplus, 0) > 0) {
        result = confirmTaken();
        if (result != StepResult::Ok)
            return result;
    }

    // Answers given up long ago and never heard: an isolated first attempt shows whether
    // the line still holds one back (its answer would come during the watch after it).
    const bool proof = m_forgiven > 0 && m_suspectUntil.hasExpired();
    if (proof || (m_echoShape == EchoShape::Absent && !write)) {
        const Settled settled = settle(quietMs());
        if (settled != Settled::Quiet)
            return fromSettled(settled);
    }

    Attempt taken;
    bool answered = false;
    int attempts = 0;
    bool wasWritten = false;
    for (int n = 0; n < MaxAttempts && !answered; ++n) {
        if (n > 0 && taken.answers > 0 && !taken.clean) {
            // After an answer that was no part of the attempt, a quiet line before the
            // retry: what an earlier command still sends has come.
            const Settled settled = settle(quietMs());
            if (settled != Settled::Quiet)
                return fromSettled(settled);
        }
        taken = attempt(line, expect);
        ++attempts;
        if (taken.sent && write && !wasWritten) {
            wasWritten = true;
            if (m_writtenBlocks.isEmpty() || m_writtenBlocks.last() != address)
                m_writtenBlocks.append(address);
        }
        if (taken.judged == Judged::PortFailure)
            return StepResult::PortFailure;
        if (write && taken.judged != Judged::Passed && m_echoShape != EchoShape::Present && taken.answers > 0
            && taken.noEcho) {
            m_echoShape = EchoShape::Absent;
            return StepResult::NoEcho; // only the acknowledgement came back
        }
        if (taken.judged == Judged::Passed)
            answered = true;
    }
    if (!answered)
        return StepResult::CommunicationFailure;
    // An answer that nothing owed came while this step ran: it may be the one it took.
    if (m_surplus > 0)
        taken.clean = false;
    const bool retried = attempts > 1;

    const QByteArray data = write ? written : taken.reply.mid(2, 32).toLatin1();
    const bool noEcho = m_echoShape == EchoShape::Absent;
    bool isolated = false;
    if ((proof || noEcho) && !retried && taken.clean) {
        int heard = 0;
        if (watch(watchMs(), &heard) == Settled::Failed)
            return StepResult::PortFailure;
        isolated = heard == 0 && m_owed == 0 && m_surplus == 0;
        // Nothing held back, and not the answer before again (which a receiver that holds
        // an answer back gives): the answers given up are not coming.
        if (proof && isolated && (write || data != m_dataBefore))
            m_forgiven = 0;
    }

    // Taken at once: a clean attempt on a line that owed nothing before it (retries of
    // this same line aside), and no reason to doubt it.
    bool confirm = !taken.clean || noEcho;
    const bool doubtful = !confirm && suspicious(data, write);
    if (!confirm && (doubtful || (m_readTwice && !write))) {
        // It may be an answer given up or repeated of an earlier step (or every block is
        // read twice): the block is read once more, and a read-back of a write must show
        // what was written. While answers given up may still be on their way (more than
        // one of them with this data) the line is first let fall quiet, so that they have
        // come.
        if (doubtful && !write && m_forgiven > 0) {
            const Settled settled = settle(quietMs());
            if (settled != Settled::Quiet)
                return fromSettled(settled);
        }
        bool agrees = false;
        result = readAgain(write ? ReadCommand(address).toLatin1() : line, data, &agrees);
        if (result != StepResult::Ok)
            return result;
        confirm = !agrees;
    }
    if (retried || m_owed > 0)
        suspectFor(data, write);

    if (write) {
        // A read of this block taken before is not read again to confirm it: the block
        // now holds what was written.
        m_taken.removeIf([address](const TakenStep &step) { return !step.write && step.address == address; });
    }
    if (!confirm) {
        if (!retried)
            noteCleanExchange(taken.elapsedMs, int(line.size()) + (write ? AcknowledgementLength : ReadReplyLength));
        m_taken.append({write, address, data, line});
        if (m_taken.size() > KeptSteps)
            m_taken.removeFirst();
        if (reply)
            *reply = taken.reply;
        return StepResult::Ok;
    }
    LINK_TRACE("confirming %s", line.left(9).constData());
    // An answer that nothing owed came while this step ran: one of the steps taken at once
    // before it may have taken another command's answer, and is confirmed first.
    if (m_surplus > 0 && !m_taken.isEmpty()) {
        result = confirmTaken();
        if (result != StepResult::Ok)
            return result;
    }
    m_taken.clear();
    // On a line without echo a block is taken only when two isolated reads agree (the
    // first attempt was one when nothing came during the watch after it).
    result = write ? confirmWrite(line, address, written)
                   : confirmRead(address, noEcho && !isolated ? QByteArray() : data, reply);
    return result;
}

SerialLink::StepResult SerialLink::probeRead(int address, int budgetMs, QByteArray *data, bool *heardSomething)
{
    *heardSomething = false;
    const QByteArray line = ReadCommand(address).toLatin1();
    const int timeout = m_timeoutMs;
    const QDeadlineTimer budget(budgetMs, Qt::PreciseTimer);
    struct Restore {
        SerialLink *link;
        int timeout;
        ~Restore() { link->m_timeoutMs = timeout; }
    } restore{this, timeout};
    StepResult outcome = StepResult::CommunicationFailure;
    while (!budget.hasExpired()) {
        m_timeoutMs = int(std::clamp<qint64>(budget.remainingTime(), 1, timeout));
        const Attempt first = attempt(line, Expect::Read);
        if (first.judged == Judged::PortFailure)
            return StepResult::PortFailure;
        if (first.total > qint64(line.size()) || first.answers > 0)
            *heardSomething = true;
        if (first.judged == Judged::Passed && first.clean && first.echoSeen && m_owed == 0) {
            noteCleanExchange(first.elapsedMs, int(line.size()) + ReadReplyLength);
            // A second read on a quiet line, watched after: the same data again.
            const Settled quiet = settle(int(std::min<qint64>(quietMs(), std::max<qint64>(1, budget.remainingTime()))));
            if (quiet == Settled::Failed)
                return StepResult::PortFailure;
            const Attempt second = quiet == Settled::Quiet ? attempt(line, Expect::Read) : Attempt{};
            if (second.judged == Judged::PortFailure)
                return StepResult::PortFailure;
            int heard = 0;
            if (second.judged == Judged::Passed && watch(watchMs(), &heard) == Settled::Failed)
                return StepResult::PortFailure;
            if (second.judged == Judged::Passed && second.clean && second.echoSeen && heard == 0 && m_owed == 0
                && second.reply == first.reply) {
                *data = first.reply.mid(2, 32).toLatin1();
                return StepResult::Ok;
            }
        }
        // The next try no sooner than one time-out after this one went out.
        const qint64 rest = qint64(m_timeoutMs) - first.elapsedMs;
        if (rest > 0 && settle(int(rest)) == Settled::Failed)
            return StepResult::PortFailure;
        // One more try only when it still fits in the budget.
        if (budget.remainingTime() < timeout / 2)
            break;
    }
    return outcome;
}

SerialLink::StepResult SerialLink::confirmRecentSteps()
{
    return stoppedAs(confirmRecentStepsNow());
}

SerialLink::StepResult SerialLink::confirmRecentStepsNow()
{
    StepResult result = payOwed();
    if (result != StepResult::Ok)
        return result;
    if (m_taken.isEmpty() && m_surplus == 0)
        return StepResult::Ok;
    if (m_surplus == 0) {
        // The answer a wrong take pushed aside comes as long after it as the line takes
        // to answer.
        int heard = 0;
        if (watch(watchMs(), &heard) == Settled::Failed)
            return StepResult::PortFailure;
        if (heard == 0 && m_surplus == 0)
            return StepResult::Ok;
    }
    m_surplus = 0;
    result = confirmTaken();
    return result;
}

SerialLink::StepResult SerialLink::step(const LinkStep &step, QString *reply)
{
    return stoppedAs(runStep(step, reply));
}

SerialLink::StepResult SerialLink::stoppedAs(StepResult result) const
{
    // A wait ended by a stop or a cancel ends the step as Cancelled, never as a fault.
    return result == StepResult::PortFailure && stopping() ? StepResult::Cancelled : result;
}

void SerialLink::requestStop()
{
    // A quiet wait or a watch is no exchange: it ends within its slice.
    m_stopRequested = true;
}

void SerialLink::cancel()
{
    m_cancelled = true;
}

void SerialLink::clearStop()
{
    m_stopRequested = false;
    m_cancelled = false;
}

TransferLock::TransferLock(SerialLink &link) : m_link(link)
{
    bool idle = false;
    if (!link.m_busy.compare_exchange_strong(idle, true))
        return;
    link.m_taken.clear(); // what an earlier transfer took was watched at its end
    link.m_writtenBlocks.clear();
    m_owns = true;
}

TransferLock::~TransferLock()
{
    if (m_owns)
        m_link.m_busy = false;
}

} // namespace tqm4
