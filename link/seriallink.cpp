// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallink.h"
#include "link/portaccess.h"

#include "link/linewake.h"
#include "link/transfers.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace tqm4 {

namespace {
const QString ReadPortFailure = QStringLiteral("ERROR00");
const QString ReadTooShort = QStringLiteral("ERROR01");
const QString ReadBadFrame = QStringLiteral("ERROR02");
const QByteArray CrLf("\r\n");
const QByteArray Acknowledgement("\r\nOK\r\n");

QString hex4(int address)
{
    return QStringLiteral("%1").arg(address & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// Whether the port names a device that is not there. On Windows the port names are
// "COM1".."COM14", not files; the serial port reports a missing one when it opens.
bool missingDevice(const QString &path)
{
#ifdef Q_OS_UNIX
    return !QFileInfo::exists(path);
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Whether the user may not read and write the device file.
bool deniedAccess(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    const QFileInfo info(path);
    return info.exists() && (!info.isReadable() || !info.isWritable());
#endif
}
} // namespace

QString LinkResultMessage(LinkResult result)
{
    switch (result) {
    case LinkResult::Ok: break;
    case LinkResult::PortFailure: return ComPortErrorMessage;
    case LinkResult::CommunicationFailure: return CommunicationErrorMessage;
    case LinkResult::InternalError: return InternalErrorMessage;
    }
    return QString();
}

QString ReadCommand(int address)
{
    return QStringLiteral("AL~F") + hex4(address) + QStringLiteral("R\r");
}

QString WriteCommand(int address, const QString &hex32)
{
    return QStringLiteral("AL~F") + hex4(address) + QLatin1Char('W') + hex32 + QLatin1Char('\r');
}

SerialLink::SerialLink(QObject *parent) : QObject(parent)
{
    // A coarse timer may end the wait up to 5 % early or late; the time-out is 500 ms.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SerialLink::onReplyTimer);
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_quietTimer, &QTimer::timeout, this, &SerialLink::onQuietTimer);
}

SerialLink::~SerialLink()
{
    detachDevice();
}

void SerialLink::setPortName(const QString &devicePath)
{
    close();
    m_portName = devicePath;
}

QString SerialLink::portName() const
{
    return m_portName;
}

void SerialLink::setDevice(QIODevice *device)
{
    close();
    m_injected = device;
}

bool SerialLink::isOpen() const
{
    return m_attached && m_attached->isOpen();
}

bool SerialLink::open()
{
    if (isOpen())
        return true;
    detachDevice();
    m_errorDetail.clear();
    m_deviceFailed = false;
    if (m_injected) {
        if (!m_injected->isOpen() && !m_injected->open(QIODevice::ReadWrite)) {
            m_errorDetail = m_injected->errorString();
            if (m_errorDetail.isEmpty() || m_errorDetail == QLatin1String("Unknown error"))
                m_errorDetail = tr("The device cannot be opened.");
            return false;
        }
        m_attached = m_injected;
        attachDevice();
        return true;
    }
    if (m_portName.isEmpty()) {
        m_errorDetail = tr("No serial device is set for this COM port.");
        return false;
    }
    if (missingDevice(m_portName)) {
        m_errorDetail = tr("No such device: %1.").arg(m_portName);
        return false;
    }
    if (!m_port)
        m_port = new QSerialPort(this);
    m_port->setPortName(m_portName);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->setReadBufferSize(1024);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_errorDetail = describeOpenFailure();
        return false;
    }
    m_attached = m_port;
    attachDevice();
    return true;
}

QString SerialLink::describeOpenFailure() const
{
    const QString path = m_portName;
    const QSerialPort::SerialPortError error = m_port ? m_port->error() : QSerialPort::UnknownError;
    if (missingDevice(path) || error == QSerialPort::DeviceNotFoundError)
        return tr("No such device: %1.").arg(path);
    if (deniedAccess(path)) {
        const QString group = DeviceAccessGroup(path);
        if (group.isEmpty())
            return tr("Permission denied on %1: ask the administrator for access to it.").arg(path);
        return tr("Permission denied on %1: the user must be in the '%2' group "
                  "(sudo adduser \"$USER\" %2, then log in again).")
            .arg(path, group);
    }
    if (error == QSerialPort::PermissionError)
        return tr("%1 is in use by another program.").arg(path);
    return tr("%1: %2").arg(path, m_port ? m_port->errorString() : tr("cannot be opened"));
}

void SerialLink::close()
{
    // Closing in the middle of an exchange (a port changed while a transfer waits) ends
    // that exchange as a port failure.
    if (m_waiting)
        onDeviceFailed(tr("The port was closed."));
    QPointer<QIODevice> device = m_attached;
    detachDevice();
    if (device && device->isOpen())
        device->close();
    m_wakeThreshold = 0; // the port opens afresh with its own settings
    if (!m_waiting)
        m_deviceFailed = false;
}

void SerialLink::attachDevice()
{
    QIODevice *device = m_attached.data();
    connect(device, &QIODevice::readyRead, this, &SerialLink::onReadyRead);
    connect(device, &QIODevice::aboutToClose, this,
            [this] { onDeviceFailed(tr("The device was closed.")); });
    connect(device, &QObject::destroyed, this, [this] { onDeviceFailed(unpluggedText(tr("The device has gone."))); });
    connect(device, &QIODevice::readChannelFinished, this,
            [this] { onDeviceFailed(unpluggedText(tr("The device has gone."))); });
    if (device == m_port) {
        connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            // A vanished or failing device; other errors (an unsupported control line
            // on a pseudo-terminal, say) do not end the exchange.
            // The system's own text varies from run to run ("Resource temporarily
            // unavailable", "Inappropriate ioctl for device"): the detail says first what
            // happened, then the system's text.
            const QString system = tr("%1: %2").arg(m_portName, m_port->errorString());
            if (error == QSerialPort::ResourceError)
                onDeviceFailed(unpluggedText(system));
            else if (error == QSerialPort::ReadError || error == QSerialPort::WriteError)
                onDeviceFailed(tr("The port stopped working: the cable or its adapter may have been unplugged.")
                               + QLatin1Char('\n') + system);
        });
    }
}

