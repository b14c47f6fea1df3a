// SPDX-License-Identifier: GPL-3.0-or-later
// "tqm4 export --format channel-list" and "tqm4 import --format channel-list" end to end:
// a clone file through a channel list and back, the base image, --first-slot, the report,
// standard output and the errors.

#include "files/channellist.h"
#include "files/clonefile.h"
#include "files_fixtures.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;

namespace {

// Eleven columns and no line ending, so each test appends "\r\n" itself. A row needs ten commas to
// line up with it, empty fields included.
const QByteArray Header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode,TStep,Skip,Comment";
} // namespace

class TestChannelListCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportThenImport();
    void firstSlotAndReport();
    void baseModelDecidesTheBands();
    void errors();

private:
    // Only builds the name inside the temporary directory. Nothing is created, so a name such as
    // missing.QM4 stays absent.
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
    // The image as built in memory, before it is saved as full.QM4. firstSlotAndReport() compares
    // against it.
    CloneImage m_original;
};

void TestChannelListCli::initTestCase()
{
    // A failure here makes Qt Test skip all the other slots, which could not work without the
    // directory.
    QVERIFY(m_dir.isValid());
    m_original = StartupImage();
    SetChannel(m_original, 0, 145.5, 0, 1, 48 + 8, 8, 28, 12, 16, 0.6);
    // The comma and the double quotes both have meaning in CSV, so the round trip only succeeds if
    // the note is quoted on export and unquoted on import.
    m_original.MemText[0][FieldNote] = QStringLiteral("Club, \"North\"");
    SetChannel(m_original, 500, 433.125, 1, 5, 0, 8, 28, 8, 32, 1.6);
    SetChannel(m_original, 999, 80.0, 2, 13, 0, 8, 28);   // the fields no list holds at their defaults
    for (int s : {0, 500, 999})
        m_original.MemEnable[s] = true;
    QCOMPARE(SaveCloneFile(m_original, path("full.QM4")), FileResult::Ok);
}

void TestChannelListCli::exportThenImport()
{
    Tqm4Run run = RunTqm4({"export", "--format", "channel-list", "-i", path("full.QM4"), "-o", path("list.csv")});
    QCOMPARE(run.exitCode, 0);
    // The expected list is built from the file read back, not from m_original, so the test and the
    // program start from the same stored data.
    CloneImage opened = StartupImage();
    QCOMPARE(OpenCloneFile(opened, path("full.QM4")), FileResult::Ok);
    QCOMPARE(ReadFileBytes(path("list.csv")), ChannelListExportData(opened));
    // One header line and three channels, each ending in "\r\n", make 4. The unused slots get no
    // row.
    QCOMPARE(ReadFileBytes(path("list.csv")).count("\r\n"), 4);
    // Standard output gets the same bytes.
    run = RunTqm4({"export", "--format", "channel-list", "-i", path("full.QM4"), "-o", "-"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, ReadFileBytes(path("list.csv")));

    // Imported into a fresh image and into the base it came from: the same channels.
    run = RunTqm4({"import", "--format", "channel-list", "-i", path("list.csv"), "-o", path("fresh.QM4")});
    QCOMPARE(run.exitCode, 0);
    CloneImage fresh = StartupImage();
    QCOMPARE(OpenCloneFile(fresh, path("fresh.QM4")), FileResult::Ok);
    // Without --first-slot every channel must return to its own slot, gaps included.
    for (int s : {0, 500, 999}) {
        QCOMPARE(fresh.MemValue[s], opened.MemValue[s]);
        QCOMPARE(fresh.MemText[s], opened.MemText[s]);
        QVERIFY(fresh.MemEnable[s]);
    }
    // Slot 1 lies between used slots and was not in the list, so it must still be empty.
    QCOMPARE(fresh.MemValue[1][FieldFrequency], 0.0);

    run = RunTqm4({"import", "--format", "channel-list", "-i", path("list.csv"), "--base", path("full.QM4"), "-o",
                   path("back.QM4")});
    QCOMPARE(run.exitCode, 0);
    // Comparing whole files also covers what a list does not carry: importing a base's own
    // channels over it must change no byte.
    QCOMPARE(ReadFileBytes(path("back.QM4")), ReadFileBytes(path("full.QM4")));
}

void TestChannelListCli::firstSlotAndReport()
{
    // One row that fits as it is, one with a mode that gets it dropped, and one whose step and
    // tone must be adjusted.
    QVERIFY(WriteFileBytes(path("club.csv"), Header + "\r\n"
                                             "5,Simplex,145.500000,,,,,FM,12.50,,\r\n"
                                             "6,Net,14.250000,,,,,USB,1.00,,\r\n"
                                             "7,Rpt,439.000000,-,5.000000,Tone,88.6,NFM,2.50,,north\r\n"));
    // The report goes to standard output and the clone to a file, so run.out can be compared line
    // by line.
    const Tqm4Run run = RunTqm4({"import", "--format", "channel-list", "-i", path("club.csv"), "--base", path("full.QM4"),
                                 "--first-slot", "200", "--report", "-", "-o", path("club.QM4")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for each of the three rows, plus the summary.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("Line 2  Location 5  \"Simplex\"  stored in channel 200")),
             qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), QStringLiteral("Line 3  Location 6  \"Net\"  dropped: mode USB is not one the receiver has"));
    // Kept rows fill slots one after another from 200, whatever their location: 5 goes to 200, 6
    // is dropped and takes no slot, and 7 goes to 201, not 202.
    QVERIFY2(lines.at(2).contains(QStringLiteral("stored in channel 201"))
                 && lines.at(2).endsWith(QStringLiteral("; step 2.5 kHz: 5KHz; tone 88.6 Hz: 88.5Hz")),
             qPrintable(lines.at(2)));
    // The changed channel is counted among the imported ones: Simplex and Rpt make 2, and only Rpt
    // was altered.
    QCOMPARE(lines.at(3), QStringLiteral("2 channels imported (1 changed on the way), 1 dropped."));

    CloneImage image = StartupImage();
    QCOMPARE(OpenCloneFile(image, path("club.QM4")), FileResult::Ok);
    QCOMPARE(image.MemText[200][FieldNote], QStringLiteral("Simplex"));
    // Name and Comment end up in the one note field, joined by a space.
    QCOMPARE(image.MemText[201][FieldNote], QStringLiteral("Rpt north"));
    QCOMPARE(image.MemText[201][FieldShift], QStringLiteral("-Shift"));
    QCOMPARE(image.MemText[201][FieldOption], QStringLiteral("Tone"));
    QCOMPARE(image.MemValue[0], m_original.MemValue[0]);   // the base's channels stay
}

