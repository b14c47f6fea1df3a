#include "link/portsettings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSerialPortInfo>
#include <QSettings>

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
} // namespace

int ReadPortNumber(const QString &folder)
{
    QFile file(QDir(folder).filePath(PortNumberFileName));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // The first value: the text up to the first line end or comma.
    QByteArray text = file.read(256);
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
    QSaveFile file(QDir(folder).filePath(PortNumberFileName));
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
    const QSettings settings(m_file, QSettings::IniFormat);
    const QString custom = settings.value(portKey(port)).toString();
    return custom.isEmpty() ? defaultDevice(port) : custom;
}

void PortMapping::setDevice(int port, const QString &path)
{
    if (!validPort(port))
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || trimmed == defaultDevice(port))
        settings.remove(portKey(port));
    else
        settings.setValue(portKey(port), trimmed);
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
