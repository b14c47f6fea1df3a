// SPDX-License-Identifier: GPL-3.0-or-later
// Tool > Write > Changes in the window: a summary against the baseline, OK and Cancel;
// only the changed records (and the shared blocks they touch) go out and are read back;
// the baseline follows every read and write and outlives a restart; without a baseline,
// or with one of another model, the whole memory is offered instead.
#include "document_fixture.h"
#include "app/mainwindow.h"
#include "app/stringtable.h"
#include "app/transfercontroller.h"
#include "demo_window.h"
#include "document/document.h"
#include "editor/ui/memorypage.h"
#include "files/backups.h"
#include "link/seriallink.h"
#include "link/writechanges.h"
#include "model/codecs.h"
#include "model/memorymap.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "scriptedmessageboxes.h"

#include <QAction>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tqm4;
using Kind = ScriptedMessageBoxes::Kind;
using Answer = MessageBoxes::Answer;

class TestWriteChangesWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesOnlyTheChangesAfterTheSummary();
    void fullWriteOffered_data();
    void fullWriteOffered();
    void plainWritesAndReadsMoveTheBaseline();
    void failuresKeepTheBaseline();
    void readBackMismatchSaysSo();
    void baselineOutlivesARestart();

private:
    void makeWindow();
    QString backups() const { return m_dir->filePath(QStringLiteral("backups")); }
    // The newest backup's name; empty when there is none.
    QString newestBackup() const
    {
        const QStringList list = ListBackups(backups());
        return list.isEmpty() ? QString() : list.first();
    }
    // Tool > Read > ALL, which sets the baseline whole.
    void readAll();
    // Three channels changed as the edit dialog would leave them.
    void editThreeChannels();
    // The write commands the receiver got for channel records, by slot.
    QList<int> channelWrites() const;

    // Holds the configuration and the backups folder. It stays the same over a restart inside a
    // test, which is how a new window finds the old backups, and init() replaces it so that no
    // baseline leaks into the next test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by the windows of all tests. Answers go in before a command is run, and the boxes it
    // raised are read from here afterwards.
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    // These two are references to the pointers in m_parts, so they follow along when makeWindow()
    // fills the parts again. They must stay declared after m_parts, because members are
    // initialised in the order of declaration.
    std::unique_ptr<VirtualReceiver> &m_receiver = m_parts.receiver;
    std::unique_ptr<MainWindow> &m_window = m_parts.window;
};

void TestWriteChangesWindow::init()
{
    // The folder has to exist before makeWindow(), which takes both of its paths from it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    makeWindow();
}

void TestWriteChangesWindow::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

// Also serves as the second half of a restart: after EndDemoWindow() it starts a window on the
// same folders, so what that window knows of earlier transfers comes from disk.
void TestWriteChangesWindow::makeWindow()
{
    MainWindowOptions options;
    options.configFolder = m_dir->path();
    options.backupFolder = backups();
    testing::StartDemoWindow(m_parts, m_messages, options);
}

void TestWriteChangesWindow::readAll()
{
    m_window->toolReadAll();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(m_window->document().hasBaseline());
    QVERIFY(m_window->document().baselineOrigin().startsWith(QStringLiteral("Read ALL, ")));
    QVERIFY(PlanChanges(m_window->document().image(), m_window->document().baseline()).isEmpty());
    m_receiver->clearCommands();
}

void TestWriteChangesWindow::editThreeChannels()
{
    CloneImage &image = DocumentFixture::image(m_window->document());
    testing::SetChannel(image, 5, 145.5);
    testing::SetChannel(image, 17, 433.125, 0, 2);
    testing::SetChannel(image, 230, 121.5, 1, 3);
    DocumentFixture::setModified(m_window->document(), true);
    m_window->document().announce(Document::Slots);
}