QString SerialLink::unpluggedText(const QString &systemText)
{
    return tr("The cable or its adapter was unplugged.") + QLatin1Char('\n') + systemText;
}

void SerialLink::detachDevice()
{
    if (m_attached)
        disconnect(m_attached, nullptr, this, nullptr);
    m_attached = nullptr;
}

void SerialLink::onDeviceFailed(const QString &why)
{
    if (m_deviceFailed)
        return;
    m_deviceFailed = true;
    m_errorDetail = why;
    if (m_loop)
        m_loop->quit();
}

qint64 SerialLink::quietForMs() const
{
    return m_lastActivity.isValid() ? m_lastActivity.elapsed() : std::numeric_limits<qint64>::max();
}

// Reads what is there into a small buffer rather than a new array per call, and no more
// than is there (asking for more wakes the port's reading again): with a receiver that
// hands over one character at a time this runs once per character.
template <typename Take>
void SerialLink::readAvailable(Take take)
{
    if (!m_attached)
        return;
    char buffer[256];
    for (qint64 available = m_attached->bytesAvailable(); available > 0;) {
        const qint64 n = m_attached->read(buffer, std::min<qint64>(available, sizeof buffer));
        if (n <= 0)
            break;
        available -= n;
        take(buffer, n);
    }
}

void SerialLink::discardInput()
{
    readAvailable([](const char *, qint64) {});
}

void SerialLink::matchPattern(const char *buffer, qint64 n)
{
    // The echo must come back exactly, then one answer: CR LF, 32 upper-case hex digits
    // (or "OK"), CR LF; anything else, or anything more, disturbs the attempt.
    for (qint64 i = 0; i < n && m_clean; ++i) {
        if (m_matched >= m_pattern.size()) {
            m_clean = false;
            break;
        }
        const char want = m_pattern.at(m_matched);
        const char c = buffer[i];
        const bool ok = want == '#' ? ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) : c == want;
        if (!ok)
            m_clean = false;
        else
            ++m_matched;
    }
}

void SerialLink::drain()
{
    readAvailable([this](const char *buffer, qint64 n) {
        matchPattern(buffer, n);
        m_total += n;
        // The grammar looks at the last 46 characters at most; noise that never ends a
        // line must not grow the buffer.
        if (n >= WriteReplyLength) {
            m_tail = QByteArray(buffer + n - WriteReplyLength, WriteReplyLength);
        } else {
            m_tail.append(buffer, n);
            if (m_tail.size() > WriteReplyLength)
                m_tail.remove(0, m_tail.size() - WriteReplyLength);
        }
    });
}

