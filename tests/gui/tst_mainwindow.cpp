// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: string table, page switch, menus, the memory transfers against the
// in-process virtual receiver, the COM port dialog, closing with the save question.
#include "document_fixture.h"
#include "app/aboutdialog.h"
#include "app/mainwindow.h"
#include "jobs/jobrunner.h"
#include "app/transfercontroller.h"
#include "demo_window.h"
#include "scriptedmessageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/bankpagewidget.h"
#include "editor/ui/comdialog.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/modifydialog.h"
#include "files/clonefile.h"
#include "link/portsettings.h"
#include "link/seriallink.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/codecs.h"
#include "model/memorymap.h"
#include "model_fixtures.h"
#include "settings/ui/settingspages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

using namespace tqm4;

// Drives a real main window through Qt Test slots, with a virtual receiver standing in for the
// radio and scripted answers standing in for message boxes. Before each test or data row, init()
// makes a fresh folder and window, and cleanup() takes the window down again, so tests share no
// document, port choice or saved file. A typical test selects a page, clicks a button or triggers
// an action, waits for the job if it started a transfer, then checks the widgets, the document
// image, the receiver's blocks and the recorded boxes. Widgets and actions are looked up by object
// name, so renaming one breaks the tests that use it.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void languageChoice();
    void captionsByLanguage_data();
    void captionsByLanguage();
    void sizeTabsAndStatusBar();
    void pageSwitch();
    void toolbarAndStatusBarToggle();
    void memoryReadThroughWindow();
    void memoryWriteThroughWindow();
    void readBankFailureEnablesButtons();
    void failedWriteSaysWhichBlocksMayHaveBeenWritten();
    void secondTransferRefused();
    void closeDuringTransfer();
    void toolReadAllSwitchesPages();
    void comDialog();
    void editModifyOpensCurrentRow();
    void vfoEditAndModelChange();
    void startupFile();
    void closing_data();
    void closing();
    void aboutWindow();

private:
    // The default language is English, so tests that compare captions without naming a language
    // rely on this default.
    void makeWindow(Language language = Language::English);
    // Searches the whole widget tree by object name, so the button need not be on the current
    // page. It gives null when no push button has that name, and callers use the result unchecked.
    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(QString::fromLatin1(name)); }

    // Declared first and so destroyed last: the folder outlives the window parts that keep their
    // files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One object serves all tests. It hands out the prepared answers and records the boxes in
    // shown, so init() must clear it or counts would carry over from the test before.
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    // This and m_window are references to the pointers inside m_parts, not copies. When
    // makeWindow() fills m_parts again, both names reach the new objects at once. They must stay
    // declared after m_parts, which they bind to.
    std::unique_ptr<VirtualReceiver> &m_receiver = m_parts.receiver;
    std::unique_ptr<MainWindow> &m_window = m_parts.window;
};

// Qt Test calls this before each test function and again for each data row. The folder must exist
// before makeWindow(), which takes the configuration path from it.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    makeWindow();
}

// Qt Test runs this after a failed check too, so the window is ended before the next init()
// replaces the folder beneath it.
void TestMainWindow::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

// May be called again within a test, as captionsByLanguage() does to get a window in another
// language. The folder stays the same for both windows.
void TestMainWindow::makeWindow(Language language)
{
    MainWindowOptions options;
    options.language = language;
    // Keeps the port number file and the device mapping inside the temporary folder, where the
    // tests look for them and where the user's own configuration is not touched.
    options.configFolder = m_dir->path();
    options.backupFolder = m_dir->path() + QStringLiteral("/backups");
    testing::StartDemoWindow(m_parts, m_messages, options);
}

