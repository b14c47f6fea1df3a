// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "settings/defaults.h"
#include "app/aboutdialog.h"
#include "app/artwork.h"
#include "app/clipboardcommands.h"
#include "app/filecommands.h"
#include "app/freqlistcommands.h"
#include "app/transfercontroller.h"
#include "app/translations.h"
#include "editor/ui/messageboxes.h"
#include "document/document.h"
#include "model/memoryview.h"
#include "editor/ui/bankpagewidget.h"
#include "editor/ui/comdialog.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/modifydialog.h"
#include "editor/ui/notefont.h"
#include "files/ui/printdialog.h"
#include "link/portsettings.h"
#include "jobs/jobrunner.h"
#include "link/transfers.h"
#include "settings/ui/settingspages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace tqm4 {

namespace {
// Both sizes go through Twips() in load() before they are used; they are not pixels.
constexpr int WindowWidth = 9330;   // twips
constexpr int WindowHeight = 7905;
// Tab numbers count from 1, while the tab widget and m_frames count from 0: tab 3, Memory, is
// index 2. currentTab() adds the 1 and pageSwitch() takes it off again.
constexpr int SettingsTab = 1;
constexpr int MemoryTab = 3;
} // namespace

// ---- The menus, from one table ------------------------------------------------------------

struct MainWindow::MenuEntry {
    enum Kind { Menu, Command, Toggle, Separator };
    enum Flag : unsigned {
        Waits = 0x1,       // disabled while a transfer runs
        ModifyTabs = 0x2,  // enabled on tabs 1 and 3 only
        GridTab = 0x4      // enabled on tab 3 only (acts on the memory grid)
    };
    Kind kind;
    const char *menu;   // the menu it sits in; null: the menu bar
    const char *name;   // object name
    int text;           // string id of its caption
    // Null for menus, separators, the two toggles, and Save and Save As. Those two return bool and
    // so do not fit this pointer type; buildMenus() connects them and the toggles by name.
    void (MainWindow::*run)();
    unsigned flags;
    int key;            // a shortcut of its own (0: none)
    QKeySequence::StandardKey standardKey;
};

using E = MainWindow::MenuEntry;
constexpr auto NoKey = QKeySequence::UnknownKey;

