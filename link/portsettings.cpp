// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSerialPortInfo>
#include <QSettings>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tqm4 {

namespace {
bool validPort(int port)
{
    return port >= 1 && port <= ComPortCount;
}

QString portKey(int port)
{
    return QStringLiteral("ports/COM%1").arg(port);
}

// Far beyond any settings file this program writes; a larger one is not read.
constexpr qint64 MaxSettingsFileBytes = 1024 * 1024;

// Up to `max` bytes of the file at path when it is a regular file (or a link to one);
// nothing for anything else. A FIFO or device there is never opened, so reading can
// never block on it (nor disturb a serial line by opening it).
std::optional<QByteArray> readRegularFile(const QString &path, qint64 max)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
#ifdef Q_OS_UNIX
    // Opened without blocking and checked again, in case the file was swapped since.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
#endif
    QByteArray data = file.read(max);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

// Whether a settings file may be read or written: absent, or a regular file (a link to
// one included). Anything else in its place (a FIFO, a device) is left alone.
bool usableSettingsFile(const QString &path)
{
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || info.isFile();
}
} // namespace

int ReadPortNumber(const QString &folder)
{
    const std::optional<QByteArray> content = readRegularFile(QDir(folder).filePath(PortNumberFileName), 256);
    if (!content)
        return 1;
    // The first value: the text up to the first line end or comma.
    QByteArray text = *content;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n' || c == ',') {
            text.truncate(i);
            break;
        }
    }
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && validPort(port) ? port : 1;
}

bool WritePortNumber(const QString &folder, int port)
{
    if (!validPort(port))
        port = 1;
    if (!QDir().mkpath(folder))
        return false;
    const QString path = QDir(folder).filePath(PortNumberFileName);
    if (!usableSettingsFile(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = QByteArray::number(port) + "\r\n";
    if (file.write(line) != line.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

PortMapping::PortMapping(const QString &folder) : m_file(QDir(folder).filePath(QStringLiteral("ports.ini")))
{
}

QString PortMapping::defaultDevice(int port)
{
#ifdef Q_OS_WIN
    // There the COM numbers are the port names themselves.
    if (port >= 1 && port <= ComPortCount)
        return QStringLiteral("COM%1").arg(port);
    return {};
#endif
    if (port >= 1 && port <= 4)
        return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
    if (port >= 5 && port <= 8)
        return QStringLiteral("/dev/ttyACM%1").arg(port - 5);
    if (port >= 9 && port <= ComPortCount)
        return QStringLiteral("/dev/ttyS%1").arg(port - 9);
    return {};
}

QString PortMapping::device(int port) const
{
    if (!validPort(port))
        return {};
    // QSettings opens the file with a blocking read: only a regular file of a sane size.
    const QFileInfo info(m_file);
    if (!readRegularFile(m_file, 0) || info.size() > MaxSettingsFileBytes)
        return defaultDevice(port);
    const QSettings settings(m_file, QSettings::IniFormat);
    const QString custom = settings.value(portKey(port)).toString();
    return custom.isEmpty() ? defaultDevice(port) : custom;
}

void PortMapping::setDevice(int port, const QString &path)
{
    if (!validPort(port) || !usableSettingsFile(m_file))
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || trimmed == defaultDevice(port))
        settings.remove(portKey(port));
    else
        settings.setValue(portKey(port), trimmed);
    settings.sync();
}

bool PortMapping::readTwice() const
{
    const QFileInfo info(m_file);
    if (!readRegularFile(m_file, 0) || info.size() > MaxSettingsFileBytes)
        return false;
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(QStringLiteral("Link/ReadTwice"), false).toBool();
}

void PortMapping::setReadTwice(bool on)
{
    if (!usableSettingsFile(m_file))
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    if (on)
        settings.setValue(QStringLiteral("Link/ReadTwice"), true);
    else
        settings.remove(QStringLiteral("Link/ReadTwice"));
    settings.sync();
}

bool PortMapping::isCustom(int port) const
{
    return device(port) != defaultDevice(port);
}

QString PortMapping::resolve(int port, const QString &overridePath) const
{
    if (!overridePath.isEmpty())
        return overridePath;
    return device(validPort(port) ? port : 1);
}

QStringList PortMapping::detectedDevices()
{
    QStringList devices;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo &entry : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        devices << entry.absoluteFilePath();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (!devices.contains(info.systemLocation()))
            devices << info.systemLocation();
    }
    return devices;
}

} // namespace tqm4