// Checks the order of precedence: an explicit option comes first, then the TQM4_LANG variable when
// the option is empty. Of the two locales tried, the Japanese one gives Japanese and the German
// one falls back to English.
void TestMainWindow::languageChoice()
{
    QCOMPARE(LanguageForLocale(QLocale(QLocale::Japanese, QLocale::Japan)), Language::Japanese);
    QCOMPARE(LanguageForLocale(QLocale(QLocale::German, QLocale::Germany)), Language::English);
    QCOMPARE(ChooseLanguage(QStringLiteral("ja")), Language::Japanese);
    qputenv("TQM4_LANG", "ja");
    QCOMPARE(ChooseLanguage(QString()), Language::Japanese);
    QCOMPARE(ChooseLanguage(QStringLiteral("en")), Language::English);   // the option wins
    qputenv("TQM4_LANG", "english");
    QCOMPARE(ChooseLanguage(QString()), Language::English);
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    qunsetenv("TQM4_LANG");
    QCOMPARE(StringText(1013, Language::Japanese), QString::fromUtf16(u"COM ポートセットアップ(&C)"));
    QCOMPARE(StringText(4242, Language::English), QStringLiteral("4242"));   // no entry: the id
}

// The language travels as an int and is cast back in the test, so the enum itself need not be a
// test data type. The plain literals in the English row reach the QString columns because Qt Test
// converts them.
void TestMainWindow::captionsByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("readAll");
    QTest::addColumn<QString>("newTip");
    QTest::newRow("English") << int(Language::English) << "File(&F)" << "Edit(&E)" << "ALL(&A)" << "New";
    QTest::newRow("Japanese") << int(Language::Japanese) << QString::fromUtf16(u"ﾌｧｲﾙ(&F)")
                              << QString::fromUtf16(u"編集(&E)") << QString::fromUtf16(u"すべて(&A)")
                              << QString::fromUtf16(u"新規作成");
}

// Replaces the English window from init() with one in the row's language. QTEST compares a value
// with the named column of the current row.
void TestMainWindow::captionsByLanguage()
{
    QFETCH(int, language);
    makeWindow(Language(language));
    QTEST(m_window->action(QStringLiteral("mnuFileAction"))->text(), "file");
    QTEST(m_window->action(QStringLiteral("mnuEditAction"))->text(), "edit");
    QTEST(m_window->action(QStringLiteral("mnuReAll"))->text(), "readAll");
    QTEST(m_window->action(QStringLiteral("tbNew"))->toolTip(), "newTip");
    // The action's data holds the Japanese caption in both rows, while the tool tip follows the
    // language. The data must therefore not be translated along with the tip.
    QCOMPARE(m_window->action(QStringLiteral("tbNew"))->data().toString(), QString::fromUtf16(u"新規作成"));
    QCOMPARE(m_window->action(QStringLiteral("mnuFileNew"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QVERIFY(m_window->action(QStringLiteral("mnuFilePageSetup"))->isEnabled());
    QCOMPARE(m_window->windowTitle(), AppTitle);
}

// Pins what a new window looks like before any input: fixed size, four pages with the first one
// current, filled status panels and no progress bar.
void TestMainWindow::sizeTabsAndStatusBar()
{
    QCOMPARE(m_window->size(), QSize(622, 527));
    QTabWidget *tabs = m_window->tabs();
    QCOMPARE(tabs->objectName(), QStringLiteral("TabStrip1"));
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Settings 1"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("Bank"));
    QCOMPARE(tabs->currentIndex(), 0);
    auto *time = m_window->findChild<QLabel *>(QStringLiteral("sbPanel3"));
    QVERIFY(time && !time->text().isEmpty());
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("sbPanel2"))->text().isEmpty());
    QVERIFY(!m_window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->isVisible());
}

// Walks through the pages by 0-based tab index. The modify action is enabled on pages 0 and 2 and
// disabled on 1 and 3, and the frame of a page that was left is disabled.
void TestMainWindow::pageSwitch()
{
    // The object name says undo, but this is the action that opens the modify dialog, as
    // editModifyOpensCurrentRow() shows.
    QAction *modify = m_window->action(QStringLiteral("mnuEditUndo"));
    QVERIFY(modify->isEnabled());
    m_window->tabs()->setCurrentIndex(1);
    QVERIFY(!modify->isEnabled());
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("Frame1_0"))->isEnabled());
    m_window->tabs()->setCurrentIndex(2);
    QVERIFY(modify->isEnabled());
    // Polls instead of checking once, because focus may arrive only after the event loop has
    // handled pending events.
    QTRY_VERIFY(m_window->memoryPage()->bankSelector()->hasFocus());
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("Frame1_1"))->isEnabled());
    m_window->tabs()->setCurrentIndex(3);
    QVERIFY(!modify->isEnabled());
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("Frame1_3"))->isEnabled());
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("Frame1_2"))->isEnabled());
}