// The order matters, because buildMenus() goes through the table once and looks each parent up
// among the menus made so far. A menu must stand before its entries, as mnuTools stands before
// mnuRe and mnuRe before mnuReSet; otherwise an entry would find no parent to be added to. Within
// a menu, the table order is the order on screen.
const MainWindow::MenuEntry MainWindow::MenuTable[] = {
    {E::Menu, nullptr, "mnuFile", 1000, nullptr, 0, 0, NoKey},
    {E::Command, "mnuFile", "mnuFileNew", 1001, &MainWindow::fileNew, E::Waits, int(Qt::CTRL | Qt::Key_N), NoKey},
    {E::Command, "mnuFile", "mnuFileOpen", 1002, &MainWindow::fileOpen, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuFileSave", 1003, nullptr, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuFileSaveAs", 1004, nullptr, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuFileCompare", 1300, &MainWindow::fileCompare, E::Waits, 0, NoKey},
    {E::Separator, "mnuFile", nullptr, 0, nullptr, 0, 0, NoKey},
    {E::Command, "mnuFile", "mnuImport", 1201, &MainWindow::fileImport, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuExport", 1202, &MainWindow::fileExport, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuImportChannelList", 1330, &MainWindow::fileImportChannelList, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuExportChannelList", 1331, &MainWindow::fileExportChannelList, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuImportFreqList", 1332, &MainWindow::fileImportFreqList, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuExportFreqList", 1333, &MainWindow::fileExportFreqList, E::Waits, 0, NoKey},
    {E::Separator, "mnuFile", nullptr, 0, nullptr, 0, 0, NoKey},
    {E::Command, "mnuFile", "mnuFilePageSetup", 1005, &MainWindow::filePageSetup, E::Waits, 0, NoKey},
    {E::Command, "mnuFile", "mnuFilePrint", 1006, &MainWindow::filePrint, E::Waits, 0, NoKey},
    {E::Separator, "mnuFile", nullptr, 0, nullptr, 0, 0, NoKey},
    {E::Command, "mnuFile", "mnuFileExit", 1007, &MainWindow::fileExit, 0, 0, NoKey},

    {E::Menu, nullptr, "mnuEdit", 1008, nullptr, 0, 0, NoKey},
    {E::Command, "mnuEdit", "mnuEditUndo", 1009, &MainWindow::editModify, E::Waits | E::ModifyTabs, 0, NoKey},
    {E::Separator, "mnuEdit", nullptr, 0, nullptr, 0, 0, NoKey},
    {E::Command, "mnuEdit", "mnuEditCut", 1301, &MainWindow::cutRows, E::Waits | E::GridTab, 0, QKeySequence::Cut},
    {E::Command, "mnuEdit", "mnuEditCopy", 1302, &MainWindow::copyRows, E::Waits | E::GridTab, 0, QKeySequence::Copy},
    {E::Command, "mnuEdit", "mnuEditPaste", 1303, &MainWindow::pasteRows, E::Waits | E::GridTab, 0, QKeySequence::Paste},
    {E::Separator, "mnuEdit", nullptr, 0, nullptr, 0, 0, NoKey},
    {E::Command, "mnuEdit", "mnuEditFind", 1310, &MainWindow::editFind, E::Waits | E::GridTab, 0, QKeySequence::Find},

    {E::Menu, nullptr, "mnuView", 1010, nullptr, 0, 0, NoKey},
    {E::Toggle, "mnuView", "mnuViewToolbar", 1011, nullptr, 0, 0, NoKey},
    {E::Toggle, "mnuView", "mnuStatusBar", 1100, nullptr, 0, 0, NoKey},

    {E::Menu, nullptr, "mnuTools", 1012, nullptr, 0, 0, NoKey},
    {E::Menu, "mnuTools", "mnuRe", 1203, nullptr, 0, 0, NoKey},
    {E::Command, "mnuRe", "mnuReSet", 1205, &MainWindow::toolReadSettings, E::Waits, 0, NoKey},
    {E::Command, "mnuRe", "mnuReMem", 1206, &MainWindow::toolReadMemory, E::Waits, 0, NoKey},
    {E::Command, "mnuRe", "mnuReAll", 1207, &MainWindow::toolReadAll, E::Waits, 0, NoKey},
    {E::Menu, "mnuTools", "mnuWr", 1204, nullptr, 0, 0, NoKey},
    {E::Command, "mnuWr", "mnuWrSet", 1205, &MainWindow::toolWriteSettings, E::Waits, 0, NoKey},
    {E::Command, "mnuWr", "mnuWrMem", 1206, &MainWindow::toolWriteMemory, E::Waits, 0, NoKey},
    {E::Command, "mnuWr", "mnuWrAll", 1207, &MainWindow::toolWriteAll, E::Waits, 0, NoKey},
    {E::Command, "mnuWr", "mnuWrChanges", 1320, &MainWindow::toolWriteChanges, E::Waits, 0, NoKey},
    {E::Command, "mnuTools", "mnuToolsVerify", 1304, &MainWindow::toolVerify, E::Waits, 0, NoKey},
    {E::Command, "mnuTools", "mnuToolsCheck", 1305, &MainWindow::toolCheck, E::Waits, 0, NoKey},
    {E::Command, "mnuTools", "mnuToolsOptions", 1013, &MainWindow::openComDialog, E::Waits, 0, NoKey},

    {E::Menu, nullptr, "mnuHelp", 1014, nullptr, 0, 0, NoKey},
    {E::Command, "mnuHelp", "mnuHelpBackups", 1306, &MainWindow::openBackupsFolder, E::Waits, 0, NoKey},
    {E::Separator, "mnuHelp", nullptr, 0, nullptr, 0, 0, NoKey},
    {E::Command, "mnuHelp", "mnuHelpAbout", 1016, &MainWindow::openAbout, E::Waits, 0, NoKey},
};

// Builds the window in order of need: the document, the jobs and the transfer controller first,
// then the pages and dialogs that refer to them, then the menus, and the signal connections mostly
// at the end. The captions are still bare string numbers afterwards. load() must follow to fill in
// texts, port and document, and then finishLoad().
MainWindow::MainWindow(MessageBoxes &messages, const MainWindowOptions &options, QWidget *parent)
    : QMainWindow(parent), m_messages(messages), m_options(options)
{
    setObjectName(QStringLiteral("frmMain"));
    // The texts of the window's language (the whole program's; main() installed them
    // already, tests choose the language by the options).
    InstallTranslations(m_options.language);
    setWindowIcon(ProgramIcon());
    m_document = new Document(this);
    m_mapping = std::make_unique<PortMapping>(m_options.configFolder);
    m_jobs = new JobRunner(this);
    m_transfers = new TransferController(*m_document, *m_jobs, this);
    m_transfers->setBackupFolder(backupFolder());
    m_files = new FileCommands(*m_document, m_messages, this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setDocumentMode(false);
    // The pages are made without a parent. The layouts below put them in frames owned by the tab
    // widget, so deleting m_tabs in the destructor deletes them too.
    m_settings1 = new Settings1Page(*m_document);
    m_settings2 = new Settings2Page(*m_document);
    m_memory = new MemoryPage(*m_document, m_messages);
    // The current row counts only where the user sees it: on the Memory page.
    const auto currentSlot = [this] { return currentTab() == MemoryTab ? m_memory->currentSlot() : -1; };
    m_files->setCurrentSlotSource(currentSlot);
    m_freqLists = new FreqListCommands(*m_document, m_messages, this);
    m_freqLists->setCurrentSlotSource(currentSlot);
    m_bank = new BankPageWidget(*m_document, m_messages);
    QWidget *pages[4] = {m_settings1, m_settings2, m_memory, m_bank};
    const char *captions[4] = {"Settings 1", "Settings 2", "Memory", "Bank"};
    for (int i = 0; i < 4; ++i) {
        // Each page sits in a frame of its own, which pageSwitch() enables or disables as a whole.
        // The document's lock is passed to the page itself, so the two states do not overwrite
        // each other.
        auto *frame = new QWidget;
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages[i]);
        m_frames[i] = frame;
        m_tabs->addTab(frame, QString::fromLatin1(captions[i]));
    }
    setCentralWidget(m_tabs);
    linkSettingsPages(*m_settings1, *m_settings2);
    m_clipboard = new ClipboardCommands(*m_document, *m_memory, m_messages, this);

    m_modify = new ModifyDialog(*m_document, m_messages, this);
    m_com = new ComDialog(*m_mapping, this);
    m_com->setOverrideNote(m_options.overrideNote);
    m_com->setDetectCaptions(StringText(1321, m_options.language), StringText(1322, m_options.language));
    m_com->setRunDevice(m_options.deviceOverride);
    // The search for the receiver opens each port itself: the window's link lets go first.
    connect(m_com, &ComDialog::detectStarted, m_jobs, &JobRunner::closePort);
    m_about = new AboutDialog(m_messages, this);

    // The menus come before the toolbar, because each toolbar button looks up its menu entry by
    // name and copies its enabled state.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    setContextMenuPolicy(Qt::NoContextMenu);

    // The signal counts pages from 0, pageSwitch() from 1. A click on a tab and a call to
    // setCurrentIndex() both arrive here.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { pageSwitch(index + 1); });
    // Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one
    // before, wherever the focus is in the window (a grid included), as a click on its tab.
    const auto pageKeys = [this](const QList<QKeySequence> &keys, int step) {
        QList<QKeySequence> taken;   // one shortcut a key: two would be ambiguous, and neither would run
        for (const QKeySequence &key : keys) {
            if (taken.contains(key))
                continue;
            taken << key;
            auto *shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, step] { stepPage(step); });
        }
    };
    // The platform's own keys for the next page come first, then the two fixed ones. Where the
    // platform already lists Ctrl+Tab, the lambda drops the second copy.
    pageKeys(QKeySequence::keyBindings(QKeySequence::NextChild)
                 + QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
             1);
    // Qt can report Tab with Shift held as Backtab, so both spellings of Ctrl+Shift+Tab are
    // registered.
    pageKeys(QKeySequence::keyBindings(QKeySequence::PreviousChild)
                 + QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                       QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
             -1);
    connect(m_memory, &MemoryPage::readRequested, this, &MainWindow::memoryRead);
    connect(m_memory, &MemoryPage::writeRequested, this, &MainWindow::memoryWrite);
    connect(m_memory, &MemoryPage::editRequested, this, &MainWindow::editMemoryRow);
    connect(m_bank, &BankPageWidget::readBankRequested, this, &MainWindow::readBank);
    connect(m_bank, &BankPageWidget::writeBankRequested, this, &MainWindow::writeBank);
    connect(m_settings1, &Settings1Page::readSettingsRequested, this, &MainWindow::settingsRead);
    connect(m_settings1, &Settings1Page::writeSettingsRequested, this, &MainWindow::settingsWrite);
    connect(m_settings2, &Settings2Page::readSettingsRequested, this, &MainWindow::settingsRead);
    connect(m_settings2, &Settings2Page::writeSettingsRequested, this, &MainWindow::settingsWrite);
    connect(m_settings1, &Settings1Page::vfoEditRequested, this, &MainWindow::editVfoBand);
    connect(m_com, &ComDialog::portChosen, this, &MainWindow::choosePort);

    // The document's file state: the caption.
    connect(m_document, &Document::filePathChanged, this, &MainWindow::setCaption);
    connect(m_files, &FileCommands::saved, this, &MainWindow::setCaption);
    connect(m_files, &FileCommands::exported, this, [this](const QString &path) {
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + AppTitle);
    });
    // The view is set before the row is selected, so that the first row is the one of the new
    // view.
    connect(m_files, &FileCommands::imageReplaced, this, [this](int view) {
        m_memory->showView(view);
        m_memory->selectFirstRow();
        setCaption();
    });
    connect(m_files, &FileCommands::csvImported, this, [this] {
        // The caption follows the path the import cleared, whatever an export put there.
        setCaption();
        m_memory->selectFirstRow();
        // The window's own signal goes out last, so a listener finds the caption and the selected
        // row already up to date.
        emit csvImported();
    });
    connect(m_clipboard, &ClipboardCommands::status, this, [this](const QString &text) {
        statusBar()->showMessage(text);
    });
    connect(m_files, &FileCommands::status, this, [this](const QString &text) { statusBar()->showMessage(text); });

    // A result in the status bar belongs to the command that put it there: the next
    // command (a menu entry, a toolbar or page button, a transfer) takes it away.
    connect(m_memory, &MemoryPage::commandStarted, this, &MainWindow::commandStarting);
    connect(m_document, &Document::modifiedChanged, this, &MainWindow::showModified);

    // The transfer: its meanings mapped to the pages.
    connect(m_transfers, &TransferController::started, this, &MainWindow::transferStarted);
    connect(m_transfers, &TransferController::finished, this, &MainWindow::transferFinished);
    connect(m_transfers, &TransferController::backupFailed, this, [this](const QString &message) {
        statusBar()->showMessage(message);   // never stops the transfer
    });
    // The pages follow the document's lock.
    connect(m_document, &Document::lockChanged, this, [this](bool locked) {
        m_memory->setLocked(locked);
        m_bank->setLocked(locked);
        m_settings1->setLocked(locked);
        m_settings2->setLocked(locked);
    });
    connect(m_transfers, &TransferController::progressShown, m_memory, &MemoryPage::startProgress);
    connect(m_transfers, &TransferController::progressMoved, m_memory, &MemoryPage::setProgress);
    connect(m_transfers, &TransferController::progressHidden, m_memory, &MemoryPage::endProgress);
    connect(m_transfers, &TransferController::vfoRead, m_settings1, &Settings1Page::selectFirstVfoRow);
    connect(m_transfers, &TransferController::halfStarted, this, &MainWindow::showAllHalf);
}