bool SerialLink::replyComplete() const
{
    // Only a reply the grammar takes ends the wait early; any other waits out the
    // time-out, so that a retry never follows at once.
    if (m_expect == Expect::Read)
        return m_total >= ReadReplyLength && m_tail.endsWith(CrLf) && m_tail.right(ReadReplyLength).startsWith(CrLf);
    return m_total >= WriteReplyLength && m_tail.endsWith(Acknowledgement);
}

int SerialLink::charactersBeforeComplete() const
{
    // The fewest characters after which the reply may be complete: the rest of the 36 or
    // 46, and past those a CR LF (one character when the last was a CR, else two).
    const int needed = (m_expect == Expect::Read ? ReadReplyLength : WriteReplyLength) - int(m_total);
    const int grammar = needed > 1 ? needed : (m_tail.endsWith('\r') ? 1 : 2);
    // While what came is this attempt's echo and the start of its answer, the grammar can
    // first take the reply once the whole answer is in.
    if (m_clean && m_matched < m_pattern.size())
        return std::max(grammar, int(m_pattern.size() - m_matched));
    return grammar;
}

void SerialLink::setWakeThreshold(int characters)
{
    // The port is then reported readable only once that many characters are waiting: a
    // receiver that hands over one character at a time wakes the wait a few times a
    // reply rather than once a character. Whether the reply is complete is judged as
    // before; the reply timer still ends the wait.
    characters = std::clamp(characters, 0, 255);
    if (characters == m_wakeThreshold || !m_port || m_attached != m_port || !m_port->isOpen())
        return;
    if (SetLineWakeThreshold(*m_port, characters))
        m_wakeThreshold = characters;
}

void SerialLink::onReplyTimer()
{
    if (!m_loop || m_phase != Phase::Waiting)
        return;
    // Characters the kernel holds below the wake threshold count as received.
    if (m_wakeThreshold > 1) {
        setWakeThreshold(0);
        if (m_port && m_attached == m_port)
            m_port->waitForReadyRead(0);
    }
    if (m_loop)
        m_loop->quit();
}

void SerialLink::onReadyRead()
{
    switch (m_phase) {
    case Phase::Waiting:
        m_lastActivity.restart();
        drain();
        if (replyComplete()) {
            m_timer.stop();
            if (m_loop)
                m_loop->quit();
        } else {
            setWakeThreshold(charactersBeforeComplete());
        }
        return;
    case Phase::Settling:
        // What an earlier command still sends: discarded; the quiet starts again.
        m_lastActivity.restart();
        readAvailable([this](const char *, qint64 n) { m_settleReceived += n; });
        return;
    case Phase::Idle:
        // Characters while no exchange waits: a late answer, or noise. Nothing explains
        // them: the next step is confirmed, and the steps taken just before.
        if (m_attached && m_attached->bytesAvailable() > 0) {
            m_lastActivity.restart();
            discardInput();
            m_strayPending = true;
            m_disturbedLately = true;
        }
        return;
    }
}

void SerialLink::onQuietTimer()
{
    if (m_phase != Phase::Settling || !m_loop)
        return;
    const qint64 left = m_settleQuietMs - quietForMs();
    if (left <= 0 || m_settleDeadline.hasExpired()) {
        m_loop->quit();
        return;
    }
    m_quietTimer.start(int(std::min<qint64>(left, std::max<qint64>(1, m_settleDeadline.remainingTime()))));
}

SerialLink::Settled SerialLink::settle(int quietMs)
{
    // Waits, discarding what arrives, until nothing has been sent or received for
    // quietMs; gives up when the line does not fall quiet within a step's time more.
    m_settleReceived = 0;
    if (m_cancelled)
        return Settled::Failed;
    if (!isOpen() || m_deviceFailed)
        return Settled::Quiet; // nothing is heard on a closed port; the exchange opens it
    m_settleQuietMs = quietMs;
    m_settleDeadline = QDeadlineTimer(qint64(quietMs) + qint64(MaxAttempts) * m_timeoutMs, Qt::PreciseTimer);
    m_phase = Phase::Settling;
    readAvailable([this](const char *, qint64 n) { m_settleReceived += n; });
    if (m_settleReceived > 0)
        m_lastActivity.restart();
    if (quietForMs() < quietMs && !m_deviceFailed && !m_cancelled) {
        QEventLoop loop;
        m_loop = &loop;
        // The first look once the quiet can be over (a quit before exec() would be lost).
        m_quietTimer.start(int(std::max<qint64>(1, quietMs - quietForMs())));
        loop.exec();
        m_loop = nullptr;
    }
    m_quietTimer.stop();
    m_phase = Phase::Idle;
    if (m_deviceFailed || m_cancelled)
        return Settled::Failed;
    if (quietForMs() < quietMs)
        return Settled::NeverQuiet;
    return Settled::Quiet;
}

