// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the receiver: the serial devices of this machine, and a probe that tries each
// with one harmless exchange (a read of the first settings block, which changes nothing
// on the receiver).

#include <QList>
#include <QString>
#include <functional>

class QIODevice;

namespace tqm4 {

struct SerialDevice {
    QString path;         // /dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0, ...
    QString byId;         // its /dev/serial/by-id name, when it has one
    QString description;  // as the system describes the port, may be empty
    QString manufacturer;
    int vendorId = -1;    // USB vendor and product, -1 when not known
    int productId = -1;
};

// The devices that exist: /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS* and whatever else the
// system lists as a serial port, in that order, each once, with its by-id name. `devRoot`
// is "/dev" but for tests.
QList<SerialDevice> ListSerialDevices(const QString &devRoot = QStringLiteral("/dev"));
// "/dev/ttyUSB0  (usb-FTDI_..._A1-if00-port0)  0403:6001 FT232R USB UART", one line.
QString SerialDeviceLine(const SerialDevice &device);

struct ProbeResult {
    enum class Status { Answered, NoAnswer, Garbled, CannotOpen };
    Status status = Status::NoAnswer;
    QString detail;   // why the port could not be opened (permission, in use, missing)
};

// Whether 32 characters of data are a settings block 1: upper-case hex digits, beginning
// with the block's marker A5.
bool IsSettingsBlock1(const QString &data);

// Opens `path` (or the given device, in tests and demos) at 9600 bit/s and sends one read
// of settings block 1, with a second try on a garbled or late reply; it spends at most
// about `budgetMs` on the device. Answered when settings block 1 came back (IsSettingsBlock1).
ProbeResult ProbeDevice(const QString &path, int budgetMs = 1000, QIODevice *device = nullptr);

// Tries the candidates in order until one answers; `progress` (may be empty) hears of each
// before it is tried and returns false to stop. Returns the index of the device that
// answered, or -1.
int DetectReceiver(const QStringList &candidates,
                   const std::function<bool(int index, const QString &path)> &progress = {},
                   int budgetMs = 1000);

} // namespace tqm4