// The check mark and the bar's visibility must change together. The status bar can be left hidden
// at the end, since the next test gets a new window.
void TestMainWindow::toolbarAndStatusBarToggle()
{
    QAction *toolbar = m_window->action(QStringLiteral("mnuViewToolbar"));
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("tbToolBar"));
    QVERIFY(toolbar->isChecked() && bar->isVisible());
    toolbar->trigger();
    QVERIFY(!toolbar->isChecked() && !bar->isVisible());
    toolbar->trigger();
    QVERIFY(toolbar->isChecked() && bar->isVisible());
    QAction *status = m_window->action(QStringLiteral("mnuStatusBar"));
    status->trigger();
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("sbStatusBar"))->isVisible());
}

// Reads all channels from the receiver and compares the document with the image the test expects
// there. A timer samples the window during the job, because the disabled button and the visible
// progress bar exist only while it runs.
void TestMainWindow::memoryReadThroughWindow()
{
    const CloneImage source = testing::FullImage();
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(ViewAll);
    bool sawBusy = false;
    bool sawProgress = false;
    QTimer probe;
    // The flags are sticky: one tick that sees the state is enough, and later ticks cannot clear
    // it. The timer is declared after the flags it captures by reference, so it is destroyed
    // before them even if a check returns early.
    connect(&probe, &QTimer::timeout, this, [&] {
        if (m_window->isTransferRunning()) {
            sawBusy = sawBusy || !button("cmbRxData")->isEnabled();
            sawProgress = sawProgress || m_window->memoryPage()->progressBar()->isVisible();
        }
    });
    probe.start(5);
    QTest::mouseClick(button("cmbRxData"), Qt::LeftButton);
    QVERIFY(testing::WaitForJob(*m_window));
    probe.stop();
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(sawBusy);
    QVERIFY(sawProgress);
    QVERIFY(button("cmbRxData")->isEnabled() && button("cmbTxData")->isEnabled());
    QVERIFY(!m_window->memoryPage()->progressBar()->isVisible());
    CloneImage &image = DocumentFixture::image(m_window->document());
    // A read from the receiver counts as an unsaved change, unlike loading a file, which
    // startupFile() expects to leave the document unmodified.
    QVERIFY(m_window->document().isModified());
    for (int s : {0, 1, 999, 1000, 1150, 1209}) {
        // The upper bound is inclusive, so FieldShiftFreq itself is compared as well.
        for (int f = 0; f <= FieldShiftFreq; ++f)
            QCOMPARE(image.MemText[s][f], source.MemText[s][f]);
        QCOMPARE(image.MemEnable[s], source.MemEnable[s]);
    }
    QCOMPARE(image.BankSizes, source.BankSizes);
    // The grid and the bank page show what was read.
    MemoryGrid *grid = m_window->memoryPage()->grid();
    QCOMPARE(grid->gridModel()->rowCount(), RadioSlotCount);
    QCOMPARE(grid->gridModel()->index(1209, 0).data().toString(), source.MemText[1209][0]);
    QCOMPARE(m_window->bankPage()->sizeBox(2)->text(), QStringLiteral("250"));
    QVERIFY(m_window->bankPage()->linkBox(7)->isChecked());
}

