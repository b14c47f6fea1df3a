// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/virtualreceiverdevice.h"

#include <QSocketNotifier>

#include <cstring>

// The pseudo-terminal is Linux's; elsewhere the in-process device serves the demo.
#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace tqm4 {

// --- VirtualReceiverDevice ------------------------------------------------------------

VirtualReceiverDevice::VirtualReceiverDevice(VirtualReceiver *receiver, QObject *parent)
    : QIODevice(parent), m_receiver(receiver)
{
    // Bytes the receiver sends while the device is closed are dropped; they do not wait in m_in
    // for the next open(). While it is open they are queued before readyRead(), so a slot that
    // reads at once finds them.
    connect(m_receiver, &VirtualReceiver::output, this, [this](const QByteArray &bytes) {
        if (!isOpen())
            return;
        m_in += bytes;
        emit readyRead();
    });
    connect(m_receiver, &VirtualReceiver::hungUp, this, [this] {
        if (!isOpen())
            return;
        setErrorString(tr("The receiver hung up."));
        close();
    });
}

VirtualReceiverDevice::~VirtualReceiverDevice() = default;

bool VirtualReceiverDevice::open(OpenMode mode)
{
    if (m_receiver->hasHungUp()) {
        setErrorString(tr("No such device: the receiver hung up."));
        return false;
    }
    m_in.clear();
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, which leaves m_in as
    // the one queue of received bytes.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

void VirtualReceiverDevice::close()
{
    // QIODevice::close() emits aboutToClose() while the device still counts as open, so a slot on
    // that signal can read what has arrived. Only then is m_in emptied.
    QIODevice::close();
    m_in.clear();
}

qint64 VirtualReceiverDevice::bytesAvailable() const
{
    // The base class adds the bytes it holds itself, such as those put back with ungetChar().
    return m_in.size() + QIODevice::bytesAvailable();
}

qint64 VirtualReceiverDevice::readData(char *data, qint64 maxSize)
{
    // With 4 bytes queued and 10 asked for, n is 4 and m_in ends up empty. With nothing queued the
    // result is 0, which for a sequential device means no data yet; -1 would mean that no more
    // will come.
    const qint64 n = std::min<qint64>(maxSize, m_in.size());
    if (n > 0) {
        std::memcpy(data, m_in.constData(), size_t(n));
        m_in.remove(0, n);
    }
    return n;
}

qint64 VirtualReceiverDevice::writeData(const char *data, qint64 size)
{
    if (m_receiver->hasHungUp())
        return -1;
    m_receiver->receive(QByteArray(data, size));
    return size;
}

// --- VirtualReceiverPty ---------------------------------------------------------------

VirtualReceiverPty::VirtualReceiverPty(QObject *parent) : QObject(parent)
{
    connect(&m_receiver, &VirtualReceiver::output, this, &VirtualReceiverPty::send);
    connect(&m_receiver, &VirtualReceiver::hungUp, this, &VirtualReceiverPty::close);
}

VirtualReceiverPty::~VirtualReceiverPty()
{
    close();
}

bool VirtualReceiverPty::open()
{
    if (isOpen())
        return true;
#ifdef Q_OS_LINUX
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        m_error = tr("No pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Raw line: no echo, no CR/LF translation, whatever the host does (the host's
    // serial port sets its own modes when it opens the far end).
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_master = master;
    m_slave = slave; // kept open so that the line stays up between host sessions
    m_path = QString::fromLocal8Bit(name);
    m_readNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &VirtualReceiverPty::onReadable);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    // An idle line nearly always has room, so an enabled write notifier would fire without end.
    // onWritable() switches it on only while m_out holds unsent bytes.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &VirtualReceiverPty::onWritable);
    return true;
#else
    m_error = tr("Pseudo-terminals are not available on this system.");
    return false;
#endif
}

void VirtualReceiverPty::close()
{
    // The notifiers go first, so that neither watches a descriptor that is already closed. With
    // both descriptors at -1 a second call closes nothing, which the destructor relies on after a
    // hang-up. m_path keeps the last path.
    m_readNotifier.reset();
    m_writeNotifier.reset();
#ifdef Q_OS_LINUX
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
#endif
    m_master = -1;
    m_slave = -1;
    m_out.clear();
}

#ifdef Q_OS_LINUX
void VirtualReceiverPty::onReadable()
{
    char buffer[4096];
    // The master is non-blocking, so the loop can read until nothing is left without stalling the
    // event loop on the last read().
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            m_receiver.receive(QByteArray(buffer, qsizetype(n)));
            if (m_master < 0)
                return; // hung up while handling the line
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read; EIO: no host on the line just now
    }
}

void VirtualReceiverPty::send(const QByteArray &bytes)
{
    if (m_master < 0)
        return;
    m_out += bytes;
    onWritable();
}

void VirtualReceiverPty::onWritable()
{
    // write() may take only a part: if it takes 6 of 10 queued bytes, the other 4 stay at the
    // front of m_out for the next round, still in order.
    while (!m_out.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_out.constData(), size_t(m_out.size()));
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // the line's buffer is full: wait until it takes more
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_out.isEmpty());
}
#else
// The constructor connects to send() on every platform, so it needs a body here too; open() fails
// on these systems and leaves m_master at -1.
void VirtualReceiverPty::onReadable() {}
void VirtualReceiverPty::send(const QByteArray &) {}
void VirtualReceiverPty::onWritable() {}
#endif

VirtualReceiverDevice *StartInProcessDemoReceiver(QObject *parent, int baud)
{
    auto *receiver = new VirtualReceiver;
    receiver->setBaud(baud);
    receiver->setRecording(false);
    // The receiver is made first because the device's constructor connects to it. As a child it is
    // deleted in the device's ~QObject(), after the device's own part is gone.
    auto *device = new VirtualReceiverDevice(receiver, parent);
    receiver->setParent(device); // goes with the device
    return device;
}

VirtualReceiverPty *StartDemoReceiver(QObject *parent, int baud, QString *error)
{
    auto *pty = new VirtualReceiverPty(parent);
    pty->receiver().setBaud(baud);
    pty->receiver().setRecording(false);
    if (!pty->open()) {
        if (error)
            *error = pty->errorString();
        delete pty;
        return nullptr;
    }
    return pty;
}

} // namespace tqm4
