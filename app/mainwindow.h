#pragma once
// The main window frmMain: menus, toolbar, the four tab pages, status bar; the memory
// and settings transfers run from here and report through the observer.

#include "app/stringtable.h"
#include "files/backups.h"
#include "files/csv.h"
#include "link/transfers.h"
#include "model/cloneimage.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;

namespace tqm4 {

class AboutDialog;
class BankPageWidget;
class ComDialog;
class DlgPrint;
class MemoryPage;
class MessageBoxes;
class ModifyDialog;
class PortMapping;
class SerialLink;
class Settings1Page;
class Settings2Page;

struct MainWindowOptions {
    Language language = Language::English;
    // Folder of "TQ-M4.ini" and of the COM number choices (the per-user configuration
    // folder in the program; a temporary one in tests).
    QString configFolder;
    // A device to use instead of the COM number's for this run (--device, --demo).
    QString deviceOverride;
    // Said in the COM port dialog when a device override is in effect.
    QString overrideNote;
    // Folder of the automatic backups ("" for DefaultBackupFolder(); a temporary one in tests).
    QString backupFolder;
};

class MainWindow : public QMainWindow, public TransferObserver {
    Q_OBJECT
public:
    MainWindow(MessageBoxes &messages, const MainWindowOptions &options, QWidget *parent = nullptr);
    ~MainWindow() override;

    CloneImage &image() { return m_image; }
    SerialLink &link() { return *m_link; }
    MessageBoxes &messages() { return m_messages; }
    MemoryPage *memoryPage() const { return m_memory; }
    BankPageWidget *bankPage() const { return m_bank; }
    Settings1Page *settings1() const { return m_settings1; }
    Settings2Page *settings2() const { return m_settings2; }
    ModifyDialog *modifyDialog() const { return m_modify; }
    ComDialog *comDialog() const { return m_com; }
    AboutDialog *aboutDialog() const { return m_about; }
    QTabWidget *tabs() const { return m_tabs; }
    QAction *action(const QString &objectName) const;
    // Dialogs shown without blocking (tests).
    void setDialogsModeless(bool modeless);
    // How a path is asked for: save = true for a save dialog. "" means cancelled.
    void setPathChooser(std::function<QString(bool save)> chooser) { m_choosePath = std::move(chooser); }
    // The same for the CSV files of File > Export (save = true) and File > Import.
    void setCsvPathChooser(std::function<QString(bool save)> chooser) { m_chooseCsvPath = std::move(chooser); }
    // How the print selection dialog is run (default: shown modally); tests set its boxes
    // and press OKButton instead.
    void setPrintSelectionRunner(std::function<void(DlgPrint &)> run) { m_runPrintSelection = std::move(run); }
    // The system printer dialog (true: print on the printer as set up there) and the
    // printer-setup dialog of File > Print Setup.
    void setPrinterDialog(std::function<bool(QPrinter &)> ask) { m_askPrinter = std::move(ask); }
    void setPageSetupDialog(std::function<void(QPrinter &)> run) { m_runPageSetup = std::move(run); }
    DlgPrint *printDialog();   // made on first use, then kept
    QPrinter &printer() { return m_printer; }

    // Loading of the window: captions, size, pages, grids, port number, default
    // settings, bank texts and selector (everything before the start-up pause).
    void load();
    // The end of loading: caption, the page switch for tab 1, the clone file named on
    // the command line (if any), Modified cleared.
    void finishLoad(const QString &startupArgument);

    // Page switch for tab 1..4.
    void pageSwitch(int tab);
    int currentTab() const;   // 1..4

    // Public operations of the window.
    void buildRowLabels();
    void updateMemData();
    void changeFont();
    void updateVfoData();
    void showBankSizes();
    void showLinkChecks();
    void setCaption();
    // Everything shown again after the image was replaced (New, Open, start-up open).
    void showWholeImage(int view);

    // The port.
    int portNumber() const { return m_port; }
    QString portDevice() const;
    void choosePort(int port);

