// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filecommands.h"

#include "app/extras.h"
#include "document/document.h"
#include "files/channellist.h"
#include "files/clonefile.h"
#include "files/importreport.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"
#include "files/ui/printdialog.h"
#include "model/compare.h"
#include "model/memoryview.h"
#include "editor/ui/messageboxes.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace tqm4 {

namespace {
const QString SaveTitle = QStringLiteral("Save Changes");
const QString SaveText = QStringLiteral("Save changes to settings?");
const QString ErrorTitle = QStringLiteral("ERROR");
// The file dialogs' filters, in the window's language. "All Files" matches every name,
// with or without a dot.
QString allFilesFilter() { return QCoreApplication::translate("tqm4::FileCommands", "All Files (*)"); }
QString cloneFilter()
{
    return QCoreApplication::translate("tqm4::FileCommands", "Quorix TQ-M4 Clone Files (*.QM4)") + QStringLiteral(";;")
        + allFilesFilter();
}
QString csvFilter()
{
    return QCoreApplication::translate("tqm4::FileCommands", "CSV Files (*.csv)") + QStringLiteral(";;") + allFilesFilter();
}

// A save dialog asks before overwriting; an open dialog takes only an existing file. No
// extension is added to the name typed, and the working folder is never changed. The
// dialog starts in `folder` (the one last used).
QString askPath(QWidget *parent, bool save, const QString &filter, const QString &folder)
{
    return save ? QFileDialog::getSaveFileName(parent, QString(), folder, filter)
                : QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}
} // namespace

FileCommands::FileCommands(Document &document, MessageBoxes &messages, QWidget *window)
    : QObject(window), m_document(document), m_messages(messages), m_window(window)
{
    m_choosePath = [this, window](bool save) { return askPath(window, save, cloneFilter(), m_lastFolder); };
    m_chooseCsvPath = [this, window](bool save) { return askPath(window, save, csvFilter(), m_lastFolder); };
    m_runPrintSelection = [](DlgPrint &dialog) { dialog.exec(); };
    m_askPrinter = [window](QPrinter &printer) {
        QPrintDialog dialog(&printer, window);
        // The listing is printed whole: no page range, no selection.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                          | QAbstractPrintDialog::PrintCollateCopies);
        return dialog.exec() == QDialog::Accepted;
    };
    m_runPageSetup = [window](QPrinter &printer) {
        QPageSetupDialog dialog(&printer, window);
        dialog.exec();   // a cancel is ignored; the printer keeps what was accepted
    };
}

// ---- The save question and the messages ------------------------------------------------

bool FileCommands::askToSave()
{
    m_document.commitPendingEdits();   // a size typed but not confirmed is an edit too
    if (!m_document.isModified())
        return true;
    switch (m_messages.saveQuestion(m_window, SaveTitle, SaveText)) {
    case MessageBoxes::Answer::Cancel:
        return false;
    case MessageBoxes::Answer::Yes:
        fileSave();   // whatever the save did, the command goes on
        return true;
    default:
        return true;
    }
}

void FileCommands::reportResult(int result)
{
    const QString message = FileResultMessage(FileResult(FileResult::Code(result)));
    if (!message.isEmpty())
        m_messages.error(m_window, ErrorTitle, message);
}

void FileCommands::reportOnWindow(int result)
{
    if (FileResultMessage(FileResult(FileResult::Code(result))).isEmpty())
        return;
    if (m_window->isVisible()) {
        reportResult(result);
        return;
    }
    // A file named on the command line opens while the window is still loading: its
    // message waits until the window is on screen, so that it is centred on it.
    m_pendingResult = result;
    m_window->installEventFilter(this);
}

bool FileCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pendingResult < 0)
        return QObject::eventFilter(watched, event);
    const auto report = [this] {
        QTimer::singleShot(0, this, [this] {
            const int result = std::exchange(m_pendingResult, -1);
            if (result >= 0)
                reportResult(result);
        });
    };
    if (watched == m_window && event->type() == QEvent::Show) {
        m_window->removeEventFilter(this);
        // The window manager places the window before it is first exposed: the box waits
        // for that, so that it is centred on where the window is.
        if (QWindow *handle = m_window->windowHandle())
            handle->installEventFilter(this);
        else
            report();
    } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
               && m_window->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        report();
    }
    return QObject::eventFilter(watched, event);
}

