// SPDX-License-Identifier: GPL-3.0-or-later
// COM Port Setup's Detect: each device there is is tried with one harmless read off the
// window's thread, which stays free and shows the progress; the device that answered is
// selected (the COM number already standing for it, or the selected number pointed at
// it); a port in use, a silent device and no device at all each say so; Stop, closing and
// destroying the dialog mid-probe end the search safely; the list follows cables.
#include "editor/ui/comdialog.h"
#include "link/detect.h"
#include "link/portsettings.h"
#include "receiver/virtualreceiverdevice.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

using namespace tqm4;

class TestComDetect : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findsTheReceiverOnAPseudoTerminal_data();
    void findsTheReceiverOnAPseudoTerminal();
    void nothingFoundSaysWhy_data();
    void nothingFoundSaysWhy();
    void runDeviceIsTriedFirst();
    void stopEndsTheSearch();
    void windowThreadStaysFreeDuringAProbe();
    void closingOrDestroyingDuringAProbe_data();
    void closingOrDestroyingDuringAProbe();
    void listFollowsTheCables();

private:
    // Guards against a probe that is never released (the search then on the wrong
    // thread): the waits give up after this, and the test fails.
    static constexpr int DeadlockGuardMs = 10000;
    // A virtual receiver on a pseudo-terminal, or a skip where there is none.
    bool startPty();
    SerialDevice deviceAt(const QString &path) const { return SerialDevice{path, {}, {}, {}, -1, -1}; }
    QString missingDevice() const { return m_dir->filePath(QStringLiteral("ttyUSB7")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PortMapping> m_mapping;
    std::unique_ptr<ComDialog> m_dialog;
    std::unique_ptr<VirtualReceiverPty> m_pty;
};

void TestComDetect::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_mapping = std::make_unique<PortMapping>(m_dir->path());
    m_dialog = std::make_unique<ComDialog>(*m_mapping);
    m_dialog->setModeless(true);
    m_dialog->setDeviceLister([] { return QList<SerialDevice>{}; });
    m_dialog->setProbeBudget(400);
}

void TestComDetect::cleanup()
{
    m_dialog.reset();
    m_pty.reset();
    m_mapping.reset();
    m_dir.reset();
}

bool TestComDetect::startPty()
{
    m_pty = std::make_unique<VirtualReceiverPty>();
    if (!m_pty->open())
        return false;
    m_pty->receiver().loadFactoryFresh();
    return true;
}

void TestComDetect::findsTheReceiverOnAPseudoTerminal_data()
{
    QTest::addColumn<int>("mappedPort");   // a COM number already standing for it, or 0
    QTest::newRow("selected number pointed at it") << 0;
    QTest::newRow("the number standing for it") << 6;
}