// Puts a channel straight into the document image, writes only bank 1, then checks both the
// receiver's stored block and the command that carried it. Slot 203 is used because it lies within
// that bank.
void TestMainWindow::memoryWriteThroughWindow()
{
    CloneImage &image = DocumentFixture::image(m_window->document());
    testing::SetChannel(image, 203, 439.88, 0, 5, 48, 0, 0, 12, 32, 5.0);
    image.MemEnable[203] = true;
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(1);   // bank 1: slots 200..349
    // Empties the log so that the checks below, above all the one for an absent command, see only
    // this write's traffic.
    m_receiver->clearCommands();
    QTest::mouseClick(button("cmbTxData"), Qt::LeftButton);
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    // A channel's block address is (slot + 256) * 16. For slot 203 that is 459 * 16 = 7344, or
    // 1CB0 in hex, the address that appears in the write command below.
    QCOMPARE(m_receiver->block((203 + 256) * 16), EncodeChannelRecord(image, 203));
    const QStringList commands = m_receiver->commands();
    QVERIFY(commands.contains(QStringLiteral("AL~F1CB0W") + EncodeChannelRecord(image, 203)));
    QVERIFY(!commands.contains(QStringLiteral("AL~F0050R")));   // no search-pass step for a bank
    QVERIFY(button("cmbTxData")->isEnabled());
}

// Makes the receiver silent at block 00C0 so that the bank read fails. The user must get exactly
// one error box, and both bank buttons must be usable again afterwards.
void TestMainWindow::readBankFailureEnablesButtons()
{
    m_receiver->injectFault(VirtualReceiver::Fault::NoReply, 0x00C0, 10);
    m_window->tabs()->setCurrentIndex(3);
    QTest::mouseClick(button("cmbReadBank"), Qt::LeftButton);
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().title, QStringLiteral("ERROR"));
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("Communication Error"));
    QVERIFY(button("cmbReadBank")->isEnabled() && button("cmbWriteBank")->isEnabled());
    // The size box still shows 200 for bank 0, which agrees with bank 1 starting at slot 200 in a
    // fresh document.
    QCOMPARE(m_window->bankPage()->sizeBox(0)->text(), QStringLiteral("200"));
}

// A write that stops on a block no answer comes for: the error box's detail says which
// blocks may have been written (the outcome carries them; the window words them).
void TestMainWindow::failedWriteSaysWhichBlocksMayHaveBeenWritten()
{
    m_receiver->injectFault(VirtualReceiver::Fault::NoReply, LinkBlockAddress, 100);
    m_window->tabs()->setCurrentIndex(3);
    QTest::mouseClick(button("cmbWriteBank"), Qt::LeftButton);
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("Communication Error"));
    // The full wording is compared, so a change to the window's text must be made here too.
    // Neighbouring blocks are folded into a range, and a block standing apart is listed after a
    // comma.
    QCOMPARE(m_messages.shown.first().detail,
             QStringLiteral("Blocks 00C0-0120, 0260 may have been written and may differ from what the "
                            "receiver held. A new write, or Write Changes, mends it."));
}

// Tries two more transfers while the first is running, through the memory menu entry and the
// settings page. Both must be dropped without a message box and without queueing for later.
void TestMainWindow::secondTransferRefused()
{
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(ViewPriority);
    // The spy must exist before the click, or it would miss the first start that the counts below
    // include.
    QSignalSpy started(&m_window->transfers(), &TransferController::started);
    QTest::mouseClick(button("cmbRxData"), Qt::LeftButton);
    // The read runs beside the window: the window takes input meanwhile.
    QVERIFY(m_window->isTransferRunning());
    m_window->toolReadMemory();   // the menu entry stays enabled: refused quietly
    m_window->settingsRead();
    QVERIFY(m_window->isTransferRunning());
    QCOMPARE(started.size(), 1);
    QVERIFY(testing::WaitForJob(*m_window));
    // Counted again after the job ends: a request that had been queued instead of refused could
    // show up here as a second start.
    QCOMPARE(started.size(), 1);
    // The undo text names the memory read, so the job that finished is the one that was clicked,
    // not the refused settings read.
    QCOMPARE(m_window->document().undoText(), QStringLiteral("Read Memory"));
    QVERIFY(m_messages.shown.isEmpty());
}

