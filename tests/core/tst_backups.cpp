// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic backups: kept as clone files named by date, time and what, and pruned.

#include "files/backups.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "model/compare.h"
#include "model_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;

namespace {
const QDateTime Now(QDate(2026, 12, 18), QTime(13, 5, 22));

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A file written at the given time (its modification time set to it).
void touchAt(const QString &path, const QDateTime &when)
{
    touch(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A backup named for and written at the given time.
void backupAt(const QString &folder, const QDateTime &when, const QString &label = QStringLiteral("read_all"))
{
    touchAt(QDir(folder).filePath(BackupFileName(when, label)), when);
}
} // namespace

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    void labels_data();
    void labels();
    void backupKeepsTheImageAndLeavesTheCallerAlone();
    void sameSecondGetsItsOwnName();
    void pruneKeepsNewest50AndNothingOlderThan90Days();
    void clockBehindTheNewestBackups();
    void backupsFromAClockAheadArePrunedFirst();
    void pruneOrdersByTheTimeWritten();
    void defaultFolderAndTheMoveOfOldBackups();
    void failureIsAWarningNotAnError();
    void skippedWhenAsked();
};

void TestBackups::labels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("name");
    QTest::newRow("read all") << int(BackupKind::ReadAll) << int(ViewAll) << "2026-12-18_13-05-22_read_all.QM4";
    QTest::newRow("write bank") << int(BackupKind::WriteMemory) << 3 << "2026-12-18_13-05-22_before-write_bank-3.QM4";
    QTest::newRow("read search") << int(BackupKind::ReadMemory) << int(ViewSearchPass)
                                 << "2026-12-18_13-05-22_read_search.QM4";
    QTest::newRow("read memory all") << int(BackupKind::ReadMemory) << int(ViewAll)
                                     << "2026-12-18_13-05-22_read_memory.QM4";
    QTest::newRow("write settings") << int(BackupKind::WriteSettings) << 0
                                    << "2026-12-18_13-05-22_before-write_settings.QM4";
}

void TestBackups::labels()
{
    QFETCH(int, kind);
    QFETCH(int, view);
    QFETCH(QString, name);
    QCOMPARE(BackupFileName(Now, BackupLabel(BackupKind(kind), view)), name);
}

void TestBackups::backupKeepsTheImageAndLeavesTheCallerAlone()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("data/backups"); // made on demand
    CloneImage image = testing::FullImage();
    const CloneImage before = image;

    const BackupResult result = KeepBackup(image, folder, BackupLabel(BackupKind::ReadAll), Now);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.path, QDir(folder).filePath("2026-12-18_13-05-22_read_all.QM4"));
    QVERIFY(CompareImages(before, image).isEmpty());

    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, result.path), FileResult::Ok);
    const QList<ImageDifference> differences = CompareImages(before, loaded);
    QVERIFY2(differences.isEmpty(), qPrintable(DifferenceLines(differences).join('\n')));
}

void TestBackups::sameSecondGetsItsOwnName()
{
    QTemporaryDir dir;
    const CloneImage image = StartupImage();
    const QString label = BackupLabel(BackupKind::WriteMemory, 3);
    const BackupResult first = KeepBackup(image, dir.path(), label, Now);
    const BackupResult second = KeepBackup(image, dir.path(), label, Now);
    QVERIFY(first.ok && second.ok);
    QVERIFY(second.path.endsWith("2026-12-18_13-05-22_before-write_bank-3_2.QM4"));
    QCOMPARE(ListBackups(dir.path()).first(), QFileInfo(second.path).fileName());
}

