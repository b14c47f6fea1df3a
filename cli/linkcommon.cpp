// SPDX-License-Identifier: GPL-3.0-or-later
// The device choice and the terminal observer of the transfer commands.

#include "cli/linkcommon.h"

#include "cli/command.h"
#include "link/portsettings.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

namespace tqm4::cli {

bool standardErrorIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return ::_isatty(::_fileno(stderr)) != 0;
#endif
}

TerminalObserver::TerminalObserver() : m_tty(standardErrorIsTerminal()) {}

TerminalObserver::~TerminalObserver()
{
    endBar();
}

void TerminalObserver::transferError(const QString &text, const QString &detail)
{
    endBar();
    failed = true;
    message = text;
    QString line = QStringLiteral("tqm4: ") + text;
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + detail + QLatin1Char(')');
    // A run of two transfers (settings, then memory) that fail alike says so once.
    if (line == m_lastLine)
        return;
    m_lastLine = line;
    printError(line);
}

void TerminalObserver::progressStarted(int maximum)
{
    m_maximum = maximum;
    m_drawn = -1;
    m_active = true; // drawn from the first step on
}

void TerminalObserver::progressChanged(int value)
{
    draw(value);
}

void TerminalObserver::progressFinished()
{
    endBar();
}

void TerminalObserver::draw(int value)
{
    if (!m_tty || !m_active)
        return;
    constexpr int Width = 40;
    const int total = m_maximum + 1;
    const int done = std::clamp(value, 0, total);
    const int filled = total > 0 ? done * Width / total : 0;
    if (filled == m_drawn)
        return; // redraw only when the bar moves
    m_drawn = filled;
    std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(filled, '#').constData(),
                 QByteArray(Width - filled, '.').constData(), done, total);
    std::fflush(stderr);
}

void TerminalObserver::endBar()
{
    if (m_tty && m_active) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    m_active = false;
}

QString desktopConfigFolder()
{
    // The desktop program runs under the same application and organization names.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

DeviceChoice chooseDevice(const QString &deviceOption)
{
    DeviceChoice choice;
    if (!deviceOption.isEmpty()) {
        choice.path = deviceOption;
        return choice;
    }
    choice.remembered = true;
    choice.folder = desktopConfigFolder();
    choice.port = ReadPortNumber(choice.folder);
    choice.path = PortMapping(choice.folder).resolve(choice.port);
    return choice;
}

void explainDevice(const DeviceChoice &device)
{
    if (!device.remembered)
        return;
    printError(QStringLiteral("tqm4: the device was %1: COM %2, the port the desktop program remembers (%3); "
                              "give another with --device DEV")
                   .arg(device.path.isEmpty() ? QStringLiteral("none") : device.path)
                   .arg(device.port)
                   .arg(QDir::toNativeSeparators(QDir(device.folder).filePath(PortNumberFileName))));
}

} // namespace tqm4::cli