void TestChannelListCli::baseModelDecidesTheBands()
{
    // 830 MHz lies in a range "TQ-M4 T" refuses: dropped over a TQ-M4 T base, kept without.
    CloneImage t = StartupImage();
    // The image holds the model in two places, and both are set before saving.
    t.Settings.model = ModelT;
    t.ModelIndex = ModelT;
    QCOMPARE(SaveCloneFile(t, path("t.QM4")), FileResult::Ok);
    QVERIFY(WriteFileBytes(path("cell.csv"), Header + "\r\n8,Cell,830.000000,,,,,FM,12.50,,\r\n"));
    Tqm4Run run = RunTqm4({"import", "--format", "channel-list", "-i", path("cell.csv"), "--base", path("t.QM4"),
                           "--report", "-", "-o", path("cell-t.QM4")});
    // Dropping the only channel is not an error: the status stays 0 and the report tells of it.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("dropped: frequency 830.000000 MHz is in a range TQ-M4 T refuses"), run.out.constData());
    run = RunTqm4({"import", "--format", "channel-list", "-i", path("cell.csv"), "-o", path("cell-j.QM4")});
    QCOMPARE(run.exitCode, 0);
    CloneImage j = StartupImage();
    QCOMPARE(OpenCloneFile(j, path("cell-j.QM4")), FileResult::Ok);
    // With neither a base nor --first-slot, location 8 lands in slot 8.
    QCOMPARE(j.MemText[8][FieldFrequency], QStringLiteral("830.000000"));
}

void TestChannelListCli::errors()
{
    // A damaged list: the message, exit status 3, no clone file, and the report says why.
    QVERIFY(WriteFileBytes(path("bad.csv"), Header + "\r\n1,\"open,145.5\r\n"));
    Tqm4Run run = RunTqm4({"import", "--format", "channel-list", "-i", path("bad.csv"), "--report", path("bad.txt"),
                           "-o", path("bad.QM4")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains("File Open Error"));
    QVERIFY(!QFile::exists(path("bad.QM4")));
    QVERIFY2(ReadFileBytes(path("bad.txt")).contains("a quoted field runs to the end of the file. Nothing was imported."),
             ReadFileBytes(path("bad.txt")).constData());

    // The program's own CSV is no channel list.
    QVERIFY(WriteFileBytes(path("own.csv"), "\"MODEL\",\"BANK\",\"CHANNEL\"\r\n\"TQ-M4\",\"MEMORY\",\"0\"\r\n"));
    run = RunTqm4({"import", "--format", "channel-list", "-i", path("own.csv"), "-o", path("own.QM4")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(!QFile::exists(path("own.QM4")));

    // An input that does not exist and, below, an output in a directory that does not exist both
    // give status 3, the same as a damaged list.
    run = RunTqm4({"export", "--format", "channel-list", "-i", path("missing.QM4"), "-o", path("x.csv")});
    QCOMPARE(run.exitCode, 3);
    run = RunTqm4({"export", "--format", "channel-list", "-i", path("full.QM4"), "-o", path("no/dir/x.csv")});
    QCOMPARE(run.exitCode, 3);

    // Usage: an unknown format, a first slot out of range or with the own CSV.
    const QString list = path("club.csv");
    for (const QStringList &args :
         {QStringList{"import", "--format", "spreadsheet", "-i", list, "-o", path("u.QM4")},
          QStringList{"export", "--format", "xml", "-i", path("full.QM4"), "-o", path("u.csv")},
          QStringList{"import", "--format", "channel-list", "--first-slot", "1000", "-i", list, "-o", path("u.QM4")},
          QStringList{"import", "--format", "channel-list", "--first-slot", "-1", "-i", list, "-o", path("u.QM4")},
          QStringList{"import", "--format", "channel-list", "--first-slot", "x", "-i", list, "-o", path("u.QM4")},
          QStringList{"import", "--format", "csv", "--first-slot", "5", "-i", list, "-o", path("u.QM4")},
          QStringList{"import", "--format", "channel-list", "-i", list}}) {
        run = RunTqm4(args);
        QVERIFY2(run.exitCode == 2, qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromUtf8(run.err)));
        // All cases share these two output names, so neither file may appear after any of them.
        QVERIFY(!QFile::exists(path("u.QM4")) && !QFile::exists(path("u.csv")));
    }
    // The largest first slot is taken.
    run = RunTqm4({"import", "--format", "channel-list", "--first-slot", "999", "-i", list, "-o", path("last.QM4")});
    QCOMPARE(run.exitCode, 0);
}

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChannelListCli)
#include "tst_channellist_cli.moc"
