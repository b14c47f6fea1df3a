// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Transports for the virtual receiver.
//
// VirtualReceiverDevice: an in-process QIODevice whose far end is a VirtualReceiver, for
// fast tests (hand it to SerialLink::setDevice). The link may use it on the receiver's
// own thread (then a wait for input runs that thread's events, the receiver's timers
// among them) or on another thread (then a wait blocks on the device's input).
//
// VirtualReceiverPty: a VirtualReceiver behind a pseudo-terminal; the device path it
// gives opens with QSerialPort like a real cable (`tqm4 emulate`, end-to-end tests, the
// desktop program's demo port). A link that blocks on its port must not run on the
// pseudo-terminal's thread: ThreadedReceiverPty runs one on a thread of its own.

#include "receiver/virtualreceiver.h"

#include <QIODevice>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

class QSocketNotifier;

namespace tqm4 {

class VirtualReceiverDevice : public QIODevice {
    Q_OBJECT
public:
    // The receiver is not owned and must outlive the device.
    explicit VirtualReceiverDevice(VirtualReceiver *receiver, QObject *parent = nullptr);
    ~VirtualReceiverDevice() override;

    VirtualReceiver *receiver() const { return m_receiver; }
    bool isSequential() const override { return true; }
    // Refused once the receiver has hung up (a pulled cable stays pulled).
    bool open(OpenMode mode) override;
    void close() override;
    qint64 bytesAvailable() const override;
    // Waits up to msecs (-1: for ever) for input; false when none came or the receiver
    // hung up (the device is then closed). On the receiver's thread the thread's events
    // run meanwhile.
    bool waitForReadyRead(int msecs) override;

signals:
    // Input came from the receiver (emitted on the receiver's thread).
    void inputArrived();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool onReceiverThread() const;
    void take(const QByteArray &bytes);
    void receiverHungUp();
    bool closeIfHungUp();

    VirtualReceiver *m_receiver;
    mutable QMutex m_mutex;        // guards m_in and m_hungUp
    QWaitCondition m_arrived;
    QByteArray m_in;
    bool m_hungUp = false;
    std::atomic<bool> m_accepting{false}; // open: the receiver's output is kept
    std::atomic<QThread *> m_user{nullptr}; // the thread that opened it (the link's)
};

// A pseudo-terminal: Linux only (elsewhere open() fails with a message, and the in-process
// device serves instead).
class VirtualReceiverPty : public QObject {
    Q_OBJECT
public:
    explicit VirtualReceiverPty(QObject *parent = nullptr);
    ~VirtualReceiverPty() override;

    VirtualReceiver &receiver() { return m_receiver; }

    // Opens the pseudo-terminal; false with errorString() when it cannot.
    bool open();
    bool isOpen() const { return m_master >= 0; }
    // The path to open on the host side, e.g. /dev/pts/7.
    QString devicePath() const { return m_path; }
    QString errorString() const { return m_error; }
    // Closes the pseudo-terminal: the host side sees the cable go.
    void close();

private:
    void onReadable();
    void onWritable();
    void send(const QByteArray &bytes);

    VirtualReceiver m_receiver;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QString m_error;
    QByteArray m_out;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
};

// A VirtualReceiverPty on a thread of its own, made and destroyed there: a link in this
// process may block on its port. Everything done to the receiver goes through call(),
// which runs on the receiver's thread and waits for it.
class ThreadedReceiverPty : public QObject {
    Q_OBJECT
public:
    explicit ThreadedReceiverPty(QObject *parent = nullptr);
    ~ThreadedReceiverPty() override;

    // Opens the pseudo-terminal; false with errorString() when it cannot.
    bool open();
    QString devicePath() const { return m_path; }
    QString errorString() const { return m_error; }
    // The host side sees the cable go.
    void close();

    // Runs f(pty) on the receiver's thread and gives back what it returns.
    template <typename F>
    auto call(F &&f) -> std::invoke_result_t<F, VirtualReceiverPty &>
    {
        using R = std::invoke_result_t<F, VirtualReceiverPty &>;
        if constexpr (std::is_void_v<R>) {
            run([&] { f(*m_pty); });
        } else {
            R result{};
            run([&] { result = f(*m_pty); });
            return result;
        }
    }
    // The same on the receiver itself.
    template <typename F>
    auto onReceiver(F &&f) -> std::invoke_result_t<F, VirtualReceiver &>
    {
        return call([&](VirtualReceiverPty &pty) { return f(pty.receiver()); });
    }
    // The pseudo-terminal, living on the other thread: for connecting to its receiver's
    // signals (say with a context object of that thread) and nothing else.
    VirtualReceiverPty *pty() const { return m_pty; }

private:
    void run(const std::function<void()> &f);

    QThread m_thread;
    VirtualReceiverPty *m_pty = nullptr;
    QString m_path;
    QString m_error;
};

// The desktop program's demo port: a factory-fresh virtual receiver on a
// pseudo-terminal on a thread of its own, paced at `baud` bit/s (0: unpaced), owned by
// parent. Returns nullptr (with *error set) when no pseudo-terminal can be had; else open
// it by devicePath().
ThreadedReceiverPty *StartDemoReceiver(QObject *parent, int baud = 9600, QString *error = nullptr);
// The demo port where there is no pseudo-terminal: a factory-fresh virtual receiver in
// this process (device->receiver()) behind a device to hand to SerialLink::setDevice;
// both owned by parent.
VirtualReceiverDevice *StartInProcessDemoReceiver(QObject *parent, int baud = 9600);

} // namespace tqm4