// Closing while a transfer runs takes two questions, answered in the scripted order: first whether
// to stop, then whether to save. The window stays visible when close() returns and goes away later
// from the event loop.
void TestMainWindow::closeDuringTransfer()
{
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(ViewAll);
    m_messages.answers = {MessageBoxes::Answer::Yes, MessageBoxes::Answer::No};   // stop; do not save
    // Makes the document modified before the read starts. Without an edit, closing would ask no
    // save question, as the unmodified row of closing() shows, and the count below would be 0.
    m_window->document().setSetting(&RadioSettings::volume, 11);   // an edit in no file
    QTest::mouseClick(button("cmbRxData"), Qt::LeftButton);
    QVERIFY(m_window->isTransferRunning());
    m_window->close();
    QVERIFY(m_window->isVisible());   // not while the transfer runs
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 30000);   // closed once the transfer had stopped
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 0);   // a cancel says nothing
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::SaveQuestion), 1);
    // The port number file is written on a real close, so its presence shows that the delayed
    // close went the full way and did not merely hide the window.
    QVERIFY(QFile::exists(m_dir->filePath(PortNumberFileName)));
}

// Reading everything runs the settings first and the memory after, and brings the matching page to
// the front for each. The test starts on the memory page with view 3, so both the page change and
// the switch to ViewAll can be seen.
void TestMainWindow::toolReadAllSwitchesPages()
{
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(3);
    // Page numbers from currentTab() start at 1, so 0 can mean that nothing has been sampled yet.
    // Only the first page seen during the transfer is kept, and later ticks leave it alone.
    int tabDuringSettings = 0;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (m_window->isTransferRunning() && !tabDuringSettings)
            tabDuringSettings = m_window->currentTab();
    });
    probe.start(2);
    m_window->action(QStringLiteral("mnuReAll"))->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    probe.stop();
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(tabDuringSettings, 1);                    // settings half on "Settings 1"
    QCOMPARE(m_window->currentTab(), 3);               // memory half on "Memory"
    QCOMPARE(m_window->memoryPage()->selectedView(), int(ViewAll));
    QCOMPARE(DocumentFixture::image(m_window->document()).Settings.volume, 17);   // from the receiver's settings
    QCOMPARE(m_window->memoryPage()->grid()->gridModel()->rowCount(), RadioSlotCount);
}

// Chooses a port, gives it a device path and accepts, then reopens the dialog and leaves it by
// reject(). Accepting must change both the window's port and the stored mapping, while rejecting
// must change neither.
void TestMainWindow::comDialog()
{
    m_window->action(QStringLiteral("mnuToolsOptions"))->trigger();
    ComDialog *dialog = m_window->comDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("COM Port Setup"));
    auto *com1 = dialog->findChild<QRadioButton *>(QStringLiteral("opbCom_0"));
    auto *com14 = dialog->findChild<QRadioButton *>(QStringLiteral("opbCom_13"));
    QCOMPARE(com1->text(), QStringLiteral("COM  1"));
    QCOMPARE(com14->text(), QStringLiteral("COM 14"));
    QVERIFY(com1->isChecked());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblDevice_0"))->text(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblDevice_8"))->text(), QStringLiteral("/dev/ttyS0"));
    QVERIFY(com14->x() > com1->x());   // two columns

    // Object names count from 0 and port numbers from 1: opbCom_3 is COM 4, and lblDevice_3 is its
    // device label.
    auto *com4 = dialog->findChild<QRadioButton *>(QStringLiteral("opbCom_3"));
    QTest::mouseClick(com4, Qt::LeftButton);
    dialog->assignToSelected(QStringLiteral("/dev/serial/by-id/usb-cable"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblDevice_3"))->text(),
             QStringLiteral("/dev/serial/by-id/usb-cable"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_window->portNumber(), 4);
    QCOMPARE(m_window->portDevice(), QStringLiteral("/dev/serial/by-id/usb-cable"));
    // A new PortMapping built from the folder shows that the device path was stored on disk and
    // not only held by the window.
    QCOMPARE(PortMapping(m_dir->path()).device(4), QStringLiteral("/dev/serial/by-id/usb-cable"));

    // Reopened: the current port preselected; closing by the frame changes nothing.
    m_window->openComDialog();
    // The pointer found earlier is used again, so the window must keep one dialog and show it
    // again instead of building a new one.
    QVERIFY(com4->isChecked());
    QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("opbCom_9")), Qt::LeftButton);
    dialog->reject();
    QCOMPARE(m_window->portNumber(), 4);
}

