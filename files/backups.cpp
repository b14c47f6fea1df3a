// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backups.h"

#include "files/clonefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>

namespace tqm4 {

namespace {

const QString StampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString Extension = QStringLiteral(".QM4");
// How far ahead of the clock a backup's time may be and still count as written now.
constexpr int FutureSlackSeconds = 60;

const QRegularExpression &backupPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_[A-Za-z0-9_-]+\\.QM4$"));
    return pattern;
}

// The date and time in a backup's name; invalid for any other file.
QDateTime stampOf(const QString &fileName)
{
    const QRegularExpressionMatch match = backupPattern().match(fileName);
    if (!match.hasMatch())
        return {};
    return QDateTime::fromString(match.captured(1), StampFormat);
}

struct Entry {
    QString name;
    QDateTime written;  // last modification time of the file
    QDateTime stamp;    // date and time in the name
};

QList<Entry> backupsOf(const QString &folder)
{
    QList<Entry> entries;
    const QFileInfoList infos =
        QDir(folder).entryInfoList({QStringLiteral("*") + Extension}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos) {
        const QDateTime stamp = stampOf(info.fileName());
        if (stamp.isValid())
            entries.append({info.fileName(), info.lastModified(), stamp});
    }
    // Newest written first; within one time the later stamp, then the later suffix,
    // counts as newer.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.written != b.written)
            return a.written > b.written;
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        if (a.name.size() != b.name.size())
            return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    return entries;
}

// A free name for base in dir: base itself, else with "_2", "_3", ... before the
// extension; empty when none is free.
QString freePath(const QDir &dir, const QString &base)
{
    QString path = dir.filePath(base);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
        if (n > 1000)
            return {};
        QString name = base;
        name.insert(name.size() - Extension.size(), QStringLiteral("_%1").arg(n));
        path = dir.filePath(name);
    }
    return path;
}

QString viewTag(int view)
{
    if (view >= 0 && view < BankCount)
        return QStringLiteral("bank-%1").arg(view);
    switch (view) {
    case ViewProgramScan: return QStringLiteral("scan");
    case ViewSearchPass: return QStringLiteral("search");
    case ViewPriority: return QStringLiteral("priority");
    default: return QStringLiteral("memory");
    }
}

} // namespace

QString DefaultBackupFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = data + QStringLiteral("/tqm4/backups");
    // Once a run: the folder of earlier versions held the program's name twice.
    static std::once_flag moved;
    std::call_once(moved, [&] { MoveOldBackups(data + QStringLiteral("/tqm4/tqm4/backups"), folder); });
    return folder;
}

int MoveOldBackups(const QString &oldFolder, const QString &newFolder)
{
    const QFileInfo old(oldFolder);
    if (!old.isDir() || old.isSymLink())
        return 0;
    const QList<Entry> entries = backupsOf(oldFolder);
    int moved = 0;
    if (!entries.isEmpty()) {
        QDir target(newFolder);
        if (!target.mkpath(QStringLiteral(".")))
            return 0;
        const QDir from(oldFolder);
        for (const Entry &entry : entries) {
            const QString to = freePath(target, entry.name);
            if (!to.isEmpty() && QFile::rename(from.filePath(entry.name), to))
                ++moved;
        }
    }
    // Only empty folders go; anything else in them stays where it was.
    QDir parent = old.absoluteDir();
    if (QDir().rmdir(old.absoluteFilePath()))
        QDir().rmdir(parent.absolutePath());
    return moved;
}

QString BackupLabel(BackupKind kind, int view)
{
    switch (kind) {
    case BackupKind::ReadAll: return QStringLiteral("read_all");
    case BackupKind::ReadMemory: return QStringLiteral("read_") + viewTag(view);
    case BackupKind::ReadSettings: return QStringLiteral("read_settings");
    case BackupKind::ReadBank: return QStringLiteral("read_bank-table");
    case BackupKind::WriteAll: return QStringLiteral("before-write_all");
    case BackupKind::WriteMemory: return QStringLiteral("before-write_") + viewTag(view);
    case BackupKind::WriteSettings: return QStringLiteral("before-write_settings");
    case BackupKind::WriteBank: return QStringLiteral("before-write_bank-table");
    case BackupKind::WriteChanges: return QStringLiteral("before-write_changes");
    }
    return QStringLiteral("backup");
}

QString BackupFileName(const QDateTime &when, const QString &label)
{
    return when.toString(StampFormat) + QLatin1Char('_') + label + Extension;
}