SerialLink::Outcome SerialLink::exchange(const QString &command, Expect expect)
{
    Outcome outcome;
    if (m_waiting || m_cancelled) {
        outcome.portFailed = true;
        return outcome;
    }
    ++m_exchanges;
    if (m_deviceFailed)
        close(); // a device that failed between exchanges is opened afresh
    if (!isOpen() && !open()) {
        outcome.portFailed = true;
        return outcome;
    }
    QIODevice *device = m_attached.data();
    const QByteArray line = command.toLatin1();

    // Whatever happens below (an exception from an event handler included), the link
    // leaves the exchange idle.
    struct Reset {
        SerialLink *link;
        ~Reset()
        {
            link->m_waiting = false;
            link->m_phase = Phase::Idle;
            link->m_loop = nullptr;
            link->m_timer.stop();
            link->m_quietTimer.stop();
            link->setWakeThreshold(0); // between exchanges every character is seen
        }
    } reset{this};
    m_waiting = true;

    // Characters that came while no exchange waited were not an answer to anything sent.
    if (device->bytesAvailable() > 0) {
        discardInput();
        m_lastActivity.restart();
        outcome.strayBefore = true;
    }

    if (!m_deviceFailed && !m_cancelled) {
        // Discard whatever arrived before this command (noise, an answer settled above).
        discardInput();
        m_tail.clear();
        m_total = 0;
        m_expect = expect;
        m_pattern = line + (expect == Expect::Read ? QByteArray("\r\n################################\r\n") : Acknowledgement);
        m_matched = 0;
        m_clean = true;
        m_phase = Phase::Waiting;
        if (device->write(line) != line.size()) {
            if (!m_deviceFailed)
                m_errorDetail = tr("The command could not be sent: the cable or its adapter may have been unplugged.")
                                + QLatin1Char('\n') + tr("%1: %2").arg(m_portName, device->errorString());
            m_waiting = false;
            close();
            outcome.portFailed = true;
            return outcome;
        }
        outcome.sent = true;
        if (m_noteSent)
            m_sentConfirming.append(m_confirming);
        m_lastCommand = line;
        m_lastActivity.restart();
        if (device == m_port)
            m_port->flush(); // hand the line to the driver now rather than on the next turn
        m_timer.start(m_timeoutMs);
        drain();
        if (!replyComplete() && !m_deviceFailed && !m_cancelled) {
            setWakeThreshold(charactersBeforeComplete());
            QEventLoop loop;
            m_loop = &loop;
            loop.exec();
            m_loop = nullptr;
        }
        m_timer.stop();
        m_phase = Phase::Idle;
    }
    m_waiting = false;
    const bool cancelled = m_cancelled;
    if (!m_busy)
        m_cancelled = false; // a cancelled lone exchange (no transfer running)
    if (m_deviceFailed || cancelled) {
        const QString detail = m_errorDetail;
        close();
        m_errorDetail = detail;
        outcome.portFailed = true;
        return outcome;
    }
    outcome.total = m_total;
    outcome.tail = m_tail;
    outcome.clean = m_clean && m_matched == m_pattern.size() && !outcome.strayBefore;
    // Characters past what the echo and a partial answer explain.
    outcome.unexplained = !m_clean || outcome.strayBefore;
    return outcome;
}

SerialLink::Attempt SerialLink::attempt(const QByteArray &line, Expect expect)
{
    Attempt result;
    if (m_stopRequested && m_busy)
        m_cancelled = true; // the exchange before was the last one
    const Outcome outcome = exchange(QString::fromLatin1(line), expect);
    if (outcome.portFailed) {
        m_settled = false; // its answer may come once the line is back
        result.judged = Judged::PortFailure;
        return result;
    }
    result.clean = outcome.clean;
    result.unexplained = outcome.unexplained;
    result.total = outcome.total;
    result.tail = outcome.tail;
    if (!outcome.clean) {
        m_settled = false; // something may still come for it, or for an earlier command
        m_disturbedLately = true;
    }
    if (expect == Expect::Read) {
        const QByteArray reply = outcome.tail.right(ReadReplyLength);
        if (outcome.total >= ReadReplyLength && reply.startsWith(CrLf) && reply.endsWith(CrLf)) {
            result.judged = Judged::Passed;
            result.reply = QString::fromLatin1(reply);
        }
    } else if (outcome.total >= WriteReplyLength && outcome.tail.endsWith(Acknowledgement)) {
        result.judged = Judged::Passed;
    }
    return result;
}

