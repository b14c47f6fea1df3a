// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands that talk to the receiver share: the messages and progress bar of a
// transfer on standard error, and the device to use (--device, or the port the desktop
// program remembers).

#include "link/transfers.h"

#include <QString>

namespace tqm4::cli {

// True when standard error is a terminal (progress is drawn only there).
bool standardErrorIsTerminal();

// Standard error for the messages; a progress bar when standard error is a terminal.
class TerminalObserver : public TransferObserver {
public:
    TerminalObserver();
    ~TerminalObserver() override;

    void transferError(const QString &message, const QString &detail) override;
    void progressStarted(int maximum) override;
    void progressChanged(int value) override;
    void progressFinished() override;

    bool failed = false;
    QString message; // the last message shown ("COM Port Error", "Communication Error", ...)

private:
    void draw(int value);
    void endBar();

    QString m_lastLine;
    bool m_tty;
    bool m_active = false;
    int m_maximum = 0;
    int m_drawn = -1;
};

// The serial device of a transfer.
struct DeviceChoice {
    QString path;
    bool remembered = false; // from the desktop program's port, not --device
    int port = 0;            // that port's COM number
    QString folder;          // the desktop program's configuration folder
};

// The device given with --device; without one, the COM port the desktop program remembers
// (its "TQ-M4.ini") and the device that port stands for (its "ports.ini"), both in the
// desktop program's configuration folder.
DeviceChoice chooseDevice(const QString &deviceOption);
// The desktop program's configuration folder, as it computes it.
QString desktopConfigFolder();

// After a failed transfer on a remembered port: which device it was and how to pick
// another ("tqm4: COM 3 stands for /dev/ttyUSB2 ..."). Nothing for a --device.
void explainDevice(const DeviceChoice &device);

} // namespace tqm4::cli
