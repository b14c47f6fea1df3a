// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transfercontroller.h"

#include "document/document.h"
#include "files/backups.h"
#include "model/memoryview.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace tqm4 {

// Passes the job runner's progress signals straight on, but takes its finished signal through
// onFinished, so that the document is settled before the window hears of the end. start and
// onFinished form a pair: what start takes, locks or disables, onFinished gives back. Between them
// m_writeBackup carries the name of the backup kept before a write, and m_disabled the commands
// that were switched off. The window is the parent and so deletes the controller.
TransferController::TransferController(Document &document, JobRunner &jobs, QWidget *window)
    : QObject(window), m_document(document), m_jobs(jobs), m_window(window)
{
    connect(&m_jobs, &JobRunner::progressShown, this, &TransferController::progressShown);
    connect(&m_jobs, &JobRunner::progressMoved, this, &TransferController::progressMoved);
    connect(&m_jobs, &JobRunner::progressHidden, this, &TransferController::progressHidden);
    connect(&m_jobs, &JobRunner::halfStarted, this, &TransferController::halfStarted);
    connect(&m_jobs, &JobRunner::finished, this, &TransferController::onFinished);
}

void TransferController::addWaitingCommand(QAction *command)
{
    // A null or repeated command is ignored. One added while a job runs is not disabled until the
    // next job starts.
    if (command && !m_waiting.contains(command))
        m_waiting << command;
}

void TransferController::setCommandsEnabled(bool enabled)
{
    if (!enabled) {
        // Only commands enabled at this moment are noted, so one that was already off for another
        // reason is not switched on at the end. Call this with false once per job: a second call
        // would find them all disabled, empty the list and leave them off.
        m_disabled.clear();
        for (const QPointer<QAction> &a : std::as_const(m_waiting)) {
            if (a && a->isEnabled()) {
                a->setEnabled(false);
                m_disabled << a;
            }
        }
        return;
    }
    for (const QPointer<QAction> &a : std::as_const(m_disabled))
        if (a)
            a->setEnabled(true);
    m_disabled.clear();
}

bool TransferController::canStart() const
{
    return !m_jobs.isRunning() && !m_document.isLocked();
}

QString TransferController::keepBackup(const CloneImage &image, BackupKind kind, int view)
{
    const BackupResult result = KeepTransferBackup(image, kind, view, m_backupFolder);
    // An empty name tells the caller that no backup was kept; the transfer goes on regardless.
    if (!result.ok) {
        emit backupFailed(result.message);
        return {};
    }
    // The file name is enough, as NoteWrittenBackup is given the folder separately.
    return QFileInfo(result.path).fileName();
}

bool TransferController::start(JobKind kind, int view)
{
    if (!canStart()) {
        QApplication::beep();
        return false;
    }
    // What the user typed and did not confirm yet goes in first, with its rules.
    m_document.commitPendingEdits();
    const JobEntry &entry = JobFor(kind);
    JobRequest request;
    request.kind = kind;
    // The two ALL jobs take the whole memory, whatever view the caller passed.
    request.view = (kind == JobKind::ReadAll || kind == JobKind::WriteAll) ? ViewAll : view;
    // Once this succeeds the document is locked, so every way out that starts no job must call
    // endTransfer.
    if (!m_document.takeForTransfer(&request.image)) {
        QApplication::beep();
        return false;
    }
    if (kind == JobKind::WriteChanges)
        request.baseline = m_document.baseline();
    // A write keeps the image it sends first.
    m_writeBackup.clear();
    // This has to come before the request is moved into the job runner. Only a memory write is
    // filed under its own view; the other writes are kept under ViewAll.
    if (entry.writes)
        m_writeBackup = keepBackup(request.image, entry.backup,
                                   kind == JobKind::WriteMemory ? request.view : ViewAll);
    // No job runs, so no finished signal will come to unlock the document; it is unlocked here.
    if (!m_jobs.start(std::move(request))) {
        m_document.endTransfer();
        QApplication::beep();
        return false;
    }
    setCommandsEnabled(false);
    emit started(kind);
    return true;
}

void TransferController::onFinished(const JobResult &result)
{
    const JobEntry &entry = JobFor(result.kind);
    // Either branch ends the lock that start took; only the first puts an image into the document.
    if (entry.handsBackImage)
        m_document.handBack(result.image, JobName(result.kind));
    else
        m_document.endTransfer();
    TakeIntoBaseline(m_document, result);
    BackupKind readKind;
    // Saves the document's image, so it must follow handBack above, which puts the data just read
    // there.
    if (ReadBackupKind(result, &readKind))
        keepBackup(m_document.image(), readKind, result.kind == JobKind::ReadMemory ? result.view : ViewAll);
    // The image written whole, kept in its backup, is what the receiver's memory holds: the
    // baseline of the next start (see Document::loadBaselineFromBackups).
    const bool wholeWritten = (result.kind == JobKind::WriteMemory && result.view == ViewAll && result.memoryMoved)
                              || (result.kind == JobKind::WriteAll && result.memoryMoved && result.settingsMoved)
                              || (result.kind == JobKind::WriteChanges && result.changes.written());
    // A memory write of a single view does not count, because its backup would claim more than was
    // sent. Without a backup name there is nothing to note.
    if (wholeWritten && !m_writeBackup.isEmpty())
        NoteWrittenBackup(m_backupFolder, m_writeBackup);
    m_writeBackup.clear();
    // Comes before the signals below, so the window's handlers find the commands back on and can
    // adjust them to the tab shown.
    setCommandsEnabled(true);
    if (result.vfoRead)
        emit vfoRead();
    emit finished(result);
}

} // namespace tqm4
