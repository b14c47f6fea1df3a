// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Transports for the virtual receiver.
//
// VirtualReceiverDevice: an in-process QIODevice whose far end is a VirtualReceiver, for
// fast tests (hand it to SerialLink::setDevice).
//
// VirtualReceiverPty: a VirtualReceiver behind a pseudo-terminal; the device path it
// gives opens with QSerialPort like a real cable (`tqm4 emulate`, end-to-end tests, the
// desktop program's demo port).

#include "link/virtualreceiver.h"

#include <QIODevice>
#include <QString>
#include <memory>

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

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    VirtualReceiver *m_receiver;
    QByteArray m_in;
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

// The desktop program's demo port: a factory-fresh virtual receiver on a
// pseudo-terminal, paced at `baud` bit/s (0: unpaced), owned by parent. Returns nullptr
// (with *error set) when no pseudo-terminal can be had; else open it by devicePath().
VirtualReceiverPty *StartDemoReceiver(QObject *parent, int baud = 9600, QString *error = nullptr);
// The demo port where there is no pseudo-terminal: a factory-fresh virtual receiver in
// this process (device->receiver()) behind a device to hand to SerialLink::setDevice;
// both owned by parent.
VirtualReceiverDevice *StartInProcessDemoReceiver(QObject *parent, int baud = 9600);

} // namespace tqm4
