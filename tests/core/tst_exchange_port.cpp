// SPDX-License-Identifier: GPL-3.0-or-later
// The port number file "TQ-M4.ini" and the COM-number-to-device mapping.

#include "link/portsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;

// Each test makes its own QTemporaryDir and hands its path to the code under test, so no stored
// port or device choice passes from one test to another and they can run in any order.
class TestExchangePort : public QObject {
    Q_OBJECT
private slots:
    void readPortNumber_data();
    void readPortNumber();
    void writePortNumber();
    void mapping();
};

// Only 1 to 14 come through as written. 0 and 15, the nearest values outside that range, give 1,
// as do a negative number, text and an absent file.
void TestExchangePort::readPortNumber_data()
{
    QTest::addColumn<QByteArray>("content"); // "missing": no file
    QTest::addColumn<int>("port");
    QTest::newRow("no file") << QByteArray("missing") << 1;
    QTest::newRow("3") << QByteArray("3\r\n") << 3;
    QTest::newRow("14") << QByteArray("14\r\n") << 14;
    QTest::newRow("14 without line end") << QByteArray("14") << 14;
    QTest::newRow("LF line end") << QByteArray("7\n") << 7;
    QTest::newRow("0") << QByteArray("0\r\n") << 1;
    QTest::newRow("15") << QByteArray("15\r\n") << 1;
    QTest::newRow("-3") << QByteArray("-3\r\n") << 1;
    // Unlike the "missing" row, this one does create the file, with zero bytes in it.
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("junk") << QByteArray("COM3\r\n") << 1;
}

void TestExchangePort::readPortNumber()
{
    QFETCH(QByteArray, content);
    QFETCH(int, port);
    QTemporaryDir dir;
    if (content != "missing") {
        // The QFile must stay inside this block: its destructor flushes and closes it, so the
        // bytes are on disk before ReadPortNumber opens the same path.
        QFile file(dir.filePath(QStringLiteral("TQ-M4.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(ReadPortNumber(dir.path()), port);
}

void TestExchangePort::writePortNumber()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/tqm4")); // made on the way
    QVERIFY(WritePortNumber(folder, 12));
    QFile file(QDir(folder).filePath(QStringLiteral("TQ-M4.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opened without QIODevice::Text, so the CR LF is compared byte for byte.
    QCOMPARE(file.readAll(), QByteArray("12\r\n"));
    QCOMPARE(ReadPortNumber(folder), 12);
    // A folder that cannot be made: false, nothing else happens.
    QFile blocker(dir.filePath(QStringLiteral("plain-file")));
    // Opening for writing creates the file. A path that runs through a plain file cannot become a
    // folder, so making "plain-file/sub" must fail.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!WritePortNumber(dir.filePath(QStringLiteral("plain-file/sub")), 2));
}

void TestExchangePort::mapping()
{
    QTemporaryDir dir;
    PortMapping mapping(dir.path());
    // Three runs of numbers, each counting its devices from 0: 1-4 ttyUSB, 5-8 ttyACM, 9-14 ttyS.
    // So 14 gives ttyS5 (14 - 9), and 15 has no device.
    QCOMPARE(mapping.device(1), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(mapping.device(4), QStringLiteral("/dev/ttyUSB3"));
    QCOMPARE(mapping.device(5), QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(mapping.device(8), QStringLiteral("/dev/ttyACM3"));
    QCOMPARE(mapping.device(9), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(mapping.device(14), QStringLiteral("/dev/ttyS5"));
    QCOMPARE(mapping.device(15), QString());

    const QString byId = QStringLiteral("/dev/serial/by-id/usb-Clone_Cable-if00-port0");
    mapping.setDevice(2, byId);
    QVERIFY(mapping.isCustom(2));
    // Kept: a new mapping on the same folder sees the choice.
    PortMapping again(dir.path());
    QCOMPARE(again.device(2), byId);
    QCOMPARE(again.resolve(2), byId);
    // A device given as second argument wins over the stored choice.
    QCOMPARE(again.resolve(2, QStringLiteral("/dev/pts/4")), QStringLiteral("/dev/pts/4"));
    // A null string drops the choice, and 2 falls back to ttyUSB1. The fresh mappings below show
    // that the removal was stored too.
    again.setDevice(2, QString());
    QCOMPARE(PortMapping(dir.path()).device(2), QStringLiteral("/dev/ttyUSB1"));
    QVERIFY(!PortMapping(dir.path()).isCustom(2));
}

QTEST_GUILESS_MAIN(TestExchangePort)
#include "tst_exchange_port.moc"
