// SPDX-License-Identifier: GPL-3.0-or-later
// The window shows what its commands act on: bank sizes changed on the Bank page or read
// from the receiver reach the memory grid, switching pages alone is no edit, a running
// transfer locks what it depends on and the commands that must wait, and a size typed
// but not confirmed is committed before a save, an export or a transfer.
#include "document_fixture.h"
#include "app/mainwindow.h"
#include "demo_window.h"
#include "scriptedmessageboxes.h"
#include "editor/ui/bankpagewidget.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "files/clonefile.h"
#include "link/seriallink.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/codecs.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "settings/defaults.h"
#include "settings/ui/settingspages.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace tqm4;

namespace {
// Every command that must not run while a transfer holds the image.
const char *const WaitingCommands[] = {
    "mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs", "mnuFileCompare",
    "mnuImport", "mnuExport", "mnuImportChannelList", "mnuExportChannelList", "mnuImportFreqList", "mnuExportFreqList",
    "mnuFilePageSetup", "mnuFilePrint",
    "mnuEditUndo", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
    "mnuReSet", "mnuReMem", "mnuReAll", "mnuWrSet", "mnuWrMem", "mnuWrAll",
    "mnuToolsVerify", "mnuToolsCheck", "mnuToolsOptions",
    "mnuHelpBackups", "mnuHelpAbout",
    "tbNew", "tbOpen", "tbSave", "tbPrint", "tbHelp",
};
} // namespace

class TestWindowState : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bankSizeChangeShowsInGrid();
    void readBankShowsNewRowsInGrid();
    void pageSwitchesAreNoEdit();
    void settingsWriteKeepsItsModel();
    void memoryReadKeepsItsView();
    void waitingCommandsDisabledDuringTransfer();
    void pendingSizeCommitted_data();
    void pendingSizeCommitted();
    void allSettingsFailureStillDoesMemory_data();
    void allSettingsFailureStillDoesMemory();

private:
    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QLineEdit *sizeBox(int bank) { return m_window->bankPage()->sizeBox(bank); }
    MemoryGrid *grid() { return m_window->memoryPage()->grid(); }
    void showView(int view)
    {
        m_window->tabs()->setCurrentIndex(2);
        m_window->memoryPage()->setSelectedView(view);
        m_window->memoryPage()->applyView();
    }
    // Types into a size box of the Bank page without leaving it.
    void typeSize(int bank, const QString &text)
    {
        m_window->tabs()->setCurrentIndex(3);
        sizeBox(bank)->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(sizeBox(bank)->hasFocus());
        sizeBox(bank)->selectAll();
        QTest::keyClicks(sizeBox(bank), text);
    }
    // Runs `probe` once, while the transfer started by `start` runs.
    // Starts a transfer, runs the probe while it runs (the window takes input meanwhile)
    // and waits for its end. False when no transfer ran.
    bool duringTransfer(const std::function<void()> &start, const std::function<void()> &probe)
    {
        start();
        const bool ran = m_window->isTransferRunning();
        if (ran)
            probe();
        return testing::WaitForJob(*m_window) && ran;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    std::unique_ptr<VirtualReceiver> &m_receiver = m_parts.receiver;
    std::unique_ptr<MainWindow> &m_window = m_parts.window;
};

void TestWindowState::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    MainWindowOptions options;
    options.configFolder = m_dir->path();
    options.backupFolder = m_dir->path() + QStringLiteral("/backups");
    testing::StartDemoWindow(m_parts, m_messages, options);
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    new QAbstractItemModelTester(grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 m_window.get());
}

void TestWindowState::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

