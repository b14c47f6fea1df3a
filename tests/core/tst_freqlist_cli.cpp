// SPDX-License-Identifier: GPL-3.0-or-later
// "tqm4 import" and "tqm4 export" with the frequency-list formats end to end: the format
// told from the content and said, a file of no known format, standard input, banks from
// groups, one bank exported, the report of what a format cannot carry.

#include "files/clonefile.h"
#include "files/freqlist.h"
#include "cli_support.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;
using namespace tqm4::test;

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so callers see a
// failed comparison and no separate open error.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and took every byte. WriteOnly truncates, so older content under
// the same name is replaced, and the QFile closes on return, which puts the data on disk before a
// program run reads it.
bool write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// gqrx bookmarks in the shape gqrx writes them.
const QByteArray Bookmarks = "# Tag name          ;  color\n"
                             "Marine              ; #0080ff\n"
                             "\n"
                             "# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags\n"
                             "   156800000; Channel 16               ; Narrow FM           ;      10000; Marine\n"
                             "   118100000; Tower                    ; AM                  ;       8000; Air\n"
                             "   156300000; Channel 6                ; Narrow FM           ;      10000; Marine\n";
} // namespace

// Each slot prepares input in one shared temporary directory, runs the program through RunTqm4,
// then checks the exit code, the messages and the files left behind. Saved images are opened again
// with OpenCloneFile, so the checks see what reached the disk. Qt Test runs the slots in
// declaration order, and usage() names three.QM4, which exportOneBankWithReport() writes.
class TestFreqListCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void autoSaysTheFormat();
    void unknownFormatNamesTheKnownOnes();
    void standardInputAndBanks();
    void exportOneBankWithReport();
    void usage();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Removed with its contents when the test object goes. File names are shared by all slots, so
    // a new case needs names of its own wherever it checks that a file does not exist.
    QTemporaryDir m_dir;
};

void TestFreqListCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(write(path("bookmarks.csv"), Bookmarks));
}

void TestFreqListCli::autoSaysTheFormat()
{
    // No --format here, so the program has to recognise the content. With --first-slot 10 the
    // three bookmarks land in slots 10, 11 and 12 in file order.
    const Tqm4Run run = RunTqm4({"import", "-i", path("bookmarks.csv"), "--first-slot", "10", "--report",
                                 path("report.txt"), "-o", path("marine.QM4")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("read as gqrx bookmarks."), run.err.constData());
    CloneImage image = StartupImage();
    QCOMPARE(OpenCloneFile(image, path("marine.QM4")), FileResult::Ok);
    QCOMPARE(image.MemText[10][FieldNote], QStringLiteral("Channel 16"));
    QCOMPARE(image.MemText[11][FieldMode], QStringLiteral("AM"));
    QCOMPARE(image.MemText[12][FieldFrequency], QStringLiteral("156.300000"));
    QVERIFY(image.MemEnable[12]);
    // Empty parts are skipped so that a newline at the end of the report does not make
    // lines.last() an empty string.
    const QStringList lines = QString::fromUtf8(contents(path("report.txt"))).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("Read as gqrx bookmarks."));
    // The line number counts tag lines, blank lines and headers too: the first bookmark is the
    // fifth line of the input.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("Line 5  \"Channel 16\"  stored in channel 10")), qPrintable(lines.at(1)));
    QCOMPARE(lines.last(), QStringLiteral("3 channels imported (0 changed on the way), 0 dropped."));
}