QList<int> TestWriteChangesWindow::channelWrites() const
{
    QList<int> slotList;
    // "AL~F" + address + "W" + data
    for (const QString &line : m_receiver->commands()) {
        // Characters 0 to 3 are the fixed start, 4 to 7 the address in hex and 8 the direction.
        // "AL~F1030W..." is thus a write to 0x1030, while a line with R in that place is skipped.
        if (line.mid(8, 1) != QLatin1String("W"))
            continue;
        const int address = line.mid(4, 4).toInt(nullptr, 16);
        // The slot is found by trying every channel address. A write to a shared block matches
        // none and adds nothing, and slots come out in the order they were sent, twice if written
        // twice.
        for (int s = 0; s < RadioSlotCount; ++s)
            if (ChannelAddress(s) == address)
                slotList << s;
    }
    return slotList;
}

void TestWriteChangesWindow::writesOnlyTheChangesAfterTheSummary()
{
    QAction *entry = m_window->action(QStringLiteral("mnuWrChanges"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Changes(&C)..."));
    QCOMPARE(StringText(1320, Language::Japanese), QStringLiteral("変更分(&C)..."));
    QVERIFY(m_window->transfers().waitingCommands().contains(entry));

    readAll();
    if (QTest::currentTestFailed())
        return;
    editThreeChannels();

    // Cancel on the summary sends nothing.
    m_messages.answers = {Answer::Cancel};
    entry->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Confirm), 1);
    const QString summary = m_messages.lastText();
    QVERIFY2(summary.contains(QLatin1String("3 channels: ")), qPrintable(summary));
    QVERIFY2(summary.contains(QLatin1String("Against the receiver's memory as of Read ALL, ")), qPrintable(summary));
    QVERIFY(m_receiver->commands().isEmpty());

    // OK: the three records, read back; the menu entry waits meanwhile.
    bool disabledMeanwhile = false;
    const auto during = connect(&m_window->transfers(), &TransferController::progressMoved, this,
                                [&] { disabledMeanwhile = disabledMeanwhile || !entry->isEnabled(); });
    m_messages.clear();
    m_messages.answers = {Answer::Ok};
    entry->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    disconnect(during);
    QCOMPARE(m_messages.count(Kind::Confirm), 1);
    QCOMPARE(m_messages.count(Kind::Error), 0);
    QVERIFY(disabledMeanwhile);
    QVERIFY(entry->isEnabled());
    QCOMPARE(channelWrites(), (QList<int>{5, 17, 230}));
    for (int s : {5, 17, 230})
        QCOMPARE(m_receiver->block(ChannelAddress(s)), EncodeChannelRecord(m_window->document().image(), s));
    QVERIFY(m_window->statusBar()->currentMessage().startsWith(QStringLiteral("Changes written: ")));
    QVERIFY(m_window->document().baselineOrigin().startsWith(QStringLiteral("Write changes, ")));
    QCOMPARE(newestBackup().contains(QLatin1String("_before-write_changes")), true);

    // Written: nothing left to write, and nothing sent for it.
    m_receiver->clearCommands();
    m_messages.clear();
    entry->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Notice), 1);
    QVERIFY(m_messages.lastText().startsWith(QStringLiteral("Nothing to write")));
    QVERIFY(m_receiver->commands().isEmpty());
}

void TestWriteChangesWindow::fullWriteOffered_data()
{
    QTest::addColumn<bool>("baseline");   // a Read ALL first (then another model is chosen)
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("says");
    QTest::newRow("no baseline, cancel") << false << false << "has no record of what the receiver holds";
    QTest::newRow("no baseline, ok") << false << true << "has no record of what the receiver holds";
    QTest::newRow("other model, cancel") << true << false << "cannot be told apart";
    QTest::newRow("other model, ok") << true << true << "cannot be told apart";
}