void TestComDetect::findsTheReceiverOnAPseudoTerminal()
{
    QFETCH(int, mappedPort);
    if (!startPty())
        QSKIP("no pseudo-terminal here");
    const QString pty = m_pty->devicePath();
    m_pty->receiver().setBaud(9600);   // an answer that takes as long as a real one
    if (mappedPort)
        m_mapping->setDevice(mappedPort, pty);
    // A device that is gone first, then the receiver.
    m_dialog->setDeviceLister([&] { return QList<SerialDevice>{deviceAt(missingDevice()), deviceAt(pty)}; });
    m_dialog->openFor(2);
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));

    // The progress is shown as each device is tried, and the window stays live meanwhile.
    QStringList said;
    QList<int> bar;
    connect(m_dialog.get(), &ComDialog::detectProgress, this, [&](int index, int count, const QString &path) {
        QCOMPARE(count, 2);
        QVERIFY(m_dialog->isDetecting());
        said << m_dialog->detectStatus();
        bar << m_dialog->findChild<QProgressBar *>(QStringLiteral("prgDetect"))->value();
        QCOMPARE(path, index == 0 ? missingDevice() : pty);
    });
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(5);
    QSignalSpy started(m_dialog.get(), &ComDialog::detectStarted);
    QSignalSpy finished(m_dialog.get(), &ComDialog::detectFinished);
    m_dialog->findChild<QPushButton *>(QStringLiteral("cmdDetect"))->click();
    QCOMPARE(started.size(), 1);   // at once, before any device is tried
    QVERIFY(m_dialog->isDetecting());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DeadlockGuardMs);
    ticker.stop();

    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.first().first().toString(), pty);
    QCOMPARE(said, (QStringList{QStringLiteral("Trying %1 ...").arg(missingDevice()),
                                QStringLiteral("Trying %1 ...").arg(pty)}));
    QCOMPARE(bar, (QList<int>{0, 1}));
    QVERIFY2(ticks > 0, "the event loop ran while the receiver was asked");
    QVERIFY(!m_dialog->isDetecting());
    const int port = mappedPort ? mappedPort : 2;
    QVERIFY(m_dialog->findChild<QAbstractButton *>(QStringLiteral("opbCom_%1").arg(port - 1))->isChecked());
    QCOMPARE(m_dialog->pendingDevice(port), pty);
    QVERIFY2(m_dialog->detectStatus().contains(QStringLiteral("COM %1 is selected").arg(port)),
             qPrintable(m_dialog->detectStatus()));
    // The probe only read: the receiver got read commands and nothing else.
    QCOMPARE(m_pty->receiver().commands().size(), 2); // the read, and the second one that agrees
    QVERIFY(m_pty->receiver().commands().first().endsWith(QLatin1Char('R')));

    // OK keeps the choice.
    QSignalSpy chosen(m_dialog.get(), &ComDialog::portChosen);
    m_dialog->ok();
    QCOMPARE(chosen.first().first().toInt(), port);
    QCOMPARE(m_mapping->device(port), pty);
}

void TestComDetect::nothingFoundSaysWhy_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("says");
    QTest::newRow("no device") << "none" << "No serial device was found on this computer.";
    QTest::newRow("silent receiver") << "silent" << "No receiver answered on the 1 device tried.";
    QTest::newRow("device gone") << "missing" << "No receiver answered on the 1 device tried.";
    QTest::newRow("port in use") << "busy" << "is in use by another program";
}

void TestComDetect::nothingFoundSaysWhy()
{
    QFETCH(QString, case_);
    QFETCH(QString, says);
    QList<SerialDevice> devices;
    QSerialPort holder;
    if (case_ == QLatin1String("missing")) {
        devices << deviceAt(missingDevice());
    } else if (case_ != QLatin1String("none")) {
        if (!startPty())
            QSKIP("no pseudo-terminal here");
        devices << deviceAt(m_pty->devicePath());
        if (case_ == QLatin1String("silent"))
            m_pty->receiver().injectFault(VirtualReceiver::Fault::Silent, VirtualReceiver::AnyAddress, 100);
        if (case_ == QLatin1String("busy")) {
            holder.setPortName(m_pty->devicePath());
            QVERIFY(holder.open(QIODevice::ReadWrite));   // another program holds the port
        }
    }
    m_dialog->setDeviceLister([&] { return devices; });
    m_dialog->openFor(1);
    QSignalSpy finished(m_dialog.get(), &ComDialog::detectFinished);
    QVERIFY(m_dialog->detect());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DeadlockGuardMs);
    QVERIFY(!m_dialog->isDetecting());
    QCOMPARE(finished.first().first().toString(), QString());
    QVERIFY2(m_dialog->detectStatus().contains(says), qPrintable(m_dialog->detectStatus()));
    // Nothing was pointed anywhere.
    QCOMPARE(m_dialog->pendingDevice(1), PortMapping::defaultDevice(1));
    QVERIFY(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdDetect"))->isEnabled());
    QVERIFY(!m_dialog->findChild<QPushButton *>(QStringLiteral("cmdStopDetect"))->isEnabled());
}

