// SPDX-License-Identifier: GPL-3.0-or-later
// "tqm4 export" and "tqm4 import": a full image through a CSV file and back, the base
// image, and the file errors.

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "files/csv.h"
#include "files_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;

namespace {
// A file that cannot be opened gives the same empty result as an empty file, so a missing file
// shows up as a failed comparison only where the expected bytes are not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the expected file in memory from the lines of the image. Every line, the last one
// included, ends in CR LF, because the result is compared byte for byte.
QByteArray cloneFileBytes(CloneImage image)
{
    QByteArray data;
    for (const QString &line : CloneFileLines(image))
        data += line.toUtf8() + "\r\n";
    return data;
}
} // namespace

class TestCsvCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportThenImport();
    void importWithoutBase();
    void fileErrors();
    void importReport();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // The directory and all files the slots leave in it are removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    CloneImage m_original;
};

void TestCsvCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_original = CsvReadyImage();
    // A failure here makes Qt Test skip the other slots, which all need this file or the
    // directory.
    QCOMPARE(SaveCloneFile(m_original, path("full.QM4")), FileResult::Ok);
}

void TestCsvCli::exportThenImport()
{
    Tqm4Run run = RunTqm4({"export", "-i", path("full.QM4"), "-o", path("full.csv")});
    QCOMPARE(run.exitCode, 0);
    // The expected values start from the reopened file, not from m_original, so a value changed by
    // saving and loading does not count as a CSV difference.
    CloneImage opened = StartupImage();
    QCOMPARE(OpenCloneFile(opened, path("full.QM4")), FileResult::Ok);
    QCOMPARE(contents(path("full.csv")), CsvExportData(opened));

    // Imported over the same file, the saved clone file is the one it came from with every
    // band and radio slot note in upper case (the spare slots are not in the CSV).
    run = RunTqm4({"import", "-i", path("full.csv"), "--base", path("full.QM4"), "-o", path("back.QM4")});
    QCOMPARE(run.exitCode, 0);
    CloneImage expected = opened;
    for (int b = 0; b < BandCount; ++b)
        expected.VfoText[b][FieldNote] = expected.VfoText[b][FieldNote].toUpper();
    for (int s = 0; s < RadioSlotCount; ++s)
        expected.MemText[s][FieldNote] = expected.MemText[s][FieldNote].toUpper();
    QCOMPARE(contents(path("back.QM4")), cloneFileBytes(expected));
}

void TestCsvCli::importWithoutBase()
{
    // Running this slot alone leaves full.csv missing, and the export on the right then creates
    // it. After exportThenImport() the left side is true and no second export runs.
    QVERIFY(QFile::exists(path("full.csv")) || RunTqm4({"export", "-i", path("full.QM4"), "-o", path("full.csv")}).exitCode == 0);
    const Tqm4Run run = RunTqm4({"import", "-i", path("full.csv"), "-o", path("fresh.QM4")});
    QCOMPARE(run.exitCode, 0);
    CloneImage image = StartupImage();
    QCOMPARE(OpenCloneFile(image, path("fresh.QM4")), FileResult::Ok);
    const CloneImage startup = StartupImage();
    // With no base, the radio slots must match the image that was exported, while the bank sizes
    // and settings must equal those of a startup image.
    for (int s = 0; s < RadioSlotCount; ++s) {
        QCOMPARE(image.MemValue[s], m_original.MemValue[s]);
        QCOMPARE(image.MemEnable[s], m_original.MemEnable[s]);
    }
    QVERIFY(image.BankSizes == startup.BankSizes);
    QVERIFY(image.Settings == startup.Settings);
    QCOMPARE(image.MemValue[1230][FieldFrequency], 0.0);
}