void TestBackups::pruneKeepsNewest50AndNothingOlderThan90Days()
{
    QTemporaryDir dir;
    // 60 backups, one a day going back from yesterday: the last 50 would reach 50 days
    // back; then five more 100 to 104 days old. And files that are not backups.
    for (int day = 1; day <= 60; ++day)
        backupAt(dir.path(), Now.addDays(-day));
    for (int day = 100; day < 105; ++day)
        backupAt(dir.path(), Now.addDays(-day), QStringLiteral("before-write_all"));
    const QStringList foreign = {"notes.txt", "mine.QM4", "2026-13-45_99-99-99_read_all.QM4"};
    for (const QString &name : foreign)
        touch(dir.filePath(name));

    // A new backup makes 66; it and the 49 newest old ones stay.
    const BackupResult result = KeepBackup(StartupImage(), dir.path(), QStringLiteral("read_all"), Now);
    QVERIFY(result.ok);
    QCOMPARE(result.pruned, 16);
    const QStringList kept = ListBackups(dir.path());
    QCOMPARE(kept.size(), BackupKeepCount);
    QCOMPARE(kept.first(), BackupFileName(Now, QStringLiteral("read_all")));
    QCOMPARE(kept.last(), BackupFileName(Now.addDays(-49), QStringLiteral("read_all")));
    for (const QString &name : foreign)
        QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));

    // The age rule alone: 60 days later the kept ones are 60..109 days old; those above
    // 90 days go, one of exactly 90 days stays. (The new backup was written by the real
    // clock: make it one written at Now.)
    {
        QFile f(result.path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(Now, QFileDevice::FileModificationTime));
    }
    const QDateTime later = Now.addDays(60);
    QCOMPARE(PruneBackups(dir.path(), later), 19);
    QCOMPARE(ListBackups(dir.path()).size(), 31);
    QCOMPARE(ListBackups(dir.path()).last(), BackupFileName(Now.addDays(-30), QStringLiteral("read_all")));
}

// A clock behind the newest backups (a dead clock battery): the backup just written
// carries the earliest time of all, and is still never pruned.
void TestBackups::clockBehindTheNewestBackups()
{
    QTemporaryDir dir;
    const QDateTime clock = QDateTime::currentDateTime();
    // 60 backups written by a right clock, a year ahead of this one.
    for (int hour = 0; hour < 60; ++hour)
        backupAt(dir.path(), clock.addYears(1).addSecs(-3600 * hour));
    const CloneImage image = testing::FullImage();
    const BackupResult result = KeepBackup(image, dir.path(), QStringLiteral("read_all"), clock);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(QFile::exists(result.path));
    QCOMPARE(result.pruned, 11);
    const QStringList kept = ListBackups(dir.path());
    QCOMPARE(kept.size(), BackupKeepCount);
    QVERIFY(kept.contains(QFileInfo(result.path).fileName()));
    // The 49 newest by the time written stay beside it.
    QCOMPARE(kept.first(), BackupFileName(clock.addYears(1), QStringLiteral("read_all")));
    QVERIFY(kept.contains(BackupFileName(clock.addYears(1).addSecs(-3600 * 48), QStringLiteral("read_all"))));
    QVERIFY(!kept.contains(BackupFileName(clock.addYears(1).addSecs(-3600 * 49), QStringLiteral("read_all"))));
    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, result.path), FileResult::Ok);
}

// Backups written while the clock was a day ahead, 49 of them: the reads made since by the
// right clock are all kept, and the future-dated ones make room for them, oldest written
// first; none go while there is room. A minute ahead still counts as now.
void TestBackups::backupsFromAClockAheadArePrunedFirst()
{
    QTemporaryDir dir;
    const QDateTime ahead = QDateTime::currentDateTime().addDays(1);
    for (int n = 0; n < BackupKeepCount - 1; ++n)
        backupAt(dir.path(), ahead.addSecs(-60 * n));
    QStringList reads;
    for (int n = 0; n < 3; ++n) {
        const BackupResult result = KeepBackup(StartupImage(), dir.path(), QStringLiteral("read_memory"));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.pruned, n == 0 ? 0 : 1);
        reads << QFileInfo(result.path).fileName();
    }
    const QStringList kept = ListBackups(dir.path());
    QCOMPARE(kept.size(), BackupKeepCount);
    for (const QString &read : reads)
        QVERIFY2(kept.contains(read), qPrintable(read));
    QVERIFY(kept.contains(BackupFileName(ahead.addSecs(-60 * 46), QStringLiteral("read_all"))));
    QVERIFY(!kept.contains(BackupFileName(ahead.addSecs(-60 * 47), QStringLiteral("read_all"))));
    QVERIFY(!kept.contains(BackupFileName(ahead.addSecs(-60 * 48), QStringLiteral("read_all"))));

    // The boundary: written a minute ahead is written now, and is ordered by its time.
    QTemporaryDir near;
    const QDateTime now = QDateTime::currentDateTime();
    backupAt(near.path(), now.addSecs(60));
    backupAt(near.path(), now.addSecs(61));
    backupAt(near.path(), now.addSecs(-10));
    QCOMPARE(PruneBackups(near.path(), now, 2), 1);
    QCOMPARE(ListBackups(near.path()),
             QStringList({BackupFileName(now.addSecs(60), QStringLiteral("read_all")),
                          BackupFileName(now.addSecs(-10), QStringLiteral("read_all"))}));
}