// ---- New, Open, Save, Save As ----------------------------------------------------------

void FileCommands::fileNew()
{
    if (m_document.isLocked() || !askToSave())
        return;
    m_document.newImage();
    emit imageReplaced(m_document.selectedView());   // the view "All"
}

void FileCommands::fileOpen()
{
    if (m_document.isLocked() || !askToSave())
        return;
    const QString path = chosen(m_choosePath, false);
    if (path.isEmpty())
        return;
    const FileResult result = m_document.open(path);
    reportResult(int(result));
    if (result != FileResult::DataError)   // a data error changed nothing in the image
        emit imageReplaced(m_document.selectedView());
}

bool FileCommands::openByPath(const QString &path)
{
    if (m_document.isLocked())
        return false;
    if (!QFileInfo(path).isFile()) {
        reportOnWindow(int(FileResult::FileOpenError));
        return false;
    }
    const FileResult result = m_document.open(path);
    reportOnWindow(int(result));
    if (result != FileResult::DataError)
        emit imageReplaced(m_document.selectedView());
    return result == FileResult::Ok;
}

bool FileCommands::saveTo(const QString &path)
{
    const FileResult result = m_document.save(path);
    reportResult(int(result));
    emit saved();
    return result == FileResult::Ok;
}

bool FileCommands::fileSave()
{
    if (m_document.isLocked())
        return false;
    m_document.commitPendingEdits();
    if (m_document.filePath().isEmpty())
        return fileSaveAs();
    return saveTo(m_document.filePath());
}

