#pragma once
// The main window frmMain: menus, toolbar, the four tab pages, status bar; the memory
// and settings transfers run from here and report through the observer.

#include "app/stringtable.h"
#include "link/transfers.h"
#include "model/cloneimage.h"

#include <QElapsedTimer>
#include <QMainWindow>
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

    bool isTransferRunning() const { return m_running; }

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
};

} // namespace tqm4