// Bank 0 shrinks from 200 to 198: bank 1 starts at slot 198, and the grid showing bank 1
// shows that slot in its first row, the one Clear then clears.
void TestWindowState::bankSizeChangeShowsInGrid()
{
    testing::SetChannel(DocumentFixture::image(m_window->document()), 198, 145.5);
    testing::SetChannel(DocumentFixture::image(m_window->document()), 200, 433.0);
    showView(1);
    QCOMPARE(grid()->gridModel()->range().first, 200);
    typeSize(0, QStringLiteral("198"));
    sizeBox(1)->setFocus(Qt::TabFocusReason);   // leaving the box accepts the size
    QTRY_COMPARE(int(DocumentFixture::image(m_window->document()).BankSizes[0]), 198);
    m_window->tabs()->setCurrentIndex(2);

    QCOMPARE(grid()->gridModel()->range().first, 198);
    QCOMPARE(grid()->gridModel()->rowCount(), 150);
    QCOMPARE(grid()->model()->index(0, 0).data().toString(), QStringLiteral("145.500000"));
    m_messages.answers = {MessageBoxes::Answer::Ok};
    grid()->selectRow(1);
    m_window->findChild<QPushButton *>(QStringLiteral("cmbClear"))->click();
    QVERIFY(DocumentFixture::image(m_window->document()).MemText[198][FieldFrequency].isEmpty());   // the slot shown
    QCOMPARE(DocumentFixture::image(m_window->document()).MemText[200][FieldFrequency], QStringLiteral("433.000000"));
    QVERIFY(grid()->model()->index(0, 0).data().toString().isEmpty());
}

// The receiver's bank table differs from the window's: after Read Bank the grid showing
// bank 2 shows the slots of bank 2 by the sizes read.
void TestWindowState::readBankShowsNewRowsInGrid()
{
    showView(2);
    QCOMPARE(grid()->gridModel()->range().first, 350);
    m_window->tabs()->setCurrentIndex(3);
    QTest::mouseClick(button("cmbReadBank"), Qt::LeftButton);
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(sizeBox(2)->text(), QStringLiteral("250"));
    m_window->tabs()->setCurrentIndex(2);
    QCOMPARE(grid()->gridModel()->range().first, 100);
    QCOMPARE(grid()->gridModel()->rowCount(), 250);
    QCOMPARE(grid()->model()->headerData(249, Qt::Vertical).toString(), QStringLiteral("249"));
}

// Memory, then Bank, then every page: the focus passes through the size boxes, which is
// no edit: closing asks nothing.
void TestWindowState::pageSwitchesAreNoEdit()
{
    QVERIFY(!m_window->document().isModified());
    for (int tab : {2, 3, 0, 2, 3, 1, 3, 2})
        m_window->tabs()->setCurrentIndex(tab);
    QVERIFY(!m_window->document().isModified());
    // Tabbing through the size boxes without typing is no edit either.
    m_window->tabs()->setCurrentIndex(3);
    for (int bank : {0, 1, 2, 3})
        sizeBox(bank)->setFocus(Qt::TabFocusReason);
    m_window->tabs()->setCurrentIndex(0);
    QVERIFY(!m_window->document().isModified());
    m_window->close();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::SaveQuestion), 0);
}

// A click on another model while the settings are written changes nothing: the receiver
// gets the settings and the presets of the model the write started with.
void TestWindowState::settingsWriteKeepsItsModel()
{
    auto *modelT = m_window->findChild<QRadioButton *>(QStringLiteral("opbModel_2"));
    bool locked = false;
    m_receiver->clearCommands();
    QVERIFY(duringTransfer([&] { QTest::mouseClick(button("cmbTxData1"), Qt::LeftButton); },
                           [&] {
                               locked = !modelT->isEnabled();
                               QTest::mouseClick(modelT, Qt::LeftButton);
                               modelT->click();
                           }));
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(locked);
    QCOMPARE(DocumentFixture::image(m_window->document()).Settings.model, int(ModelJ));
    const QStringList commands = m_receiver->commands();
    const QStringList presetsJ = PresetCommands(PresetGroup(ModelJ));
    const QStringList presetsT = PresetCommands(PresetGroup(ModelT));
    QVERIFY(!presetsJ.isEmpty());
    QCOMPARE(commands.mid(commands.size() - int(presetsJ.size())), presetsJ);
    QVERIFY(!commands.contains(presetsT.last()) || presetsT.last() == presetsJ.last());
    QVERIFY(modelT->isEnabled());
}

