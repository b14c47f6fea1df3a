// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer controller: one transfer at a time, the document locked and every waiting
// command disabled while it runs, the pending edits committed first, and an exception
// said as an internal error, never as a cable fault.
#include "document_fixture.h"
#include "app/transfercontroller.h"
#include "editor/document.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "link/virtualreceiverdevice.h"
#include "model/memorymap.h"
#include "scriptedmessageboxes.h"
#include "settings/defaults.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <stdexcept>

using namespace tqm4;

class TestTransferController : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void runLocksAndDisables();
    void exceptionIsAnInternalError_data();
    void exceptionIsAnInternalError();
    void observerSaysWhichTablesChanged();
    void failedWriteSaysWhichBlocksMayHaveBeenWritten();

private:
    QWidget *m_window = nullptr;
    Document *m_doc = nullptr;
    SerialLink *m_link = nullptr;
    ScriptedMessageBoxes m_messages;
    TransferController *m_controller = nullptr;
};

void TestTransferController::init()
{
    m_messages.clear();
    m_window = new QWidget;
    m_doc = new Document(m_window);
    DocumentFixture::image(*m_doc) = StartupImage();
    m_link = new SerialLink(m_window);
    m_controller = new TransferController(*m_doc, *m_link, m_messages, m_window);
}

void TestTransferController::cleanup()
{
    delete m_window;
}

void TestTransferController::runLocksAndDisables()
{
    QAction waiting(QStringLiteral("About"));
    QAction alreadyOff(QStringLiteral("Modify"));
    alreadyOff.setEnabled(false);
    m_controller->addWaitingCommand(&waiting);
    m_controller->addWaitingCommand(&alreadyOff);
    QSignalSpy started(m_controller, &TransferController::started);
    QSignalSpy finished(m_controller, &TransferController::finished);
    QSignalSpy pending(m_doc, &Document::pendingEditsRequested);
    bool inside = false;
    const bool ok = m_controller->run([&] {
        inside = true;
        [&] {
            QCOMPARE(pending.size(), 1);   // committed before the lock
            QVERIFY(m_controller->isRunning());
            QVERIFY(m_doc->isLocked());
            QVERIFY(!waiting.isEnabled());
            QCOMPARE(started.size(), 1);
            QVERIFY(!m_controller->run([] { return true; }));   // a second one is refused
        }();
        return true;
    });
    QVERIFY(inside);
    QVERIFY(ok);
    QVERIFY(!m_controller->isRunning());
    QVERIFY(!m_doc->isLocked());
    QVERIFY(waiting.isEnabled());
    QVERIFY(!alreadyOff.isEnabled());   // the controller gives back only what it took
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(m_messages.shown.isEmpty());
}

void TestTransferController::exceptionIsAnInternalError_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("runtime_error") << 0 << "bad table";
    QTest::newRow("bad_alloc") << 1 << "Out of memory.";
    QTest::newRow("anything") << 2 << "An unknown exception.";
}

void TestTransferController::exceptionIsAnInternalError()
{
    QFETCH(int, kind);
    QSignalSpy finished(m_controller, &TransferController::finished);
    const bool ok = m_controller->run([kind]() -> bool {
        if (kind == 0)
            throw std::runtime_error("bad table");
        if (kind == 1)
            throw std::bad_alloc();
        throw 42;
    });
    QVERIFY(!ok);
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().text, InternalErrorMessage);
    QVERIFY(m_messages.shown.first().text != ComPortErrorMessage);
    QTEST(m_messages.shown.first().detail, "detail");
    QVERIFY(!m_doc->isLocked());   // the window is usable again
    QCOMPARE(finished.size(), 1);
}

// The link's reports arrive as the document's announcements; the VFO read also as a meaning
// of its own (the window makes band 0 current).
void TestTransferController::observerSaysWhichTablesChanged()
{
    QSignalSpy banks(m_doc, &Document::banksChanged);
    QSignalSpy channels(m_doc, &Document::slotsChanged);
    QSignalSpy settings(m_doc, &Document::settingsChanged);
    QSignalSpy vfo(m_doc, &Document::vfoChanged);
    QSignalSpy vfoRead(m_controller, &TransferController::vfoRead);
    QSignalSpy modified(m_doc, &Document::modifiedChanged);
    m_controller->run([&] {
        TransferObserver &observer = *m_controller;
        observer.bankSizesChanged();
        observer.linksChanged();
        observer.channelsChanged();
        observer.settingsChanged();
        observer.vfoChanged();
        DocumentFixture::setModified(*m_doc, true);   // as a read sets it
        return true;
    });
    QCOMPARE(banks.size(), 2);
    QCOMPARE(channels.size(), 1);
    QCOMPARE(settings.size(), 1);
    QCOMPARE(vfo.size(), 1);
    QCOMPARE(vfoRead.size(), 1);
    QVERIFY(!modified.isEmpty());
    QCOMPARE(modified.last().first().toBool(), true);
}

// A write that stops on a block no answer comes for: the error box's detail says which
// blocks may have been written.
void TestTransferController::failedWriteSaysWhichBlocksMayHaveBeenWritten()
{
    VirtualReceiver receiver;
    VirtualReceiverDevice device(&receiver);
    m_link->setDevice(&device);
    m_link->setReplyTimeout(10);
    receiver.injectFault(VirtualReceiver::Fault::NoReply, LinkBlockAddress, 100);
    const bool ok = m_controller->run(QString(), [&](CloneImage &image) {
        return WriteBankTransfer(image, *m_link, *m_controller);
    });
    m_link->setDevice(nullptr);
    QVERIFY(!ok);
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().text, CommunicationErrorMessage);
    QCOMPARE(m_messages.shown.first().detail,
             QStringLiteral("Blocks 00C0-0120, 0260 may have been written and may differ from what the "
                            "receiver held. A new write, or Write Changes, mends it."));
}

QTEST_MAIN(TestTransferController)
#include "tst_transfercontroller.moc"