void TestCsvCli::fileErrors()
{
    // A damaged CSV file: the message, exit status 3 and no clone file written.
    QFile bad(path("bad.csv"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The first record is complete and the second stops inside its quoted frequency, with no
    // closing quote or line end. One good record before the damage must not lead to a partial
    // import.
    bad.write(CsvMemoryRecord(QStringLiteral("1")) + "\"TQ-M4\",\"MEMORY\",\"2\",\"145.5");
    // Closing flushes the buffered bytes, so the import reads the whole text.
    bad.close();
    Tqm4Run run = RunTqm4({"import", "-i", path("bad.csv"), "-o", path("bad.QM4")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains("File Open Error"));
    QVERIFY(!QFile::exists(path("bad.QM4")));

    // full.csv is left by an earlier slot, which makes the base the only missing input.
    run = RunTqm4({"import", "-i", path("full.csv"), "--base", path("missing.QM4"), "-o", path("bad.QM4")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(!QFile::exists(path("bad.QM4")));

    run = RunTqm4({"export", "-i", path("missing.QM4"), "-o", path("bad.csv")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains("File Open Error"));
    // The directory no/dir is never created, so the input is readable and only the output fails.
    run = RunTqm4({"export", "-i", path("full.QM4"), "-o", path("no/dir/out.csv")});
    QCOMPARE(run.exitCode, 3);

    // Command line mistakes give status 2, unlike the 3 for file errors: here no output, then no
    // input, then --base without its value.
    QCOMPARE(RunTqm4({"export", "-i", path("full.QM4")}).exitCode, 2);
    QCOMPARE(RunTqm4({"import", "-o", path("x.QM4")}).exitCode, 2);
    QCOMPARE(RunTqm4({"import", "-i", path("full.csv"), "-o", path("x.QM4"), "--base"}).exitCode, 2);
}

void TestCsvCli::importReport()
{
    // One record stored and one dropped for every reason; the report has a line for each.
    auto record = [](const char *section, const char *label, const char *freq, const char *mode = "FM",
                     const char *step = "5KHz", const char *secret = "0", const char *offset = "0.000000") {
        // The default arguments let a record differ from an accepted one in a single field, so one
        // reason applies. Starting with a QByteArray makes each + join text.
        return QByteArray("\"TQ-M4\",\"") + section + "\",\"" + label + "\",\"" + freq + "\",\"" + mode + "\",\""
               + step + "\",\"OFF\",\"" + secret + "\",\"JR\",\"88.5Hz\",\"OFF\",\"" + offset
               + "\",\"note\",#FALSE#,#TRUE#\r\n";
    };
    QFile csv(path("report.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(record("MEMORY", "1", "145.500000"));
    csv.write(record("BANK", "3", "145.500000"));
    csv.write(record("MEMORY", "", "145.500000"));
    csv.write(record("PROGRAM SCAN", "P50A", "145.500000"));
    csv.write(record("MEMORY", "2", "0"));
    csv.write(record("MEMORY", "3", "12000"));
    csv.write(record("MEMORY", "4", "145.5", "USB"));
    csv.write(record("MEMORY", "5", "145.5", "FM", "3KHz"));
    csv.write(record("MEMORY", "6", "145.5", "FM", "5KHz", "256"));
    csv.write(record("MEMORY", "7", "145.5", "FM", "5KHz", "0", "150"));
    csv.close();
    const Tqm4Run run = RunTqm4({"import", "-i", path("report.csv"), "-o", path("report.QM4"), "--report",
                                 path("report.txt")});
    QCOMPARE(run.exitCode, 0);
    const QString report = QString::fromUtf8(contents(path("report.txt")));
    // Without SkipEmptyParts, a newline at the end of the report would make lines.last() an empty
    // string.
    const QStringList lines = report.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.first().contains("MEMORY 1") && lines.first().contains("stored in Bank 0 row 1"), qPrintable(report));
    // The reasons follow the order of the nine bad records above, from the BANK section to the
    // offset of 150. A count of exactly one catches a record reported under the wrong reason as
    // well as a missing line.
    for (const char *reason : {"unknown section", "empty label", "unusable label", "zero frequency",
                               "frequency out of range", "unknown mode", "unknown step", "secret code out of range",
                               "offset out of range"})
        QVERIFY2(lines.filter(QStringLiteral("dropped: ") + reason).size() == 1, reason);
    // Ten records were written: label 1 is stored and the other nine are dropped.
    QCOMPARE(lines.last(), QStringLiteral("1 record imported, 9 dropped."));
}

QTEST_GUILESS_MAIN(TestCsvCli)
#include "tst_csv_cli.moc"
