#include "link/seriallink.h"

#include "link/transfers.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>

#include <cerrno>
#include <unistd.h>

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
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_loop)
            m_loop->quit();
    });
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
    if (!QFileInfo::exists(m_portName)) {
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
    if (!QFileInfo::exists(path) || error == QSerialPort::DeviceNotFoundError)
        return tr("No such device: %1.").arg(path);
    if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0 && errno == EACCES)
        return tr("Permission denied on %1: the user must be in the 'dialout' group "
                  "(sudo usermod -aG dialout $USER, then log in again).")
            .arg(path);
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
    if (!m_waiting)
        m_deviceFailed = false;
}

void SerialLink::attachDevice()
{
    QIODevice *device = m_attached.data();
    connect(device, &QIODevice::readyRead, this, &SerialLink::onReadyRead);
    connect(device, &QIODevice::aboutToClose, this,
            [this] { onDeviceFailed(tr("The device was closed.")); });
    connect(device, &QObject::destroyed, this, [this] { onDeviceFailed(tr("The device has gone.")); });
    connect(device, &QIODevice::readChannelFinished, this,
            [this] { onDeviceFailed(tr("The device has gone.")); });
    if (device == m_port) {
        connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            // A vanished or failing device; other errors (an unsupported control line
            // on a pseudo-terminal, say) do not end the exchange.
            if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError
                || error == QSerialPort::WriteError)
                onDeviceFailed(tr("%1: %2").arg(m_portName, m_port->errorString()));
        });
    }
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

void SerialLink::drain()
{
    if (!m_attached)
        return;
    const QByteArray data = m_attached->readAll();
    if (data.isEmpty())
        return;
    m_total += data.size();
    m_tail += data;
    // The grammar looks at the last 46 characters at most; noise that never ends a line
    // must not grow the buffer.
    if (m_tail.size() > WriteReplyLength)
        m_tail.remove(0, m_tail.size() - WriteReplyLength);
}

bool SerialLink::replyComplete() const
{
    const int needed = m_expect == Expect::Read ? ReadReplyLength : WriteReplyLength;
    return m_total >= needed && m_tail.endsWith(CrLf);
}

void SerialLink::onReadyRead()
{
    if (!m_waiting)
        return; // left for the next exchange to discard
    drain();
    if (replyComplete()) {
        m_timer.stop();
        if (m_loop)
            m_loop->quit();
    }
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
    // Discard whatever arrived before this command (a late reply, noise).
    device->readAll();
    if (device == m_port)
        m_port->clear(QSerialPort::Input);
    m_tail.clear();
    m_total = 0;
    m_expect = expect;

    const QByteArray line = command.toLatin1();
    m_waiting = true;
    if (device->write(line) != line.size()) {
        m_waiting = false;
        if (!m_deviceFailed)
            m_errorDetail = tr("%1: %2").arg(m_portName, device->errorString());
        close();
        outcome.portFailed = true;
        return outcome;
    }
    if (device == m_port)
        m_port->flush(); // hand the line to the driver now rather than on the next turn
    m_timer.start(m_timeoutMs);
    drain();
    if (!replyComplete() && !m_deviceFailed && !m_cancelled) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    m_waiting = false;
    m_timer.stop();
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
    return outcome;
}

QString SerialLink::SendReadCommand(const QString &command)
{
    const Outcome outcome = exchange(command, Expect::Read);
    if (outcome.portFailed)
        return ReadPortFailure;
    if (outcome.total < ReadReplyLength)
        return ReadTooShort;
    const QByteArray reply = outcome.tail.right(ReadReplyLength);
    if (!reply.startsWith(CrLf) || !reply.endsWith(CrLf))
        return ReadBadFrame;
    return QString::fromLatin1(reply);
}

int SerialLink::SendWriteCommand(const QString &command)
{
    const Outcome outcome = exchange(command, Expect::Write);
    if (outcome.portFailed)
        return 3;
    if (outcome.total < WriteReplyLength)
        return 2;
    return outcome.tail.endsWith(Acknowledgement) ? 0 : 1;
}

SerialLink::StepResult SerialLink::readStepResult(const QString &command, QString *reply)
{
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString answer = SendReadCommand(command);
        if (answer == ReadPortFailure)
            return StepResult::PortFailure;
        if (answer == ReadTooShort || answer == ReadBadFrame)
            continue;
        if (reply)
            *reply = answer;
        return StepResult::Ok;
    }
    return StepResult::CommunicationFailure;
}

SerialLink::StepResult SerialLink::writeStepResult(const QString &command)
{
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        switch (SendWriteCommand(command)) {
        case 0: return StepResult::Ok;
        case 3: return StepResult::PortFailure;
        default: break;
        }
    }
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
