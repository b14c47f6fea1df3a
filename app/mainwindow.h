// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window frmMain: the frame that wires the document, the four tab pages and the
// commands. Its menus come from one table; the file commands, the clipboard commands and
// the transfer control are classes of their own. The pages follow the document by
// themselves: nothing here redraws a page after an edit.

#include "app/stringtable.h"
#include "files/backups.h"
#include "files/csv.h"
#include "model/cloneimage.h"
#include "model/memoryview.h"

#include <QMainWindow>
#include <QPointer>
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
class ClipboardCommands;
class ComDialog;
class DlgPrint;
class Document;
class FileCommands;
class FreqListCommands;
class MemoryPage;
class MessageBoxes;
class ModifyDialog;
class PortMapping;
class JobRunner;
struct JobResult;
struct TransferOutcome;
enum class JobKind;
class Settings1Page;
class Settings2Page;
class TransferController;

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

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // One row of the table the menus are built from (app/mainwindow.cpp).
    struct MenuEntry;
    MainWindow(MessageBoxes &messages, const MainWindowOptions &options, QWidget *parent = nullptr);
    ~MainWindow() override;

    Document &document() { return *m_document; }
    // The document's image as it stands.
    const CloneImage &image() const;
    // The transfer jobs: the link on its worker.
    JobRunner &jobs() { return *m_jobs; }
    MessageBoxes &messages() { return m_messages; }
    TransferController &transfers() { return *m_transfers; }
    FileCommands &fileCommands() { return *m_files; }
    FreqListCommands &freqListCommands() { return *m_freqLists; }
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
    void setPathChooser(std::function<QString(bool save)> chooser);
    // The same for the CSV files of File > Export (save = true) and File > Import.
    void setCsvPathChooser(std::function<QString(bool save)> chooser);
    // How the print selection dialog is run (default: shown modally); tests set its boxes
    // and press OKButton instead.
    void setPrintSelectionRunner(std::function<void(DlgPrint &)> run);
    // The system printer dialog (true: print on the printer as set up there) and the
    // printer-setup dialog of File > Print Setup.
    void setPrinterDialog(std::function<bool(QPrinter &)> ask);
    void setPageSetupDialog(std::function<void(QPrinter &)> run);
    DlgPrint *printDialog();   // made on first use, then kept
    QPrinter &printer();

    // Loading of the window: captions, size, pages, grids, port number, default
    // settings, bank texts and selector (everything before the start-up pause).
    void load();
    // The end of loading: caption, the page switch for tab 1, the clone file named on
    // the command line (if any), Modified cleared.
    void finishLoad(const QString &startupArgument);

    // Page switch for tab 1..4.
    void pageSwitch(int tab);
    // The next (step 1) or previous (-1) enabled page, round the end.
    void stepPage(int step);
    int currentTab() const;   // 1..4
    // The caption from the clone file's path.
    void setCaption();

    // The port.
    int portNumber() const { return m_port; }
    QString portDevice() const;
    void choosePort(int port);

    // Commands. The transfers run through the transfer controller: refused while one runs.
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
    // Tool > Write > Changes: only what differs from the baseline, after a summary and OK
    // (app/mainwindow_changes.cpp).
    void toolWriteChanges();
    void editMemoryRow(int row);
    void editVfoBand(int band);
    void editModify();
    // Edit > Find (Ctrl+F) on the Memory page: the find bar.
    void editFind();
    void openComDialog();
    void openAbout();
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    bool openFileByPath(const QString &path);
    void fileExport();
    void fileImport();
    void fileImportChannelList();
    void fileExportChannelList();
    void fileImportFreqList();
    void fileExportFreqList();
    void filePrint();
    void filePageSetup();
    // What became of the records of the last CSV import through the window.
    const CsvImportReport &lastImportReport() const;

    bool isTransferRunning() const;

    // Backups, verify, compare (app/mainwindow_extras.cpp); copy and paste.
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

signals:
    // After a CSV import read its file (the grids follow; see lastImportReport()).
    void csvImported();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static const MenuEntry MenuTable[];
    void fileExit();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    // Room for a status message: the date and time fields give theirs while it is shown.
    void giveStatusRoom(const QString &message);
    void applyStrings();
    void updateClock();
    void changeFont();
    // Enables the entries that follow the tab shown (Edit > Modify, cut, copy, paste),
    // none of them while a transfer runs.
    void updateTabCommands();
    void transferStarted();
    void transferFinished(const JobResult &result);
    // A job of the table on the view given; `page` shows its page first (the menu entries).
    void startJob(JobKind kind, bool showPage, int view = -1);
    // What a finished job has to say: its failure, the verify report, the changes written.
    void reportJob(const JobResult &result);
    void showTransferFailure(const TransferOutcome &outcome);
    void showVerifyResult(const JobResult &result);
    void showChangesWritten(const JobResult &result);
    // A command starts: the status bar's result of the one before goes.
    void commandStarting();
    // The status bar's field of unsaved changes follows Modified.
    void showModified();
    // The memory page shows `view` (the view a memory transfer takes).
    int showTransferView(int view);
    // A half of Read ALL or Write ALL begins: its page is shown.
    void showAllHalf(bool memory);
    // Edit > Undo and Edit > Redo follow the history and the transfer.
    void updateHistoryCommands();

    MessageBoxes &m_messages;
    MainWindowOptions m_options;
    Document *m_document = nullptr;
    std::unique_ptr<PortMapping> m_mapping;
    JobRunner *m_jobs = nullptr;
    TransferController *m_transfers = nullptr;
    FileCommands *m_files = nullptr;
    FreqListCommands *m_freqLists = nullptr;
    ClipboardCommands *m_clipboard = nullptr;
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
    QLabel *m_modifiedField = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QTimer *m_clock = nullptr;
    QList<QPair<QAction *, int>> m_captionIds;   // menus/actions and their string ids
    QList<QPair<QAction *, int>> m_tipIds;       // toolbar buttons and their tip ids
    QList<QAction *> m_modifyEntries;            // enabled on tabs 1 and 3
    QList<QAction *> m_gridEntries;              // enabled on tab 3

    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QString m_startupArgument;
    bool m_closePending = false;
    // What a close cut short.
    enum class CutShort { None, Read, Write };
    CutShort m_cutShort = CutShort::None;
    QList<int> m_stoppedAfter;           // the blocks a stopped write had sent
    QPointer<QObject> m_stopQuestion;    // "Stop it and close?" while it is open
    QPointer<QWidget> m_focusBeforeJob;  // where the keyboard was when the job started
    QString writeStoppedText() const;
};

} // namespace tqm4
