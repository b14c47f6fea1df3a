// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's further commands: automatic backups around the transfers,
// Tool > Verify, Tool > Check, File > Compare and the jumps to a slot or a band.
#include "app/extras.h"
#include "settings/defaults.h"
#include "app/filecommands.h"
#include "app/mainwindow.h"
#include "app/transfercontroller.h"
#include "editor/consistency.h"
#include "document/document.h"
#include "editor/ui/messageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/memorypage.h"
#include "files/clonefile.h"
#include "model/compare.h"
#include "link/verify.h"
#include "settings/ui/settingspages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

namespace tqm4 {

// ---- Backups --------------------------------------------------------------------------

QString MainWindow::backupFolder() const
{
    return m_options.backupFolder.isEmpty() ? DefaultBackupFolder() : m_options.backupFolder;
}

void MainWindow::openBackupsFolder()
{
    const QString folder = backupFolder();
    // mkpath also makes missing parent folders and succeeds when the folder is already there, so
    // the command works before the first backup has been kept.
    if (!QDir().mkpath(folder)) {
        m_messages.error(this, QStringLiteral("ERROR"), tr("The backups folder cannot be made."), folder);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        m_messages.error(this, QStringLiteral("ERROR"), tr("The backups folder cannot be opened."), folder);
}

// ---- Verify ---------------------------------------------------------------------------

void MainWindow::toolVerify()
{
    // Only starts the job. The comparison arrives later in a JobResult, which showVerifyResult
    // turns into a notice or a report.
    startJob(JobKind::Verify, true);
}

void MainWindow::showVerifyResult(const JobResult &job)
{
    const VerifyResult &result = job.verify;
    // The link was taken by something else, so there is nothing to report beyond the beep.
    if (job.outcome.result == LinkResult::Busy) {
        QApplication::beep();
        return;
    }
    // A failure is told but does not end the method: differences found before the link failed are
    // still listed below.
    if (!job.outcome.ok() && !job.outcome.stopped())
        showTransferFailure(job.outcome);
    // A job that was stopped ends silently, and differences it had found by then are dropped.
    if (job.outcome.stopped())
        return;
    const QString title = tr("Verify - %1").arg(ViewName(job.view));
    const QStringList lines = VerifyResultLines(result);
    // When the result does not match and yet holds no differences, neither branch runs; after a
    // failure the user then sees the failure message alone.
    if (result.matches())
        m_messages.notice(this, title, lines.join(QLatin1Char('\n')));
    else if (!result.differences.isEmpty())
        ShowReport(this, QStringLiteral("dlgVerify"), title, lines);
}

// ---- Check ----------------------------------------------------------------------------

void MainWindow::toolCheck()
{
    if (m_document->isLocked())
        return;   // a half-read image is not checked
    // Puts a value still being typed into the image first, so the check sees what the user sees.
    m_document->commitPendingEdits();
    const QList<ConsistencyFinding> findings = CheckConsistency(m_document->image());
    const QStringList lines = ConsistencyLines(findings);
    // The lines are shown in both cases: as a plain notice when there are no findings, in the
    // report window otherwise.
    if (findings.isEmpty())
        m_messages.notice(this, tr("Check"), lines.join(QLatin1Char('\n')));
    else
        ShowReport(this, QStringLiteral("dlgCheck"), tr("Check"), lines);
}

// ---- Compare --------------------------------------------------------------------------

void MainWindow::fileCompare()
{
    if (m_document->isLocked())
        return;
    m_document->commitPendingEdits();
    const QString path = m_files->choosePath(false);
    if (path.isEmpty())
        return;
    // The file is read into an image of its own, so the document and its edit history stay as they
    // are whatever the file holds.
    CloneImage other = StartupImage();
    const FileResult result = OpenCloneFile(other, path);
    if (result != FileResult::Ok) {
        m_files->reportResult(int(result));   // a damaged or short file is not compared
        return;
    }
    const QList<ImageDifference> differences = CompareImages(m_document->image(), other);
    if (differences.isEmpty()) {
        m_messages.notice(this, tr("Compare"),
                          tr("%1 holds the same data as this image.").arg(QFileInfo(path).fileName()));
        return;
    }
    // The dialog is looked up by object name among the window's direct children. One that is found
    // is reused, and because the signals are connected only when a dialog is made, a jump is not
    // delivered twice.
    auto *dialog = findChild<CompareDialog *>(QStringLiteral("dlgCompare"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new CompareDialog(this);
        connect(dialog, &CompareDialog::jumpRequested, this, &MainWindow::jumpToSlot);
        connect(dialog, &CompareDialog::bandJumpRequested, this, &MainWindow::jumpToBand);
    }
    // The differences are those of this moment. Edits made while the dialog is open do not change
    // the list until Compare runs again.
    dialog->setComparison(path, differences);
    dialog->show();
    dialog->raise();
}

void MainWindow::jumpToSlot(int slot)
{
    // Asked again here because the compare dialog stays open after fileCompare has returned, and a
    // transfer may have locked the document since.
    if (m_document->isLocked())
        return;
    const SlotPlace place = PlaceOfSlot(m_document->image(), slot);
    // A negative view means that no view has a row for the slot. The page is left alone then, and
    // the status bar says why.
    if (place.view < 0) {
        statusBar()->showMessage(tr("No view of the memory grid shows slot %1.").arg(slot));
        return;
    }
    pageSwitch(3);
    m_memory->showSlotRow(place.view, place.row);
}

void MainWindow::jumpToBand(int band)
{
    // Accepts 0 to BandCount - 1. Anything else is ignored without a message, since it names no
    // row of the VFO grid.
    if (m_document->isLocked() || band < 0 || band >= BandCount)
        return;
    pageSwitch(1);
    m_settings1->showBand(band);
}

} // namespace tqm4