    // Commands.
    void memoryRead();
    void memoryWrite();
    void readBank();
    void writeBank();
    void settingsRead();
    void settingsWrite();
    void toolReadSettings();
    void toolReadMemory();
    void toolReadAll();
    void toolWriteSettings();
    void toolWriteMemory();
    void toolWriteAll();
    void editMemoryRow(int row);
    void editVfoBand(int band);
    void editModify();
    void openComDialog();
    void openAbout();
    // File commands (the file commands' own work plugs in here).
    virtual void fileNew();
    virtual void fileOpen();
    virtual bool fileSave();
    virtual bool fileSaveAs();
    bool openFileByPath(const QString &path);
    void fileExport();
    void fileImport();
    void filePrint();
    void filePageSetup();
    // What became of the records of the last CSV import through the window.
    const CsvImportReport &lastImportReport() const { return m_importReport; }

    bool isTransferRunning() const { return m_running; }

    // Backups, verify, compare, copy and paste (app/mainwindow_extras.cpp).
    QString backupFolder() const;
    void openBackupsFolder();
    void toolVerify();
    void toolCheck();
    void fileCompare();
    // Shows a channel slot in the memory grid: the Memory tab, its view, its row.
    void jumpToSlot(int slot);
    // Shows a VFO band 0..13 in the VFO grid of "Settings 1".
    void jumpToBand(int band);
    void copyRows();
    void cutRows();
    void pasteRows();

    // TransferObserver.
    void transferError(const QString &message, const QString &detail) override;
    void progressStarted(int maximum) override;
    void progressChanged(int value) override;
    void progressFinished() override;
    void buttonsBusy(Buttons which, bool busy) override;
    void bankSizesChanged() override;
    void linksChanged() override;
    void rowsChanged() override;
    void channelsChanged() override;
    void settingsChanged() override;
    void vfoChanged() override;

signals:
    // After a CSV import read its file (the grids are redrawn; see lastImportReport()).
    void csvImported();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void applyStrings();
    void updateClock();
    bool runTransfer(const std::function<bool()> &transfer);
    bool askToSave();   // false when the user cancels
    void reportFileResult(int result);
    void setUpFileCommands();   // the default file, printer and page-setup dialogs
    void setUpExtras();         // menu entries of backups, verify, compare, copy and paste
    // Backups around transfers; a failure shows in the status bar.
    void keepBackup(BackupKind kind, int view);
    void backupAfterRead(BackupKind kind, int view, bool ok);
    void backupBeforeWrite(BackupKind kind, int view);
    void beginAllBackup(bool reading);
    void endAllBackup();
    QList<int> selectedSlots() const;

    MessageBoxes &m_messages;
    MainWindowOptions m_options;
    CloneImage m_image;
    std::unique_ptr<PortMapping> m_mapping;
    SerialLink *m_link = nullptr;
    int m_port = 1;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_frames[4] = {};
    Settings1Page *m_settings1 = nullptr;
    Settings2Page *m_settings2 = nullptr;
    MemoryPage *m_memory = nullptr;
    BankPageWidget *m_bank = nullptr;
    ModifyDialog *m_modify = nullptr;
    ComDialog *m_com = nullptr;
    AboutDialog *m_about = nullptr;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QTimer *m_clock = nullptr;
    QList<QPair<QObject *, int>> m_captionIds;   // menus/actions and their string ids
    QList<QPair<QAction *, int>> m_tipIds;        // toolbar buttons and their tip ids

    bool m_running = false;
    bool m_closePending = false;
    int m_progressMax = 0;
    int m_progressShown = -1;
    QElapsedTimer m_progressClock;
    std::function<QString(bool)> m_choosePath;
    std::function<QString(bool)> m_chooseCsvPath;
    std::function<void(DlgPrint &)> m_runPrintSelection;
    std::function<bool(QPrinter &)> m_askPrinter;
    std::function<void(QPrinter &)> m_runPageSetup;
    DlgPrint *m_dlgPrint = nullptr;
    QPrinter m_printer;
    CsvImportReport m_importReport;
    enum class AllBackup { None, Reading, Writing };
    AllBackup m_allBackup = AllBackup::None;
    bool m_allSettingsRead = false;
    bool m_allMemoryRead = false;
};

} // namespace tqm4