// The view changed in the selector while a memory read runs: the read keeps the view it
// started with, and the controls a transfer depends on are locked meanwhile.
void TestWindowState::memoryReadKeepsItsView()
{
    showView(ViewPriority);
    QComboBox *selector = m_window->memoryPage()->bankSelector();
    QStringList lockedNames;
    m_receiver->clearCommands();
    QVERIFY(duringTransfer([&] { QTest::mouseClick(button("cmbRxData"), Qt::LeftButton); },
                           [&] {
                               const QList<QWidget *> dependents = {
                                   selector, sizeBox(0), m_window->bankPage()->linkBox(0),
                                   m_window->findChild<QWidget *>(QStringLiteral("opbModel_1")),
                                   m_window->findChild<QWidget *>(QStringLiteral("Slider1")),
                                   m_window->findChild<QWidget *>(QStringLiteral("chkBell")),
                                   m_window->findChild<QWidget *>(QStringLiteral("cmbClear")),
                                   m_window->findChild<QWidget *>(QStringLiteral("cmbReadBank")),
                                   m_window->findChild<QWidget *>(QStringLiteral("cmbTxData1"))};
                               for (QWidget *w : dependents)
                                   if (!w->isEnabled())
                                       lockedNames << w->objectName();
                               selector->setFocus(Qt::TabFocusReason);
                               QTest::keyClick(selector, Qt::Key_Down);
                           }));
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(lockedNames.size(), 9);
    int channelReads = 0;
    for (const QString &c : m_receiver->commands()) {
        bool ok = false;
        const int address = c.mid(4, 4).toInt(&ok, 16);
        if (ok && c.endsWith(QLatin1Char('R')) && address >= 0x1000)
            ++channelReads;
    }
    QCOMPARE(channelReads, 10);   // the priority channels only
    QCOMPARE(m_window->memoryPage()->selectedView(), int(ViewPriority));
    QCOMPARE(grid()->gridModel()->rowCount(), 10);
    QVERIFY(selector->isEnabled() && sizeBox(0)->isEnabled());
}

// About, Check, Open Backups Folder and every other command that must wait are disabled
// while a transfer runs, and enabled again after it.
void TestWindowState::waitingCommandsDisabledDuringTransfer()
{
    showView(ViewPriority);
    QStringList enabledDuring;
    QVERIFY(duringTransfer([&] { QTest::mouseClick(button("cmbRxData"), Qt::LeftButton); },
                           [&] {
                               for (const char *name : WaitingCommands) {
                                   QAction *a = m_window->action(QString::fromLatin1(name));
                                   QVERIFY2(a, name);
                                   if (a->isEnabled())
                                       enabledDuring << QString::fromLatin1(name);
                               }
                               m_window->action(QStringLiteral("mnuToolsCheck"))->trigger();
                           }));
    QVERIFY2(enabledDuring.isEmpty(), qPrintable(enabledDuring.join(u',')));
    QVERIFY(m_messages.shown.isEmpty());   // Check did not report on a half-read image
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("dlgCheck")));
    for (const char *name : WaitingCommands)
        QVERIFY2(m_window->action(QString::fromLatin1(name))->isEnabled(), name);   // Memory tab: all
    m_window->tabs()->setCurrentIndex(1);
    QVERIFY(!m_window->action(QStringLiteral("mnuEditUndo"))->isEnabled());
    QVERIFY(m_window->action(QStringLiteral("mnuHelpAbout"))->isEnabled());
}

void TestWindowState::pendingSizeCommitted_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << "mnuFileSave";
    QTest::newRow("save as") << "mnuFileSaveAs";
    QTest::newRow("export") << "mnuExport";
    QTest::newRow("write memory") << "mnuWrMem";
    QTest::newRow("write bank button") << "cmbWriteBank";
    QTest::newRow("close") << "close";
}

