// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files on arbitrary bytes: "TQ-M4.ini" (the port number) and ports.ini (the
// devices chosen for COM numbers, read through QSettings). The input's bytes up to the
// first NUL are TQ-M4.ini, the rest ports.ini. Reading must give a port 1..14 and a device
// for every COM number 1..14 (none outside), and what is written afterwards must read back.

#include "fuzz_support.h"

#include "link/portsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    EnsureApplication();
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray ini = split < 0 ? input : input.left(split);
    const QByteArray ports = split < 0 ? QByteArray() : input.mid(split + 1);
    const QString iniPath = QDir(dir.path()).filePath(PortNumberFileName);
    const QString portsPath = QDir(dir.path()).filePath(QStringLiteral("ports.ini"));
    QFile::remove(portsPath + QStringLiteral(".lock"));
    if (!writeFile(iniPath, ini) || !writeFile(portsPath, ports))
        return 0;

    const int port = ReadPortNumber(dir.path());
    if (port < 1 || port > ComPortCount)
        fail("a port number outside 1..14");

    PortMapping mapping(dir.path());
    for (int p = -1; p <= ComPortCount + 1; ++p) {
        const QString device = mapping.device(p);
        const bool valid = p >= 1 && p <= ComPortCount;
        if (valid == device.isEmpty())
            fail("a device for every COM number 1..14 and none outside");
        if (valid && mapping.resolve(p) != device)
            fail("resolve differs from device");
    }
    if (mapping.resolve(0).isEmpty())
        fail("an unknown port resolves to nothing");

    // What is written reads back.
    const int next = port % ComPortCount + 1;
    if (!WritePortNumber(dir.path(), next) || ReadPortNumber(dir.path()) != next)
        fail("a written port number does not read back");
    const QString chosen = QStringLiteral("/dev/serial/by-id/usb-fuzz-if00");
    mapping.setDevice(7, chosen);
    if (mapping.device(7) != chosen || !mapping.isCustom(7))
        fail("a chosen device does not read back");
    mapping.setDevice(7, QString());
    if (mapping.isCustom(7))
        fail("an emptied choice does not restore the default");
    return 0;
}
