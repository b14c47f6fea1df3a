// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of the transfer jobs. Starting a job commits the edits the user has
// not confirmed yet, gives the job a copy of the document's image (the document refuses
// edits until the job hands it back) and disables every command that must wait, from one
// list. The job runs on the job runner's worker; this controller follows it through queued
// signals and, at its end, hands the image back as one step of the edit history, takes what
// moved into the baseline, keeps the backups of the job table and tells the window the
// result. Whether a job runs is the one busy state.

#include "jobs/jobrunner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

namespace tqm4 {

class Document;

class TransferController : public QObject {
    Q_OBJECT
public:
    TransferController(Document &document, JobRunner &jobs, QWidget *window);

    bool isRunning() const { return m_jobs.isRunning(); }
    // A command that must not run during a transfer: disabled while one runs.
    void addWaitingCommand(QAction *command);
    const QList<QPointer<QAction>> &waitingCommands() const { return m_waiting; }
    // Where the backups go (the window's backups folder).
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }

    // Starts a job of `kind` on the document's image (a memory job on `view`); false, with
    // a beep, while one runs or the document is locked.
    bool start(JobKind kind, int view = 0);
    // Whether start() would start a job now.
    bool canStart() const;
    JobRunner &jobs() { return m_jobs; }

signals:
    // A job starts (the document is locked) or has ended (it is not any more; the image,
    // the baseline and the backups are done).
    void started(tqm4::JobKind kind);
    void finished(const tqm4::JobResult &result);
    // The progress of the job: shown at 0 of `maximum`, moved, hidden.
    void progressShown(int maximum);
    void progressMoved(int value);
    void progressHidden();
    // The VFO bands were read: the window makes band 0 current.
    void vfoRead();
    // A half of Read ALL or Write ALL begins: the window shows its page.
    void halfStarted(bool memory);
    // A backup could not be kept (it never stops the transfer).
    void backupFailed(const QString &message);

private:
    void onFinished(const JobResult &result);
    void setCommandsEnabled(bool enabled);
    QString keepBackup(const CloneImage &image, BackupKind kind, int view);

    Document &m_document;
    JobRunner &m_jobs;
    QWidget *m_window;
    QString m_backupFolder;
    QString m_writeBackup;   // the backup kept before the running write
    QList<QPointer<QAction>> m_waiting;
    QList<QPointer<QAction>> m_disabled;   // the ones this controller disabled
};

} // namespace tqm4