void TestWriteChangesWindow::fullWriteOffered()
{
    QFETCH(bool, baseline);
    QFETCH(bool, ok);
    QFETCH(QString, says);
    if (baseline) {
        readAll();
        if (QTest::currentTestFailed())
            return;
        const int other = m_window->document().image().Settings.model == ModelE ? ModelJ : ModelE;
        QVERIFY(m_window->document().chooseModel(other));
    } else {
        QVERIFY(!m_window->document().hasBaseline());   // an empty backups folder
    }
    editThreeChannels();
    m_receiver->clearCommands();
    m_messages.answers = {ok ? Answer::Ok : Answer::Cancel};
    m_window->toolWriteChanges();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Confirm), 1);
    QVERIFY2(m_messages.lastText().contains(says), qPrintable(m_messages.lastText()));
    QVERIFY(m_messages.lastText().contains(QLatin1String("Write the whole memory (Memory of All) instead?")));
    if (!ok) {
        QVERIFY(m_receiver->commands().isEmpty());
        return;
    }
    // The plain memory write of "All": every record goes out.
    QCOMPARE(m_messages.count(Kind::Error), 0);
    QCOMPARE(channelWrites().size(), RadioSlotCount);
    QCOMPARE(m_window->memoryPage()->shownView(), int(ViewAll));
    for (int s : {5, 17, 230})
        QCOMPARE(m_receiver->block(ChannelAddress(s)), EncodeChannelRecord(m_window->document().image(), s));
    // The whole memory written is the baseline now.
    QVERIFY(m_window->document().hasBaseline());
    QVERIFY(PlanChanges(m_window->document().image(), m_window->document().baseline()).channels.isEmpty());
}

void TestWriteChangesWindow::plainWritesAndReadsMoveTheBaseline()
{
    readAll();
    if (QTest::currentTestFailed())
        return;
    // A memory write of bank 0 holding slot 5 takes that write into the baseline.
    editThreeChannels();
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(0);
    m_window->memoryPage()->applyView();
    QVERIFY(ViewRange(m_window->document().image(), 0).contains(5));
    QVERIFY(!ViewRange(m_window->document().image(), 0).contains(230));
    m_window->memoryWrite();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Error), 0);
    const ChangePlan left = PlanChanges(m_window->document().image(), m_window->document().baseline());
    QVERIFY(!left.channels.contains(5));
    QVERIFY(left.channels.contains(230));   // not written: still a change
    QVERIFY(m_window->document().baselineOrigin().startsWith(QStringLiteral("Memory write of Bank 0, ")));

    // A read of the receiver's changed bank table takes it; the records stay as they were.
    CloneImage changed = m_window->document().image();
    changed.BankSizes[0] = qint16(changed.BankSizes[0] - 1);
    changed.BankSizes[BankCount] = qint16(changed.BankSizes[BankCount] + 1);
    m_receiver->loadImage(changed);
    m_window->readBank();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Error), 0);
    QCOMPARE(m_window->document().baseline().BankSizes[0], changed.BankSizes[0]);
    QVERIFY(PlanChanges(m_window->document().image(), m_window->document().baseline()).channels.contains(230));
}

void TestWriteChangesWindow::failuresKeepTheBaseline()
{
    readAll();
    if (QTest::currentTestFailed())
        return;
    editThreeChannels();
    const QString origin = m_window->document().baselineOrigin();
    m_receiver->injectFault(VirtualReceiver::Fault::Silent, VirtualReceiver::AnyAddress, 1000);
    m_messages.answers = {Answer::Ok};
    m_window->toolWriteChanges();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Error), 1);
    QCOMPARE(m_messages.shown.last().text, CommunicationErrorMessage);
    QVERIFY(!m_window->isTransferRunning());
    QCOMPARE(m_window->document().baselineOrigin(), origin);
    QCOMPARE(PlanChanges(m_window->document().image(), m_window->document().baseline()).channels,
             (QList<int>{5, 17, 230}));

    // A failed plain write of the whole memory keeps it too, and after a restart the
    // baseline is the read, not the image that failed to go out.
    m_messages.clear();
    m_window->memoryPage()->setSelectedView(ViewAll);
    m_window->toolWriteMemory();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Error), 1);
    QCOMPARE(m_window->document().baselineOrigin(), origin);
    QVERIFY2(newestBackup().contains(QLatin1String("_before-write_memory")),
             qPrintable(ListBackups(backups()).join(QLatin1Char(' '))));
    testing::EndDemoWindow(m_parts);
    makeWindow();
    QVERIFY(m_window->document().baselineSource().contains(QLatin1String("_read_all")));
    QVERIFY(m_window->document().baseline().MemValue[5][FieldFrequency] != 145.5);   // not the edit
}

