// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linewake.h"

#include <QSerialPort>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <termios.h>
#endif

namespace tqm4 {

// Fetches the port's current termios settings, changes the two read-wait fields and writes them
// back, so speed and framing stay as they were.
bool SetLineWakeThreshold(QSerialPort &port, int characters)
{
#ifdef Q_OS_LINUX
    if (!port.isOpen())
        return false;
    const int fd = int(port.handle());
    termios tio{};
    if (fd < 0 || ::tcgetattr(fd, &tio) != 0)
        return false;
    // The field is one byte: unclamped, 300 would become 44.
    tio.c_cc[VMIN] = cc_t(std::clamp(characters, 0, 255));
    tio.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
#else
    Q_UNUSED(port);
    Q_UNUSED(characters);
    return false;
#endif
}

} // namespace tqm4