MainWindow::~MainWindow()
{
    // The teardown runs in a fixed order: stop the job, lock the document, cut the tab widget's
    // signals, then delete the pages.
    if (m_jobs)
        m_jobs->cancel();
    // The pages go before the document they follow (a size box losing the focus as it
    // goes finds the document still there, and refusing edits).
    m_document->setLocked(true);
    // Removing pages can make the tab widget report a new current page. Still connected, that
    // would run pageSwitch() on frames that are being deleted.
    disconnect(m_tabs, nullptr, this, nullptr);
    delete m_tabs;
    m_tabs = nullptr;
}

const CloneImage &MainWindow::image() const { return m_document->image(); }
// Gives null for a name no action has. buildMenus() and buildToolbar() use the result without a
// test, so the names they ask for must stay the same as in MenuTable.
QAction *MainWindow::action(const QString &objectName) const { return findChild<QAction *>(objectName); }

void MainWindow::setDialogsModeless(bool modeless)
{
    m_modify->setModeless(modeless);
    m_com->setModeless(modeless);
}

// This setter and the four after it reach FileCommands only. The frequency list commands have a
// path chooser of their own, which is not changed from here.
void MainWindow::setPathChooser(std::function<QString(bool)> chooser) { m_files->setPathChooser(std::move(chooser)); }
void MainWindow::setCsvPathChooser(std::function<QString(bool)> chooser) { m_files->setCsvPathChooser(std::move(chooser)); }
void MainWindow::setPrintSelectionRunner(std::function<void(DlgPrint &)> run) { m_files->setPrintSelectionRunner(std::move(run)); }
void MainWindow::setPrinterDialog(std::function<bool(QPrinter &)> ask) { m_files->setPrinterDialog(std::move(ask)); }
void MainWindow::setPageSetupDialog(std::function<void(QPrinter &)> run) { m_files->setPageSetupDialog(std::move(run)); }
DlgPrint *MainWindow::printDialog() { return m_files->printDialog(); }
QPrinter &MainWindow::printer() { return m_files->printer(); }
const CsvImportReport &MainWindow::lastImportReport() const { return m_files->lastImportReport(); }
bool MainWindow::isTransferRunning() const { return m_transfers->isRunning(); }

// ---- Menus, toolbar, status bar ---------------------------------------------------

