// SPDX-License-Identifier: GPL-3.0-or-later
#include "receiver/virtualreceiverdevice.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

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
    : QIODevice(parent), m_receiver(receiver), m_hungUp(receiver->hasHungUp())
{
    // Both run on the receiver's thread, whichever thread uses the device.
    connect(m_receiver, &VirtualReceiver::output, this, [this](const QByteArray &bytes) { take(bytes); },
            Qt::DirectConnection);
    connect(m_receiver, &VirtualReceiver::hungUp, this, [this] { receiverHungUp(); }, Qt::DirectConnection);
}

VirtualReceiverDevice::~VirtualReceiverDevice() = default;

// Decides how the device works: on the receiver's thread calls go straight through and a wait must
// run events, on another thread calls are queued and a wait can block.
bool VirtualReceiverDevice::onReceiverThread() const
{
    return m_receiver->thread() == QThread::currentThread();
}

// Output that comes while the device is closed is dropped. Otherwise it is stored once and
// announced three ways: the condition wakes a wait blocked on another thread, inputArrived() ends
// the event loop of a wait on this one, and readyRead() is for ordinary listeners.
void VirtualReceiverDevice::take(const QByteArray &bytes)
{
    if (!m_accepting)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_in += bytes;
        m_arrived.wakeAll();
    }
    // Emitted with the mutex released, because a directly connected slot may call bytesAvailable()
    // or read(), which lock the same non-recursive mutex. readyRead() is queued when the device
    // lives on another thread, so that it is emitted there.
    emit inputArrived();
    if (thread() == QThread::currentThread())
        emit readyRead();
    else
        QMetaObject::invokeMethod(this, [this] { emit readyRead(); }, Qt::QueuedConnection);
}

void VirtualReceiverDevice::receiverHungUp()
{
    {
        // Set and signalled under the mutex: a waiting thread tests m_hungUp under the same lock,
        // so it cannot miss the change between its test and its sleep.
        QMutexLocker lock(&m_mutex);
        m_hungUp = true;
        m_arrived.wakeAll();
    }
    // On the thread that uses the device it closes at once; elsewhere the next wait or
    // write finds the receiver gone and closes it there.
    if (m_user.load() == QThread::currentThread())
        closeIfHungUp();
    else
        emit inputArrived();
}

bool VirtualReceiverDevice::closeIfHungUp()
{
    {
        QMutexLocker lock(&m_mutex);
        // Unread input keeps the device open, so the host can still read what the receiver sent
        // before it hung up.
        if (!m_hungUp || !m_in.isEmpty())
            return false;
    }
    // The lock is gone by now, since close() takes it again. When the device was closed already,
    // the answer is still true.
    if (isOpen()) {
        setErrorString(tr("The receiver hung up."));
        close();
    }
    return true;
}

bool VirtualReceiverDevice::open(OpenMode mode)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_hungUp) {
            setErrorString(tr("No such device: the receiver hung up."));
            return false;
        }
        // Nothing left from an earlier session may be taken for an answer in this one.
        m_in.clear();
    }
    // Unbuffered keeps QIODevice from holding a read buffer of its own, so m_in is the one place
    // where input waits.
    if (!QIODevice::open(mode | QIODevice::Unbuffered))
        return false;
    m_user = QThread::currentThread(); // the link opens it on its own thread
    m_accepting = true;
    return true;
}

void VirtualReceiverDevice::close()
{
    // Cleared first, so that output arriving during the close is refused. The base class closes
    // without the mutex held, as its aboutToClose() signal runs slots and also ends a wait in
    // waitForReadyRead().
    m_accepting = false;
    QIODevice::close();
    QMutexLocker lock(&m_mutex);
    m_in.clear();
}

qint64 VirtualReceiverDevice::bytesAvailable() const
{
    QMutexLocker lock(&m_mutex);
    return m_in.size() + QIODevice::bytesAvailable();
}

bool VirtualReceiverDevice::waitForReadyRead(int msecs)
{
    if (!isOpen())
        return false;
    // One deadline for the whole wait: a wake-up without input does not start the time afresh.
    const QDeadlineTimer deadline = msecs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                              : QDeadlineTimer(msecs, Qt::PreciseTimer);
    auto hasInput = [this] {
        QMutexLocker lock(&m_mutex);
        return !m_in.isEmpty();
    };
    if (onReceiverThread()) {
        // The receiver answers from this thread's timers: they run while the wait lasts.
        while (!hasInput()) {
            // Input is tested before this line, so it wins over a hang-up or an expired deadline.
            // With msecs 0 and no input the wait ends here without running any events.
            if (closeIfHungUp() || !isOpen() || deadline.hasExpired())
                return false;
            QEventLoop loop;
            connect(this, &VirtualReceiverDevice::inputArrived, &loop, &QEventLoop::quit);
            connect(this, &QIODevice::aboutToClose, &loop, &QEventLoop::quit);
            QTimer timer;
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
            connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            // At least 1 ms, in case the deadline passes between the test above and this call. A
            // wait without end starts no timer and relies on the two signals.
            if (!deadline.isForever())
                timer.start(int(std::max<qint64>(1, deadline.remainingTime())));
            loop.exec();
        }
        return true;
    }
    {
        QMutexLocker lock(&m_mutex);
        // The loop is needed because a wait may wake without cause. wait() releases the mutex
        // while it sleeps and holds it again on return, so the test after a timeout still finds
        // input that came at the last moment.
        while (m_in.isEmpty() && !m_hungUp) {
            if (!m_arrived.wait(&m_mutex, deadline))
                break;
        }
        if (!m_in.isEmpty())
            return true;
    }
    closeIfHungUp();
    return false;
}