BackupResult KeepBackup(const CloneImage &image, const QString &folder, const QString &label,
                        const QDateTime &now)
{
    BackupResult result;
    auto failed = [&](const QString &where, const QString &why) {
        result.message =
            QCoreApplication::translate("Backups", "Backup failed: %1: %2").arg(QDir::toNativeSeparators(where), why);
        return result;
    };
    if (folder.isEmpty())
        return failed(QCoreApplication::translate("Backups", "(no folder)"),
                      QCoreApplication::translate("Backups", "no backups folder is known"));
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return failed(folder, QCoreApplication::translate("Backups", "the folder cannot be made"));

    const QString base = BackupFileName(now, label);
    const QString path = freePath(dir, base);
    if (path.isEmpty())
        return failed(dir.filePath(base), QCoreApplication::translate("Backups", "no free file name"));

    CloneImage copy = image; // saving encodes and sets the file path: never on the caller's image
    const FileResult saved = SaveCloneFile(copy, path);
    if (saved != FileResult::Ok)
        return failed(path, FileResultMessage(saved));
    result.ok = true;
    result.path = path;
    result.pruned = PruneBackups(folder, now, BackupKeepCount, BackupKeepDays, QFileInfo(path).fileName());
    return result;
}

int PruneBackups(const QString &folder, const QDateTime &now, int keep, int days, const QString &keepName)
{
    const QDateTime oldest = now.addDays(-days);
    QList<Entry> entries = backupsOf(folder);
    // A backup written while the clock was ahead carries a time still to come: it would
    // count as newest for ever and push out the backups just made. Those come last in the
    // order, so they are pruned first (among themselves newest first, as written). A clock
    // a minute fast does not count.
    const QDateTime future = now.addSecs(FutureSlackSeconds);
    std::stable_partition(entries.begin(), entries.end(), [&](const Entry &e) { return e.written <= future; });
    const bool keepsOne = std::any_of(entries.begin(), entries.end(), [&](const Entry &e) { return e.name == keepName; });
    // The backup just made takes one of the places.
    qsizetype places = std::max(0, keep - (keepsOne ? 1 : 0));
    QDir dir(folder);
    int removed = 0;
    for (const Entry &entry : entries) {
        if (keepsOne && entry.name == keepName)
            continue;
        if (places > 0 && entry.written >= oldest) {
            --places;
            continue;
        }
        if (QFile::remove(dir.filePath(entry.name)))
            ++removed;
    }
    return removed;
}

QStringList ListBackups(const QString &folder)
{
    QStringList names;
    for (const Entry &entry : backupsOf(folder))
        names << entry.name;
    return names;
}

BackupResult KeepTransferBackup(const CloneImage &image, BackupKind kind, int view, const QString &folder)
{
    return KeepBackup(image, folder.isEmpty() ? DefaultBackupFolder() : folder, BackupLabel(kind, view));
}

namespace {
const QString WrittenBackupFile = QStringLiteral("written.txt");

// "2026-12-18_13-05-22_read_all.QM4", "..._read_memory_2.QM4": a backup of a whole read.
bool isWholeReadBackup(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_(%1|%2)(_\\d+)?\\.QM4$")
            .arg(BackupLabel(BackupKind::ReadAll), BackupLabel(BackupKind::ReadMemory, ViewAll)));
    return pattern.match(name).hasMatch();
}
} // namespace

bool NoteWrittenBackup(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString path = QDir(folder).filePath(WrittenBackupFile);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;   // something else stands there: left alone
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(name.toUtf8() + '\n');
    return file.commit();
}

QString WrittenBackup(const QString &folder)
{
    const QFileInfo info(QDir(folder).filePath(WrittenBackupFile));
    // Only a small regular file is read (a FIFO there would never answer).
    if (!info.isFile() || info.size() > 4096)
        return {};
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

QStringList WholeMemoryBackups(const QString &folder)
{
    const QString written = WrittenBackup(folder);
    QStringList names;
    for (const QString &name : ListBackups(folder))
        if (isWholeReadBackup(name) || name == written)
            names << name;
    return names;
}

QString BackupForTransfer(const CloneImage &image, BackupKind kind, int view, bool skip, const QString &folder)
{
    if (skip)
        return {};
    const BackupResult result =
        KeepBackup(image, folder.isEmpty() ? DefaultBackupFolder() : folder, BackupLabel(kind, view));
    return result.ok ? QString() : result.message;
}

} // namespace tqm4