void TestFreqListCli::unknownFormatNamesTheKnownOnes()
{
    QVERIFY(write(path("notes.txt"), "shopping list\nmilk\n"));
    const Tqm4Run run = RunTqm4({"import", "-i", path("notes.txt"), "-o", path("notes.QM4")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("not a list this program reads; it knows channel-list (channel list), gqrx (gqrx "
                              "bookmarks), sdrsharp (SDR# frequency manager), sdrpp (SDR++ frequency manager), "
                              "freqman (PortaPack Freqman list)."),
             run.err.constData());
    // A refused import must leave no output file, not even an empty one.
    QVERIFY(!QFile::exists(path("notes.QM4")));

    // A damaged file of a named format: its parser's words, nothing written.
    QVERIFY(write(path("cut.xml"), "<ArrayOfMemoryEntry><MemoryEntry><Name>x"));
    // The input ends inside the Name element. Naming the format takes detection out of the case.
    const Tqm4Run cut = RunTqm4({"import", "--format", "sdrsharp", "-i", path("cut.xml"), "-o", path("cut.QM4")});
    QCOMPARE(cut.exitCode, 3);
    QVERIFY2(cut.err.contains("the file is damaged"), cut.err.constData());
    QVERIFY(!QFile::exists(path("cut.QM4")));

    // A file larger than any list (65 MB of one line) is refused unread.
    {
        // The inner scope closes the file before the program opens it, and frees the name for the
        // run below.
        QFile huge(path("huge.txt"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Only two bytes are written; resize() then extends the file to 65 * 1024 * 1024 =
        // 68157440 bytes without building that much data in memory.
        QVERIFY(huge.write("f=") == 2 && huge.resize(65 * 1024 * 1024));
    }
    const Tqm4Run huge = RunTqm4({"import", "-i", path("huge.txt"), "-o", path("huge.QM4")});
    QCOMPARE(huge.exitCode, 3);
    QVERIFY2(huge.err.contains("File Open Error (File too large)"), huge.err.constData());
    QVERIFY(!QFile::exists(path("huge.QM4")));
    QFile::remove(path("huge.txt"));
}

void TestFreqListCli::standardInputAndBanks()
{
    // Bank 0 holds two channels in the base; the groups become banks 1 (Marine) and 2 (Air).
    CloneImage base = StartupImage();
    // The sizes add up to 1000 slots, 2 + 998, with the entry at BankCount taking the rest. Banks
    // follow one another, so a new bank 1 starts at slot 2.
    base.BankSizes.fill(0);
    base.BankSizes[0] = 2;
    base.BankSizes[BankCount] = 998;
    SetChannel(base, 0, 145.5);
    QCOMPARE(SaveCloneFile(base, path("base.QM4")), FileResult::Ok);
    Tqm4RunOptions options;
    options.stdinFile = path("bookmarks.csv");
    const Tqm4Run run = RunTqm4({"import", "--format", "gqrx", "-i", "-", "--base", path("base.QM4"),
                                 "--banks-from-groups", "-o", path("banks.QM4")},
                                options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("read as"), run.err.constData());   // the format was named
    CloneImage image = StartupImage();
    QCOMPARE(OpenCloneFile(image, path("banks.QM4")), FileResult::Ok);
    QCOMPARE(image.BankSizes[1], 2);
    QCOMPARE(image.BankSizes[2], 1);
    // Grouping changes the order: the file has Channel 16, Tower, Channel 6, but both Marine
    // entries fill slots 2 and 3 and Tower follows in slot 4.
    QCOMPARE(image.MemText[2][FieldNote], QStringLiteral("Channel 16"));
    QCOMPARE(image.MemText[3][FieldNote], QStringLiteral("Channel 6"));
    QCOMPARE(image.MemText[4][FieldNote], QStringLiteral("Tower"));
}

void TestFreqListCli::exportOneBankWithReport()
{
    CloneImage image = StartupImage();
    image.BankSizes.fill(0);
    // Bank 0 is slot 0 and bank 1 is slots 1 and 2, so exporting bank 1 must take the last two
    // channels set below.
    image.BankSizes[0] = 1;
    image.BankSizes[1] = 2;
    image.BankSizes[BankCount] = 997;
    SetChannel(image, 0, 145.5, 0, 8);
    SetChannel(image, 1, 433.5, 0, 8, 48, 0, 0, 8, 16, 1.6);   // tone and shift
    SetChannel(image, 2, 98.1, 2, 11);
    QCOMPARE(SaveCloneFile(image, path("three.QM4")), FileResult::Ok);
    const Tqm4Run run = RunTqm4({"export", "--format", "sdrpp", "--view", "bank:1", "--report", path("lost.txt"),
                                 "-i", path("three.QM4"), "-o", "-"});
    QCOMPARE(run.exitCode, 0);
    // The program works from the saved file, the expected bytes from the image in memory; they
    // must match exactly, so nothing else may be printed to standard output.
    QCOMPARE(run.out, ExportFreqListData(image, FreqListFormat::SdrPlusPlus, 1).data);
    QVERIFY(run.out.contains("\"Bank 1\""));
    // 145.5 MHz in Hz, the channel of bank 0, which must stay out of the export.
    QVERIFY(!run.out.contains("145500000"));
    const QString report = QString::fromUtf8(contents(path("lost.txt")));
    QVERIFY2(report.startsWith(QStringLiteral("2 channels written as SDR++ frequency manager.\n")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("1 channel: the shift is not carried by SDR++ frequency manager.")));

    // Imported again with the format told from the content.
    QVERIFY(write(path("bank1.json"), run.out));
    const Tqm4Run back = RunTqm4({"import", "-i", path("bank1.json"), "-o", path("bank1.QM4")});
    QCOMPARE(back.exitCode, 0);
    QVERIFY(back.err.contains("read as SDR++ frequency manager."));
}

void TestFreqListCli::usage()
{
    // In turn: an unknown format name, "auto" for an export, a view that is not a bank, a bank
    // view without a list format, and groups asked of the csv format.
    for (const QStringList &args :
         {QStringList{"import", "--format", "bookmarks", "-i", path("bookmarks.csv"), "-o", path("u.QM4")},
          QStringList{"export", "--format", "auto", "-i", path("three.QM4"), "-o", path("u.csv")},
          QStringList{"export", "--format", "gqrx", "--view", "scan", "-i", path("three.QM4"), "-o", path("u.csv")},
          QStringList{"export", "--view", "bank:1", "-i", path("three.QM4"), "-o", path("u.csv")},
          QStringList{"import", "--format", "csv", "--banks-from-groups", "-i", path("bookmarks.csv"), "-o",
                      path("u.QM4")}}) {
        const Tqm4Run run = RunTqm4(args);
        // Exit code 2 is a wrong command line, unlike the 3 for an unusable input file. The
        // message carries the arguments and the error output, since the loop has no row names.
        QVERIFY2(run.exitCode == 2, qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromUtf8(run.err)));
        QVERIFY(!QFile::exists(path("u.QM4")) && !QFile::exists(path("u.csv")));
    }
}

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestFreqListCli)
#include "tst_freqlist_cli.moc"
