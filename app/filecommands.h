// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file commands of the window: New, Open, Save, Save As, a file named on the command
// line and the save question; File > Export and File > Import (CSV); File > Print with
// the print selection dialog and the printer dialog; File > Print Setup. They act on the
// document, which says what changed; none redraws a page itself.

#include "files/channellist.h"
#include "files/csv.h"

#include <QObject>
#include <QPrinter>
#include <functional>

class QWidget;

namespace tqm4 {

class DlgPrint;
class Document;
class MessageBoxes;

class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(Document &document, MessageBoxes &messages, QWidget *window);

    // How a path is asked for: save = true for a save dialog. "" means cancelled.
    void setPathChooser(std::function<QString(bool save)> chooser) { m_choosePath = std::move(chooser); }
    void setCsvPathChooser(std::function<QString(bool save)> chooser) { m_chooseCsvPath = std::move(chooser); }
    // The memory channel of the grid's current row (-1 when none), for an import of a
    // channel list that fills the channels from there on.
    void setCurrentSlotSource(std::function<int()> source) { m_currentSlot = std::move(source); }
    void setPrintSelectionRunner(std::function<void(DlgPrint &)> run) { m_runPrintSelection = std::move(run); }
    void setPrinterDialog(std::function<bool(QPrinter &)> ask) { m_askPrinter = std::move(ask); }
    void setPageSetupDialog(std::function<void(QPrinter &)> run) { m_runPageSetup = std::move(run); }
    QString choosePath(bool save) const { return m_choosePath(save); }
    // The folder of the file last chosen in a file dialog, where the next one starts
    // ("" before the first: the working folder).
    QString lastFolder() const { return m_lastFolder; }
    DlgPrint *printDialog();   // made on first use, then kept
    QPrinter &printer() { return m_printer; }

    // The save question of New, Open and closing; false when the user cancels.
    bool askToSave();
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    // Opens a clone file by its path (start-up); false when it did not open whole. Before
    // the window is shown its message waits until it is, and is centred on it.
    bool openByPath(const QString &path);
    void fileExport();
    void fileImport();
    // File > Import Channel List and File > Export Channel List: a channel list shared
    // with other radios. The import asks whether to fill from the current row on or to put
    // each row at its Location (when the current row is a memory channel), then shows a
    // summary box that offers every row's line.
    void fileImportChannelList();
    void fileExportChannelList();
    const ChannelListReport &lastChannelListReport() const { return m_channelListReport; }
    void filePrint();
    void filePageSetup();
    // Shows the message of a file result ("" for Ok shows nothing).
    void reportResult(int result);
    // The same, held back until the window is on screen when it is not yet.
    void reportOnWindow(int result);
    const CsvImportReport &lastImportReport() const { return m_importReport; }

signals:
    // The image was replaced (New, Open): the memory grid shows `view` from its first row.
    void imageReplaced(int view);
    // After a CSV import read its file (the grids follow the document; see
    // lastImportReport()).
    void csvImported();
    // The caption names this CSV file after an export, the clone file after a save.
    void exported(const QString &path);
    void saved();
    // What a command did, for the status bar ("... written to ...").
    void status(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool saveTo(const QString &path);
    // The CSV or channel-list file an export (save) or import works on, after the edit in
    // progress is committed; empty when the document is locked or no file was chosen.
    QString chooseCsvFile(bool save);
    // The summary after a CSV import: the counts, and the whole report on request.
    void showImportSummary();
    // What a refused channel-list import says for the error of its read ("" for none).
    static QString channelListRefusal(int error);
    // Asks `chooser`; a path chosen makes its folder the one the next dialog starts in.
    QString chosen(const std::function<QString(bool)> &chooser, bool save);

    Document &m_document;
    MessageBoxes &m_messages;
    QWidget *m_window;
    std::function<QString(bool)> m_choosePath;
    std::function<QString(bool)> m_chooseCsvPath;
    std::function<void(DlgPrint &)> m_runPrintSelection;
    std::function<bool(QPrinter &)> m_askPrinter;
    std::function<void(QPrinter &)> m_runPageSetup;
    DlgPrint *m_dlgPrint = nullptr;
    QPrinter m_printer;
    CsvImportReport m_importReport;
    ChannelListReport m_channelListReport;
    std::function<int()> m_currentSlot;
    QString m_lastFolder;
    int m_pendingResult = -1;   // a result whose message waits for the window
};

} // namespace tqm4