// Names whose stamps disagree with the times the files were written: the times decide.
void TestBackups::pruneOrdersByTheTimeWritten()
{
    QTemporaryDir dir;
    // Stamped a year ahead but written long ago, and stamped long ago but written lately.
    for (int day = 0; day < 5; ++day)
        touchAt(dir.filePath(BackupFileName(Now.addYears(1).addDays(-day), QStringLiteral("read_all"))),
                Now.addDays(-100 - day));
    for (int day = 0; day < 5; ++day)
        touchAt(dir.filePath(BackupFileName(Now.addYears(-1).addDays(-day), QStringLiteral("read_all"))),
                Now.addDays(-1 - day));
    QCOMPARE(PruneBackups(dir.path(), Now, 3), 7);
    QCOMPARE(ListBackups(dir.path()),
             QStringList({BackupFileName(Now.addYears(-1), QStringLiteral("read_all")),
                          BackupFileName(Now.addYears(-1).addDays(-1), QStringLiteral("read_all")),
                          BackupFileName(Now.addYears(-1).addDays(-2), QStringLiteral("read_all"))}));
}

// The backups live in <data>/tqm4/backups; those of the folder used before
// (<data>/tqm4/tqm4/backups) move there once, keeping their times, and the old folders go.
void TestBackups::defaultFolderAndTheMoveOfOldBackups()
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString oldFolder = home.filePath("tqm4/tqm4/backups");
    const QString newFolder = home.filePath("tqm4/backups");
    QVERIFY(QDir().mkpath(oldFolder));
    QVERIFY(QDir().mkpath(newFolder));
    for (int day = 1; day <= 3; ++day)
        backupAt(oldFolder, Now.addDays(-day));
    backupAt(newFolder, Now.addDays(-2));   // the same name already there
    const QString foreignFolder = home.filePath("tqm4/tqm4/other");
    QVERIFY(QDir().mkpath(foreignFolder));

    const QString folder = DefaultBackupFolder();
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(folder, newFolder);
    QVERIFY(!QFileInfo::exists(oldFolder));
    QVERIFY(QFileInfo::exists(foreignFolder));   // not a backup: stays where it was
    const QStringList names = ListBackups(newFolder);
    QCOMPARE(names.size(), 4);
    QVERIFY(names.contains(BackupFileName(Now.addDays(-2), QStringLiteral("read_all_2"))));
    QCOMPARE(QFileInfo(QDir(newFolder).filePath(BackupFileName(Now.addDays(-3), QStringLiteral("read_all")))).lastModified(),
             Now.addDays(-3));

    // Once moved, a second move finds nothing; an empty old folder and its parent go.
    QVERIFY(QDir().rmdir(foreignFolder));
    QVERIFY(QDir().mkpath(oldFolder));
    QCOMPARE(MoveOldBackups(oldFolder, newFolder), 0);
    QVERIFY(!QFileInfo::exists(home.filePath("tqm4/tqm4")));
    QCOMPARE(ListBackups(newFolder).size(), 4);
}

void TestBackups::failureIsAWarningNotAnError()
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath("file-in-the-way");
    touch(blocked);
    const BackupResult result = KeepBackup(StartupImage(), blocked + "/backups", QStringLiteral("read_all"), Now);
    QVERIFY(!result.ok);
    QVERIFY(result.message.startsWith(QStringLiteral("Backup failed: ")));
    QVERIFY(result.message.contains(QStringLiteral("file-in-the-way")));
    QCOMPARE(BackupForTransfer(StartupImage(), BackupKind::ReadAll, ViewAll, false, blocked + "/backups"),
             result.message);
}

void TestBackups::skippedWhenAsked()
{
    QTemporaryDir dir;
    QCOMPARE(BackupForTransfer(StartupImage(), BackupKind::WriteAll, ViewAll, true, dir.path()), QString());
    QVERIFY(ListBackups(dir.path()).isEmpty());
    QCOMPARE(BackupForTransfer(StartupImage(), BackupKind::WriteAll, ViewAll, false, dir.path()), QString());
    QCOMPARE(ListBackups(dir.path()).size(), 1);
    QVERIFY(ListBackups(dir.path()).first().endsWith(QStringLiteral("_before-write_all.QM4")));
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
