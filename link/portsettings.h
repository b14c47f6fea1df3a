// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The COM port number and what it stands for on this machine.
//
// COM 1..14 keep their numbers; each stands for a device path: by default COM 1-4
// /dev/ttyUSB0-3, COM 5-8 /dev/ttyACM0-3, COM 9-14 /dev/ttyS0-5 (on Windows COM n is
// the port "COMn" itself). The user can point a number at any other path (a
// /dev/serial/by-id name, a typed one); that choice is kept with QSettings in the
// configuration folder given to PortMapping.
//
// The chosen number itself lives in "TQ-M4.ini" in the same kind of folder (the program
// passes QStandardPaths::AppConfigLocation): the number as decimal text and CR LF.

#include <QString>
#include <QStringList>

namespace tqm4 {

constexpr int ComPortCount = 14;
inline const QString PortNumberFileName = QStringLiteral("TQ-M4.ini");

// The port number kept in folder/"TQ-M4.ini": 1..14; a missing or unreadable file, one
// that is not a regular file (a FIFO there is never opened, so this never blocks), or a
// value outside 1..14, gives 1.
int ReadPortNumber(const QString &folder);
// Writes the number and CR LF to folder/"TQ-M4.ini" (creating the folder); false when it
// cannot be written or something other than a regular file stands in its place. Numbers
// outside 1..14 are written as 1.
bool WritePortNumber(const QString &folder, int port);

class PortMapping {
public:
    // Keeps its choices in folder/"ports.ini", read only when it is a regular file (of at
    // most 1 MiB): anything else there gives the defaults and is never written.
    explicit PortMapping(const QString &folder);

    // The device a COM number stands for when nothing else was chosen; "" outside 1..14.
    static QString defaultDevice(int port);
    // The device a COM number stands for now.
    QString device(int port) const;
    // Points a COM number at another device; an empty path (or the default) restores the
    // default.
    void setDevice(int port, const QString &path);
    bool isCustom(int port) const;
    // The device to open for a port, unless a one-run override (--device) is given.
    QString resolve(int port, const QString &overridePath = QString()) const;

    // Serial devices seen on this machine, for the COM dialog to offer: the stable
    // /dev/serial/by-id names first, then the ports the system lists.
    static QStringList detectedDevices();

    // Whether every block read is read twice and taken only when both agree (kept beside
    // the devices; off unless chosen).
    bool readTwice() const;
    void setReadTwice(bool on);

    QString settingsFile() const { return m_file; }

private:
    QString m_file;
};

} // namespace tqm4