void TestWriteChangesWindow::readBackMismatchSaysSo()
{
    readAll();
    if (QTest::currentTestFailed())
        return;
    testing::SetChannel(DocumentFixture::image(m_window->document()), 3, 145.5);
    m_window->document().announce(Document::Slots);
    // The receiver loses the record right after acknowledging it.
    const int address = ChannelAddress(3);
    const QString written = EncodeChannelRecord(m_window->document().image(), 3);
    bool lost = false;
    // Looked at as each answer goes out: before the read-back of the record can come in.
    connect(m_receiver.get(), &VirtualReceiver::output, this, [&] {
        if (!lost && m_receiver->block(address) == written) {
            m_receiver->setBlock(address, QString(32, QLatin1Char('F')));
            lost = true;
        }
    });
    const QString origin = m_window->document().baselineOrigin();
    m_messages.answers = {Answer::Ok};
    m_window->toolWriteChanges();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(lost);
    QCOMPARE(m_messages.count(Kind::Error), 1);
    QCOMPARE(m_messages.shown.last().text, QStringLiteral("Verify Error"));
    QVERIFY2(m_messages.shown.last().detail.contains(QLatin1String("1030")), qPrintable(m_messages.shown.last().detail));
    // What did not arrive stays a change.
    QCOMPARE(m_window->document().baselineOrigin(), origin);
    QCOMPARE(PlanChanges(m_window->document().image(), m_window->document().baseline()).channels, QList<int>{3});
}

void TestWriteChangesWindow::baselineOutlivesARestart()
{
    readAll();
    if (QTest::currentTestFailed())
        return;
    const QString backup = newestBackup();
    QVERIFY(backup.contains(QLatin1String("_read_all")));
    testing::EndDemoWindow(m_parts);
    makeWindow();
    Document &doc = m_window->document();
    QVERIFY(doc.hasBaseline());
    QCOMPARE(doc.baselineSource(), QStringLiteral("backup ") + backup);
    for (int s : {0, 5, 230, 1209})
        QCOMPARE(EncodeChannelRecord(doc.baseline(), s), m_receiver->block(ChannelAddress(s)));

    // The summary names it.
    CloneImage image = doc.baseline();
    testing::SetChannel(image, 5, 145.5);
    DocumentFixture::image(doc) = image;
    doc.announce(Document::Everything);
    m_messages.answers = {Answer::Cancel};
    m_window->toolWriteChanges();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.lastText().contains(QStringLiteral("Against the receiver's memory as of backup ") + backup));
    QVERIFY(m_messages.lastText().contains(QLatin1String("1 channel: ")));

    // Written: the next start compares with what was written.
    m_messages.clear();
    m_messages.answers = {Answer::Ok};
    m_window->toolWriteChanges();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Error), 0);
    const QString written = newestBackup();
    QVERIFY(written.contains(QLatin1String("_before-write_changes")));
    testing::EndDemoWindow(m_parts);
    makeWindow();
    QCOMPARE(m_window->document().baselineSource(), QStringLiteral("backup ") + written);
    QCOMPARE(m_window->document().baseline().MemValue[5][FieldFrequency], 145.5);
}

QTEST_MAIN(TestWriteChangesWindow)
#include "tst_writechanges_window.moc"
