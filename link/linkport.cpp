// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linkport.h"

#include "link/linewake.h"
#include "link/portaccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif

namespace tqm4 {

namespace {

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

LinkPort::LinkPort(QObject *owner) : m_owner(owner) {}

LinkPort::~LinkPort()
{
    detach();
}

bool LinkPort::isOpen() const
{
    return m_attached && m_attached->isOpen();
}

bool LinkPort::isSerialPort() const
{
    return m_port && m_attached == m_port;
}

bool LinkPort::open()
{
    if (isOpen())
        return true;
    detach();
    m_errorDetail.clear();
    m_failed = false;
    if (m_injected) {
        if (!m_injected->isOpen() && !m_injected->open(QIODevice::ReadWrite)) {
            m_errorDetail = m_injected->errorString();
            if (m_errorDetail.isEmpty() || m_errorDetail == QLatin1String("Unknown error"))
                m_errorDetail = QCoreApplication::translate("tqm4::SerialLink", "The device cannot be opened.");
            return false;
        }
        m_attached = m_injected;
        attach();
        return true;
    }
    if (m_portName.isEmpty()) {
        m_errorDetail = QCoreApplication::translate("tqm4::SerialLink", "No serial device is set for this COM port.");
        return false;
    }
    if (missingDevice(m_portName)) {
        m_errorDetail = QCoreApplication::translate("tqm4::SerialLink", "No such device: %1.").arg(m_portName);
        return false;
    }
    if (m_port && m_port->thread() != QThread::currentThread()) {
        // Made on another thread (the link has moved since): made again on this one.
        delete m_port;
        m_port = nullptr;
    }
    if (!m_port) {
        m_port = new QSerialPort;
        if (m_owner->thread() == QThread::currentThread())
            m_port->setParent(m_owner);
    }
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
    attach();
    return true;
}

QString LinkPort::describeOpenFailure() const
{
    const QString path = m_portName;
    const QSerialPort::SerialPortError error = m_port ? m_port->error() : QSerialPort::UnknownError;
    if (missingDevice(path) || error == QSerialPort::DeviceNotFoundError)
        return QCoreApplication::translate("tqm4::SerialLink", "No such device: %1.").arg(path);
    if (deniedAccess(path)) {
        const QString group = DeviceAccessGroup(path);
        if (group.isEmpty())
            return QCoreApplication::translate("tqm4::SerialLink",
                                               "Permission denied on %1: ask the administrator for access to it.")
                .arg(path);
        return QCoreApplication::translate("tqm4::SerialLink",
                                           "Permission denied on %1: the user must be in the '%2' group "
                                           "(sudo adduser \"$USER\" %2, then log in again).")
            .arg(path, group);
    }
    // A port another program holds is refused as busy (EBUSY, a lock file); the serial
    // port reports that as a permission or a resource error.
    if (error == QSerialPort::PermissionError || error == QSerialPort::ResourceError)
        return QCoreApplication::translate("tqm4::SerialLink", "%1 is in use by another program.").arg(path);
    return QCoreApplication::translate("tqm4::SerialLink", "%1: %2")
        .arg(path, m_port ? m_port->errorString() : QCoreApplication::translate("tqm4::SerialLink", "cannot be opened"));
}

void LinkPort::close(bool keepFailure)
{
    QPointer<QIODevice> closing = m_attached;
    detach();
    if (closing && closing->isOpen())
        closing->close();
    m_wakeThreshold = 0; // the port opens afresh with its own settings
    if (!keepFailure)
        m_failed = false;
}

void LinkPort::fail(const QString &why)
{
    if (m_failed)
        return;
    m_failed = true;
    m_errorDetail = why;
}

void LinkPort::attach()
{
    QIODevice *device = m_attached.data();
    QObject::connect(device, &QIODevice::readyRead, m_owner, [this] {
        if (m_onReadyRead)
            m_onReadyRead();
    });
    QObject::connect(device, &QIODevice::aboutToClose, m_owner,
                     [this] { fail(QCoreApplication::translate("tqm4::SerialLink", "The device was closed.")); });
    QObject::connect(device, &QObject::destroyed, m_owner, [this] {
        fail(unpluggedText(QCoreApplication::translate("tqm4::SerialLink", "The device has gone.")));
    });
    QObject::connect(device, &QIODevice::readChannelFinished, m_owner, [this] {
        fail(unpluggedText(QCoreApplication::translate("tqm4::SerialLink", "The device has gone.")));
    });
    if (device != m_port)
        return;
    QObject::connect(m_port, &QSerialPort::errorOccurred, m_owner, [this](QSerialPort::SerialPortError error) {
        // A vanished or failing device; other errors (an unsupported control line on a
        // pseudo-terminal, say) do not end the exchange. The system's own text varies from
        // run to run ("Resource temporarily unavailable", "Inappropriate ioctl for
        // device"): the detail says first what happened, then the system's text. (Each
        // slice of a blocking wait that ends without characters reports a time-out:
        // nothing to do.)
        const bool failing = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
            || error == QSerialPort::WriteError;
        if (!failing)
            return;
        const QString system = QCoreApplication::translate("tqm4::SerialLink", "%1: %2").arg(m_portName, m_port->errorString());
        // A device that has gone is said as such, whichever error saw it first (a read
        // that blocked on the port sees it as a read error).
        if (missingDevice(m_portName))
            fail(unpluggedText(system));
        else if (error == QSerialPort::ResourceError)
            fail(QCoreApplication::translate("tqm4::SerialLink",
                                             "The port stopped working: another program may have taken it, or the cable "
                                             "or its adapter failed.")
                 + QLatin1Char('\n') + system);
        else
            fail(QCoreApplication::translate("tqm4::SerialLink",
                                             "The port stopped working: the cable or its adapter may have been unplugged.")
                 + QLatin1Char('\n') + system);
    });
}

QString LinkPort::unpluggedText(const QString &systemText)
{
    return QCoreApplication::translate("tqm4::SerialLink", "The cable or its adapter was unplugged.") + QLatin1Char('\n')
        + systemText;
}

void LinkPort::detach()
{
    if (m_attached)
        QObject::disconnect(m_attached, nullptr, m_owner, nullptr);
    m_attached = nullptr;
}

bool LinkPort::send(const QByteArray &line)
{
    QIODevice *to = device();
    if (!to || to->write(line) != line.size()) {
        if (!m_failed)
            m_errorDetail = QCoreApplication::translate("tqm4::SerialLink", "The command could not be sent: the cable or "
                                                                            "its adapter may have been unplugged.")
                + QLatin1Char('\n')
                + QCoreApplication::translate("tqm4::SerialLink", "%1: %2").arg(m_portName, to ? to->errorString() : QString());
        return false;
    }
    if (isSerialPort())
        m_port->flush(); // hand the line to the driver now
    return true;
}

void LinkPort::wait(qint64 ms, int sliceMs)
{
    QIODevice *on = device();
    if (!on || m_failed)
        return;
    const int slice = int(std::clamp<qint64>(ms, 1, sliceMs));
    QElapsedTimer took;
    took.start();
    bool came = false;
#ifdef Q_OS_UNIX
    if (isSerialPort() && m_port->handle() >= 0) {
        // The slice waits on the port's own handle: a slice that ends without characters
        // costs one poll, not the serial port's time-out report. The line's minimum read
        // count holds this poll as it holds the serial port's. Once the line is readable
        // (or has failed) the serial port reads it, or sees the failure, at once.
        pollfd line{int(m_port->handle()), POLLIN, 0};
        if (::poll(&line, 1, slice) > 0)
            came = m_port->waitForReadyRead(0);
        if (!came && took.elapsed() < slice / 2 && !m_failed)
            QThread::msleep(1); // a line that reports itself readable with nothing to read
        return;
    }
#endif
    came = on->waitForReadyRead(slice);
    if (!came && took.elapsed() < slice / 2 && !m_failed)
        QThread::msleep(1); // a device that does not wait: no busy loop
}

void LinkPort::setWakeThreshold(int characters)
{
    // The port is then reported readable only once that many characters are waiting: a
    // receiver that hands over one character at a time wakes the wait a few times a
    // reply rather than once a character. Whether the reply is complete is judged as
    // before; the deadline still ends the wait.
    characters = std::clamp(characters, 0, 255);
    if (characters == m_wakeThreshold || !isSerialPort() || !m_port->isOpen())
        return;
    if (SetLineWakeThreshold(*m_port, characters))
        m_wakeThreshold = characters;
}

void LinkPort::takeHeldCharacters()
{
    if (m_wakeThreshold <= 1)
        return;
    setWakeThreshold(0);
    if (isSerialPort())
        m_port->waitForReadyRead(0);
}

} // namespace tqm4
