#include "app/mainwindow.h"
#include "settings/defaults.h"
#include "app/aboutdialog.h"
#include "app/artwork.h"
#include "ui/messageboxes.h"
#include "model/bankstate.h"
#include "model/memoryview.h"
#include "editor/ui/bankpagewidget.h"
#include "editor/ui/comdialog.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/modifydialog.h"
#include "editor/ui/notefont.h"
#include "files/clonefile.h"
#include "files/ui/printdialog.h"
#include "link/portsettings.h"
#include "link/seriallink.h"
#include "settings/ui/settingspages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tqm4 {

namespace {
constexpr int WindowWidth = 9330;   // twips
constexpr int WindowHeight = 7905;
constexpr int ProgressIntervalMs = 100;
} // namespace

MainWindow::MainWindow(MessageBoxes &messages, const MainWindowOptions &options, QWidget *parent)
    : QMainWindow(parent), m_messages(messages), m_options(options)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ProgramIcon());
    InitialiseCloneImage(m_image);
    m_mapping = std::make_unique<PortMapping>(m_options.configFolder);
    m_link = new SerialLink(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setDocumentMode(false);
    m_settings1 = new Settings1Page(m_image);
    m_settings2 = new Settings2Page(m_image);
    m_memory = new MemoryPage(m_image, m_messages);
    m_bank = new BankPageWidget(m_image, m_messages);
    QWidget *pages[4] = {m_settings1, m_settings2, m_memory, m_bank};
    const char *captions[4] = {"Settings 1", "Settings 2", "Memory", "Bank"};
    for (int i = 0; i < 4; ++i) {
        auto *frame = new QWidget;
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages[i]);
        m_frames[i] = frame;
        m_tabs->addTab(frame, QString::fromLatin1(captions[i]));
    }
    setCentralWidget(m_tabs);

    m_modify = new ModifyDialog(m_image, m_messages, this);
    m_com = new ComDialog(*m_mapping, this);
    m_com->setOverrideNote(m_options.overrideNote);
    m_about = new AboutDialog(m_messages, this);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    setContextMenuPolicy(Qt::NoContextMenu);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { pageSwitch(index + 1); });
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
    connect(m_settings1, &Settings1Page::modelChanged, this, [this] { m_memory->modelIndexChanged(); });
    connect(m_modify, &ModifyDialog::committed, this, [this](int kind, int number) {
        if (kind == EditVfo)
            m_settings1->updateVfoBand(number - 1);
        else
            m_memory->updateMemData();
    });
    connect(m_com, &ComDialog::portChosen, this, &MainWindow::choosePort);

    setUpFileCommands();
    setUpExtras();
}

MainWindow::~MainWindow()
{
    if (m_link)
        m_link->cancel();
}

QAction *MainWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void MainWindow::setDialogsModeless(bool modeless)
{
    m_modify->setModeless(modeless);
    m_com->setModeless(modeless);
}

// ---- Menus, toolbar, status bar ---------------------------------------------------

