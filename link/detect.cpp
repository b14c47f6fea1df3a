// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/detect.h"

#include "link/seriallink.h"
#include "model/memorymap.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace tqm4 {

namespace {
// ttyUSB0 < ttyUSB2 < ttyUSB10: the number compared as a number.
bool naturalLess(const QString &a, const QString &b)
{
    // Both indexes walk back over the trailing digits, so each name splits into a stem and a
    // number: "ttyUSB10" stops at i = 6, giving "ttyUSB" and 10.
    qsizetype i = a.size(), j = b.size();
    while (i > 0 && a.at(i - 1).isDigit())
        --i;
    while (j > 0 && b.at(j - 1).isDigit())
        --j;
    const QString stemA = a.left(i), stemB = b.left(j);
    if (stemA != stemB)
        return stemA < stemB;
    // Equal stems leave the number to decide, so 2 sorts before 10, where a plain string
    // comparison would put "10" first. A name without trailing digits counts as 0.
    return a.mid(i).toLongLong() < b.mid(j).toLongLong();
}
} // namespace

bool IsSettingsBlock1(const QString &data)
{
    if (data.size() != 32 || !data.startsWith(QLatin1String("A5")))
        return false;
    // Lower-case hex fails here: one 'f' among the 32 characters rejects the whole block.
    return std::all_of(data.begin(), data.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

QList<SerialDevice> ListSerialDevices(const QString &devRoot)
{
    QList<SerialDevice> devices;
    const QDir dev(devRoot);
    // The outer loop fixes the order of the families; sorting happens only within one.
    for (const char *family : {"ttyUSB*", "ttyACM*", "ttyS*"}) {
        // Device nodes are not regular files, so QDir::System is needed for them to be listed at
        // all.
        QStringList names = dev.entryList(QStringList{QString::fromLatin1(family)}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        std::sort(names.begin(), names.end(), naturalLess);
        for (const QString &name : names)
            devices.append(SerialDevice{dev.filePath(name), {}, {}, {}, -1, -1});
    }
    // The pointer goes into the list itself and holds only until the next append, which may move
    // the entries.
    const auto find = [&](const QString &path) -> SerialDevice * {
        for (SerialDevice &d : devices)
            if (d.path == path)
                return &d;
        return nullptr;
    };
    // With another root, the real ports of the machine stay out of the list.
    if (devRoot == QLatin1String("/dev")) {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
            SerialDevice *d = find(info.systemLocation());
            if (!d) {
                // A port outside the three families goes to the end, in the order the system gives
                // it.
                devices.append(SerialDevice{info.systemLocation(), {}, {}, {}, -1, -1});
                d = &devices.last();
            }
            d->description = info.description();
            d->manufacturer = info.manufacturer();
            if (info.hasVendorIdentifier())
                d->vendorId = info.vendorIdentifier();
            if (info.hasProductIdentifier())
                d->productId = info.productIdentifier();
        }
    }
    const QDir byId(dev.filePath(QStringLiteral("serial/by-id")));
    for (const QFileInfo &entry : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // The by-id entries are links; resolving one gives the device path that the list is keyed
        // by. One whose target is not listed is skipped, and of several links to one device the
        // last by name stays.
        const QString target = QFileInfo(entry.canonicalFilePath()).absoluteFilePath();
        if (SerialDevice *d = find(target))
            d->byId = entry.absoluteFilePath();
    }
    return devices;
}

QString SerialDeviceLine(const SerialDevice &device)
{
    QString line = device.path;
    if (!device.byId.isEmpty())
        line += QStringLiteral("  (%1)").arg(QFileInfo(device.byId).fileName());
    // The ids are padded to four hex digits, so 1027 prints as 0403; both must be known.
    if (device.vendorId >= 0 && device.productId >= 0)
        line += QStringLiteral("  %1:%2").arg(device.vendorId, 4, 16, QLatin1Char('0')).arg(device.productId, 4, 16, QLatin1Char('0'));
    QString what = device.manufacturer;
    // A description equal to the manufacturer is printed once.
    if (!device.description.isEmpty() && device.description != what)
        what = what.isEmpty() ? device.description : what + QLatin1Char(' ') + device.description;
    if (!what.isEmpty())
        line += QStringLiteral("  ") + what;
    return line;
}

ProbeResult ProbeDevice(const QString &path, int budgetMs, QIODevice *device)
{
    ProbeResult result;
    SerialLink link;
    if (device)
        link.setDevice(device);
    else
        link.setPortName(path);
    if (!link.open()) {
        result.status = ProbeResult::Status::CannotOpen;
        result.detail = link.lastErrorDetail();
        return result;
    }
    // Only settings block 1 itself, following the echo of its own command and read alike
    // a second time: a device that sends lines of its own is not taken for the receiver.
    QByteArray data;
    bool heard = false;
    // A port that fails during the read is reported as CannotOpen too, although it did open. A
    // reply that is accepted but is not settings block 1 counts as Garbled; when nothing was heard
    // either, the status keeps its initial NoAnswer.
    const LinkResult read = link.probeRead(SettingsBlock1Address, budgetMs, &data, &heard);
    if (read == LinkResult::PortFailure) {
        result.status = ProbeResult::Status::CannotOpen;
        result.detail = link.lastErrorDetail();
    } else if (read == LinkResult::Ok && IsSettingsBlock1(QString::fromLatin1(data))) {
        result.status = ProbeResult::Status::Answered;
    } else if (read == LinkResult::Ok || heard) {
        result.status = ProbeResult::Status::Garbled;
    }
    link.close();
    return result;
}

// The first device to answer wins and later ones are not opened, so the order of candidates
// matters. A stop through progress and a search without success both give -1. Devices are probed
// one after another: five silent ones at 1000 ms take about five seconds.
int DetectReceiver(const QStringList &candidates, const std::function<bool(int, const QString &)> &progress, int budgetMs)
{
    for (int i = 0; i < candidates.size(); ++i) {
        if (progress && !progress(i, candidates.at(i)))
            return -1;
        if (ProbeDevice(candidates.at(i), budgetMs).status == ProbeResult::Status::Answered)
            return i;
    }
    return -1;
}

} // namespace tqm4