void TestComDetect::runDeviceIsTriedFirst()
{
    // The demo's virtual receiver (or --device) is no /dev/tty* name, but is tried first;
    // being none of the machine's devices, it is never stored for a COM number.
    if (!startPty())
        QSKIP("no pseudo-terminal here");
    m_dialog->setDeviceLister([&] { return QList<SerialDevice>{deviceAt(missingDevice())}; });
    m_dialog->setRunDevice(m_pty->devicePath());
    m_dialog->openFor(4);
    QCOMPARE(m_dialog->deviceLines().size(), 2);
    QVERIFY(m_dialog->deviceLines().first().startsWith(m_pty->devicePath()));
    QSignalSpy progress(m_dialog.get(), &ComDialog::detectProgress);
    QSignalSpy finished(m_dialog.get(), &ComDialog::detectFinished);
    QVERIFY(m_dialog->detect());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DeadlockGuardMs);
    QCOMPARE(finished.first().first().toString(), m_pty->devicePath());
    QCOMPARE(progress.size(), 1);
    // It goes with the run: no COM number is pointed at it, OK keeps nothing of it.
    const QString before = m_mapping->device(4);
    QCOMPARE(m_dialog->pendingDevice(4), before);
    QVERIFY2(m_dialog->detectStatus().contains(QStringLiteral("the device of this run only")),
             qPrintable(m_dialog->detectStatus()));
    m_dialog->ok();
    for (int port = 1; port <= ComDialog::PortCount; ++port)
        QVERIFY(PortMapping(m_dir->path()).device(port) != m_pty->devicePath());
    QCOMPARE(PortMapping(m_dir->path()).device(4), before);
    // The receiver answered on the first of two devices: the search ended, the bar is full.
    auto *bar = m_dialog->findChild<QProgressBar *>(QStringLiteral("prgDetect"));
    QCOMPARE(bar->maximum(), 2);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestComDetect::stopEndsTheSearch()
{
    // Three devices; Stop pressed while the first is tried: the search ends once that
    // probe has given up, the others untried.
    m_dialog->setDeviceLister([&] {
        return QList<SerialDevice>{deviceAt(QStringLiteral("/dev/ttyUSB0")), deviceAt(QStringLiteral("/dev/ttyUSB1")),
                                   deviceAt(QStringLiteral("/dev/ttyUSB2"))};
    });
    QStringList tried;   // the prober's only; read once the search has ended
    QSemaphore entered, release;
    m_dialog->setProber([&](const QString &path, int) {
        tried << path;
        entered.release();
        release.tryAcquire(1, DeadlockGuardMs);
        return ProbeResult{ProbeResult::Status::NoAnswer, {}};
    });
    m_dialog->openFor(1);
    QSignalSpy finished(m_dialog.get(), &ComDialog::detectFinished);
    QVERIFY(m_dialog->detect());
    QVERIFY(entered.tryAcquire(1, DeadlockGuardMs));
    auto *stop = m_dialog->findChild<QPushButton *>(QStringLiteral("cmdStopDetect"));
    QVERIFY(stop->isEnabled());
    stop->click();
    QVERIFY(m_dialog->isDetecting());   // the probe in progress is let finish
    release.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DeadlockGuardMs);
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(tried, QStringList{QStringLiteral("/dev/ttyUSB0")});
    QVERIFY2(m_dialog->detectStatus().startsWith(QStringLiteral("Stopped after 1 of 3 devices")),
             qPrintable(m_dialog->detectStatus()));
    QVERIFY(!stop->isEnabled());

    // The Japanese captions.
    m_dialog->setDetectCaptions(QStringLiteral("検出"), QStringLiteral("中止"));
    QCOMPARE(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdDetect"))->text(), QStringLiteral("検出"));
    QCOMPARE(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdStopDetect"))->text(), QStringLiteral("中止"));
}

void TestComDetect::windowThreadStaysFreeDuringAProbe()
{
    // The probe waits until a timer of the window's thread lets it go: that timer can only
    // fire while the window's thread is free. Detect returns with the probe still waiting,
    // and the dialog shows the device being tried meanwhile.
    m_dialog->setDeviceLister([&] { return QList<SerialDevice>{deviceAt(QStringLiteral("/dev/ttyUSB0"))}; });
    QSemaphore release;
    std::atomic<bool> released{false};
    std::atomic<bool> onWindowThread{true};
    m_dialog->setProber([&](const QString &, int) {
        onWindowThread = QThread::currentThread() == qApp->thread();
        released = release.tryAcquire(1, DeadlockGuardMs);
        return ProbeResult{ProbeResult::Status::NoAnswer, {}};
    });
    m_dialog->openFor(1);
    QSignalSpy finished(m_dialog.get(), &ComDialog::detectFinished);
    bool sawProbeWaiting = false;
    QTimer::singleShot(0, this, [&] {
        sawProbeWaiting = m_dialog->isDetecting()
                          && m_dialog->detectStatus() == QStringLiteral("Trying /dev/ttyUSB0 ...")
                          && !m_dialog->findChild<QPushButton *>(QStringLiteral("cmdDetect"))->isEnabled();
        release.release();
    });
    QVERIFY(m_dialog->detect());
    QVERIFY(finished.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DeadlockGuardMs);
    QVERIFY2(released, "the probe was let go by the window's thread");
    QVERIFY(!onWindowThread);
    QVERIFY(sawProbeWaiting);
    QVERIFY2(m_dialog->detectStatus().startsWith(QStringLiteral("No receiver answered on the 1 device tried.")),
             qPrintable(m_dialog->detectStatus()));
}

void TestComDetect::closingOrDestroyingDuringAProbe_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
}

