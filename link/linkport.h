// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link's port: the serial port it opens (9600 bit/s, 8N1, no flow control), or a
// device handed to it; why it could not be opened or stopped working, in the user's words
// and then the system's; the line's wake threshold; and the blocking wait on it, one slice
// at a time. It is used on the link's thread only: the serial port is made on the thread
// that opens it, as a child of the link.

#include <QByteArray>
#include <QIODevice>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <functional>

class QObject;
class QSerialPort;

namespace tqm4 {

class LinkPort {
public:
    // owner: the link (the serial port's parent, and the context of every connection).
    explicit LinkPort(QObject *owner);
    ~LinkPort();
    LinkPort(const LinkPort &) = delete;
    LinkPort &operator=(const LinkPort &) = delete;

    void setPortName(const QString &devicePath) { m_portName = devicePath; }
    QString portName() const { return m_portName; }
    // A device to use instead of a serial port (not owned; nullptr: the serial port).
    void setDevice(QIODevice *device) { m_injected = device; }

    bool isOpen() const;
    // Opens the port; on failure errorDetail() says why (a permission problem, a busy
    // port, a missing device).
    bool open();
    // Closes it; keepFailure keeps a failure noted meanwhile (a close in the middle of an
    // exchange ends that exchange as a port failure).
    void close(bool keepFailure = false);
    // The open device is a serial port (its line has a known speed).
    bool isSerialPort() const;

    // The device failed since it was opened (it vanished, closed or stopped working);
    // the first failure's words are kept in errorDetail().
    bool failed() const { return m_failed; }
    void fail(const QString &why);
    QString errorDetail() const { return m_errorDetail; }
    void setErrorDetail(const QString &detail) { m_errorDetail = detail; }

    // Characters arrived while no wait runs (the link's thread runs its events).
    void setOnReadyRead(std::function<void()> onReadyRead) { m_onReadyRead = std::move(onReadyRead); }

    // Sends the line and hands it to the driver; false (with the detail) when it could
    // not be sent.
    bool send(const QByteArray &line);
    // Reads what is there into a small buffer rather than a new array per call, and no
    // more than is there (asking for more wakes the port's reading again): with a receiver
    // that hands over one character at a time this runs once per character.
    template <typename Take>
    void readAvailable(Take take);
    // One slice of a wait: blocks until characters come or the slice (at most
    // `sliceMs`, at most `ms`) is over.
    void wait(qint64 ms, int sliceMs);

    // How many characters the serial line collects before the port is reported readable
    // (0: every character; see linewake.h); nothing on another device.
    void setWakeThreshold(int characters);
    int wakeThreshold() const { return m_wakeThreshold; }
    // At a reply's deadline: the characters the line holds below the threshold are
    // taken in too.
    void takeHeldCharacters();

private:
    QIODevice *device() const { return m_attached.data(); }
    void attach();
    void detach();
    QString describeOpenFailure() const;
    static QString unpluggedText(const QString &systemText);

    QObject *m_owner;
    QSerialPort *m_port = nullptr;   // a child of the owner; used unless a device was handed in
    QPointer<QIODevice> m_injected;
    QPointer<QIODevice> m_attached;  // the device whose signals are connected
    QString m_portName;
    QString m_errorDetail;
    bool m_failed = false;
    int m_wakeThreshold = 0;
    std::function<void()> m_onReadyRead;
};

template <typename Take>
void LinkPort::readAvailable(Take take)
{
    QIODevice *from = device();
    if (!from)
        return;
    char buffer[256];
    for (qint64 available = from->bytesAvailable(); available > 0;) {
        const qint64 n = from->read(buffer, std::min<qint64>(available, sizeof buffer));
        if (n <= 0)
            break;
        available -= n;
        take(buffer, n);
    }
}

} // namespace tqm4