void MainWindow::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    // The menus made so far, by object name. Later table entries find their parent here.
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &e : MenuTable) {
        QMenu *parentMenu = e.menu ? menus.value(QString::fromLatin1(e.menu)) : nullptr;
        switch (e.kind) {
        case MenuEntry::Menu: {
            // The caption is the string number for now, so File reads "1000" until load() calls
            // applyStrings(). The pair kept in m_captionIds tells that method which text belongs
            // to which action.
            QMenu *menu = parentMenu ? parentMenu->addMenu(QString::number(e.text))
                                     : menuBar()->addMenu(QString::number(e.text));
            menu->setObjectName(QString::fromLatin1(e.name));
            // The menu's action gets a name different from the menu's, so mnuFile is the menu and
            // mnuFileAction the action that holds its caption.
            menu->menuAction()->setObjectName(QString::fromLatin1(e.name) + QStringLiteral("Action"));
            m_captionIds.append({menu->menuAction(), e.text});
            menus.insert(QString::fromLatin1(e.name), menu);
            break;
        }
        case MenuEntry::Separator:
            parentMenu->addSeparator();
            break;
        case MenuEntry::Command:
        case MenuEntry::Toggle: {
            QAction *a = parentMenu->addAction(QString::number(e.text));
            a->setObjectName(QString::fromLatin1(e.name));
            m_captionIds.append({a, e.text});
            if (e.key)
                a->setShortcut(QKeySequence(e.key));
            // A standard key would replace the plain key set just above; no table entry has both.
            // The standard key follows the platform's convention for Cut, Copy, Paste and Find.
            if (e.standardKey != NoKey) {
                a->setShortcut(QKeySequence(e.standardKey));
                a->setShortcutContext(Qt::WindowShortcut);
            }
            if (e.run) {
                const auto run = e.run;
                connect(a, &QAction::triggered, this, [this, run] {
                    // The old status message is cleared before the command runs. The other way
                    // round, the command's own message would be wiped as soon as it appeared.
                    commandStarting();
                    (this->*run)();
                });
            }
            if (e.kind == MenuEntry::Toggle) {
                // Checked before the toggled signals are connected further down. The toolbar's
                // slot uses m_toolbar, which buildToolbar() makes only after the menus.
                a->setCheckable(true);
                a->setChecked(true);
            }
            // Commands that wait are handed to the transfer controller. Those that also depend on
            // the tab are collected in the two lists below, and updateTabCommands() sets them from
            // both the tab and the transfer state.
            if (e.flags & MenuEntry::Waits)
                m_transfers->addWaitingCommand(a);
            if (e.flags & MenuEntry::ModifyTabs)
                m_modifyEntries << a;
            if (e.flags & MenuEntry::GridTab)
                m_gridEntries << a;
            break;
        }
        }
    }
    // Save and Save As clear the status bar just as the table's commands do; their bool result is
    // not needed here.
    connect(action(QStringLiteral("mnuFileSave")), &QAction::triggered, this, [this] {
        commandStarting();
        fileSave();
    });
    connect(action(QStringLiteral("mnuFileSaveAs")), &QAction::triggered, this, [this] {
        commandStarting();
        fileSaveAs();
    });
    connect(action(QStringLiteral("mnuViewToolbar")), &QAction::toggled, this,
            [this](bool on) { m_toolbar->setVisible(on); });
    connect(action(QStringLiteral("mnuStatusBar")), &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });

    // Edit > Undo and Edit > Redo of the edit history, beside Edit > Modify (which keeps
    // its own name and opens the edit dialog).
    QMenu *edit = menus.value(QStringLiteral("mnuEdit"));
    const QList<QAction *> entries = edit->actions();
    const qsizetype modifyAt = entries.indexOf(action(QStringLiteral("mnuEditUndo")));
    // Undo and Redo go in before the entry that follows Modify, which is a separator in the
    // present table. If Modify were the last entry, `next` would be null and insertAction() would
    // append them instead.
    QAction *next = modifyAt + 1 < entries.size() ? entries.at(modifyAt + 1) : nullptr;
    m_undo = new QAction(this);
    m_undo->setObjectName(QStringLiteral("mnuEditUndoStep"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo = new QAction(this);
    m_redo->setObjectName(QStringLiteral("mnuEditRedoStep"));
    // The platform's redo keys are kept, and each of the two common ones is added if it is
    // missing. A list holding only Ctrl+Y gains Ctrl+Shift+Z; a list holding both stays as it is,
    // so no key appears twice.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    m_redo->setShortcuts(redoKeys);
    for (QAction *a : {m_undo, m_redo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        // Both actions are inserted before the same entry, so Undo, inserted first, ends up above
        // Redo.
        edit->insertAction(next, a);
        m_transfers->addWaitingCommand(a);
    }
    // What the status bar said of the command undone or redone is no longer true.
    connect(m_undo, &QAction::triggered, this, [this] {
        commandStarting();
        m_document->commitPendingEdits();   // a size typed but not confirmed is a step too
        m_document->undo();
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        commandStarting();
        m_document->commitPendingEdits();
        m_document->redo();
    });
    connect(m_document, &Document::historyChanged, this, &MainWindow::updateHistoryCommands);
    updateHistoryCommands();
    updateTabCommands();
}

// Runs when the history changes and also when a transfer starts or ends, as either can change what
// is allowed. The caption names the step: a step text of "Paste" gives "&Undo Paste", and an empty
// history gives plain "&Undo".
void MainWindow::updateHistoryCommands()
{
    if (!m_undo || !m_redo)
        return;
    const bool idle = !m_transfers->isRunning();
    m_undo->setEnabled(idle && m_document->canUndo());
    m_redo->setEnabled(idle && m_document->canRedo());
    m_undo->setText(m_document->canUndo() ? tr("&Undo %1").arg(m_document->undoText()) : tr("&Undo"));
    m_redo->setText(m_document->canRedo() ? tr("&Redo %1").arg(m_document->redoText()) : tr("&Redo"));
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("tbToolBar"));
    m_toolbar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(20, 20));
    struct Button {
        // Null makes the entry a separator, and the other fields are then not read.
        const char *name;
        // Stored as the action's data. The button's text and tooltip come from the string number
        // in `tip`.
        const char16_t *key;
        int tip;
        ToolbarImage image;
        // Object name of the menu entry this button stands for. It must be in MenuTable, as the
        // entry is used without a test.
        const char *menuEntry;
    };
    static const Button buttons[] = {
        {"tbNew", u"新規作成", 1017, ToolbarImage::New, "mnuFileNew"},
        {"tbOpen", u"開く", 1018, ToolbarImage::Open, "mnuFileOpen"},
        {"tbSave", u"上書き保存", 1019, ToolbarImage::Save, "mnuFileSave"},
        {nullptr, nullptr, 0, ToolbarImage::New, nullptr},
        {"tbPrint", u"印刷", 1020, ToolbarImage::Print, "mnuFilePrint"},
        {nullptr, nullptr, 0, ToolbarImage::New, nullptr},
        {"tbHelp", u"ﾍﾙﾌﾟ", 1021, ToolbarImage::Help, "mnuHelpAbout"},
    };
    for (const Button &b : buttons) {
        if (!b.name) {
            m_toolbar->addSeparator();
            continue;
        }
        // The button is its menu entry's twin: the same command, enabled alike.
        QAction *entry = action(QString::fromLatin1(b.menuEntry));
        QAction *a = m_toolbar->addAction(ToolbarIcon(b.image), QString::number(b.tip));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setData(QString::fromUtf16(b.key));
        // enabledChanged reports later changes only, so the state at the start has to be copied by
        // hand.
        a->setEnabled(entry->isEnabled());
        // The button triggers the menu entry instead of calling the command, so clearing the
        // status bar and whatever else is connected to the entry happens for both.
        connect(a, &QAction::triggered, entry, &QAction::trigger);
        connect(entry, &QAction::enabledChanged, a, &QAction::setEnabled);
        m_tipIds.append({a, b.tip});
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setSizeGripEnabled(false);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("sbPanel1"));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("sbPanel2"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("sbPanel3"));
    for (QLabel *l : {m_date, m_time}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(80);
    }
    // Whether the image holds changes that are saved in no clone file.
    m_modifiedField = new QLabel(this);
    m_modifiedField->setObjectName(QStringLiteral("sbModified"));
    m_modifiedField->setFrameShape(QFrame::Panel);
    m_modifiedField->setFrameShadow(QFrame::Sunken);
    m_modifiedField->setAlignment(Qt::AlignCenter);
    // The field is as wide as its longer text from the start, so it does not jump when it empties
    // or fills. A text 95 pixels wide gives 95 + 12 = 107; one 60 pixels wide gives the minimum of
    // 80.
    m_modifiedField->setMinimumWidth(std::max(80, m_modifiedField->fontMetrics().horizontalAdvance(tr("Unsaved changes")) + 12));
    // A temporary message hides ordinary widgets such as this label, which takes the free room.
    // Permanent widgets stay visible beside it, which is why giveStatusRoom() has to hide the date
    // and time itself.
    bar->addWidget(text, 1);
    bar->addPermanentWidget(m_modifiedField);
    bar->addPermanentWidget(m_date);
    bar->addPermanentWidget(m_time);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    // Fills the labels at once and starts the timer, which has no interval until then.
    updateClock();
    showModified();
    connect(bar, &QStatusBar::messageChanged, this, &MainWindow::giveStatusRoom);
}