bool FileCommands::fileSaveAs()
{
    if (m_document.isLocked())
        return false;
    m_document.commitPendingEdits();
    const QString path = chosen(m_choosePath, true);
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

// ---- CSV -------------------------------------------------------------------------------

QString FileCommands::chooseCsvFile(bool save)
{
    if (m_document.isLocked())
        return QString();
    m_document.commitPendingEdits();
    return chosen(m_chooseCsvPath, save);
}

QString FileCommands::chosen(const std::function<QString(bool)> &chooser, bool save)
{
    const QString path = chooser(save);
    if (!path.isEmpty())
        m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void FileCommands::fileExport()
{
    const QString path = chooseCsvFile(true);
    if (path.isEmpty())
        return;
    const FileResult result = m_document.exportCsv(path);
    if (result != FileResult::Ok) {
        reportResult(int(result));
        return;
    }
    // The caption names the CSV file; the clone file's path stays (Save never writes to
    // the CSV file).
    emit exported(path);
    emit status(tr("Exported %1 VFO bands and %2 channel slots to %3.")
                    .arg(BandCount)
                    .arg(RadioSlotCount)
                    .arg(QDir::toNativeSeparators(path)));
}

QString FileCommands::channelListRefusal(int error)
{
    switch (ChannelListError(error)) {
    case ChannelListError::CloneUtilityCsv:
        return tr("This is a clone utility CSV file: use File > Import. Nothing was imported.");
    case ChannelListError::NoFrequencyColumn:
    case ChannelListError::NoLocationColumn:
        return tr("This is not a channel list: its first line must name at least the columns "
                  "Location and Frequency. Nothing was imported.");
    default:
        return QString();   // a list, or a file that fails as any file does
    }
}

void FileCommands::fileImport()
{
    const QString path = chooseCsvFile(false);
    if (path.isEmpty())
        return;
    // A channel list has a header of its own columns: it is refused before anything changes.
    if (ReadChannelList(path, m_document.image().ModelIndex).ok()) {
        m_messages.error(m_window, tr("Import"),
                         tr("This is a channel list: use File > Import Channel List. Nothing was imported."));
        return;
    }
    m_importReport = CsvImportReport();
    // The grids follow even after a failed import, which keeps the records stored before
    // the error: the window never shows other data than the image holds.
    const FileResult result = m_document.importCsv(path, &m_importReport);
    reportResult(int(result));
    // What became of every record: the counts, and the whole report on request.
    showImportSummary();
    emit csvImported();
}

void FileCommands::showImportSummary()
{
    ShowImportSummary(m_window, m_messages, m_importReport, &m_document.image());
}

// ---- Channel lists ---------------------------------------------------------------------

void FileCommands::fileExportChannelList()
{
    const QString path = chooseCsvFile(true);
    if (path.isEmpty())
        return;
    // The image is not changed: the list holds only part of it, so Modified stays.
    const FileResult result = ExportChannelList(m_document.image(), path);
    if (result != FileResult::Ok) {
        reportResult(int(result));
        return;
    }
    int channels = 0;
    for (int slot = 0; slot < MemoryChannelCount; ++slot)
        channels += m_document.image().MemValue[slot][FieldFrequency] != 0.0
                    && !m_document.image().MemText[slot][FieldFrequency].isEmpty();
    emit status(tr("Exported a channel list of %n channel(s) to %1.", nullptr, channels)
                    .arg(QDir::toNativeSeparators(path)));
}

void FileCommands::fileImportChannelList()
{
    const QString path = chooseCsvFile(false);
    if (path.isEmpty())
        return;
    const QString title = tr("Import Channel List");
    // A file of another kind is refused before anything is asked or changed.
    const QString wrongKind = channelListRefusal(int(ReadChannelList(path, m_document.image().ModelIndex).report.error));
    if (!wrongKind.isEmpty()) {
        m_messages.error(m_window, title, wrongKind);
        return;
    }
    int firstSlot = NoFirstSlot;
    const int current = m_currentSlot ? m_currentSlot() : -1;
    if (current >= 0 && current < MemoryChannelCount) {
        const MessageBoxes::Answer answer = m_messages.saveQuestion(
            m_window, title,
            tr("Fill the memory channels from the current row (%1, channel %2) on, in the order of the list?\n\n"
               "Yes: from channel %2 on.\nNo: each channel to the channel of its Location.")
                .arg(SlotPlaceText(m_document.image(), current))
                .arg(current));
        if (answer == MessageBoxes::Answer::Cancel)
            return;
        if (answer == MessageBoxes::Answer::Yes)
            firstSlot = current;
    }
    m_channelListReport = ChannelListReport();
    const FileResult result = m_document.importChannelList(path, firstSlot, &m_channelListReport);
    reportResult(int(result));

    // The summary: the counts, and every row's line on request.
    const ChannelListReport &report = m_channelListReport;
    QString text;
    if (result != FileResult::Ok)
        text = tr("The list could not be read: nothing was imported.");
    else if (report.rows.isEmpty())
        text = tr("No channels were found in the list.");
    else {
        // Counts as "label: number" lines, which read right for any number in both languages.
        text = tr("Channels imported: %1").arg(report.storedCount()) + QLatin1Char('\n')
            + tr("Rows dropped: %1").arg(report.droppedCount());
        if (report.changedCount() > 0)
            text += QLatin1Char('\n')
                + tr("Channels changed to a step, tone or shift the receiver has: %1").arg(report.changedCount());
    }
    const bool any = !report.rows.isEmpty() || report.error != ChannelListError::None;
    if (m_messages.information(m_window, title, text, any ? tr("Show &Report") : QString()))
        ShowReport(m_window, QStringLiteral("dlgChannelListReport"), title,
                   ChannelListReportLines(report, &m_document.image()));
}

// ---- Printing --------------------------------------------------------------------------

DlgPrint *FileCommands::printDialog()
{
    if (!m_dlgPrint)
        m_dlgPrint = new DlgPrint(m_window);
    return m_dlgPrint;
}

void FileCommands::filePrint()
{
    if (m_document.isLocked())
        return;
    m_document.commitPendingEdits();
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
    // On paper errors while printing are ignored; a file is whole or "File Open Error".
    reportResult(int(PrintListingOrPdf(m_printer, ListingLines(m_document.image(), selection))));
}

void FileCommands::filePageSetup()
{
    if (m_document.isLocked())
        return;
    m_runPageSetup(m_printer);
}

} // namespace tqm4