// Opens the modify dialog for the selected memory row, edits the note and accepts. The change must
// appear in the grid, mark the document as modified and leave the selected row where it was.
void TestMainWindow::editModifyOpensCurrentRow()
{
    testing::SetChannel(DocumentFixture::image(m_window->document()), 5, 433.5);
    m_window->tabs()->setCurrentIndex(2);
    // Grid rows count from 1 and slots from 0, so row 6 is slot 5. That is why the channel is set
    // in slot 5, the dialog shows 5Ch, and the model is read at index 5 below.
    m_window->memoryPage()->grid()->selectRow(6);
    m_window->action(QStringLiteral("mnuEditUndo"))->trigger();
    ModifyDialog *dialog = m_window->modifyDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Modify Memory"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblCH"))->text(), QStringLiteral("5Ch"));
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtFreq"))->text(), QStringLiteral("433.500000"));
    dialog->findChild<QLineEdit *>(QStringLiteral("txtNote"))->setText(QStringLiteral("edited"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_window->memoryPage()->grid()->gridModel()->index(5, 9).data().toString(), QStringLiteral("edited"));
    QCOMPARE(m_window->memoryPage()->grid()->currentRow(), 6);
    QVERIFY(m_window->document().isModified());
}

// Covers the same dialog opened from the VFO grid, then the effect of the model choice on the
// memory grid. It works on the first page, which a new window shows, so the action applies to the
// VFO grid.
void TestMainWindow::vfoEditAndModelChange()
{
    QTableView *vfo = m_window->settings1()->vfoGrid();
    // Here the model row equals the band number, with no offset as in the memory grid: row 6 is
    // Band 6 and entry 6 of VfoText.
    vfo->setCurrentIndex(vfo->model()->index(6, 0));
    m_window->action(QStringLiteral("mnuEditUndo"))->trigger();
    ModifyDialog *dialog = m_window->modifyDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Modify VFO"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblCH"))->text(), QStringLiteral("Band 6"));
    dialog->findChild<QLineEdit *>(QStringLiteral("txtFreq"))->setText(QStringLiteral("150"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    // The typed 150 is stored with six decimals, as 150.000000, and the grid shows the same text.
    QCOMPARE(DocumentFixture::image(m_window->document()).VfoText[6][FieldFrequency], QStringLiteral("150.000000"));
    QCOMPARE(vfo->model()->index(6, 0).data().toString(), QStringLiteral("150.000000"));

    // "TQ-M4 E" on the settings page: the memory grid's headers 5 and 6 follow.
    m_window->findChild<QRadioButton *>(QStringLiteral("opbModel_1"))->click();
    // Header sections are counted from 0 here, so sections 4 and 5 are the fifth and sixth
    // columns.
    QAbstractItemModel *memory = m_window->memoryPage()->grid()->model();
    QCOMPARE(memory->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Scrt"));
    QCOMPARE(memory->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Skip"));
    m_window->findChild<QRadioButton *>(QStringLiteral("opbModel_3"))->click();
    QCOMPARE(memory->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Skip"));
    QCOMPARE(memory->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Carrier"));
    // Bands 8..13 of "TQ-M4 K" open nothing.
    dialog->hide();
    vfo->setCurrentIndex(vfo->model()->index(10, 0));
    m_window->editModify();
    QVERIFY(!dialog->isVisible());
}

// Loads a saved file the way startup does, then a path that does not exist. The first must fill
// the title, document and bank page and leave nothing to save; the second must give one error box.
void TestMainWindow::startupFile()
{
    CloneImage saved = testing::FullImage();
    const QString path = m_dir->filePath(QStringLiteral("list.QM4"));
    QCOMPARE(SaveCloneFile(saved, path), FileResult::Ok);
    m_window->finishLoad(path);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("list.QM4 - ") + AppTitle);
    QVERIFY(!m_window->document().isModified());
    QCOMPARE(DocumentFixture::image(m_window->document()).MemText[7][FieldNote], saved.MemText[7][FieldNote]);
    QCOMPARE(m_window->bankPage()->sizeBox(6)->text(), QStringLiteral("300"));

    m_window->finishLoad(m_dir->filePath(QStringLiteral("missing.QM4")));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.lastText(), QStringLiteral("File Open Error"));
}

// Each row gives the document state, the scripted answer and the two results expected. The
// unmodified row scripts Cancel on purpose: if the question were asked after all, the window would
// stay open and the row would fail.
void TestMainWindow::closing_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("unmodified") << false << int(MessageBoxes::Answer::Cancel) << true << false;
    QTest::newRow("cancel") << true << int(MessageBoxes::Answer::Cancel) << false << false;
    QTest::newRow("no") << true << int(MessageBoxes::Answer::No) << true << false;
    QTest::newRow("yes") << true << int(MessageBoxes::Answer::Yes) << true << true;
}

// Runs one row: sets the document state, closes the window and checks whether it closed and
// whether the file was written.
void TestMainWindow::closing()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    const QString path = m_dir->filePath(QStringLiteral("kept.QM4"));
    // With a path already set, a Yes can save straight to it. The file does not exist beforehand,
    // so its existence afterwards is proof of a save.
    DocumentFixture::setFilePath(m_window->document(), path);
    DocumentFixture::setModified(m_window->document(), modified);
    m_messages.answers = {MessageBoxes::Answer(answer)};
    m_window->close();
    QTEST(!m_window->isVisible(), "closed");
    QTEST(QFile::exists(path), "saved");
    QFETCH(bool, closed);
    // The port number file is written only when the window really closes.
    QCOMPARE(QFile::exists(m_dir->filePath(PortNumberFileName)), closed);
    // An unmodified document must close without a question, so the scripted answer is then left
    // unused.
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::SaveQuestion), modified ? 1 : 0);
    if (modified) {
        QCOMPARE(m_messages.shown.first().title, QStringLiteral("Save Changes"));
        QCOMPARE(m_messages.shown.first().text, QStringLiteral("Save changes to settings?"));
    }
}

// Checks the title, version and licence text of the about dialog, and that its system information
// button gives only a notice.
void TestMainWindow::aboutWindow()
{
    AboutDialog *about = m_window->aboutDialog();
    QCOMPARE(about->windowTitle(), AboutCaption);
    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Notice), 1);
    // The notice is Japanese although this window runs in English, so this text does not follow
    // the language option.
    QCOMPARE(m_messages.lastText(), QString::fromUtf16(u"現時点ではｼｽﾃﾑ情報を使用できません"));
    QVERIFY(about->findChild<QLabel *>(QStringLiteral("lblVersion"))->text() == QStringLiteral("Version 1.01"));
    const QLabel *licence = about->findChild<QLabel *>(QStringLiteral("lblLicence"));
    // Stops the test here if the label is missing, before the next line uses the pointer.
    QVERIFY(licence);
    QVERIFY2(licence->text().contains(QStringLiteral("GNU General Public License, version 3 or later")), qPrintable(licence->text()));
}

// Supplies main() with the application object that widgets need and runs the test slots. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