// Bank 0 typed as 150 and the command chosen from the menu (the box keeps the focus): the
// size is committed by its rule first, so the command uses it and the box keeps it.
void TestWindowState::pendingSizeCommitted()
{
    QFETCH(QString, command);
    const QString path = m_dir->filePath(QStringLiteral("sizes.QM4"));
    DocumentFixture::setFilePath(m_window->document(), path);
    m_window->setPathChooser([path](bool) { return path; });
    m_window->setCsvPathChooser([this](bool) { return m_dir->filePath(QStringLiteral("sizes.csv")); });
    typeSize(0, QStringLiteral("150"));
    QVERIFY(sizeBox(0)->hasFocus());
    if (command.startsWith(QLatin1String("cmb"))) {
        // Pressed by the keyboard's shortcut: the focus stays in the box.
        m_window->findChild<QPushButton *>(command)->click();
    } else if (command == "close") {
        // The typed size is an edit: the save question asks about it.
        m_messages.answers = {MessageBoxes::Answer::No};
        m_window->close();
        QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::SaveQuestion), 1);
    } else {
        m_window->action(command)->trigger();
    }
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.count(ScriptedMessageBoxes::Kind::Error) == 0);
    QCOMPARE(int(DocumentFixture::image(m_window->document()).BankSizes[0]), 150);
    QCOMPARE(sizeBox(0)->text(), QStringLiteral("150"));
    QVERIFY(m_window->document().isModified() || command.startsWith(QLatin1String("mnuFile")) || command == "mnuExport");
    if (command.startsWith(QLatin1String("mnuFileSave"))) {
        CloneImage saved = StartupImage();
        QCOMPARE(OpenCloneFile(saved, path), FileResult::Ok);
        QCOMPARE(int(saved.BankSizes[0]), 150);
    }
    if (command == "mnuWrMem" || command == "cmbWriteBank") {
        CloneImage onReceiver = StartupImage();
        for (int j = 0; j < 7; ++j)
            onReceiver.BankBlocks[j] = m_receiver->block(0x00C0 + 16 * j);
        DecodeBankTable(onReceiver);
        QCOMPARE(int(onReceiver.BankSizes[0]), 150);
    }
}

void TestWindowState::allSettingsFailureStillDoesMemory_data()
{
    QTest::addColumn<bool>("reading");
    QTest::newRow("Read ALL") << true;
    QTest::newRow("Write ALL") << false;
}

// The settings half of an "ALL" entry fails ten times over: its message shows once and the
// memory half still reads or writes every slot.
void TestWindowState::allSettingsFailureStillDoesMemory()
{
    QFETCH(bool, reading);
    m_receiver->injectFault(VirtualReceiver::Fault::NoReply, 0x0040, 10);
    if (!reading)
        testing::SetChannel(DocumentFixture::image(m_window->document()), 1209, 439.5);
    m_receiver->clearCommands();
    m_window->action(QLatin1String(reading ? "mnuReAll" : "mnuWrAll"))->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("Communication Error"));
    QCOMPARE(m_window->currentTab(), 3);
    QCOMPARE(grid()->gridModel()->rowCount(), RadioSlotCount);
    const QString lastSlot = QStringLiteral("AL~F%1").arg((1209 + 256) * 16, 4, 16, QLatin1Char('0')).toUpper();
    if (reading) {
        QCOMPARE(DocumentFixture::image(m_window->document()).MemText[1209][FieldFrequency], testing::FullImage().MemText[1209][FieldFrequency]);
        QVERIFY(m_receiver->commands().contains(lastSlot + QLatin1Char('R')));
    } else {
        QCOMPARE(m_receiver->block((1209 + 256) * 16), EncodeChannelRecord(DocumentFixture::image(m_window->document()), 1209));
    }
    QVERIFY(!m_window->isTransferRunning());
}

QTEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
