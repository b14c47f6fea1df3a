// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the receiver: the device list, the one-exchange probe and the search over
// candidates, against the virtual receiver in-process and behind a pseudo-terminal.

#include "link_support.h"

#include "link/detect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


using namespace tqm4;
using namespace tqm4::test;
using Fault = VirtualReceiver::Fault;

// Checks the search for the receiver from the device list up to the full detection. The list runs
// over a temporary directory laid out like a device folder, and the probe talks to a virtual
// receiver in the same process. Detection needs paths it can open itself, so there the virtual
// receiver sits behind a pseudo-terminal. Probe cases come from a table whose fault column selects
// how the receiver misbehaves before it is wrapped as a device. The receiver's command log and a
// memory copy then show what the probe really sent.
class TestDetect : public QObject {
    Q_OBJECT
private slots:
    void listsDeviceFamiliesInOrderWithTheirByIdNames();
    void probeOutcome_data();
    void probeOutcome();
    void missingDeviceCannotBeOpened();
    void detectFindsTheDeviceThatAnswers();
};

void TestDetect::listsDeviceFamiliesInOrderWithTheirByIdNames()
{
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    // The files are created out of order, so the listing has to sort them. ttyUSB2 must come
    // before ttyUSB10, which holds only when the numbers are compared as numbers, and tty0 must be
    // left out altogether.
    for (const char *name : {"ttyS1", "ttyUSB10", "ttyACM0", "ttyUSB2", "tty0", "ttyS0"}) {
        QFile f(dev.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dev.path()).mkpath(QStringLiteral("serial/by-id")));
    // Only ttyUSB2 gets a by-id link, so the same listing shows both a resolved name and, for
    // ttyUSB10, an empty one.
    QVERIFY(QFile::link(dev.filePath(QStringLiteral("ttyUSB2")),
                        dev.filePath(QStringLiteral("serial/by-id/usb-Maker_Cable_123-if00-port0"))));

    const QList<SerialDevice> devices = ListSerialDevices(dev.path());
    QStringList names;
    for (const SerialDevice &d : devices)
        names << QFileInfo(d.path).fileName();
    QCOMPARE(names, (QStringList{"ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS1"}));
    QCOMPARE(QFileInfo(devices.first().byId).fileName(), QStringLiteral("usb-Maker_Cable_123-if00-port0"));
    QVERIFY(devices.at(1).byId.isEmpty());
    QVERIFY(SerialDeviceLine(devices.first()).contains(QLatin1String("(usb-Maker_Cable_123-if00-port0)")));

    // Without a by-id name the line is built from the USB ids and descriptions; 0x0403 has to
    // appear as 0403, padded to four hex digits.
    SerialDevice usb{QStringLiteral("/dev/ttyUSB0"), {}, QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), 0x0403, 0x6001};
    QCOMPARE(SerialDeviceLine(usb), QStringLiteral("/dev/ttyUSB0  0403:6001  FTDI FT232R USB UART"));
}

namespace {
// These two share the fault column with the Fault values and with -1 for no fault. They must
// differ from every Fault value, because probeOutcome compares against them first and casts
// whatever else is not negative to Fault.
constexpr int OwnLines = 100;
constexpr int NoMarker = 101;
} // namespace

void TestDetect::probeOutcome_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("maxCommands");
    // The read and a second one, isolated, that agrees.
    QTest::newRow("answers") << -1 << int(ProbeResult::Status::Answered) << 2;
    QTest::newRow("silent") << int(Fault::Silent) << int(ProbeResult::Status::NoAnswer) << 2;
    QTest::newRow("garbled") << int(Fault::Garbled) << int(ProbeResult::Status::Garbled) << 2;
    // Lines of 32 characters between CR LF, every 50 ms: not settings block 1.
    QTest::newRow("a device that talks on its own") << OwnLines << int(ProbeResult::Status::Garbled) << 2;
    // A framed reply of 32 hex digits without the block's marker.
    QTest::newRow("32 hex digits without the marker") << NoMarker << int(ProbeResult::Status::Garbled) << 2;
}

// The probe reads settings block 1 and nothing else, tries at most twice, and never writes.
void TestDetect::probeOutcome()
{
    QFETCH(int, fault);
    QFETCH(int, expected);
    QFETCH(int, maxCommands);
    VirtualReceiver receiver;
    if (fault == OwnLines) {
        receiver.injectFault(Fault::Silent, VirtualReceiver::AnyAddress, 100); // no loop-back either
        receiver.setOwnLines(50);
    } else if (fault == NoMarker) {
        receiver.setBlock(SettingsBlock1Address, QStringLiteral("0500FF8100060000FFFFFFFF00011E03"));
    } else if (fault >= 0) {
        // The fault applies to whichever address is asked for, so the case does not depend on what
        // the probe reads.
        receiver.injectFault(Fault(fault), VirtualReceiver::AnyAddress, 100);
    }
    VirtualReceiverDevice device(&receiver);
    // Copied before the probe so that the last check can show that the receiver's memory came
    // through unchanged.
    const QByteArray before = receiver.memory();
    // The path is empty because the device is handed in directly.
    const ProbeResult r = ProbeDevice(QString(), 200, &device);
    QCOMPARE(int(r.status), expected);
    QVERIFY(receiver.commandCount() >= 1);
    // One command is enough when the receiver answers; the failing rows allow one repeat and no
    // more.
    QVERIFY(receiver.commandCount() <= maxCommands);
    for (const QString &c : receiver.commands())
        QCOMPARE(c, QStringLiteral("AL~F0040R"));
    QCOMPARE(receiver.memory(), before);
}

void TestDetect::missingDeviceCannotBeOpened()
{
    QTemporaryDir dir;
    // The temporary directory is empty, so the path cannot exist and opening fails before any
    // exchange. The status must tell this apart from a device that stays silent.
    const ProbeResult r = ProbeDevice(dir.filePath(QStringLiteral("ttyUSB9")), 200);
    QCOMPARE(r.status, ProbeResult::Status::CannotOpen);
    QVERIFY(!r.detail.isEmpty());
}

void TestDetect::detectFindsTheDeviceThatAnswers()
{
#ifndef Q_OS_LINUX
    QSKIP("the virtual receiver's pseudo-terminal is Linux-only");
#else
    ThreadedReceiverPty pty; // the link blocks on its port: the receiver runs beside it
    if (!pty.open())
        QSKIP("no pseudo-terminal here");
    QTemporaryDir dir;
    QStringList tried;
    const QStringList candidates{dir.filePath(QStringLiteral("ttyUSB0")), pty.devicePath()};
    const int found = DetectReceiver(candidates, [&](int, const QString &path) {
        tried << path;
        return true;
    }, 300);
    QCOMPARE(found, 1);
    QCOMPARE(tried, candidates);

    // Stopped from the progress callback: nothing more is tried.
    tried.clear();
    QCOMPARE(DetectReceiver(candidates, [&](int i, const QString &path) {
                 tried << path;
                 return i == 0;
             }, 300),
             -1);
    QCOMPARE(tried.size(), 2);
#endif
}

QTEST_GUILESS_MAIN(TestDetect)
#include "tst_detect.moc"