void MainWindow::giveStatusRoom(const QString &message)
{
    // A message too long for the room beside the fields has the room of the date and the
    // time while it is shown; one too long even then is whole in the bar's tooltip.
    QStatusBar *bar = statusBar();
    // Example for the sums below, with a spacing of 14, a bar of 600, a changes field of 110, and
    // date and time of 80 each: room is 600 - 110 - 14 = 476 and clock is 160 + 28 = 188. A
    // message 300 wide needs 328. That is more than 476 - 188 = 288, so date and time give way,
    // but it fits in 476 and gets no tooltip. One 450 wide needs 478 and gets the tooltip as well.
    const int spacing = bar->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) + 8;
    const int need = bar->fontMetrics().horizontalAdvance(message) + 2 * spacing;
    const int room = bar->width() - m_modifiedField->sizeHint().width() - spacing;
    // Size hints are used and not actual widths, so the answer does not depend on whether the two
    // labels are hidden at the moment.
    const int clock = m_date->sizeHint().width() + m_time->sizeHint().width() + 2 * spacing;
    // An empty message means the bar was cleared, which brings the date and time back.
    const bool besideClock = message.isEmpty() || need <= room - clock;
    m_date->setVisible(besideClock);
    m_time->setVisible(besideClock);
    bar->setToolTip(message.isEmpty() || need <= room ? QString() : message);
}

void MainWindow::commandStarting()
{
    // When a message was showing, clearing it also runs giveStatusRoom() through messageChanged,
    // so a hidden date and time come back too.
    statusBar()->clearMessage();
}

void MainWindow::showModified()
{
    const bool modified = m_document->isModified();
    m_modifiedField->setText(modified ? tr("Unsaved changes") : QString());
    m_modifiedField->setToolTip(modified ? tr("The image holds changes that are in no clone file yet.")
                                         : tr("Every change is saved in the clone file."));
}

void MainWindow::updateClock()
{
    // With Japanese menus the date is in Japanese form on any system. Otherwise it follows the
    // system's locale, even where that is not the language of the menus.
    const QLocale locale = m_options.language == Language::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                                     : QLocale::system();
    // Date and time come from one reading of the clock, so they cannot disagree around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setText(locale.toString(now.date(), QLocale::ShortFormat));
    // Each call sets the timer anew. At 10:15:45 the wait is 15 * 1000 + 50 = 15050 ms, which ends
    // just after 10:16:00; a fixed interval of a minute would leave the display up to a minute
    // behind.
    m_time->setText(now.time().toString(QStringLiteral("HH:mm")));
    // The next update on the next whole minute (and a second later, to be safe).
    if (m_clock)
        m_clock->start(std::max(1000, (60 - now.time().second()) * 1000 + 50));
}

void MainWindow::applyStrings()
{
    // Replaces the string numbers that buildMenus() and buildToolbar() put in as captions. Undo
    // and Redo are not in these lists; updateHistoryCommands() writes their texts.
    for (const auto &[a, id] : std::as_const(m_captionIds))
        a->setText(StringText(id, m_options.language));
    for (const auto &[a, id] : std::as_const(m_tipIds)) {
        a->setText(StringText(id, m_options.language));
        a->setToolTip(StringText(id, m_options.language));
    }
}

