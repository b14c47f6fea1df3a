// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallink.h"
#include "link/portaccess.h"

#include "link/transfers.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QSocketNotifier>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <termios.h>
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
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pauseTimer, &QTimer::timeout, this, &SerialLink::resumeReading);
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
    // The port's own read notifier, paused while the characters a reply still needs are
    // on their way (see pauseReading); without it every character wakes the wait.
    m_portReadNotifier = nullptr;
    for (QSocketNotifier *notifier : m_port->findChildren<QSocketNotifier *>()) {
        if (notifier->type() == QSocketNotifier::Read)
            m_portReadNotifier = notifier;
    }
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
    m_characterNs = 0;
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

void SerialLink::owe(Owed owed)
{
    m_owed = std::max(m_owed, owed);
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

void SerialLink::drain()
{
    readAvailable([this](const char *buffer, qint64 n) {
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
    const int needed = m_expect == Expect::Read ? ReadReplyLength : WriteReplyLength;
    return m_total >= needed && m_tail.endsWith(CrLf);
}

int SerialLink::charactersBeforeComplete() const
{
    // The fewest characters after which the reply may be complete: the rest of the 36 or
    // 46, and past those a CR LF (one character when the last was a CR, else two).
    const int needed = (m_expect == Expect::Read ? ReadReplyLength : WriteReplyLength) - int(m_total);
    if (needed > 1)
        return needed;
    return m_tail.endsWith('\r') ? 1 : 2;
}

void SerialLink::setWakeThreshold(int characters)
{
    // On a serial line the kernel then reports the port readable only once that many
    // characters are waiting: a receiver that hands over one character at a time wakes
    // the wait a few times a reply rather than once a character. The wait stays driven
    // by the line; whether the reply is complete is judged as before.
#ifdef Q_OS_LINUX
    characters = std::clamp(characters, 0, 255);
    if (characters == m_wakeThreshold || !m_port || m_attached != m_port || !m_port->isOpen())
        return;
    termios tio{};
    const int fd = int(m_port->handle());
    if (fd < 0 || ::tcgetattr(fd, &tio) != 0)
        return;
    tio.c_cc[VMIN] = cc_t(characters);
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) == 0)
        m_wakeThreshold = characters;
#else
    Q_UNUSED(characters);
#endif
}

void SerialLink::pauseReading(int characters)
{
    // No character can complete the reply before `characters` more have arrived. When
    // the characters of this reply have been coming one after the other at the pace of
    // the line (at most 9600 bit/s: 1.04 ms each), the port need not be watched until
    // that many more can have come; a device that delivers faster is watched all along.
    // The reply timer and a vanished device still end the wait.
    constexpr qint64 LineCharacterNs = 10'000'000'000LL / QSerialPort::Baud9600;
    if (m_total > m_firstChunk) { // the pace of this reply so far (the last reply's before)
        const qint64 seenNs = m_replyClock.nsecsElapsed() - m_firstArrivalNs;
        m_characterNs = std::min(LineCharacterNs, seenNs / (m_total - m_firstChunk));
    }
    if (!m_portReadNotifier || m_attached != m_port || characters < 2)
        return;
    const qint64 ms = characters * m_characterNs / 1'000'000;
    if (ms < 2)
        return;
    m_portReadNotifier->setEnabled(false);
    m_pauseTimer.start(int(ms));
}

void SerialLink::resumeReading()
{
    m_pauseTimer.stop();
    if (m_portReadNotifier && m_attached == m_port && m_port->isOpen())
        m_portReadNotifier->setEnabled(true);
}

void SerialLink::onReplyTimer()
{
    if (!m_loop || m_phase != Phase::Waiting)
        return;
    resumeReading();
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
        if (m_total == 0)
            m_firstArrivalNs = m_replyClock.nsecsElapsed();
        drain();
        if (m_firstChunk == 0) // the first characters of the reply
            m_firstChunk = m_total;
        if (replyComplete()) {
            m_timer.stop();
            if (m_loop)
                m_loop->quit();
        } else {
            const int missing = charactersBeforeComplete();
            setWakeThreshold(missing);
            pauseReading(missing - 1);
        }
        return;
    case Phase::Settling:
        // What an earlier command still sends: discarded; the quiet starts again.
        m_lastActivity.restart();
        discardInput();
        return;
    case Phase::Idle:
        // Characters while no exchange waits: a late answer, or noise. The next command
        // other than the last one waits for a quiet line first.
        if (m_attached && m_attached->bytesAvailable() > 0) {
            m_lastActivity.restart();
            discardInput();
            owe(Owed::Short);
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
    m_settleQuietMs = quietMs;
    m_settleDeadline = QDeadlineTimer(qint64(quietMs) + qint64(MaxAttempts) * m_timeoutMs, Qt::PreciseTimer);
    m_phase = Phase::Settling;
    discardInput();
    if (quietForMs() < quietMs && !m_deviceFailed && !m_cancelled) {
        QEventLoop loop;
        m_loop = &loop;
        onQuietTimer();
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
    m_neverQuiet = false;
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
            link->resumeReading();
            link->setWakeThreshold(0); // between exchanges every character is seen
        }
    } reset{this};
    m_waiting = true;

    // Characters that came while no exchange waited were not an answer to anything sent.
    if (device->bytesAvailable() > 0) {
        discardInput();
        m_lastActivity.restart();
        owe(Owed::Short);
    }
    // A late answer may still come for an earlier command: before a different command,
    // wait until the line is quiet. A retry of the same command needs no wait (its
    // late answer is the same as its own).
    if (m_owed != Owed::None && line != m_lastCommand) {
        switch (settle(m_owed == Owed::Long ? failedStepQuietMs() : settleQuietMs())) {
        case Settled::Quiet:
            m_owed = Owed::None;
            break;
        case Settled::NeverQuiet:
            outcome.neverQuiet = true;
            m_neverQuiet = true;
            return outcome;
        case Settled::Failed:
            break; // ends below as a port failure
        }
    }

    if (!m_deviceFailed && !m_cancelled) {
        // Discard whatever arrived before this command (noise, an answer settled above).
        discardInput();
        if (device == m_port)
            m_port->clear(QSerialPort::Input);
        m_tail.clear();
        m_total = 0;
        m_firstChunk = 0;
        m_replyClock.start();
        m_expect = expect;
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
        m_lastCommand = line;
        m_lastActivity.restart();
        if (device == m_port)
            m_port->flush(); // hand the line to the driver now rather than on the next turn
        m_timer.start(m_timeoutMs);
        drain();
        m_firstChunk = m_total;
        if (!replyComplete() && !m_deviceFailed && !m_cancelled) {
            const int missing = charactersBeforeComplete();
            setWakeThreshold(missing);
            pauseReading(missing - 1);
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
        if (outcome.sent)
            owe(Owed::Long); // its answer may come once the line is back
        return outcome;
    }
    outcome.total = m_total;
    outcome.tail = m_tail;
    return outcome;
}

QString SerialLink::SendReadCommand(const QString &command)
{
    const Outcome outcome = exchange(command, Expect::Read);
    if (outcome.portFailed)
        return ReadPortFailure;
    if (outcome.neverQuiet)
        return ReadTooShort; // nothing was sent, nothing arrived for it
    QString result;
    if (outcome.total < ReadReplyLength) {
        result = ReadTooShort;
    } else {
        const QByteArray reply = outcome.tail.right(ReadReplyLength);
        if (!reply.startsWith(CrLf) || !reply.endsWith(CrLf))
            result = ReadBadFrame;
        else
            return QString::fromLatin1(reply);
    }
    owe(Owed::Short); // its answer, or the rest of it, may still come
    return result;
}

int SerialLink::SendWriteCommand(const QString &command)
{
    const Outcome outcome = exchange(command, Expect::Write);
    if (outcome.portFailed)
        return 3;
    if (outcome.neverQuiet)
        return 2;
    int result = 0;
    if (outcome.total < WriteReplyLength)
        result = 2;
    else if (!outcome.tail.endsWith(Acknowledgement))
        result = 1;
    if (result != 0)
        owe(Owed::Short);
    return result;
}

SerialLink::StepResult SerialLink::readStepResult(const QString &command, QString *reply)
{
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString answer = SendReadCommand(command);
        if (answer == ReadPortFailure)
            return StepResult::PortFailure;
        if (m_neverQuiet)
            break;
        if (answer == ReadTooShort || answer == ReadBadFrame)
            continue;
        if (reply)
            *reply = answer;
        return StepResult::Ok;
    }
    owe(Owed::Long); // the receiver may answer the step long after it gave up
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::writeStepResult(const QString &command)
{
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const int code = SendWriteCommand(command);
        if (code == 0)
            return StepResult::Ok;
        if (code == 3)
            return StepResult::PortFailure;
        if (m_neverQuiet)
            break;
    }
    owe(Owed::Long);
    return StepResult::CommunicationFailure;
}

void SerialLink::reportFailure(StepResult result, TransferObserver &observer)
{
    if (m_cancelled || result == StepResult::Ok)
        return;
    if (result == StepResult::PortFailure)
        observer.transferError(ComPortErrorMessage, m_errorDetail);
    else
        observer.transferError(CommunicationErrorMessage, QString());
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
    m_owns = true;
}

TransferLock::~TransferLock()
{
    if (!m_owns)
        return;
    m_link.m_busy = false;
    m_link.m_cancelled = false;
}

} // namespace tqm4
