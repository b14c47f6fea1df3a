// The main window's file commands: New, Open, Save, Save As, open by path and the save
// question; File > Export and File > Import (CSV); File > Print with the print selection
// dialog and the printer dialog; File > Print Setup.
#include "app/extras.h"
#include "app/mainwindow.h"
#include "ui/messageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"
#include "files/ui/printdialog.h"
#include "settings/ui/settingspages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace tqm4 {

namespace {
const QString SaveTitle = QStringLiteral("Save Changes");
const QString SaveText = QStringLiteral("Save changes to settings?");
const QString ErrorTitle = QStringLiteral("ERROR");
// The file dialogs' filters. "All Files" matches every name, with or without a dot.
const QString CloneFilter = QStringLiteral("Quorix TQ-M4 Clone Files (*.QM4);;All Files (*)");
const QString CsvFilter = QStringLiteral("CSV Files (*.csv);;All Files (*)");

// A save dialog asks before overwriting; an open dialog takes only an existing file. No
// extension is added to the name typed, and the working folder is never changed.
QString askPath(QWidget *parent, bool save, const QString &filter)
{
    return save ? QFileDialog::getSaveFileName(parent, QString(), QString(), filter)
                : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}
} // namespace

void MainWindow::setUpFileCommands()
{
    m_choosePath = [this](bool save) { return askPath(this, save, CloneFilter); };
    m_chooseCsvPath = [this](bool save) { return askPath(this, save, CsvFilter); };
    m_runPrintSelection = [](DlgPrint &dialog) { dialog.exec(); };
    m_askPrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        // The listing is printed whole: no page range, no selection.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                          | QAbstractPrintDialog::PrintCollateCopies);
        return dialog.exec() == QDialog::Accepted;
    };
    m_runPageSetup = [this](QPrinter &printer) {
        QPageSetupDialog dialog(&printer, this);
        dialog.exec();   // a cancel is ignored; the printer keeps what was accepted
    };
}

// ---- The save question and the messages ------------------------------------------------

bool MainWindow::askToSave()
{
    if (!m_image.Modified)
        return true;
    switch (m_messages.saveQuestion(this, SaveTitle, SaveText)) {
    case MessageBoxes::Answer::Cancel:
        return false;
    case MessageBoxes::Answer::Yes:
        fileSave();   // whatever the save did, the command goes on
        return true;
    default:
        return true;
    }
}

void MainWindow::reportFileResult(int result)
{
    const QString message = FileResultMessage(FileResult(result));
    if (!message.isEmpty())
        m_messages.error(this, ErrorTitle, message);
}

// ---- New, Open, Save, Save As ----------------------------------------------------------

void MainWindow::fileNew()
{
    if (m_running || !askToSave())
        return;
    NewCloneImage(m_image);
    showWholeImage(ViewAll);
}

void MainWindow::fileOpen()
{
    if (m_running || !askToSave())
        return;
    const QString path = m_choosePath(false);
    if (path.isEmpty())
        return;
    const FileResult result = OpenCloneFile(m_image, path);
    if (result != FileResult::Ok) {
        reportFileResult(int(result));
        if (result == FileResult::DataError)
            return;   // nothing in the image changed
    }
    showWholeImage(m_memory->selectedView());
}

bool MainWindow::openFileByPath(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        reportFileResult(int(FileResult::FileOpenError));
        return false;
    }
    const FileResult result = OpenCloneFile(m_image, path);
    if (result != FileResult::Ok) {
        reportFileResult(int(result));
        if (result == FileResult::DataError)
            return false;
    }
    showWholeImage(m_memory->selectedView());
    return result == FileResult::Ok;
}

bool MainWindow::fileSave()
{
    if (m_running)
        return false;
    if (m_image.CurrentFilePath.isEmpty())
        return fileSaveAs();
    const FileResult result = SaveCloneFile(m_image, m_image.CurrentFilePath);
    showBankSizes();   // saving may have cut the bank sizes to 1000 in all
    showLinkChecks();
    reportFileResult(int(result));
    setCaption();
    return result == FileResult::Ok;
}

bool MainWindow::fileSaveAs()
{
    if (m_running)
        return false;
    const QString path = m_choosePath(true);
    if (path.isEmpty())
        return false;
    const FileResult result = SaveCloneFile(m_image, path);
    showBankSizes();
    showLinkChecks();
    reportFileResult(int(result));
    setCaption();
    return result == FileResult::Ok;
}

// ---- CSV -------------------------------------------------------------------------------

void MainWindow::fileExport()
{
    if (m_running)
        return;
    const QString path = m_chooseCsvPath(true);
    if (path.isEmpty())
        return;
    const FileResult result = ExportCsv(m_image, path);
    if (result != FileResult::Ok) {
        reportFileResult(int(result));
        return;
    }
    // The caption names the CSV file; CurrentFilePath stays the clone file's (Save never
    // writes to the CSV file).
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + AppTitle);
}

void MainWindow::fileImport()
{
    if (m_running)
        return;
    const QString path = m_chooseCsvPath(false);
    if (path.isEmpty())
        return;
    m_importReport = CsvImportReport();
    const FileResult result = ImportCsv(m_image, path, &m_importReport);
    // The grids are redrawn even after a failed import, which keeps the records stored
    // before the error: the window never shows other data than the image holds.
    updateVfoData();
    m_memory->grid()->selectRow(1);
    updateMemData();
    if (result != FileResult::Ok) {
        // Records stored before the error are changes no file holds: the save question
        // must ask before they could be lost.
        if (m_importReport.storedCount() > 0)
            m_image.Modified = true;
        reportFileResult(int(result));
    } else {
        setCaption();   // CurrentFilePath is empty now: AppTitle alone
    }
    // What became of every record: the counts, and the whole report on request.
    ShowImportSummary(this, m_messages, m_importReport, &m_image);
    emit csvImported();
}

// ---- Printing --------------------------------------------------------------------------

DlgPrint *MainWindow::printDialog()
{
    if (!m_dlgPrint)
        m_dlgPrint = new DlgPrint(this);
    return m_dlgPrint;
}

void MainWindow::filePrint()
{
    if (m_running)
        return;
    DlgPrint *dialog = printDialog();
    dialog->clearRequest();
    m_runPrintSelection(*dialog);
    if (!dialog->printRequested())
        return;   // closed without OK
    dialog->clearRequest();
    const ListingSelection selection = dialog->selection();
    if (!selection.any())
        return;
    if (!m_askPrinter(m_printer))
        return;   // cancelled: nothing printed, no message
    PrintListing(m_printer, ListingLines(m_image, selection));   // errors while printing are ignored
}

void MainWindow::filePageSetup()
{
    if (m_running)
        return;
    m_runPageSetup(m_printer);
}

} // namespace tqm4