// Needs calling after each change of page and whenever a transfer starts or ends, because an entry
// is enabled only when both its tab is showing and no transfer runs.
void MainWindow::updateTabCommands()
{
    const int tab = currentTab();
    const bool idle = !m_transfers->isRunning();
    for (QAction *a : std::as_const(m_modifyEntries))
        a->setEnabled(idle && (tab == SettingsTab || tab == MemoryTab));
    for (QAction *a : std::as_const(m_gridEntries))
        a->setEnabled(idle && tab == MemoryTab);
}

// ---- Loading --------------------------------------------------------------------------

void MainWindow::load()
{
    // load() is called once after construction and before finishLoad(). It puts the window in its
    // starting state without touching the start-up file.
    applyStrings();
    setFixedSize(Twips(WindowWidth), Twips(WindowHeight));
    m_tabs->setCurrentIndex(0);

    // The number has to be read before portDevice(), which resolves m_port to a device.
    m_port = ReadPortNumber(m_options.configFolder);
    m_jobs->setPortName(portDevice());
    m_jobs->setReadTwice(m_mapping->readTwice());

    // The default settings blocks decoded, the factory defaults of the VFO bands: the
    // pages show them as the document announces them.
    m_document->resetToStartup();
    // The font is set before the view is applied, so the rows are filled with the right font the
    // first time.
    changeFont();
    m_memory->setSelectedView(0);
    m_memory->applyView();   // bank 0's rows with the note font
    // What the receiver held when this program last read or wrote it.
    m_document->loadBaselineFromBackups(backupFolder());
}

void MainWindow::changeFont()
{
    m_settings1->setNoteFont(NoteFont(m_settings1->font()));
    m_memory->changeFont();
}

void MainWindow::finishLoad(const QString &startupArgument)
{
    m_startupArgument = startupArgument;
    setCaption();
    // The current page is already the right one, so this call does not go through the tab signal.
    // It enables that page's frame, disables the others it looks after and sets the commands that
    // depend on the tab.
    pageSwitch(currentTab());
    if (!startupArgument.isEmpty())
        m_files->openByPath(startupArgument);
    // Comes last, so that nothing done while loading or opening the start-up file counts as an
    // unsaved change.
    m_document->markClean();
}

void MainWindow::stepPage(int step)
{
    const int count = m_tabs->count();
    // Tries the other pages in turn and stops at the first enabled one. When no other page is
    // enabled, the current one stays.
    for (int n = 1; n < count; ++n) {
        // In C++ the remainder of a negative number is negative, so the count is added before a
        // second remainder. From the first page of four with step -1: -1 % 4 is -1, plus 4 is 3,
        // and 3 % 4 is 3, the last page. From the last page with step 1: 4 % 4 is 0, the first
        // page.
        const int index = ((m_tabs->currentIndex() + n * step) % count + count) % count;
        if (m_tabs->isTabEnabled(index)) {
            pageSwitch(index + 1);
            return;
        }
    }
}

void MainWindow::pageSwitch(int tab)
{
    // Tabs run from 1 to 4. Any other number is ignored, which also covers the 0 that arises when
    // the tab widget reports index -1 for no page.
    if (tab < 1 || tab > 4)
        return;
    if (m_tabs->currentIndex() != tab - 1) {
        m_tabs->setCurrentIndex(tab - 1);   // runs the page switch again through the signal
        return;
    }
    m_frames[tab - 1]->setEnabled(true);
    // Disabling the frames of pages out of sight keeps their controls from taking the keyboard.
    // The loop covers tabs 1 to 3; the Bank frame is not disabled here.
    for (int i = 0; i < 3; ++i)
        if (i != tab - 1)
            m_frames[i]->setEnabled(false);
    updateTabCommands();
    if (tab == MemoryTab)
        m_memory->focusSelector();
}

int MainWindow::currentTab() const
{
    return m_tabs->currentIndex() + 1;
}

void MainWindow::setCaption()
{
    // Only the file name is shown, not its folder: a path of /data/radio.QM4 gives "radio.QM4 - "
    // and the program's title. With no path the title stands alone.
    const QString path = m_document->filePath();
    if (path.isEmpty())
        setWindowTitle(AppTitle);
    else
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + AppTitle);
}

// ---- The port -------------------------------------------------------------------------

QString MainWindow::portDevice() const
{
    return m_mapping->resolve(m_port, m_options.deviceOverride);
}

void MainWindow::choosePort(int port)
{
    if (m_transfers->isRunning())
        return;   // the dialog cannot open meanwhile; a late choice waits for the next one
    // The old port is closed before the new name is set, so the link does not stay open on the
    // device chosen earlier.
    m_jobs->closePort();
    // A number outside 1 to ComPortCount keeps the present port. The name and the read-twice
    // setting are still taken again from the mapping, so a change made there alone also has its
    // effect.
    if (port >= 1 && port <= ComPortCount)
        m_port = port;
    m_jobs->setPortName(portDevice());
    m_jobs->setReadTwice(m_mapping->readTwice());
}

void MainWindow::openComDialog()
{
    m_com->openFor(m_port);
}

void MainWindow::openAbout()
{
    m_about->exec();
}

void MainWindow::fileExit()
{
    // Goes through closeEvent(), so Exit asks the same questions as the window's close button.
    close();
}

// ---- Transfers ------------------------------------------------------------------------

void MainWindow::transferStarted()
{
    // Remembered so that transferFinished() can give the keyboard back to this widget.
    m_focusBeforeJob = QApplication::focusWidget();
    commandStarting();
    updateTabCommands();
    updateHistoryCommands();
}

