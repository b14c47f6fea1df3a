// SPDX-License-Identifier: GPL-3.0-or-later
// A port the user may not open: the advice names the group that owns the device.

#include "link/portaccess.h"
#include "link/seriallink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tqm4;

namespace {
// Checks the advice given when a serial port may not be opened, using ordinary files with chosen
// modes in place of devices. DeviceAccessGroup() is tested directly, then SerialLink is made to
// fail and its error detail is read. ownGroup() supplies the expected name: the process's
// effective group, which new files in the temporary folder normally get, or an empty string if
// that group has no entry.
QString ownGroup()
{
    const struct group *g = ::getgrgid(::getegid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}
} // namespace

class TestPortAccess : public QObject {
    Q_OBJECT
private slots:
    void groupOfTheDevice_data();
    void groupOfTheDevice();
    void permissionErrorNamesTheGroup();
};

void TestPortAccess::groupOfTheDevice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("named");
    QTest::newRow("group reads and writes") << 0660 << true;
    // The owner's bits play no part: 0060 names the group just as 0660 does.
    QTest::newRow("group reads and writes, others nothing, owner nothing") << 0060 << true;
    // Joining the group helps only if it may both read and write, so one of the two is not enough.
    QTest::newRow("group reads only") << 0640 << false;
    QTest::newRow("group writes only") << 0620 << false;
    QTest::newRow("owner only") << 0600 << false;
}

void TestPortAccess::groupOfTheDevice()
{
    QFETCH(int, mode);
    QFETCH(bool, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    QCOMPARE(DeviceAccessGroup(path), named ? ownGroup() : QString());
    // A missing file and an empty path give an empty name, as a device without group access does.
    QCOMPARE(DeviceAccessGroup(dir.filePath(QStringLiteral("missing"))), QString());
    QCOMPARE(DeviceAccessGroup(QString()), QString());
}

void TestPortAccess::permissionErrorNamesTheGroup()
{
    // Root passes the mode checks, so open() would not fail with the error this test needs.
    if (::geteuid() == 0)
        QSKIP("root may open any device: no permission error to see");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyACM0"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0060), 0);
    // The owner's bits say no, the group's yes: access() refuses the owner (this user).
    SerialLink link;
    link.setPortName(path);
    QVERIFY(!link.open());
    const QString detail = link.lastErrorDetail();
    QVERIFY2(detail.contains(QStringLiteral("'%1' group").arg(ownGroup())), qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("sudo adduser \"$USER\" %1").arg(ownGroup())), qPrintable(detail));
    QVERIFY2(!detail.contains(QStringLiteral("usermod")), qPrintable(detail));

    // With no group access either, joining the group would not help, so the same link's next
    // failure must give different advice.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0000), 0);
    QVERIFY(!link.open());
    QVERIFY2(link.lastErrorDetail().contains(QStringLiteral("ask the administrator")), qPrintable(link.lastErrorDetail()));
}

QTEST_GUILESS_MAIN(TestPortAccess)
#include "tst_portaccess.moc"