void MainWindow::buildMenus()
{
    auto addMenu = [this](QMenu *parentMenu, const char *name, int id) {
        QMenu *menu = parentMenu ? parentMenu->addMenu(QString::number(id))
                                 : menuBar()->addMenu(QString::number(id));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        m_captionIds.append({menu->menuAction(), id});
        return menu;
    };
    auto addAction = [this](QMenu *menu, const char *name, int id, auto slot) {
        QAction *a = menu->addAction(QString::number(id));
        a->setObjectName(QString::fromLatin1(name));
        m_captionIds.append({a, id});
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu *file = addMenu(nullptr, "mnuFile", 1000);
    addAction(file, "mnuFileNew", 1001, [this] { fileNew(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addAction(file, "mnuFileOpen", 1002, [this] { fileOpen(); });
    addAction(file, "mnuFileSave", 1003, [this] { fileSave(); });
    addAction(file, "mnuFileSaveAs", 1004, [this] { fileSaveAs(); });
    file->addSeparator();
    addAction(file, "mnuImport", 1201, [this] { fileImport(); });
    addAction(file, "mnuExport", 1202, [this] { fileExport(); });
    file->addSeparator();
    addAction(file, "mnuFilePageSetup", 1005, [this] { filePageSetup(); });
    addAction(file, "mnuFilePrint", 1006, [this] { filePrint(); });
    file->addSeparator();
    addAction(file, "mnuFileExit", 1007, [this] { close(); });

    QMenu *edit = addMenu(nullptr, "mnuEdit", 1008);
    addAction(edit, "mnuEditUndo", 1009, [this] { editModify(); });

    QMenu *view = addMenu(nullptr, "mnuView", 1010);
    QAction *toolbar = addAction(view, "mnuViewToolbar", 1011, [] {});
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::toggled, this, [this](bool on) { m_toolbar->setVisible(on); });
    QAction *status = addAction(view, "mnuStatusBar", 1100, [] {});
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    QMenu *tools = addMenu(nullptr, "mnuTools", 1012);
    QMenu *read = addMenu(tools, "mnuRe", 1203);
    addAction(read, "mnuReSet", 1205, [this] { toolReadSettings(); });
    addAction(read, "mnuReMem", 1206, [this] { toolReadMemory(); });
    addAction(read, "mnuReAll", 1207, [this] { toolReadAll(); });
    QMenu *write = addMenu(tools, "mnuWr", 1204);
    addAction(write, "mnuWrSet", 1205, [this] { toolWriteSettings(); });
    addAction(write, "mnuWrMem", 1206, [this] { toolWriteMemory(); });
    addAction(write, "mnuWrAll", 1207, [this] { toolWriteAll(); });
    addAction(tools, "mnuToolsOptions", 1013, [this] { openComDialog(); });

    QMenu *help = addMenu(nullptr, "mnuHelp", 1014);
    addAction(help, "mnuHelpAbout", 1016, [this] { openAbout(); });
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("tbToolBar"));
    m_toolbar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(20, 20));
    struct Button {
        const char *name;
        const char16_t *key;
        int tip;
        ToolbarImage image;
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
        QAction *entry = action(QString::fromLatin1(b.menuEntry));
        QAction *a = m_toolbar->addAction(ToolbarIcon(b.image), QString::number(b.tip));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setData(QString::fromUtf16(b.key));
        a->setEnabled(entry->isEnabled());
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
    bar->addWidget(text, 1);
    bar->addPermanentWidget(m_date);
    bar->addPermanentWidget(m_time);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    updateClock();
}

void MainWindow::updateClock()
{
    const QLocale locale = m_options.language == Language::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                                     : QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_time->setText(now.time().toString(QStringLiteral("HH:mm")));
    // The next update on the next whole minute (and a second later, to be safe).
    if (m_clock)
        m_clock->start(std::max(1000, (60 - now.time().second()) * 1000 + 50));
}

void MainWindow::applyStrings()
{
    for (const auto &[object, id] : std::as_const(m_captionIds))
        if (auto *a = qobject_cast<QAction *>(object))
            a->setText(StringText(id, m_options.language));
    for (const auto &[a, id] : std::as_const(m_tipIds)) {
        a->setText(StringText(id, m_options.language));
        a->setToolTip(StringText(id, m_options.language));
    }
}

// ---- Loading --------------------------------------------------------------------------

void MainWindow::load()
{
    applyStrings();
    setFixedSize(Twips(WindowWidth), Twips(WindowHeight));
    m_tabs->setCurrentIndex(0);

    m_port = ReadPortNumber(m_options.configFolder);
    m_link->setPortName(portDevice());

    // The default settings blocks decoded, the factory defaults of the VFO bands.
    m_image = StartupImage();
    m_settings1->showSettings();
    m_settings2->showSettings();
    changeFont();
    updateVfoData();

    showBankSizes();
    showLinkChecks();
    m_memory->setSelectedView(0);
    buildRowLabels();
    m_memory->modelIndexChanged();
}

void MainWindow::finishLoad(const QString &startupArgument)
{
    m_image.StartupArgument = startupArgument;
    setCaption();
    pageSwitch(currentTab());
    if (!startupArgument.isEmpty())
        openFileByPath(startupArgument);
    m_image.Modified = false;
}

void MainWindow::pageSwitch(int tab)
{
    if (tab < 1 || tab > 4)
        return;
    if (m_tabs->currentIndex() != tab - 1) {
        m_tabs->setCurrentIndex(tab - 1);   // runs the page switch again through the signal
        return;
    }
    m_frames[tab - 1]->setEnabled(true);
    for (int i = 0; i < 3; ++i)
        if (i != tab - 1)
            m_frames[i]->setEnabled(false);
    QAction *modify = action(QStringLiteral("mnuEditUndo"));
    modify->setEnabled(tab == 1 || tab == 3);
    if (tab == 3)
        m_memory->bankSelector()->setFocus(Qt::OtherFocusReason);
}

int MainWindow::currentTab() const
{
    return m_tabs->currentIndex() + 1;
}

// ---- Public operations ----------------------------------------------------------------

void MainWindow::buildRowLabels() { m_memory->buildRowLabels(); }
void MainWindow::updateMemData() { m_memory->updateMemData(); }

void MainWindow::changeFont()
{
    m_settings1->setNoteFont(NoteFont(m_settings1->font()));
    m_memory->changeFont();
}

void MainWindow::updateVfoData() { m_settings1->updateVfoData(); }
void MainWindow::showBankSizes() { m_bank->showBankSizes(); }
void MainWindow::showLinkChecks() { m_bank->showLinkChecks(); }

void MainWindow::setCaption()
{
    if (m_image.CurrentFilePath.isEmpty())
        setWindowTitle(AppTitle);
    else
        setWindowTitle(QFileInfo(m_image.CurrentFilePath).fileName() + QStringLiteral(" - ") + AppTitle);
}

void MainWindow::showWholeImage(int view)
{
    m_settings1->showSettings();
    m_settings2->showSettings();
    updateVfoData();
    showBankSizes();
    showLinkChecks();
    m_memory->setSelectedView(view);
    buildRowLabels();
    m_memory->grid()->selectRow(1);
    m_memory->modelIndexChanged();
    setCaption();
}

// ---- The port -------------------------------------------------------------------------

QString MainWindow::portDevice() const
{
    return m_mapping->resolve(m_port, m_options.deviceOverride);
}

void MainWindow::choosePort(int port)
{
    if (m_running)
        return;
    m_link->close();
    if (port >= 1 && port <= ComPortCount)
        m_port = port;
    m_link->setPortName(portDevice());
}

void MainWindow::openComDialog()
{
    if (m_running)
        return;
    m_com->openFor(m_port);
}

void MainWindow::openAbout()
{
    m_about->exec();
}

// ---- Transfers ------------------------------------------------------------------------

bool MainWindow::runTransfer(const std::function<bool()> &transfer)
{
    if (m_running || m_link->isBusy()) {
        QApplication::beep();
        return false;
    }
    m_running = true;
    m_memory->setCommandsLocked(true);
    const bool ok = transfer();
    m_memory->setCommandsLocked(false);
    m_running = false;
    if (m_closePending)
        QTimer::singleShot(0, this, &QWidget::close);
    return ok;
}

void MainWindow::memoryRead()
{
    m_image.BankSelection = m_memory->selectedView();
    const int view = m_image.BankSelection;
    runTransfer([this, view] {
        const bool ok = MemoryRead(m_image, *m_link, *this);
        backupAfterRead(BackupKind::ReadMemory, view, ok);
        return ok;
    });
}

void MainWindow::memoryWrite()
{
    m_image.BankSelection = m_memory->selectedView();
    const int view = m_image.BankSelection;
    runTransfer([this, view] {
        backupBeforeWrite(BackupKind::WriteMemory, view);
        return MemoryWrite(m_image, *m_link, *this);
    });
}

void MainWindow::readBank()
{
    runTransfer([this] {
        const bool ok = ReadBank(m_image, *m_link, *this);
        backupAfterRead(BackupKind::ReadBank, ViewAll, ok);
        return ok;
    });
}

void MainWindow::writeBank()
{
    runTransfer([this] {
        backupBeforeWrite(BackupKind::WriteBank, ViewAll);
        return WriteBankTransfer(m_image, *m_link, *this);
    });
}

void MainWindow::settingsRead()
{
    runTransfer([this] {
        const bool ok = SettingsRead(m_image, *m_link, *this);
        backupAfterRead(BackupKind::ReadSettings, ViewAll, ok);
        return ok;
    });
}

void MainWindow::settingsWrite()
{
    runTransfer([this] {
        backupBeforeWrite(BackupKind::WriteSettings, ViewAll);
        return SettingsWrite(m_image, *m_link, *this);
    });
}

void MainWindow::toolReadSettings()
{
    if (m_running)
        return;
    if (currentTab() == 3)
        pageSwitch(1);
    settingsRead();
}

void MainWindow::toolWriteSettings()
{
    if (m_running)
        return;
    if (currentTab() == 3)
        pageSwitch(1);
    settingsWrite();
}

void MainWindow::toolReadMemory()
{
    if (m_running)
        return;
    pageSwitch(3);
    memoryRead();
}

void MainWindow::toolWriteMemory()
{
    if (m_running)
        return;
    pageSwitch(3);
    memoryWrite();
}

void MainWindow::toolReadAll()
{
    if (m_running)
        return;
    beginAllBackup(true);   // one backup of what both halves read
    toolReadSettings();
    if (!m_closePending) {  // the window is closing: the memory half does not start
        m_memory->setSelectedView(ViewAll);
        buildRowLabels();
        updateMemData();
        toolReadMemory();
    }
    endAllBackup();
}

void MainWindow::toolWriteAll()
{
    if (m_running)
        return;
    beginAllBackup(false);  // one backup of the whole image before both halves
    toolWriteSettings();
    if (!m_closePending) {
        m_memory->setSelectedView(ViewAll);
        buildRowLabels();
        updateMemData();
        toolWriteMemory();
    }
    endAllBackup();
}

void MainWindow::transferError(const QString &message, const QString &detail)
{
    m_messages.error(this, QStringLiteral("ERROR"), message, detail);
}

void MainWindow::progressStarted(int maximum)
{
    QProgressBar *bar = m_memory->progressBar();
    m_progressMax = std::max(maximum, 0);
    bar->setRange(0, std::max(m_progressMax, 1));
    bar->setValue(0);
    m_progressShown = 0;
    m_progressClock.start();
    bar->setVisible(true);
}

void MainWindow::progressChanged(int value)
{
    // A few updates a second: the bar repaints at once on every new value.
    if (value != m_progressMax && m_progressClock.isValid()
        && m_progressClock.elapsed() < ProgressIntervalMs)
        return;
    m_progressClock.restart();
    if (value == m_progressShown)
        return;
    m_progressShown = value;
    m_memory->progressBar()->setValue(value);
}

void MainWindow::progressFinished()
{
    m_memory->progressBar()->setVisible(false);
    m_progressClock.invalidate();
}

void MainWindow::buttonsBusy(Buttons which, bool busy)
{
    switch (which) {
    case Buttons::Memory:
        m_memory->setMemoryButtonsEnabled(!busy);
        break;
    case Buttons::Bank:
        m_bank->setBankButtonsEnabled(!busy);
        break;
    case Buttons::Settings:
        m_settings1->setTransferButtonsEnabled(!busy);
        m_settings2->setTransferButtonsEnabled(!busy);
        break;
    }
}

void MainWindow::bankSizesChanged() { showBankSizes(); }
void MainWindow::linksChanged() { showLinkChecks(); }
void MainWindow::rowsChanged() { buildRowLabels(); }
void MainWindow::channelsChanged() { updateMemData(); }

void MainWindow::settingsChanged()
{
    m_settings1->showSettings();
    m_settings2->showSettings();
}

void MainWindow::vfoChanged()
{
    updateVfoData();
    m_settings1->selectFirstVfoRow();
}

// ---- Editing --------------------------------------------------------------------------

void MainWindow::editMemoryRow(int row)
{
    if (m_running)
        return;
    m_modify->openMemory(m_memory->grid()->view(), row);
}

void MainWindow::editVfoBand(int band)
{
    if (m_running)
        return;
    m_modify->openVfo(band, m_image.ModelIndex);
}

void MainWindow::editModify()
{
    if (m_running)
        return;
    if (currentTab() == 1)
        m_settings1->editCurrentBand();
    else if (currentTab() == 3 && m_memory->grid()->dataRowCount() > 0)
        editMemoryRow(m_memory->grid()->currentRow());
}

// ---- Files: the file commands, CSV and printing are in app/filecommands.cpp ----------

// ---- Closing --------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // The running transfer stops at its current step; the window closes after it,
        // through the save question as usual.
        m_closePending = true;
        m_link->cancel();
        event->ignore();
        return;
    }
    m_closePending = false;
    if (!askToSave()) {
        event->ignore();
        return;
    }
    WritePortNumber(m_options.configFolder, m_port);   // a failure still lets the program end
    if (m_dlgPrint)
        m_dlgPrint->hide();
    m_about->hide();
    m_com->hide();
    m_modify->hide();
    m_link->close();
    event->accept();
}

} // namespace tqm4
