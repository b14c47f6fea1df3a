// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the transfer jobs: one job at a time, the document locked and every
// waiting command disabled while it runs (the window's thread stays free), the pending
// edits committed first, and at the end the image handed back as one step of the edit
// history, a write included.
#include "document_fixture.h"
#include "app/transfercontroller.h"
#include "document/document.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/bankstate.h"
#include "model/memorymap.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tqm4;
using tqm4::testing::FullImage;

class TestTransferController : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void jobLocksAndDisables();
    void writeIsOneStepThatUndoes();
    void stoppedJobSaysCancelled();

private:
    // Waits for the job's end (the window's thread runs its events meanwhile).
    JobResult waitForEnd();
    QTemporaryDir m_dir;
    QWidget *m_window = nullptr;
    Document *m_doc = nullptr;
    JobRunner *m_jobs = nullptr;
    TransferController *m_controller = nullptr;
    std::unique_ptr<VirtualReceiver> m_receiver;
    std::unique_ptr<VirtualReceiverDevice> m_device;
};

void TestTransferController::init()
{
    m_window = new QWidget;
    m_doc = new Document(m_window);
    DocumentFixture::image(*m_doc) = StartupImage();
    m_doc->markClean();
    m_jobs = new JobRunner(m_window);
    m_controller = new TransferController(*m_doc, *m_jobs, m_window);
    m_controller->setBackupFolder(m_dir.filePath(QStringLiteral("backups")));
    m_receiver = std::make_unique<VirtualReceiver>();
    m_receiver->loadImage(FullImage());
    m_device = std::make_unique<VirtualReceiverDevice>(m_receiver.get());
    m_jobs->setDevice(m_device.get());
    m_jobs->setReplyTimeout(20);
}

void TestTransferController::cleanup()
{
    delete m_window;   // the runner ends its worker first
    m_device.reset();
    m_receiver.reset();
}

JobResult TestTransferController::waitForEnd()
{
    // The receiver answers on this thread: its events run without pause meanwhile.
    JobResult ended;
    QEventLoop loop;
    const auto connection = connect(m_controller, &TransferController::finished, this, [&](const JobResult &result) {
        ended = result;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (m_controller->isRunning())
        loop.exec();
    disconnect(connection);
    return ended;
}

void TestTransferController::jobLocksAndDisables()
{
    QAction waiting(QStringLiteral("About"));
    QAction alreadyOff(QStringLiteral("Modify"));
    alreadyOff.setEnabled(false);
    m_controller->addWaitingCommand(&waiting);
    m_controller->addWaitingCommand(&alreadyOff);
    QSignalSpy pending(m_doc, &Document::pendingEditsRequested);
    QSignalSpy locks(m_doc, &Document::lockChanged);

    QVERIFY(m_controller->start(JobKind::ReadBank));
    // start() returned at once: the job runs beside the window's thread.
    QCOMPARE(pending.size(), 1);   // committed before the lock
    QVERIFY(m_controller->isRunning());
    QVERIFY(m_doc->isLocked());
    QCOMPARE(locks.size(), 1);
    QVERIFY(!waiting.isEnabled());
    QVERIFY(!m_controller->start(JobKind::ReadMemory));   // a second one is refused
    const JobResult result = waitForEnd();

    QVERIFY(result.outcome.ok());
    QVERIFY(!m_controller->isRunning());
    QVERIFY(!m_doc->isLocked());
    QCOMPARE(locks.size(), 2);
    QVERIFY(waiting.isEnabled());
    QVERIFY(!alreadyOff.isEnabled());   // the controller gives back only what it took
    QCOMPARE(m_doc->undoText(), QStringLiteral("Read Bank"));
    QVERIFY(m_doc->image().BankSizes == FullImage().BankSizes);
}

// A write changes the image (bank sizes over 1000 channels are cut as sent): it is one
// step of the history, and Undo gives the image as it was before the write.
void TestTransferController::writeIsOneStepThatUndoes()
{
    CloneImage image = FullImage();
    image.BankSizes[0] = qint16(image.BankSizes[0] + 500);   // more than 1000 channels in all
    m_doc->replaceImage(image);
    const CloneImage before = m_doc->image();
    QVERIFY(m_controller->start(JobKind::WriteMemory, ViewAll));
    const JobResult result = waitForEnd();
    QVERIFY2(result.outcome.ok(), qPrintable(LinkResultMessage(result.outcome.result)));
    QCOMPARE(m_doc->undoText(), QStringLiteral("Write Memory"));
    QVERIFY(m_doc->image().BankSizes != before.BankSizes);   // the cut, as the receiver holds it
    m_doc->undo();
    QVERIFY(m_doc->image().BankSizes == before.BankSizes);
    QVERIFY(m_doc->image().BankBlocks == before.BankBlocks);
    QVERIFY(m_doc->image().MemEnable == before.MemEnable);
    QVERIFY(m_doc->image().LinkFlags == before.LinkFlags);
}

// Stopped on the user's word: the job ends at the end of the exchange in progress, as
// cancelled (no message is due), and the document is free again.
void TestTransferController::stoppedJobSaysCancelled()
{
    m_receiver->setAnswerLatency(5);
    QSignalSpy progress(m_controller, &TransferController::progressMoved);
    QVERIFY(m_controller->start(JobKind::ReadMemory, ViewAll));
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 20000);
    m_jobs->stop();
    const JobResult result = waitForEnd();
    QCOMPARE(result.outcome.result, LinkResult::Cancelled);
    QVERIFY(result.outcome.stopped());
    QVERIFY(!m_doc->isLocked());
}

QTEST_MAIN(TestTransferController)
#include "tst_transfercontroller.moc"
