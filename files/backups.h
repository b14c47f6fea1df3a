// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Automatic backups: every image read from the receiver, and every image about to be
// written to it, is kept as a clone file in a backups folder, named by date and time and
// by what was read or written ("2026-12-18_13-05-22_read_all.QM4",
// "2026-12-18_13-07-40_before-write_bank-3.QM4"). The folder keeps the newest 50 and
// nothing older than 90 days, by the time the files were written (a clock that was
// wrong for some backups cannot make the one just written look old; those dated in the
// future are pruned first), and never the backup just made.
//
// A backup never stops a transfer: a failure comes back as a message for a warning.
// The folder is always passed in (the programs use DefaultBackupFolder(), tests a
// temporary folder).

#include "model/cloneimage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tqm4 {

constexpr int BackupKeepCount = 50;
constexpr int BackupKeepDays = 90;

// The data folder (XDG_DATA_HOME, usually ~/.local/share) + "/tqm4/backups", the same for
// both programs. The first call in a run moves the backups of the folder used before,
// "tqm4/tqm4/backups", into it (MoveOldBackups).
QString DefaultBackupFolder();
// Moves the backups (files named as below) of oldFolder into newFolder, made when
// missing; a name already taken there gets "_2", "_3", ... The files keep their times.
// Removes oldFolder when it is left empty, and its parent when that is then empty too.
// Returns the number moved.
int MoveOldBackups(const QString &oldFolder, const QString &newFolder);

// What a backup holds, for its name.
enum class BackupKind {
    ReadAll,        // "read_all"              (Read > ALL)
    ReadMemory,     // "read_<view>"           (memory read of a view: bank-3, scan, search, priority, memory)
    ReadSettings,   // "read_settings"
    ReadBank,       // "read_bank-table"       (Read Bank: bank table and links)
    WriteAll,       // "before-write_all"
    WriteMemory,    // "before-write_<view>"
    WriteSettings,  // "before-write_settings"
    WriteBank,      // "before-write_bank-table"
    WriteChanges    // "before-write_changes"     (Write changes: only what differs)
};
// The part of the name after the date and time; view matters only for the memory kinds
// ("bank-3", "scan", "search", "priority", and "memory" for the view "All").
QString BackupLabel(BackupKind kind, int view = ViewAll);
// "yyyy-MM-dd_HH-mm-ss_" + label + ".QM4".
QString BackupFileName(const QDateTime &when, const QString &label);

struct BackupResult {
    bool ok = false;
    QString path;     // the file written (on success)
    QString message;  // why it failed, for a warning: "Backup failed: <folder>: <reason>"
    int pruned = 0;   // old backups removed
};

// Saves a copy of the image (the caller's Modified stays as it is)
// under BackupFileName(now, label) in the folder, made when missing, then prunes. A name
// already taken gets "_2", "_3", ... before the extension.
BackupResult KeepBackup(const CloneImage &image, const QString &folder, const QString &label,
                        const QDateTime &now = QDateTime::currentDateTime());

// Removes backups (only files named as above) beyond the newest `keep` and those
// written more than `days` days before now, by the time each file was last written
// (the name's date and time only orders files written in the same second). Backups whose
// time is ahead of now (more than a minute: written while the clock was ahead) come after
// all the others, so they are the first to go and never push out backups just made. The file
// named keepName (the backup just made) is never removed and counts among the kept.
// Other files stay. Returns the number removed.
int PruneBackups(const QString &folder, const QDateTime &now, int keep = BackupKeepCount, int days = BackupKeepDays,
                 const QString &keepName = QString());

// The backups of the folder, newest first by the time they were written (file names).
QStringList ListBackups(const QString &folder);

// One call for the programs around a transfer: nothing when `skip` (tqm4 --no-backup),
// else KeepBackup into `folder` (DefaultBackupFolder() when empty) under
// BackupLabel(kind, view). Returns "" on success or when skipped, else the warning text.
QString BackupForTransfer(const CloneImage &image, BackupKind kind, int view, bool skip = false,
                          const QString &folder = {});
// The same, saying which file it made: result.path (empty when none was made).
BackupResult KeepTransferBackup(const CloneImage &image, BackupKind kind, int view, const QString &folder);

// The baseline of the programs: what the receiver's memory held when this program last
// read it or wrote it whole. A backup of a whole read ("..._read_all", "..._read_memory")
// holds it; so does the backup made before a write of the whole memory (or of the changes)
// once that write succeeded, which is noted in folder/"written.txt".
bool NoteWrittenBackup(const QString &folder, const QString &name);
QString WrittenBackup(const QString &folder);
// The backups of the folder that hold the receiver's whole memory, newest first.
QStringList WholeMemoryBackups(const QString &folder);

} // namespace tqm4
