// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files "TQ-M4.ini" and ports.ini are read only when they are regular files:
// a FIFO, a device or a link to one in their place never blocks the program, never gets
// read for ever, and is never replaced.

#include "link/portsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tqm4;

namespace {

// Runs the call on a thread; if it has not returned after five seconds (blocked opening a
// FIFO), the FIFOs are opened for writing once to let it go, and false comes back.
bool returnsPromptly(const std::function<void()> &call, const QStringList &fifos)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool prompt = done;
    while (!done) {
        for (const QString &fifo : fifos) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    return prompt;
}

bool isFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

class TestPortSettings : public QObject {
    Q_OBJECT
private slots:
    void fifosInPlaceOfTheFiles();
    void devicesInPlaceOfTheFiles_data();
    void devicesInPlaceOfTheFiles();
    void regularFilesStillWork();
};

void TestPortSettings::fifosInPlaceOfTheFiles()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(PortNumberFileName);
    const QString ports = dir.filePath(QStringLiteral("ports.ini"));
    QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(ports).constData(), 0600), 0);

    int port = 0;
    QString device, resolved;
    bool custom = true, written = true;
    QVERIFY(returnsPromptly(
        [&] {
            port = ReadPortNumber(dir.path());
            PortMapping mapping(dir.path());
            device = mapping.device(3);
            resolved = mapping.resolve(12);
            custom = mapping.isCustom(3);
            mapping.setDevice(3, QStringLiteral("/dev/ttyUSB7"));
            written = WritePortNumber(dir.path(), 5);
        },
        {ini, ports}));
    QCOMPARE(port, 1);
    QCOMPARE(device, PortMapping::defaultDevice(3));
    QCOMPARE(resolved, PortMapping::defaultDevice(12));
    QVERIFY(!custom);
    QVERIFY(!written);
    // Neither FIFO was replaced by a regular file.
    QVERIFY(isFifo(ini));
    QVERIFY(isFifo(ports));
    // A link to a FIFO is no better.
    QTemporaryDir linked;
    QVERIFY(QFile::link(ini, linked.filePath(PortNumberFileName)));
    QVERIFY(QFile::link(ports, linked.filePath(QStringLiteral("ports.ini"))));
    QVERIFY(returnsPromptly(
        [&] {
            port = ReadPortNumber(linked.path());
            device = PortMapping(linked.path()).device(9);
        },
        {ini, ports}));
    QCOMPARE(port, 1);
    QCOMPARE(device, PortMapping::defaultDevice(9));
}

void TestPortSettings::devicesInPlaceOfTheFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("/dev/zero") << "/dev/zero";     // endless
    QTest::newRow("/dev/null") << "/dev/null";
    QTest::newRow("folder") << "/";
}

// A link to a device or a folder in place of the files: defaults, quickly, and the link
// stays a link to it.
void TestPortSettings::devicesInPlaceOfTheFiles()
{
    QFETCH(QString, target);
    if (!QFileInfo::exists(target))
        QSKIP("no such device here");
    // Never the machine's own device nodes: a writer that replaced its target would destroy
    // them when the tests run as root. A node of the same kind in a folder of the test's.
    QTemporaryDir nodes;
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISCHR(st.st_mode)) {
        const QString node = nodes.filePath(QFileInfo(target).fileName());
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, st.st_rdev) != 0)
            QSKIP("cannot make a device node here (not root)");
        target = node;
    }
    QTemporaryDir dir;
    QVERIFY(QFile::link(target, dir.filePath(PortNumberFileName)));
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("ports.ini"))));
    int port = 0;
    QString device;
    QVERIFY(returnsPromptly(
        [&] {
            port = ReadPortNumber(dir.path());
            PortMapping mapping(dir.path());
            device = mapping.device(2);
            mapping.setDevice(2, QStringLiteral("/dev/ttyACM9"));
        },
        {}));
    QCOMPARE(port, 1);
    QCOMPARE(device, PortMapping::defaultDevice(2));
    QVERIFY(!WritePortNumber(dir.path(), 4));
    QCOMPARE(QFileInfo(dir.filePath(PortNumberFileName)).symLinkTarget(), target);
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("ports.ini"))).symLinkTarget(), target);
}

void TestPortSettings::regularFilesStillWork()
{
    QTemporaryDir dir;
    QCOMPARE(ReadPortNumber(dir.path()), 1);
    QVERIFY(WritePortNumber(dir.path(), 12));
    QCOMPARE(ReadPortNumber(dir.path()), 12);
    PortMapping mapping(dir.path());
    mapping.setDevice(3, QStringLiteral("/dev/serial/by-id/usb-cable"));
    QCOMPARE(PortMapping(dir.path()).device(3), QStringLiteral("/dev/serial/by-id/usb-cable"));
    QVERIFY(PortMapping(dir.path()).isCustom(3));
    // Through a link to a regular file as well.
    QTemporaryDir linked;
    QVERIFY(QFile::link(dir.filePath(PortNumberFileName), linked.filePath(PortNumberFileName)));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("ports.ini")), linked.filePath(QStringLiteral("ports.ini"))));
    QCOMPARE(ReadPortNumber(linked.path()), 12);
    QCOMPARE(PortMapping(linked.path()).device(3), QStringLiteral("/dev/serial/by-id/usb-cable"));
    // A ports.ini of absurd size is not read.
    QFile big(dir.filePath(QStringLiteral("ports.ini")));
    QVERIFY(big.open(QIODevice::Append));
    QVERIFY(big.resize(64 * 1024 * 1024));
    big.close();
    QCOMPARE(PortMapping(dir.path()).device(3), PortMapping::defaultDevice(3));
}

QTEST_GUILESS_MAIN(TestPortSettings)
#include "tst_portsettings.moc"