void TestComDetect::closingOrDestroyingDuringAProbe()
{
    // The window closes while the first of two devices is tried. Closed, the dialog ends
    // the search once that probe has given up. Destroyed, the dialog goes while the probe
    // still runs (it gives up on its own after its budget, as a real one does): the dialog
    // lets it finish, and the answer posted to it goes nowhere (the sanitizers watch).
    QFETCH(bool, destroy);
    m_dialog->setDeviceLister([&] {
        return QList<SerialDevice>{deviceAt(QStringLiteral("/dev/ttyUSB0")), deviceAt(QStringLiteral("/dev/ttyUSB1"))};
    });
    std::atomic<int> probes{0};
    std::atomic<bool> returned{false};
    QSemaphore entered, release;
    const int budgetMs = destroy ? 300 : DeadlockGuardMs;
    m_dialog->setProber([&, budgetMs](const QString &, int) {
        ++probes;
        entered.release();
        release.tryAcquire(1, budgetMs);
        returned = true;
        return ProbeResult{ProbeResult::Status::NoAnswer, {}};
    });
    m_dialog->openFor(1);
    QSignalSpy finished(m_dialog.get(), &ComDialog::detectFinished);
    QVERIFY(m_dialog->detect());
    QVERIFY(entered.tryAcquire(1, DeadlockGuardMs));
    if (destroy) {
        m_dialog.reset();
        QVERIFY(returned);
        QCoreApplication::sendPostedEvents();   // what the probe posted to the dialog, dropped with it
        QCOMPARE(finished.size(), 0);
    } else {
        m_dialog->reject();
        QVERIFY(!m_dialog->isVisible());
        release.release();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DeadlockGuardMs);
        QVERIFY(!m_dialog->isDetecting());
        QVERIFY2(m_dialog->detectStatus().startsWith(QStringLiteral("Stopped after 1 of 2 devices")),
                 qPrintable(m_dialog->detectStatus()));
    }
    QCOMPARE(probes.load(), 1);
}

void TestComDetect::listFollowsTheCables()
{
    QList<SerialDevice> devices{deviceAt(QStringLiteral("/dev/ttyS0"))};
    m_dialog->setDeviceLister([&] { return devices; });
    m_dialog->openFor(1);
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QCOMPARE(m_dialog->deviceLines(), QStringList{QStringLiteral("/dev/ttyS0")});

    // A cable plugged in: it shows with its by-id name within about a second.
    SerialDevice usb = deviceAt(QStringLiteral("/dev/ttyUSB0"));
    usb.byId = QStringLiteral("/dev/serial/by-id/usb-Maker_Cable_A1-if00-port0");
    devices.prepend(usb);
    auto *list = m_dialog->findChild<QListWidget *>(QStringLiteral("lstDevices"));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 2500);
    QCOMPARE(list->item(0)->text(), QStringLiteral("/dev/ttyUSB0  (usb-Maker_Cable_A1-if00-port0)"));

    // Pulled out again.
    devices.removeFirst();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, 2500);

    // Hidden, the list is left alone.
    m_dialog->hide();
    devices.prepend(usb);
    QTest::qWait(1300);
    QCOMPARE(list->count(), 1);
}

QTEST_MAIN(TestComDetect)
#include "tst_comdetect.moc"