void MainWindow::transferFinished(const JobResult &result)
{
    // A transfer the window's closing stopped is said to be cut short before the window
    // asks about saving.
    if (m_closePending && !result.outcome.ok()) {
        // Set only when the user chose to stop and the transfer did not end whole; one that still
        // completed needs no notice. closeEvent() reads the kind, and writeStoppedText() uses the
        // block addresses kept beside it.
        m_cutShort = JobFor(result.kind).writes ? CutShort::Write : CutShort::Read;
        m_stoppedAfter = result.outcome.written;
    }
    // A transfer that ended while the stop question was open leaves nothing to stop:
    // the question goes and the closing the user asked for goes on.
    if (m_stopQuestion) {
        // This stands after the test for a cut-short transfer on purpose: a transfer that ended by
        // itself while the question was open was not stopped by the closing and must not be
        // reported as such.
        delete m_stopQuestion;
        m_closePending = true;
    }
    // From here on the transfer counts as ended, so the commands are brought back before anything
    // else is shown.
    updateTabCommands();
    updateHistoryCommands();
    if (m_closePending) {
        // The close is queued, so the handlers of this signal finish first. The result is not
        // reported by reportJob() on this way; closeEvent() says what was cut short.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // The keyboard goes on where it was (the pages were locked meanwhile), or on the page
    // the job showed.
    if (isVisible() && !focusWidget()) {
        // The old widget may be gone, hidden, disabled or in another window by now. In each of
        // these cases the focus goes to the tab widget, so the keyboard still works in this
        // window.
        QWidget *back = m_focusBeforeJob.data();
        if (back && back->isVisible() && back->isEnabled() && back->window() == this)
            back->setFocus(Qt::OtherFocusReason);
        else
            m_tabs->setFocus(Qt::OtherFocusReason);
    }
    m_focusBeforeJob.clear();
    reportJob(result);
}

void MainWindow::reportJob(const JobResult &result)
{
    const TransferOutcome &outcome = result.outcome;
    // Verify and Write Changes have displays of their own, for success as well as failure. For the
    // other kinds a success says nothing, a busy link only beeps, a stop the user asked for stays
    // silent, and any other failure opens a message box.
    switch (result.kind) {
    case JobKind::Verify: showVerifyResult(result); return;
    case JobKind::WriteChanges: showChangesWritten(result); return;
    default: break;
    }
    if (outcome.result == LinkResult::Busy)
        QApplication::beep();
    else if (!outcome.ok() && !outcome.stopped())
        showTransferFailure(outcome);
}

void MainWindow::showTransferFailure(const TransferOutcome &outcome)
{
    // The receiver's own messages stay as they are; the program's own are translated.
    const QString message = outcome.result == LinkResult::NoEcho
                                ? tr("The cable does not echo: writing needs the loop-back clone cable")
                                : LinkResultMessage(outcome.result);
    QString detail = outcome.detail;
    // A failed write may have left the receiver with a mixture of old and new blocks, so those
    // blocks are named. The text goes on a line of its own under any detail there is, or stands
    // alone when there is none.
    if (!outcome.written.isEmpty()) {
        const QString blocks = tr("Blocks %1 may have been written and may differ from what the receiver held. "
                                  "A new write, or Write Changes, mends it.")
                                   .arg(BlockListText(outcome.written));
        detail = detail.isEmpty() ? blocks : detail + QLatin1Char('\n') + blocks;
    }
    m_messages.error(this, QStringLiteral("ERROR"), message, detail);
}

int MainWindow::showTransferView(int view)
{
    // The grid shows the view the transfer takes, so that what is read is what is shown;
    // the view is handed to the transfer, which takes it once.
    m_memory->showView(view);
    return view;
}

void MainWindow::showAllHalf(bool memory)
{
    // Called by startJob() for the settings half and by the transfer's halfStarted signal. The
    // settings half only leaves the Memory page; a user on another tab stays there.
    if (!memory) {
        if (currentTab() == MemoryTab)
            pageSwitch(SettingsTab);
        return;
    }
    // The memory half takes in every channel, so the page is shown first and then the grid is put
    // on the view of all of them.
    pageSwitch(MemoryTab);
    showTransferView(ViewAll);
}

void MainWindow::startJob(JobKind kind, bool showPage, int view)
{
    // Tested before any page or view changes, so a refused command beeps and leaves the window as
    // it was.
    if (!m_transfers->canStart()) {
        QApplication::beep();
        return;
    }
    const JobEntry &entry = JobFor(kind);
    // The Tools menu asks for the page of the job to be shown; the buttons on the pages do not. A
    // settings job moves only a user who is on the Memory page, so Settings 2 stays in front if it
    // is open.
    if (showPage && entry.page == JobPage::Memory)
        pageSwitch(MemoryTab);
    else if (showPage && entry.page == JobPage::Settings && currentTab() == MemoryTab)
        pageSwitch(SettingsTab);
    // "ALL" begins with its settings half, on its page.
    if (kind == JobKind::ReadAll || kind == JobKind::WriteAll)
        showAllHalf(false);
    // A negative view means the one selected on the Memory page. It is looked up after the page
    // switches above.
    if (view < 0)
        view = m_memory->selectedView();
    // These jobs work on one view, and the grid is turned to it first. The bank and settings jobs
    // leave the grid alone, and Read All and Write All turn it later, when their memory half
    // starts.
    const bool memoryJob = kind == JobKind::ReadMemory || kind == JobKind::WriteMemory || kind == JobKind::Verify;
    if (memoryJob)
        showTransferView(view);
    m_transfers->start(kind, view);
}

// This method and the five after it serve the buttons on the pages. They pass false for showPage,
// because the user is already on the page concerned.
void MainWindow::memoryRead() { startJob(JobKind::ReadMemory, false); }
void MainWindow::memoryWrite() { startJob(JobKind::WriteMemory, false); }
void MainWindow::readBank() { startJob(JobKind::ReadBank, false); }
void MainWindow::writeBank() { startJob(JobKind::WriteBank, false); }
void MainWindow::settingsRead() { startJob(JobKind::ReadSettings, false); }
void MainWindow::settingsWrite() { startJob(JobKind::WriteSettings, false); }
// The four single-part commands of the Tools menu can be chosen from any tab, so they pass true to
// bring the page of the job to the front.
void MainWindow::toolReadSettings() { startJob(JobKind::ReadSettings, true); }
void MainWindow::toolWriteSettings() { startJob(JobKind::WriteSettings, true); }
void MainWindow::toolReadMemory() { startJob(JobKind::ReadMemory, true); }
void MainWindow::toolWriteMemory() { startJob(JobKind::WriteMemory, true); }
// The settings half, then the memory half of the view "All" (a failed settings half does
// not skip the memory half; the window closing does); each half shows its page.
void MainWindow::toolReadAll() { startJob(JobKind::ReadAll, false); }
void MainWindow::toolWriteAll() { startJob(JobKind::WriteAll, false); }

// ---- Editing --------------------------------------------------------------------------

void MainWindow::editMemoryRow(int row)
{
    if (m_document->isLocked())
        return;
    // The row number counts within the view the grid is showing, so that view is passed along with
    // it; the same row in another view can be another channel.
    m_modify->openMemory(m_memory->shownView(), row);
}

void MainWindow::editVfoBand(int band)
{
    if (m_document->isLocked())
        return;
    m_modify->openVfo(band, m_document->image().ModelIndex);
}

void MainWindow::editModify()
{
    // On Settings 2 and Bank this does nothing. The menu entry is disabled there too, by its
    // ModifyTabs flag.
    if (currentTab() == SettingsTab)
        m_settings1->editCurrentBand();
    else if (currentTab() == MemoryTab)
        m_memory->editCurrentRow();
}

// ---- Files ----------------------------------------------------------------------------

void MainWindow::fileNew() { m_files->fileNew(); }
void MainWindow::fileOpen() { m_files->fileOpen(); }
bool MainWindow::fileSave() { return m_files->fileSave(); }
bool MainWindow::fileSaveAs() { return m_files->fileSaveAs(); }
bool MainWindow::openFileByPath(const QString &path) { return m_files->openByPath(path); }
void MainWindow::editFind() { m_memory->openFind(); }
void MainWindow::fileExport() { m_files->fileExport(); }
void MainWindow::fileImport() { m_files->fileImport(); }
void MainWindow::fileImportChannelList() { m_files->fileImportChannelList(); }
void MainWindow::fileExportChannelList() { m_files->fileExportChannelList(); }
// The frequency list commands go to their own object, not to FileCommands, though both take the
// current row from the same function.
void MainWindow::fileImportFreqList() { m_freqLists->importList(); }
void MainWindow::fileExportFreqList() { m_freqLists->exportList(); }
void MainWindow::filePrint() { m_files->filePrint(); }
void MainWindow::filePageSetup() { m_files->filePageSetup(); }

// ---- Clipboard ------------------------------------------------------------------------

void MainWindow::copyRows() { m_clipboard->copyRows(); }
void MainWindow::cutRows() { m_clipboard->cutRows(); }
void MainWindow::pasteRows() { m_clipboard->pasteRows(); }

// ---- Closing --------------------------------------------------------------------------

QString MainWindow::writeStoppedText() const
{
    // Starts in lower case because it is joined on after the colon of the longer message below.
    const QString again = tr("the receiver now holds part of the new data and part of the old. "
                             "Write the image to it again.");
    // With no block sent the receiver is unchanged, so there is nothing to name and no advice to
    // write again.
    if (m_stoppedAfter.isEmpty())
        return tr("The write to the receiver was stopped when the window was closed before any block was sent; "
                  "the receiver holds what it held.");
    // The address is the last one in the list, as four upper-case hex digits: 416 becomes 01A0. It
    // is formatted apart from the sentence so that toUpper() changes the number alone.
    return tr("The write to the receiver was stopped when the window was closed, after the block at "
              "address %1 (blocks sent: %2); the blocks after it were not written: ")
               .arg(QStringLiteral("%1").arg(m_stoppedAfter.last(), 4, 16, QLatin1Char('0')).toUpper())
               .arg(m_stoppedAfter.size())
           + again;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_transfers->isRunning()) {
        // A transfer is stopped only on the user's word; it runs on while the question
        // is open. Once stopped (at the end of the exchange in progress) the window closes
        // through the save question as usual.
        event->ignore();
        // A second try to close, while the question is open or the stop is under way, is ignored
        // without asking again.
        if (m_closePending || m_stopQuestion)
            return;
        const bool writes = m_jobs->runningJobWrites();
        m_stopQuestion = m_messages.askWithoutWaiting(
            this, writes ? tr("Write Running") : tr("Read Running"),
            writes ? tr("A write is running. Stop it and close?") : tr("A read is running. Stop it and close?"),
            tr("&Stop and Close"), [this](bool stop) {
                // Cleared first, because the question has been answered; transferFinished() would
                // otherwise take it for one still open and delete it.
                m_stopQuestion = nullptr;
                if (!stop)
                    return;   // the transfer runs on
                // The transfer can end between the question and the answer. Nothing is left to
                // stop then, and no finished signal will come to close the window, so the close is
                // queued here.
                if (!m_transfers->isRunning()) {
                    QTimer::singleShot(0, this, &QWidget::close);
                    return;
                }
                // Set before stop(), because transferFinished() reads the flag to tell a stop made
                // for closing from one that leaves the window open.
                m_closePending = true;
                m_jobs->stop();
            });
        return;
    }
    // No transfer runs from here on. The flag is reset because the user may still cancel the save
    // question; left set, it would make the next transfer close the window when it ends.
    m_closePending = false;
    // Taken and cleared in one step, so the notice comes once and is not repeated when the user
    // cancels the save question and closes again later.
    const CutShort cutShort = std::exchange(m_cutShort, CutShort::None);
    if (cutShort == CutShort::Read)
        m_messages.notice(this, tr("Read Stopped"),
                          tr("The read from the receiver was stopped when the window was closed: "
                             "the image holds only part of what the receiver holds; "
                             "what was not read yet is as it was before the read."));
    else if (cutShort == CutShort::Write)
        m_messages.notice(this, tr("Write Stopped"), writeStoppedText());
    // The last point where the user can turn back. The port number is stored and the dialogs are
    // hidden only once the window is sure to close.
    if (!m_files->askToSave()) {
        event->ignore();
        return;
    }
    WritePortNumber(m_options.configFolder, m_port);   // a failure still lets the program end
    // Looked up with findChild() because printDialog() would make the dialog just to hide it if it
    // had not been used yet.
    if (DlgPrint *print = findChild<DlgPrint *>())
        print->hide();
    m_about->hide();
    m_com->hide();
    m_modify->hide();
    m_jobs->closePort();
    event->accept();
}

} // namespace tqm4