QString SerialLink::SendReadCommand(const QString &command)
{
    const Attempt result = attempt(command.toLatin1(), Expect::Read);
    if (result.judged == Judged::PortFailure)
        return ReadPortFailure;
    if (result.judged == Judged::Passed)
        return result.reply;
    return result.total < ReadReplyLength ? ReadTooShort : ReadBadFrame;
}

int SerialLink::SendWriteCommand(const QString &command)
{
    const Attempt result = attempt(command.toLatin1(), Expect::Write);
    if (result.judged == Judged::PortFailure)
        return 3;
    if (result.judged == Judged::Passed)
        return 0;
    return result.total < WriteReplyLength ? 2 : 1;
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

SerialLink::StepResult SerialLink::isolatedRead(int address, QByteArray *data)
{
    // On a line quiet for two time-outs: a read whose echo and answer come back clean,
    // and then nothing more for two time-outs.
    const QByteArray line = ReadCommand(address).toLatin1();
    for (int n = 0; n < MaxAttempts; ++n) {
        const Settled before = settle(settleQuietMs());
        if (before != Settled::Quiet)
            return fromSettled(before);
        ++m_confirmations;
        m_confirming = true;
        const Attempt result = attempt(line, Expect::Read);
        m_confirming = false;
        if (result.judged == Judged::PortFailure)
            return StepResult::PortFailure;
        const Settled after = settle(settleQuietMs());
        if (after == Settled::Failed)
            return StepResult::PortFailure;
        if (result.judged == Judged::Passed && result.clean && after == Settled::Quiet && m_settleReceived == 0) {
            *data = result.reply.mid(2, 32).toLatin1();
            return StepResult::Ok;
        }
    }
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::confirmRead(const QByteArray &line, QByteArray candidate, QString *reply)
{
    // Taken only when an isolated read agrees with it; a different isolated read is the
    // new candidate, to be agreed with in turn.
    const int address = line.mid(4, 4).toInt(nullptr, 16);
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
        const Judged rewritten = attempt(line, Expect::Write).judged;
        m_confirming = false;
        if (rewritten == Judged::PortFailure)
            return StepResult::PortFailure;
    }
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::confirmTaken()
{
    // The steps taken at once since the line was last shown settled: a write is read
    // back (and mended); a read that was wrong cannot be taken back, and ends the step.
    const QList<TakenStep> taken = std::exchange(m_taken, {});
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

SerialLink::StepResult SerialLink::runStep(const QString &command, Expect expect, QString *reply)
{
    const QByteArray line = command.toLatin1();
    const bool write = expect == Expect::Write;
    // The block the line names ("AL~F" + four hex digits), for the confirming read.
    bool addressOk = line.startsWith("AL~F");
    const int address = line.mid(4, 4).toInt(&addressOk, 16);
    const QByteArray written = write ? line.mid(9, 32) : QByteArray();

    if (m_stopRequested && m_busy) {
        m_cancelled = true; // stopped between exchanges: no message
        return StepResult::PortFailure;
    }
    if (write && addressOk && (m_writtenBlocks.isEmpty() || m_writtenBlocks.last() != address))
        m_writtenBlocks.append(address);
    bool confirm = !m_settled || m_strayPending;
    bool implicated = std::exchange(m_strayPending, false);
    if (confirm) {
        const Settled settled = settle(settleQuietMs());
        if (settled != Settled::Quiet)
            return fromSettled(settled);
    }
    Attempt taken;
    bool answered = false;
    for (int n = 0; n < MaxAttempts && !answered; ++n) {
        if (n > 0 && taken.unexplained) {
            // After characters that are no part of the echo and the answer, a quiet line
            // before the retry: what an earlier command still sends has come. (An attempt
            // that heard only its echo is retried at once, one time-out after it went.)
            const Settled settled = settle(m_timeoutMs);
            if (settled != Settled::Quiet)
                return fromSettled(settled);
        }
        taken = attempt(line, expect);
        if (taken.judged == Judged::PortFailure)
            return StepResult::PortFailure;
        if (n == 0 && taken.unexplained)
            implicated = true; // perhaps the answer of a step taken before
        if (taken.judged == Judged::Passed)
            answered = true;
        else
            confirm = true;
    }
    if (!answered) {
        m_settled = false;
        return StepResult::CommunicationFailure;
    }
    const QByteArray data = write ? written : taken.reply.mid(2, 32).toLatin1();
    if (!confirm && !implicated && taken.clean) {
        // The normal exchange: taken at once, watched for what may follow.
        m_taken.append({write, address, data, line});
        if (m_taken.size() > KeptSteps)
            m_taken.removeFirst();
        if (reply)
            *reply = taken.reply;
        return StepResult::Ok;
    }
    m_settled = false;
    if (!addressOk) {
        if (reply)
            *reply = taken.reply;
        return StepResult::Ok; // not a block command: nothing to confirm it by
    }
    if (implicated) {
        const StepResult earlier = confirmTaken();
        if (earlier != StepResult::Ok)
            return earlier;
    }
    m_taken.clear();
    const StepResult result = write ? confirmWrite(line, address, written) : confirmRead(line, data, reply);
    if (result == StepResult::Ok)
        m_settled = true;
    return result;
}

SerialLink::StepResult SerialLink::confirmRecentSteps()
{
    if (m_taken.isEmpty())
        return StepResult::Ok;
    if (!m_strayPending) {
        // The answer a wrong take pushed aside follows it at once: a moment's watch (20 ms
        // of the 500 ms time-out, some twenty characters at 9600 bit/s) on a line that has
        // been clean all along, a fifth of a time-out once anything disturbed it (a late
        // answer may then still be on its way).
        const int watchMs = m_disturbedLately ? m_timeoutMs / 5 : m_timeoutMs / 25;
        const Settled watched = settle(std::max(1, watchMs));
        if (watched == Settled::Failed)
            return StepResult::PortFailure;
        if (watched == Settled::Quiet && m_settleReceived == 0)
            return StepResult::Ok;
    }
    m_strayPending = false;
    m_settled = false;
    const StepResult result = confirmTaken();
    if (result == StepResult::Ok)
        m_settled = true;
    return result;
}

bool SerialLink::confirmRecentSteps(TransferObserver &observer)
{
    const StepResult result = confirmRecentSteps();
    reportFailure(result, observer);
    return result == StepResult::Ok;
}

SerialLink::StepResult SerialLink::readStepResult(const QString &command, QString *reply)
{
    return runStep(command, Expect::Read, reply);
}

SerialLink::StepResult SerialLink::writeStepResult(const QString &command)
{
    return runStep(command, Expect::Write, nullptr);
}

void SerialLink::reportFailure(StepResult result, TransferObserver &observer)
{
    if (m_cancelled || result == StepResult::Ok)
        return;
    if (!m_writtenBlocks.isEmpty())
        observer.blocksMayHaveBeenWritten(m_writtenBlocks);
    observer.transferFailed(result, result == StepResult::PortFailure ? m_errorDetail : QString());
}

bool SerialLink::readStep(const QString &command, QString *reply, TransferObserver &observer)
{
    const StepResult result = readStepResult(command, reply);
    reportFailure(result, observer);
    return result == StepResult::Ok;
}

bool SerialLink::writeStep(const QString &command, TransferObserver &observer)
{
    const StepResult result = writeStepResult(command);
    reportFailure(result, observer);
    return result == StepResult::Ok;
}

void SerialLink::cancel()
{
    if (!m_busy && !m_waiting)
        return;
    m_cancelled = true;
    if (m_loop)
        m_loop->quit();
}

TransferLock::TransferLock(SerialLink &link) : m_link(link)
{
    if (link.m_busy)
        return;
    link.m_busy = true;
    link.m_cancelled = false;
    link.m_taken.clear(); // what an earlier transfer took was watched at its end
    link.m_writtenBlocks.clear();
    link.m_stopRequested = false;
    link.m_disturbedLately = !link.m_settled || link.m_strayPending;
    m_owns = true;
}

TransferLock::~TransferLock()
{
    if (!m_owns)
        return;
    m_link.m_busy = false;
    m_link.m_cancelled = false;
    m_link.m_stopRequested = false;
}

} // namespace tqm4