// Takes at most maxSize bytes and keeps the rest in order: with 36 waiting and room for 10, 10 are
// copied and 26 stay. An empty buffer gives 0, not an error.
qint64 VirtualReceiverDevice::readData(char *data, qint64 maxSize)
{
    QMutexLocker lock(&m_mutex);
    const qint64 n = std::min<qint64>(maxSize, m_in.size());
    if (n > 0) {
        std::memcpy(data, m_in.constData(), size_t(n));
        m_in.remove(0, n);
    }
    return n;
}

qint64 VirtualReceiverDevice::writeData(const char *data, qint64 size)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_hungUp) {
            setErrorString(tr("The receiver hung up."));
            return -1;
        }
    }
    // A deep copy, because the caller's buffer may be gone by the time the queued call runs on the
    // receiver's thread.
    const QByteArray bytes(data, size);
    if (onReceiverThread())
        m_receiver->receive(bytes);
    else
        QMetaObject::invokeMethod(m_receiver, [receiver = m_receiver, bytes] { receiver->receive(bytes); },
                                  Qt::QueuedConnection);
    // All bytes count as written once handed over, even if the receiver has yet to handle them.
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
    // A terminal with room is writable nearly all the time, so this notifier would fire without
    // pause. onWritable() turns it on just while output is left over.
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
    // The notifiers go before the descriptors they watch are closed; otherwise they would watch a
    // closed number, or one the system has given to another file.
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
    // Reads until nothing is left. This relies on the master being non-blocking: a blocking read
    // would hold up the thread's event loop, and the receiver's timers with it.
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
    // Joins the end of the queue even when the line could take it now, so new bytes never overtake
    // older ones.
    m_out += bytes;
    onWritable();
}

void VirtualReceiverPty::onWritable()
{
    while (!m_out.isEmpty() && m_master >= 0) {
        // A write may take just a part: of 36 bytes it may accept 20, which are removed, and the
        // loop offers the remaining 16.
        const ssize_t n = ::write(m_master, m_out.constData(), size_t(m_out.size()));
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // the line's buffer is full: wait until it takes more
    }
    // The notifier is null once close() has run.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_out.isEmpty());
}
#else
void VirtualReceiverPty::onReadable() {}
void VirtualReceiverPty::send(const QByteArray &) {}
void VirtualReceiverPty::onWritable() {}
#endif

VirtualReceiverDevice *StartInProcessDemoReceiver(QObject *parent, int baud)
{
    auto *receiver = new VirtualReceiver;
    receiver->setBaud(baud);
    receiver->setRecording(false);
    auto *device = new VirtualReceiverDevice(receiver, parent);
    // The receiver has to exist before the device, so it gets its parent afterwards. Children are
    // deleted in the QObject base destructor, after the device's own part, so the receiver
    // outlives its user.
    receiver->setParent(device); // goes with the device
    return device;
}

// --- ThreadedReceiverPty --------------------------------------------------------------

ThreadedReceiverPty::ThreadedReceiverPty(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("virtual receiver"));
    m_thread.start();
    // Made on its thread, with the timers of its receiver.
    QObject maker;
    // The pseudo-terminal does not exist yet, so this empty object serves as the target that
    // carries the call to the new thread. The blocking call returns after m_pty is set.
    maker.moveToThread(&m_thread);
    QMetaObject::invokeMethod(&maker, [this] { m_pty = new VirtualReceiverPty; }, Qt::BlockingQueuedConnection);
}

ThreadedReceiverPty::~ThreadedReceiverPty()
{
    // Deleted on its own thread, where its timers and notifiers must be stopped. That needs a
    // running event loop, so it comes before quit().
    if (m_pty)
        QMetaObject::invokeMethod(m_pty, [this] { delete m_pty; }, Qt::BlockingQueuedConnection);
    m_pty = nullptr;
    m_thread.quit();
    m_thread.wait();
}

void ThreadedReceiverPty::run(const std::function<void()> &f)
{
    // The caller waits until f has run, so f may capture its locals by reference. Called from the
    // receiver's own thread this would deadlock.
    QMetaObject::invokeMethod(m_pty, f, Qt::BlockingQueuedConnection);
}

bool ThreadedReceiverPty::open()
{
    const bool opened = call([](VirtualReceiverPty &pty) { return pty.open(); });
    // Path and message are copied here, so the getters need no call to the other thread.
    m_path = call([](VirtualReceiverPty &pty) { return pty.devicePath(); });
    m_error = call([](VirtualReceiverPty &pty) { return pty.errorString(); });
    return opened;
}

void ThreadedReceiverPty::close()
{
    call([](VirtualReceiverPty &pty) { pty.close(); });
}

ThreadedReceiverPty *StartDemoReceiver(QObject *parent, int baud, QString *error)
{
    auto *pty = new ThreadedReceiverPty(parent);
    // Set before the terminal opens, so the first answer is already paced.
    pty->onReceiver([baud](VirtualReceiver &receiver) {
        receiver.setBaud(baud);
        receiver.setRecording(false);
    });
    if (!pty->open()) {
        // The message is copied out before the object that holds it is deleted.
        if (error)
            *error = pty->errorString();
        delete pty;
        return nullptr;
    }
    return pty;
}

} // namespace tqm4
