#include "files/backups.h"

#include "files/clonefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace tqm4 {

namespace {

const QString StampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString Extension = QStringLiteral(".QM4");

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
    QDateTime stamp;
};

QList<Entry> backupsOf(const QString &folder)
{
    QList<Entry> entries;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*") + Extension}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QDateTime stamp = stampOf(name);
        if (stamp.isValid())
            entries.append({name, stamp});
    }
    // Newest first; within one second the later suffix counts as newer.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        if (a.name.size() != b.name.size())
            return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    return entries;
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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backups");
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
        result.message = QStringLiteral("Backup failed: %1: %2").arg(QDir::toNativeSeparators(where), why);
        return result;
    };
    if (folder.isEmpty())
        return failed(QStringLiteral("(no folder)"), QStringLiteral("no backups folder is known"));
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return failed(folder, QStringLiteral("the folder cannot be made"));

    const QString base = BackupFileName(now, label);
    QString path = dir.filePath(base);
    for (int n = 2; QFileInfo::exists(path); ++n) {
        if (n > 1000)
            return failed(path, QStringLiteral("no free file name"));
        QString name = base;
        name.insert(name.size() - Extension.size(), QStringLiteral("_%1").arg(n));
        path = dir.filePath(name);
    }

    CloneImage copy = image; // saving encodes and sets the file path: never on the caller's image
    const FileResult saved = SaveCloneFile(copy, path);
    if (saved != FileResult::Ok)
        return failed(path, FileResultMessage(saved));
    result.ok = true;
    result.path = path;
    result.pruned = PruneBackups(folder, now);
    return result;
}

int PruneBackups(const QString &folder, const QDateTime &now, int keep, int days)
{
    const QDateTime oldest = now.addDays(-days);
    const QList<Entry> entries = backupsOf(folder);
    QDir dir(folder);
    int removed = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i < keep && entries.at(i).stamp >= oldest)
            continue;
        if (QFile::remove(dir.filePath(entries.at(i).name)))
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

QString BackupForTransfer(const CloneImage &image, BackupKind kind, int view, bool skip, const QString &folder)
{
    if (skip)
        return {};
    const BackupResult result =
        KeepBackup(image, folder.isEmpty() ? DefaultBackupFolder() : folder, BackupLabel(kind, view));
    return result.ok ? QString() : result.message;
}

} // namespace tqm4
