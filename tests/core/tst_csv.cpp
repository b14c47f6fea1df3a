// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export and import: the records written, the field stream and record recognition,
// the conversions and checks, the merge and the outcome of hostile files.

#include "files/csv.h"
#include "files/importreport.h"
#include "settings/defaults.h"
#include "files_fixtures.h"
#include "model/codecs.h"
#include "model/compare.h"
#include "model_fixtures.h"

#include <QBuffer>
#include <QLocale>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace tqm4;
using namespace tqm4::testing;

namespace {

// Runs an import straight from memory: the bytes are wrapped in a read-only buffer and go through
// the device overload of ImportCsv, so no temporary file is needed. The report pointer is passed
// on as it is and stays null when a test wants only the result. The buffer dies with this call, so
// the image and report must hold all that a test checks afterwards.
FileResult importBytes(CloneImage &image, const QByteArray &data, CsvImportReport *report = nullptr)
{
    QBuffer buffer;
    // QBuffer ignores setData while it is open, so the data has to be set before open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return ImportCsv(image, buffer, report);
}

QByteArray header()
{
    return CsvExportRecords(StartupImage()).first().toUtf8() + "\r\n";
}

// A sequential device that never ends (as a device file would): a double quote, then
// letters for ever.
class EndlessQuote : public QIODevice {
public:
    EndlessQuote() { open(ReadOnly); }
    // Being sequential, the device has no size to ask for and no end to seek to, so a reader can
    // find its own limit only by counting what it has read.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // A request for no bytes must leave the buffer and m_first alone: the quote would
        // otherwise be written into a buffer without room, and be used up before the reader has
        // seen it.
        if (max <= 0)
            return 0;
        memset(data, 'A', size_t(max));
        // Only the very first byte is the quote. The letters after it hold no second quote, comma
        // or line end, so the whole stream is a single field that never closes.
        if (m_first)
            data[0] = '"';
        m_first = false;
        return max;
    }
    // QIODevice declares writeData pure virtual, so it has to exist; -1 reports a failed write.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool m_first = true;
};


// The file a spreadsheet writes when it opens an export and saves it as CSV again:
// numbers trimmed and unquoted (0.12, 145), empty cells as nothing between commas,
// texts quoted (quoteTexts) or only where they hold a comma or outer blanks, and the
// flags as the texts "#TRUE#" / "#FALSE#" (quoted with the texts) or as TRUE / FALSE.
QByteArray spreadsheetSaved(const QByteArray &exported, bool quoteTexts, bool trueFalse)
{
    QByteArray out;
    // Cutting at each line feed works only while no field holds one, so callers must pass exports
    // whose notes have no line breaks.
    for (const QByteArray &line : exported.split('\n')) {
        QByteArray record = line;
        if (record.endsWith('\r'))
            record.chop(1);
        // The export ends with CR LF, so the split gives one last empty piece; it must not turn
        // into a record.
        if (record.isEmpty())
            continue;
        // Split the exported record: quoted fields hold no double quote.
        QList<QByteArray> fields;
        qsizetype i = 0;
        // The loop also runs with i equal to the size, so that an empty field after a last comma
        // is counted: "a," gives "a" and then "" at i = 2. After a last field that is not empty, i
        // is already size + 1 and the loop ends.
        while (i <= record.size()) {
            if (i < record.size() && record[i] == '"') {
                qsizetype close = record.indexOf('"', i + 1);
                if (close < 0)
                    close = record.size();
                fields << record.mid(i + 1, close - i - 1);
                // Steps over the closing quote and the comma behind it, to the first character of
                // the next field.
                i = close + 2;
            } else {
                qsizetype comma = record.indexOf(',', i);
                if (comma < 0)
                    comma = record.size();
                fields << record.mid(i, comma - i);
                i = comma + 1;
            }
        }
        QList<QByteArray> cells;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const QByteArray &text = fields[f];
            bool number = false;
            // Numbers are read in the C locale, so the point is the decimal sign whatever the
            // locale of the machine running the test.
            const double value = QLocale::c().toDouble(QString::fromUtf8(text), &number);
            // Only columns 13 and 14, counted from 0, are SKIP and ENABLE. The bound keeps a note
            // in column 12 that starts with '#' from being taken for a flag. This test also has to
            // come before the others, which would treat the flag as a plain text.
            if (f >= 13 && text.startsWith('#')) {
                const bool on = text == "#TRUE#";
                cells << (trueFalse ? QByteArray(on ? "TRUE" : "FALSE") : '"' + text + '"');
            } else if (text.isEmpty()) {
                cells << QByteArray();
            } else if (number) {
                // Fifteen significant digits keep a frequency of four digits and six decimals
                // exact while dropping the zeros at its end: "0.600000" becomes 0.6 and
                // "145.500000" becomes 145.5. Labels such as "3" take this branch too and lose
                // their quotes.
                cells << QByteArray::number(value, 'g', 15);
            } else if (quoteTexts || text.contains(',') || text.startsWith(' ') || text.endsWith(' ')) {
                // With quoteTexts off, a text is still quoted where bare it would change on
                // import: a comma would split it in two, and outer blanks are trimmed from
                // unquoted fields.
                cells << '"' + text + '"';
            } else {
                cells << text;
            }
        }
        out += cells.join(',') + "\r\n";
    }
    return out;
}
// A sequential device that hands out its data a few bytes at a time, as a pipe may.
class PiecewiseDevice : public QIODevice {
public:
    // The device keeps its own QByteArray, so it does not depend on how long the caller's data
    // lives. It opens itself and is ready for reading once constructed.
    PiecewiseDevice(const QByteArray &data, qint64 piece) : m_data(data), m_piece(piece) { open(ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // Gives the smallest of what is asked for, the piece size and what is left. Ten bytes in
        // pieces of 7 come as 7, then 3, then 0 for every later call.
        const qint64 n = std::min({max, m_piece, qint64(m_data.size()) - m_at});
        memcpy(data, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_piece;
    qint64 m_at = 0;
};

} // namespace

// Qt Test runs the private slots one after the other; a slot named like another with _data added
// fills the rows, and its partner runs once for each row. The class has no fields and every test
// builds its own images, so the order of the tests does not matter. QCOMPARE and QVERIFY return
// from the test function when they fail, so the lines after one may rely on it.
class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void exportRecords();
    void exportFlagsAndQuotes();
    void exportFile();
    void exportDataIsTheRecordsInUtf8();
    void roundTripFullImage();
    void roundTripReceiverChannel();
    void importComparesEqualToItsCloneFile();

    void labelRules_data();
    void labelRules();
    void conversions_data();
    void conversions();
    void valuesTheRecordCannotHold_data();
    void valuesTheRecordCannotHold();
    void flagTexts_data();
    void flagTexts();
    void spreadsheetSavedFile();
    void piecewiseReadingGivesTheSameImage();
    void frequencyTextAndRecordAgree_data();
    void frequencyTextAndRecordAgree();
    void zeroFrequencyDropsBeforeTheTrain();
    void longNotesAreBounded();
    void ignoredRecords();
    void fieldStream();
    void noteLineBreaks();
    void mergeAndEnd();
    void report();
    void reportAfterAFailedImport();

    void hostileInput_data();
    void hostileInput();
    void binaryJunk();
    void endlessStream();
};

// Pins the layout of a whole export: 1 header, 14 bands and 1210 slots make 1225 records. Band b
// is record 1 + b and slot s is record 15 + s, also for slots with nothing in them.
void TestCsv::exportRecords()
{
    const CloneImage image = StartupImage();
    const QStringList records = CsvExportRecords(image);
    QCOMPARE(records.size(), 1225);
    QCOMPARE(records[0], QStringLiteral("\"MODEL\",\"BANK\",\"CHANNEL\",\"FREQUENCY\",\"MODE\",\"STEP\",\"OPTION\","
                                        "\"SECRET\",\"TRAIN\",\"TONE\",\"SHIFT\",\"SHIFT FREQUENCY\",\"NOTES\","
                                        "\"SKIP\",\"ENABLE\""));
    QCOMPARE(records[1], QStringLiteral("\"TQ-M4\",\"VFO\",\"0\",\"0.100000\",\"AM\",\"1KHz\",\"OFF\",\"8\",\"JR\","
                                        "\"88.5Hz\",\"OFF\",\"0.250000\",\"\",#FALSE#,#TRUE#"));
    QVERIFY(records[14].startsWith(QStringLiteral("\"TQ-M4\",\"VFO\",\"13\",")));
    // An empty slot still gets its record, with all texts empty but both flags written, so the
    // position of a record always tells its slot.
    QCOMPARE(records[15], QStringLiteral("\"TQ-M4\",\"MEMORY\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                         "\"\",#FALSE#,#FALSE#"));
    // The first and last records of each section, found as 15 + slot: slot 999 is record 1014, P0A
    // (slot 1000) is 1015, P49B (slot 1099) is 1114, search pass 0 (slot 1100) is 1115 and
    // priority 9 (slot 1209) is 1224.
    const struct { int record; const char *start; } rows[] = {
        {1014, "\"TQ-M4\",\"MEMORY\",\"999\","},       {1015, "\"TQ-M4\",\"PROGRAM SCAN\",\"P0A\","},
        {1016, "\"TQ-M4\",\"PROGRAM SCAN\",\"P0B\","}, {1114, "\"TQ-M4\",\"PROGRAM SCAN\",\"P49B\","},
        {1115, "\"TQ-M4\",\"SEARCH PASS\",\"0\","},    {1214, "\"TQ-M4\",\"SEARCH PASS\",\"99\","},
        {1215, "\"TQ-M4\",\"PRIORITY\",\"0\","},       {1224, "\"TQ-M4\",\"PRIORITY\",\"9\","}};
    for (const auto &row : rows)
        QVERIFY2(records[row.record].startsWith(QLatin1String(row.start)), qPrintable(records[row.record]));

    const QByteArray data = CsvExportData(image);
    QCOMPARE(data.count("\r\n"), 1225);
    // The same count for LF alone as for CR LF shows that no bare line feed is in the data.
    QCOMPARE(data.count('\n'), 1225);
    QVERIFY(data.endsWith("#FALSE#,#FALSE#\r\n"));
}

void TestCsv::exportFlagsAndQuotes()
{
    CloneImage image = StartupImage();
    // The option value carries two things: 24 is 16 for the secret option plus 8 for skip. The
    // export takes them apart again, into the text "Scrt" and the SKIP flag, as the record checked
    // below shows.
    SetChannel(image, 3, 145.5, 0, 1, 24, 3);       // secret with skip
    SetChannel(image, 4, 145.5, 0, 1, 16, 3);       // secret without skip
    image.MemEnable[4] = true;
    // Double quotes inside a text are exported as single quotes, not doubled. A quoted field
    // therefore never holds a double quote, which spreadsheetSaved relies on when it looks for the
    // closing one.
    image.MemText[3][FieldNote] = QStringLiteral("say \"hi\", twice");
    image.VfoText[2][FieldNote] = QStringLiteral("\"band\"");
    const QStringList records = CsvExportRecords(image);
    QCOMPARE(records[15 + 3], QStringLiteral("\"TQ-M4\",\"MEMORY\",\"3\",\"145.500000\",\"FM\",\"5KHz\",\"Scrt\",\"3\","
                                             "\"300Hz\",\"67.0Hz\",\"OFF\",\"0.000000\",\"say 'hi', twice\","
                                             "#TRUE#,#FALSE#"));
    QVERIFY(records[15 + 4].endsWith(QStringLiteral("\"\",#FALSE#,#TRUE#")));
    QVERIFY(records[3].contains(QStringLiteral(",\"'band'\",#FALSE#,#TRUE#")));
    // The image keeps its texts.
    QCOMPARE(image.MemText[3][FieldNote], QStringLiteral("say \"hi\", twice"));
}

void TestCsv::exportFile()
{
    QTemporaryDir dir;
    CloneImage image = FullImage();
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QCOMPARE(ExportCsv(image, path), FileResult::Ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), CsvExportData(image));

    // An export into a directory that does not exist has to fail and must not create the directory
    // on the way.
    QCOMPARE(ExportCsv(image, dir.filePath(QStringLiteral("missing/out.csv"))), FileResult::FileOpenError);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

// The file's bytes are the records, each in UTF-8 and ended by CR LF, whatever the texts
// hold: quotes, commas, letters beyond ASCII, characters beyond 16 bits, a lone half of
// a surrogate pair.
void TestCsv::exportDataIsTheRecordsInUtf8()
{
    // The first round takes the plain startup image, the second a full one whose notes are
    // replaced by the awkward texts.
    for (int round = 0; round < 2; ++round) {
        CloneImage image = round == 0 ? StartupImage() : FullImage();
        if (round == 1) {
            const QString texts[] = {QStringLiteral("say \"hi\", twice"), QString::fromUtf8("Zürich Süd \"Ost\""),
                                     QString::fromUtf8("\xE3\x83\xAC\xE3\x83\x94\xE3\x83\xBC\xE3\x82\xBF"),
                                     QString::fromUtf8("clef \xF0\x9D\x84\x9E \""), QString(QChar(0xD800)) + u'x',
                                     QString(), QStringLiteral("\"")};
            for (int s = 0; s < SlotCount; ++s)
                image.MemText[s][FieldNote] = texts[s % 7];
            // The shift by 3 starts the bands at another text than the slots: band 0 gets the
            // fourth text, slot 0 the first.
            for (int b = 0; b < BandCount; ++b)
                image.VfoText[b][FieldNote] = texts[(b + 3) % 7];
            // A quote in a field other than the note, so that the two exports have to agree on
            // every text field.
            image.MemText[17][FieldMode] = QStringLiteral("F\"M");
        }
        // Builds the expected bytes the slow way, one record at a time, from CsvExportRecords. Any
        // way CsvExportData takes to the bytes must end in the same result, also for the lone
        // surrogate, which has no UTF-8 form of its own.
        QByteArray expected;
        for (const QString &record : CsvExportRecords(image))
            expected += record.toUtf8() + "\r\n";
        QCOMPARE(CsvExportData(image), expected);
    }
}

// Exports an image and imports it into a startup image. Everything has to come back, except that
// the import turns the notes into upper case, so these are compared with the original's upper case
// form.
void TestCsv::roundTripFullImage()
{
    const CloneImage original = CsvReadyImage();
    CloneImage image = StartupImage();
    // All slots start enabled, so a slot that is disabled in the file comes out right only if the
    // import really writes the flag.
    image.MemEnable.fill(true);
    CsvImportReport report;
    QCOMPARE(importBytes(image, CsvExportData(original), &report), FileResult::Ok);
    QCOMPARE(report.storedCount(), BandCount + RadioSlotCount);
    QCOMPARE(report.droppedCount(), 0);
    for (int b = 0; b < BandCount; ++b) {
        QCOMPARE(image.VfoValue[b], original.VfoValue[b]);
        for (int f = 0; f < FieldNote; ++f)
            QCOMPARE(image.VfoText[b][f], original.VfoText[b][f]);
        QCOMPARE(image.VfoText[b][FieldNote], original.VfoText[b][FieldNote].toUpper());
    }
    for (int s = 0; s < RadioSlotCount; ++s) {
        QCOMPARE(image.MemValue[s], original.MemValue[s]);
        QCOMPARE(image.MemEnable[s], original.MemEnable[s]);
        for (int f = 0; f < FieldNote; ++f) // the option worded as a read words it ("Scrt")
            QCOMPARE(image.MemText[s][f], original.MemText[s][f]);
        QCOMPARE(image.MemText[s][FieldNote], original.MemText[s][FieldNote].toUpper());
    }
}

void TestCsv::importComparesEqualToItsCloneFile()
{
    // What an import stores is what the clone file gives back: its option texts included
    // (a secret channel, with and without skip), so that a compare of the image with the
    // file it was saved to finds nothing, as a compare of the two files does.
    CloneImage original = StartupImage();
    // The options cover the skip bit in several combinations: 24 is secret with skip (16 + 8), 16
    // is secret without it, and 72 is the "Rev." option with skip (64 + 8).
    SetChannel(original, 3, 433.125, 1, 8, 24, 5, 4, 20, 32, 7.6);
    SetChannel(original, 4, 145.5, 0, 1, 16, 2);
    SetChannel(original, 1003, 146.5, 0, 1, 72);
    CloneImage image = StartupImage();
    QCOMPARE(importBytes(image, CsvExportData(original)), FileResult::Ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.QM4"));
    QCOMPARE(SaveCloneFile(image, path), FileResult::Ok);
    CloneImage reopened = StartupImage();
    QCOMPARE(OpenCloneFile(reopened, path), FileResult::Ok);
    // The differences are turned into lines first, so that a failure prints which fields differ
    // and not merely that some do.
    const QStringList lines = DifferenceLines(CompareImages(image, reopened));
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(image.MemText[3][FieldOption], QStringLiteral("Scrt"));
}

void TestCsv::roundTripReceiverChannel()
{
    // A channel as a receiver read leaves it, secret with skip, and one whose train
    // text was never set.
    CloneImage original = StartupImage();
    SetChannel(original, 1003, 433.125, 1, 8, 24, 5, 4, 20, 32, 7.6);
    original.MemText[1003][FieldNote] = QStringLiteral("Repeater, east");
    original.MemEnable[1003] = true;
    SetChannel(original, 12, 145.0);
    // Only the text is cleared; the slot keeps its train value. The export writes the empty text,
    // and the import has to turn that back into JR with value 28, as checked at the end.
    original.MemText[12][FieldCarrier].clear();

    CloneImage image = StartupImage();
    QCOMPARE(importBytes(image, CsvExportData(original)), FileResult::Ok);
    QCOMPARE(image.MemValue[1003], original.MemValue[1003]);
    QCOMPARE(image.MemValue[1003][FieldOption], 24.0);
    QCOMPARE(image.MemText[1003][FieldOption], QStringLiteral("Scrt"));
    QCOMPARE(image.MemText[1003][FieldNote], QStringLiteral("REPEATER, EAST"));
    QVERIFY(image.MemEnable[1003]);
    QCOMPARE(image.MemValue[12][FieldCarrier], 28.0);
    QCOMPARE(image.MemText[12][FieldCarrier], QStringLiteral("JR"));
}

void TestCsv::labelRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("label");
    // Bands need numbers that cannot be mistaken for a slot or for -1: band 0 is written as -100
    // and band 13 as -113.
    QTest::addColumn<int>("slot"); // -1 dropped; bands as -100 - band

    QTest::newRow("memory 0") << "MEMORY" << "0" << 0;
    QTest::newRow("memory 999") << "MEMORY" << "999" << 999;
    QTest::newRow("memory 1000") << "MEMORY" << "1000" << -1;
    QTest::newRow("memory -1") << "MEMORY" << "-1" << -1;
    QTest::newRow("memory nearest") << "MEMORY" << "41.6" << 42;
    // The range is checked before the label is rounded: -0.4 would round to 0 and 999.4 to 999,
    // yet both are dropped, while 998.6 lies inside and becomes 999.
    QTest::newRow("memory -0.4") << "MEMORY" << "-0.4" << -1;
    QTest::newRow("memory 999.4") << "MEMORY" << "999.4" << -1;
    QTest::newRow("memory 998.6") << "MEMORY" << "998.6" << 999;
    // Exactly halfway a label goes to the even number.
    QTest::newRow("memory 41.5, halfway: 42") << "MEMORY" << "41.5" << 42;
    QTest::newRow("memory 42.5, halfway: 42") << "MEMORY" << "42.5" << 42;
    QTest::newRow("vfo -0.4") << "VFO" << "-0.4" << -1;
    QTest::newRow("vfo 13.4") << "VFO" << "13.4" << -1;
    // 12.6 lies within 0 to 13 and rounds to band 13, whereas 13.4 in the row before is beyond the
    // last band, although it too would round to 13.
    QTest::newRow("vfo 12.6") << "VFO" << "12.6" << -113;
    QTest::newRow("memory no number") << "MEMORY" << "P7" << -1;
    QTest::newRow("vfo no number") << "VFO" << "BAND" << -1;
    QTest::newRow("section lower case") << "memory" << "7" << 7;
    QTest::newRow("vfo 13") << "VFO" << "13" << -113;
    QTest::newRow("vfo 0") << "Vfo" << "0" << -100;
    QTest::newRow("vfo 14") << "VFO" << "14" << -1;
    QTest::newRow("P0A") << "PROGRAM SCAN" << "P0A" << 1000;
    // A scan label with a letter names one half of a pair: the slot is 1000 + 2 * number, plus 1
    // for B. P12B gives 1000 + 24 + 1 = 1025, and P49B is the last slot, 1099.
    QTest::newRow("P12B") << "PROGRAM SCAN" << "P12B" << 1025;
    QTest::newRow("P49B") << "PROGRAM SCAN" << "P49B" << 1099;
    QTest::newRow("p3a lower case") << "PROGRAM SCAN" << "p3a" << 1006;
    QTest::newRow("P50A") << "PROGRAM SCAN" << "P50A" << -1;
    // Without A or B at the end the number is a position in the section and not a pair: P12 is
    // 1000 + 12 = 1012, where P12A would be 1024.
    QTest::newRow("P12 other last") << "PROGRAM SCAN" << "P12" << 1012;
    QTest::newRow("scan 5") << "PROGRAM SCAN" << "5" << 1005;
    QTest::newRow("scan 99") << "PROGRAM SCAN" << "99" << 1099;
    QTest::newRow("scan 100") << "PROGRAM SCAN" << "100" << -1;
    // The sections above MEMORY accept a label in two forms, counted from the section's start or
    // as the slot number itself, so 5 and 1005 name the same slot. 100 is neither and is dropped.
    QTest::newRow("scan 1005") << "PROGRAM SCAN" << "1005" << 1005;
    QTest::newRow("scan X5") << "PROGRAM SCAN" << "X5" << -1;
    QTest::newRow("search 0") << "SEARCH PASS" << "0" << 1100;
    QTest::newRow("search 1150") << "SEARCH PASS" << "1150" << 1150;
    // Counted from 1100 this would be slot 1200, which belongs to PRIORITY; a label must not reach
    // into the next section.
    QTest::newRow("search 100") << "SEARCH PASS" << "100" << -1;
    QTest::newRow("search S5") << "SEARCH PASS" << "S5" << -1;
    QTest::newRow("priority 9") << "PRIORITY" << "9" << 1209;
    QTest::newRow("priority 1203") << "PRIORITY" << "1203" << 1203;
    QTest::newRow("priority 10") << "PRIORITY" << "10" << -1;
    QTest::newRow("empty label") << "MEMORY" << "" << -1;
    QTest::newRow("other section") << "BANK 3" << "5" << -1;
}

// Imports one record with the label under test and looks where it went. A dropped record still has
// to appear in the report, and it must leave the values of slots and bands as they were.
void TestCsv::labelRules()
{
    QFETCH(QString, section);
    QFETCH(QString, label);
    QFETCH(int, slot);
    const CloneImage before = StartupImage();
    CloneImage image = before;
    CsvImportReport report;
    const QByteArray data = CsvRecord({"TQ-M4", section, label, "145.125", "FM", "5KHz", "OFF", "0", "JR",
                                       "88.5Hz", "OFF", "0.6", "x"});
    QCOMPARE(importBytes(image, data, &report), FileResult::Ok);
    QCOMPARE(report.records.size(), 1);
    if (slot == -1) {
        QVERIFY(!report.records[0].stored());
        QVERIFY(image.MemValue == before.MemValue && image.VfoValue == before.VfoValue);
    } else if (slot <= -100) {
        QCOMPARE(report.records[0].target, CsvTarget::Band);
        // Undoes the coding of the rows: -113 gives -100 + 113 = band 13.
        QCOMPARE(image.VfoValue[-100 - slot][FieldFrequency], 145.125);
    } else {
        QCOMPARE(report.records[0].target, CsvTarget::Slot);
        QCOMPARE(report.records[0].index, slot);
        QCOMPARE(image.MemValue[slot][FieldFrequency], 145.125);
        QVERIFY(image.MemEnable[slot]);
    }
}

void TestCsv::conversions_data()
{
    QTest::addColumn<QStringList>("data"); // mode, step, option, secret, train, tone, shift, offset
    QTest::addColumn<QByteArray>("skip");
    QTest::addColumn<QList<double>>("values"); // fields 1..8
    QTest::addColumn<QStringList>("texts");     // fields 1..8

    // A train from 300Hz to 3000Hz is held as (Hz - 300) / 100, so 300Hz is 0 and 3000Hz is 27; 28
    // stands for JR. The tone is found without its "Hz" as well, and the stored text has it again.
    QTest::newRow("train 300Hz, tone 88.5 without Hz")
        << QStringList{"FM", "5KHz", "OFF", "0", "300Hz", "88.5", "OFF", "0"} << QByteArray("#FALSE#")
        << QList<double>{0, 1, 0, 0, 0, 8, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "0", "300Hz", "88.5Hz", "OFF", "0.000000"};
    // Texts are matched without regard to case, and what is stored is the standard spelling: "am"
    // comes back as "AM" and "+shift" as "+Shift".
    QTest::newRow("train 3000Hz, last tone")
        << QStringList{"am", "1khz", "Tone", "0", "3000Hz", "250.3Hz", "+shift", "5"} << QByteArray("#FALSE#")
        << QList<double>{1, 19, 48, 0, 27, 38, 16, 5}
        << QStringList{"AM", "1KHz", "Tone", "0", "3000Hz", "250.3Hz", "+Shift", "5.000000"};
    // A train value exactly halfway between two goes to the even item.
    QTest::newRow("train 350Hz, halfway: 300Hz")
        << QStringList{"FM", "5KHz", "OFF", "0", "350Hz", "88.5Hz", "OFF", "0"} << QByteArray("#FALSE#")
        << QList<double>{0, 1, 0, 0, 0, 8, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "0", "300Hz", "88.5Hz", "OFF", "0.000000"};
    // (450 - 300) / 100 is 1.5 and goes to the even 2, which is 500Hz; in the row before, 0.5 goes
    // to 0, which is 300Hz.
    QTest::newRow("train 450Hz, halfway: 500Hz")
        << QStringList{"FM", "5KHz", "OFF", "0", "450Hz", "88.5Hz", "OFF", "0"} << QByteArray("#FALSE#")
        << QList<double>{0, 1, 0, 0, 2, 8, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "0", "500Hz", "88.5Hz", "OFF", "0.000000"};
    // A train below 300Hz and a tone that is not in the list do not drop the record. They fall
    // back to JR (28) and 88.5Hz (8).
    QTest::newRow("train 200Hz gives JR, unknown tone gives 88.5")
        << QStringList{"WFM", "200KHZ", "Carrier", "0", "200Hz", "55", "-SHIFT", "0.05"} << QByteArray("#FALSE#")
        << QList<double>{2, 13, 32, 0, 28, 8, 32, 0.05}
        << QStringList{"WFM", "200KHz", "Carrier", "0", "JR", "88.5Hz", "-Shift", "0.050000"};
    // An unknown shift text likewise gives OFF and not a drop.
    QTest::newRow("train 3100Hz gives JR, tone 100")
        << QStringList{"FM", "9KHz", "Rev.", "0", "3100Hz", "100", "x", "0"} << QByteArray("#FALSE#")
        << QList<double>{0, 0, 64, 0, 28, 12, 0, 0}
        << QStringList{"FM", "9KHz", "Rev.", "0", "JR", "100.0Hz", "OFF", "0.000000"};
    QTest::newRow("empty train gives JR, 1000 without Hz")
        << QStringList{"FM", "5KHz", "OFF", "16", "", "67", "OFF", "0"} << QByteArray("#FALSE#")
        << QList<double>{0, 1, 0, 16, 28, 0, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "16", "JR", "67.0Hz", "OFF", "0.000000"};
    QTest::newRow("secret with skip")
        << QStringList{"FM", "5KHz", "Scrt", "7", "1000", "88.5Hz", "OFF", "0"} << QByteArray("#TRUE#")
        << QList<double>{0, 1, 24, 7, 7, 8, 0, 0}
        << QStringList{"FM", "5KHz", "Scrt", "7", "1000Hz", "88.5Hz", "OFF", "0.000000"};
    // An unknown option counts as OFF but leaves the skip flag alone, so the stored value is 0 + 8
    // = 8 and the text is "OFF".
    QTest::newRow("skip as -1, unknown option")
        << QStringList{"FM", "5KHz", "bogus", "0", "JR", "88.5Hz", "OFF", "0"} << QByteArray("-1")
        << QList<double>{0, 1, 8, 0, 28, 8, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "0", "JR", "88.5Hz", "OFF", "0.000000"};
    QTest::newRow("quoted #TRUE# is true")
        << QStringList{"FM", "5KHz", "SCRT", "0", "JR", "88.5Hz", "OFF", "0"} << QByteArray("\"#TRUE#\"")
        << QList<double>{0, 1, 24, 0, 28, 8, 0, 0}
        << QStringList{"FM", "5KHz", "Scrt", "0", "JR", "88.5Hz", "OFF", "0.000000"};
    QTest::newRow("secret code a byte holds, trimmed offset")
        << QStringList{"FM", "5KHz", "SCRT", "200", "JR", "88.5Hz", "OFF", "0.12"} << QByteArray("#FALSE#")
        << QList<double>{0, 1, 16, 200, 28, 8, 0, 0.12}
        << QStringList{"FM", "5KHz", "Scrt", "200", "JR", "88.5Hz", "OFF", "0.120000"};
}

// Frames the eight fields of a row with a fixed model, section, label, frequency and note. Each
// stored field is then checked twice, as number and as text, since the import has to keep the two
// in step.
void TestCsv::conversions()
{
    QFETCH(QStringList, data);
    QFETCH(QByteArray, skip);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, texts);
    CloneImage image = StartupImage();
    const QStringList fields = QStringList{"TQ-M4", "MEMORY", "5", "145.5"} + data + QStringList{"note"};
    QCOMPARE(importBytes(image, CsvRecord(fields, skip, "#FALSE#")), FileResult::Ok);
    QCOMPARE(image.MemValue[5][FieldFrequency], 145.5);
    QCOMPARE(image.MemText[5][FieldFrequency], QStringLiteral("145.500000"));
    for (int f = 1; f <= 8; ++f) {
        QCOMPARE(image.MemValue[5][f], values[f - 1]);
        QCOMPARE(image.MemText[5][f], texts[f - 1]);
    }
    QCOMPARE(image.MemValue[5][FieldNote], 0.0);
    QCOMPARE(image.MemText[5][FieldNote], QStringLiteral("NOTE"));
    QVERIFY(!image.MemEnable[5]);
}

void TestCsv::valuesTheRecordCannotHold_data()
{
    // The number counts from the frequency, which is field 3 of the record, so 4 is the secret
    // code and 8 the offset.
    QTest::addColumn<int>("field"); // data field 0..9 to replace
    QTest::addColumn<QString>("text");
    QTest::addColumn<CsvDropReason>("reason");

    QTest::newRow("frequency 0") << 0 << "0" << CsvDropReason::ZeroFrequency;
    QTest::newRow("frequency empty") << 0 << "" << CsvDropReason::ZeroFrequency;
    QTest::newRow("frequency NaN") << 0 << "NaN" << CsvDropReason::ZeroFrequency;
    // 0.0000001 MHz is a tenth of a Hz and rounds to 0 at six decimals, so it is dropped for the
    // same reason as a plain 0.
    QTest::newRow("frequency below a Hz") << 0 << "0.0000001" << CsvDropReason::ZeroFrequency;
    // The encoded record has ten digits for the frequency, four before the point and six after it,
    // so 9999.999999 is the largest value that fits and 10000 has one digit too many.
    QTest::newRow("frequency 10000") << 0 << "10000" << CsvDropReason::FrequencyOutOfRange;
    QTest::newRow("frequency 1E400") << 0 << "1E400" << CsvDropReason::FrequencyOutOfRange;
    QTest::newRow("frequency negative") << 0 << "-145.5" << CsvDropReason::FrequencyOutOfRange;
    QTest::newRow("frequency 9999.999999") << 0 << "9999.999999" << CsvDropReason::None;
    // Unknown modes and steps drop the record, unlike an unknown option, tone or shift, which fall
    // back to a default.
    QTest::newRow("mode") << 1 << "USB" << CsvDropReason::UnknownMode;
    QTest::newRow("step 6MHz") << 2 << "6MHz" << CsvDropReason::UnknownStep;
    QTest::newRow("secret 17") << 4 << "17" << CsvDropReason::None;
    QTest::newRow("secret 255") << 4 << "255" << CsvDropReason::None;
    // The code is stored in one byte, so 255 is the last that fits. Codes of 17 to 255 are kept
    // although the record decoder does not give them back.
    QTest::newRow("secret 256") << 4 << "256" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret 1E400") << 4 << "1E400" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret -1") << 4 << "-1" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret 3.5") << 4 << "3.5" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret 16") << 4 << "16" << CsvDropReason::None;
    // The offset has eight digits in the record, two before the point and six after it, so it has
    // to stay below 100.
    QTest::newRow("offset 100") << 8 << "100" << CsvDropReason::OffsetOutOfRange;
    QTest::newRow("offset -0.5") << 8 << "-0.5" << CsvDropReason::OffsetOutOfRange;
    QTest::newRow("offset 99.99999") << 8 << "99.99999" << CsvDropReason::None;
}

void TestCsv::valuesTheRecordCannotHold()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(CsvDropReason, reason);
    CloneImage image = StartupImage();
    // The slot is filled beforehand, so the test can tell a dropped record, which leaves 433.0 in
    // place, from one that clears the slot.
    SetChannel(image, 9, 433.0);
    const CloneImage before = image;
    QStringList fields{"TQ-M4", "MEMORY", "9", "145.5", "FM", "5KHz", "OFF", "0", "JR", "88.5Hz", "OFF", "0.6", ""};
    fields[3 + field] = text;
    CsvImportReport report;
    QCOMPARE(importBytes(image, CsvRecord(fields), &report), FileResult::Ok);
    QCOMPARE(report.records.size(), 1);
    QCOMPARE(report.records[0].reason, reason);
    if (reason != CsvDropReason::None) {
        QCOMPARE(image.MemValue[9], before.MemValue[9]);
        QCOMPARE(image.MemText[9], before.MemText[9]);
        QVERIFY(!image.MemEnable[9]);
        return;
    }
    // What is stored encodes as a record and decodes to the same values; a secret code
    // is held in its byte as it is (the record decoder reads codes above 16 as 0).
    const QString block = EncodeChannelRecord(image, 9);
    QCOMPARE(block.size(), 32);
    // Characters 16 and 17 of the encoded block are the secret code as a hexadecimal byte, so 17
    // is written as 11 and 255 as FF.
    QCOMPARE(block.mid(16, 2).toInt(nullptr, 16), int(image.MemValue[9][FieldScrt]));
    CloneImage decoded = StartupImage();
    QVERIFY(DecodeChannelRecord(decoded, QStringLiteral("\r\n") + block, 9));
    for (int f = 0; f < FieldNote; ++f) {
        if (f != FieldScrt || image.MemValue[9][FieldScrt] <= 16)
            QCOMPARE(decoded.MemText[9][f].toUpper(), image.MemText[9][f].toUpper());
    }
}


void TestCsv::flagTexts_data()
{
    QTest::addColumn<QByteArray>("flag");
    QTest::addColumn<bool>("on");
    // Case, outer blanks and quotes do not matter, and a number counts as on only when it equals 1
    // or -1.
    for (const char *on : {"#TRUE#", "\"#TRUE#\"", "TRUE", "true", "\"True\"", "#true#", "-1", "1", "\"-1\"", " 1 ", "1.0"})
        QTest::newRow(on) << QByteArray(on) << true;
    // The whole text has to match: "#TRUE#x" is off although it starts with a flag, and so are
    // numbers such as 2 or 0.5. An empty field is off too.
    for (const char *off : {"#FALSE#", "\"#FALSE#\"", "FALSE", "0", "\"0\"", "", "2", "-2", "0.5", "yes", "\"#TRUE#x\""})
        QTest::newRow(qPrintable(QStringLiteral("off: %1").arg(QLatin1String(off)))) << QByteArray(off) << false;
}

// SKIP and ENABLE count the flag texts of this system and of spreadsheets, quoted or not.
void TestCsv::flagTexts()
{
    QFETCH(QByteArray, flag);
    QFETCH(bool, on);
    CloneImage image = StartupImage();
    // The slot starts with the opposite flag, so the check at the end holds only if the import has
    // written the new one.
    image.MemEnable[5] = !on;
    const QStringList fields{"TQ-M4", "MEMORY", "5", "145.5", "FM", "5KHz", "SCRT", "3", "JR", "88.5Hz", "OFF", "0", "n"};
    QCOMPARE(importBytes(image, CsvRecord(fields, flag, flag)), FileResult::Ok);
    // Skip adds 8 to the secret option's 16, so the same flag text gives 24 when it counts as on
    // and 16 when it does not.
    QCOMPARE(image.MemValue[5][FieldOption], on ? 24.0 : 16.0);
    QCOMPARE(bool(image.MemEnable[5]), on);
}

// A list exported, opened in a spreadsheet and saved again imports to the same image,
// field for field, as the exported file.
void TestCsv::spreadsheetSavedFile()
{
    CloneImage original = CsvReadyImage();
    // Empties every fifth note, because a spreadsheet writes empty cells as nothing between commas
    // and that form has to appear in the data.
    for (int s = 0; s < RadioSlotCount; s += 5)
        original.MemText[s][FieldNote].clear();
    for (int s = 3; s < RadioSlotCount; s += 7)   // some enabled, some skipped
        original.MemEnable[s] = !original.MemEnable[s];
    original.VfoText[4][FieldNote].clear();
    const QByteArray exported = CsvExportData(original);
    QVERIFY(exported.count("#TRUE#") > 1000);

    CloneImage fromExport = StartupImage();
    QCOMPARE(importBytes(fromExport, exported), FileResult::Ok);
    int skipped = 0, enabled = 0;
    for (int s = 0; s < RadioSlotCount; ++s) {
        // The options are multiples of 16 and skip adds 8, so a remainder of division by 16 marks
        // a skipped slot: 24 leaves 8, while 48 leaves 0.
        skipped += std::fmod(fromExport.MemValue[s][FieldOption], 16.0) != 0.0;
        enabled += fromExport.MemEnable[s];
    }
    // Makes sure that the sample holds skipped, enabled and disabled slots; without them the
    // comparisons below would say nothing about the flags.
    QVERIFY(skipped > 100 && enabled > 100 && enabled < RadioSlotCount);

    for (const bool quoteTexts : {true, false}) {
        for (const bool trueFalse : {false, true}) {
            const QByteArray saved = spreadsheetSaved(exported, quoteTexts, trueFalse);
            // These four checks show that spreadsheetSaved really changed the form of the data:
            // trimmed numbers, empty cells, the flag spelling asked for and bare texts. Otherwise
            // the loop could pass on what is still a plain export.
            QVERIFY(saved.contains(",0.6,") || saved.contains(",0.1,"));
            QVERIFY(saved.contains(",,"));
            QVERIFY(trueFalse ? saved.contains(",TRUE") : saved.contains(",\"#TRUE#\""));
            QVERIFY(quoteTexts || saved.contains(",MEMORY,"));
            CloneImage fromSheet = StartupImage();
            CsvImportReport report;
            QCOMPARE(importBytes(fromSheet, saved, &report), FileResult::Ok);
            QCOMPARE(report.storedCount(), BandCount + RadioSlotCount);
            for (int b = 0; b < BandCount; ++b) {
                QCOMPARE(fromSheet.VfoValue[b], fromExport.VfoValue[b]);
                QCOMPARE(fromSheet.VfoText[b], fromExport.VfoText[b]);
            }
            for (int s = 0; s < RadioSlotCount; ++s) {
                QCOMPARE(fromSheet.MemValue[s], fromExport.MemValue[s]);
                QCOMPARE(fromSheet.MemText[s], fromExport.MemText[s]);
                QCOMPARE(fromSheet.MemEnable[s], fromExport.MemEnable[s]);
            }
        }
    }
}

// Fields that run over the end of what one read gave (quoted and not, flags, notes with
// commas and line breaks) are read as when the file comes whole.
void TestCsv::piecewiseReadingGivesTheSameImage()
{
    CloneImage original = CsvReadyImage();
    const QByteArray sheet = spreadsheetSaved(CsvExportData(original), false, true);
    // The note with a line feed is set only after the sheet has been made, because
    // spreadsheetSaved cuts its input at every line feed.
    original.MemText[7][FieldNote] = QStringLiteral("two\nlines, and \"quotes\"");
    const QByteArray data = sheet + CsvExportData(original);
    CloneImage whole = StartupImage();
    CsvImportReport wholeReport;
    QCOMPARE(importBytes(whole, data, &wholeReport), FileResult::Ok);
    // Pieces of one byte split every field and every CR LF pair, 7 moves the cuts through the
    // records, and 4096 leaves most records whole with a cut now and then.
    for (const qint64 piece : {qint64(1), qint64(7), qint64(4096)}) {
        PiecewiseDevice device(data, piece);
        CloneImage image = StartupImage();
        CsvImportReport report;
        QCOMPARE(ImportCsv(image, device, &report), FileResult::Ok);
        QCOMPARE(report.records.size(), wholeReport.records.size());
        QVERIFY(image.MemText == whole.MemText);
        QVERIFY(image.MemValue == whole.MemValue);
        QVERIFY(image.MemEnable == whole.MemEnable);
        QVERIFY(image.VfoText == whole.VfoText);
        // The line of the last record is the same only if every line end was counted once, also
        // where the cut falls between CR and LF.
        QCOMPARE(report.records.last().line, wholeReport.records.last().line);
    }
}

void TestCsv::frequencyTextAndRecordAgree_data()
{
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("frequencyText");
    QTest::newRow("half a Hz, held just below") << "145.0000005" << "0.6000005" << "145.000000";
    QTest::newRow("just above half") << "145.00000051" << "0.60000051" << "145.000001";
    QTest::newRow("many digits") << "433.1234567" << "7.6543215" << "433.123457";
    QTest::newRow("halves") << "1.0000025" << "0.0000035" << "1.000002";
    // These values lie just under the limits of 10000 and 100, and rounding to six decimals must
    // not lift them over.
    QTest::newRow("largest") << "9999.9999994" << "99.9999994" << "9999.999999";
}

// The text of a frequency or offset and the value encoded into the record follow one
// rounding rule: what the grid shows is what the receiver gets.
void TestCsv::frequencyTextAndRecordAgree()
{
    QFETCH(QString, frequency);
    QFETCH(QString, offset);
    QFETCH(QString, frequencyText);
    CloneImage image = StartupImage();
    const QStringList fields{"TQ-M4", "MEMORY", "7", frequency, "FM", "5KHz", "OFF", "0", "JR", "88.5Hz", "OFF", offset, ""};
    QCOMPARE(importBytes(image, CsvRecord(fields)), FileResult::Ok);
    QCOMPARE(image.MemText[7][FieldFrequency], frequencyText);
    const QString offsetText = image.MemText[7][FieldShiftFreq];
    // Six decimals are expected after the point: for "0.6000005" the point is at 1, so the text
    // has 1 + 7 = 8 characters, as in "0.600000".
    QCOMPARE(offsetText.size(), offset.indexOf(QLatin1Char('.')) + 7);
    QCOMPARE(FormatMHz(image.MemValue[7][FieldFrequency]), frequencyText);
    QCOMPARE(FormatMHz(image.MemValue[7][FieldShiftFreq]), offsetText);
    const QString block = EncodeChannelRecord(image, 7);
    QString digits = frequencyText;
    digits.remove(QLatin1Char('.'));
    // The first ten characters of the block are the frequency in Hz with leading zeros: 145.000001
    // becomes 0145000001.
    QCOMPARE(block.left(10), digits.rightJustified(10, QLatin1Char('0')));
    QString offsetDigits = offsetText;
    offsetDigits.remove(QLatin1Char('.'));
    // The offset takes the last eight characters in the same way, so 0.600001 becomes 00600001.
    QCOMPARE(block.right(8), offsetDigits.rightJustified(8, QLatin1Char('0')));
}

// A zero frequency drops a record before its other fields are converted, so a train
// value there stops nothing.
void TestCsv::zeroFrequencyDropsBeforeTheTrain()
{
    CloneImage image = StartupImage();
    QByteArray record = CsvMemoryRecord(QStringLiteral("2"), QStringLiteral("0"));
    // In a record with a usable frequency this train value ends the whole import, so the test
    // passes only if the zero frequency is looked at first.
    record.replace("\"JR\"", "\"99999999Hz\"");
    CsvImportReport report;
    QCOMPARE(importBytes(image, header() + record + CsvMemoryRecord(QStringLiteral("3")), &report), FileResult::Ok);
    QCOMPARE(report.records.size(), 2);
    QCOMPARE(report.records[0].reason, CsvDropReason::ZeroFrequency);
    QCOMPARE(image.MemValue[3][FieldFrequency], 145.5);
}

// Whatever an import stores, a save writes and an open reads back: a note is bounded in
// UTF-8 bytes, so a note in Latin-1 (one byte a letter in the file, two in UTF-8) cannot
// grow a saved clone file past what open reads.
void TestCsv::longNotesAreBounded()
{
    QTemporaryDir dir;
    // 34 MB of Latin-1 letters: written as UTF-8 without a bound, 68 MB.
    QByteArray note(34 * 1000 * 1000, char(0xE9));
    const QByteArray data = header() + "\"TQ-M4\",\"MEMORY\",\"4\",\"145.5\",\"FM\",\"5KHz\",\"OFF\",\"0\",\"JR\","
                                       "\"88.5Hz\",\"OFF\",\"0\",\"" + note + "\",#FALSE#,#TRUE#\r\n";
    // Frees the 34 MB once they have been copied into the data, which keeps the peak memory of the
    // test down.
    note.clear();
    CloneImage image = StartupImage();
    QCOMPARE(importBytes(image, data), FileResult::Ok);
    const QString stored = image.MemText[4][FieldNote];
    // The lower bound shows that the long note was shortened and not simply thrown away.
    QVERIFY(stored.size() > 1000);
    QVERIFY(stored.toUtf8().size() <= NoteMaxBytes);
    // Byte E9 is a letter whose upper case is C9 in Latin-1, and in UTF-8 it takes two bytes. A
    // cut in the middle of a letter would leave some other character at the end and fail here.
    QCOMPARE(stored, QString(stored.size(), QChar(0xC9)));   // upper case, whole letters
    const QString path = dir.filePath(QStringLiteral("imported.QM4"));
    QCOMPARE(SaveCloneFile(image, path), FileResult::Ok);
    CloneImage reopened = StartupImage();
    QCOMPARE(OpenCloneFile(reopened, path), FileResult::Ok);
    QCOMPARE(reopened.MemText[4][FieldNote], stored);
}

void TestCsv::ignoredRecords()
{
    CloneImage image = StartupImage();
    // Each record but the last has one thing wrong and its own slot number, so a wrong store can
    // be traced. The model has to match in case, which is why "tq-m4" is passed over, whereas
    // section names match in any case.
    const QByteArray data = header()
        + CsvRecord({"TQ-P2", "MEMORY", "1", "145.5", "FM", "5KHz"})
        + CsvRecord({"tq-m4", "MEMORY", "2", "145.5", "FM", "5KHz"})
        + CsvRecord({"TQ-M4", "BANK", "3", "145.5", "FM", "5KHz"})
        + CsvRecord({"TQ-M4", "MEMORY", "4", "145.5", "LSB", "5KHz"})
        + CsvRecord({"TQ-M4", "MEMORY", "5", "145.5", "FM", "7MHz"})
        + CsvMemoryRecord(QStringLiteral("6"));
    CsvImportReport report;
    QCOMPARE(importBytes(image, data, &report), FileResult::Ok);
    for (int s = 1; s <= 5; ++s)
        QCOMPARE(image.MemValue[s][FieldFrequency], 0.0);
    QCOMPARE(image.MemValue[6][FieldFrequency], 145.5);
    // Foreign models are not records at all; the others are accounted for.
    QCOMPARE(report.records.size(), 4);
    // The entries belong to labels 3, 4, 5 and 6; labels 1 and 2 never became records.
    QCOMPARE(report.records[0].reason, CsvDropReason::UnknownSection);
    QCOMPARE(report.records[1].reason, CsvDropReason::UnknownMode);
    QCOMPARE(report.records[2].reason, CsvDropReason::UnknownStep);
    QVERIFY(report.records[3].stored());
}

void TestCsv::fieldStream()
{
    // Line ends are field separators: a record may be split over lines or share one,
    // LF alone ends a line too, unquoted fields lose their blanks, text after a closing
    // quote is dropped.
    CloneImage image = StartupImage();
    // Two records with odd layout: the first begins after a junk field and runs over three lines,
    // the second starts on the line where the first ends and has bare texts throughout. Fields are
    // skipped until one equals the model, and from there they are taken by position.
    const QByteArray data = "junk,\"TQ-M4\"\n\"MEMORY\",\"1\"\r\n  145.5 , FM,\"5KHz\"tail,OFF,0,JR,88.5Hz,OFF,"
                            "0.6,\" spaced, note \",#FALSE#,#TRUE#,TQ-M4,PRIORITY,3,146,AM,5KHz,OFF,0,JR,"
                            "88.5Hz,OFF,0,,#TRUE#,#TRUE#";
    QCOMPARE(importBytes(image, data), FileResult::Ok);
    QCOMPARE(image.MemText[1][FieldFrequency], QStringLiteral("145.500000"));
    QCOMPARE(image.MemText[1][FieldStep], QStringLiteral("5KHz"));
    // The blanks and the comma stay because this field is quoted; only unquoted fields are
    // trimmed.
    QCOMPARE(image.MemText[1][FieldNote], QStringLiteral(" SPACED, NOTE "));
    QVERIFY(image.MemEnable[1]);
    QCOMPARE(image.MemValue[1203][FieldFrequency], 146.0);
    // The option text is OFF, so the whole 8 comes from the SKIP flag.
    QCOMPARE(image.MemValue[1203][FieldOption], 8.0);
    QVERIFY(image.MemText[1203][FieldNote].isEmpty());
}

void TestCsv::noteLineBreaks()
{
    CloneImage image = StartupImage();
    // The note has all three kinds of line break; each becomes one blank, and CR LF counts as a
    // single break, not two.
    QCOMPARE(importBytes(image, CsvMemoryRecord(QStringLiteral("2"), QStringLiteral("145.5"),
                                                QStringLiteral("two\r\nlines\nand\rmore"))),
             FileResult::Ok);
    QCOMPARE(image.MemText[2][FieldNote], QStringLiteral("TWO LINES AND MORE"));
}

void TestCsv::mergeAndEnd()
{
    CloneImage image = FullImage();
    CloneImage before = image;
    // An empty slot and an empty frequency in the file leave the slots alone.
    QByteArray data = header() + CsvMemoryRecord(QStringLiteral("10"), QString())
        + CsvMemoryRecord(QStringLiteral("11"), QStringLiteral("0.000000")) + CsvMemoryRecord(QStringLiteral("12"));
    QCOMPARE(importBytes(image, data), FileResult::Ok);
    QCOMPARE(image.MemValue[12][FieldFrequency], 145.5);
    // Copies the one changed slot into the old image, so that the comparisons that follow cover
    // all other slots at once.
    before.MemValue[12] = image.MemValue[12];
    before.MemText[12] = image.MemText[12];
    before.MemEnable[12] = image.MemEnable[12];
    QVERIFY(image.MemValue == before.MemValue);
    QVERIFY(image.MemText == before.MemText);
    QVERIFY(image.MemEnable == before.MemEnable);
    QVERIFY(image.VfoText == before.VfoText);
    // An import touches channels only: bank sizes, link flags and settings have no column in the
    // file and must stay.
    QVERIFY(image.BankSizes == before.BankSizes);
    QVERIFY(image.LinkFlags == before.LinkFlags);
    QVERIFY(image.Settings == before.Settings);

    // No usable record at all still ends the import.
    QCOMPARE(importBytes(image, header()), FileResult::Ok);
    // Input without a single byte is a valid empty import; only an end inside a record or an open
    // quote is an error.
    QCOMPARE(importBytes(image, QByteArray()), FileResult::Ok);
}

void TestCsv::report()
{
    CloneImage image = StartupImage();
    const QByteArray data = header() + CsvMemoryRecord(QStringLiteral("P7")) + CsvRecord({"TQ-M4", "VFO", "3", "50.5", "FM", "5KHz"})
        + CsvRecord({"TQ-M4", "PROGRAM SCAN", "P1B", "145.5", "FM", "5KHz", "OFF", "999"});
    CsvImportReport report;
    QCOMPARE(importBytes(image, data, &report), FileResult::Ok);
    QCOMPARE(report.records.size(), 3);
    QCOMPARE(report.records[0].line, 2);
    QCOMPARE(report.records[0].label, QStringLiteral("P7"));
    QCOMPARE(report.records[0].reason, CsvDropReason::UnusableLabel);
    QCOMPARE(report.records[1].line, 3);
    QCOMPARE(report.records[1].target, CsvTarget::Band);
    QCOMPARE(report.records[1].index, 3);
    QVERIFY(report.records[1].stored());
    QCOMPARE(report.records[2].section, QStringLiteral("PROGRAM SCAN"));
    // P1B is 1000 + 2 + 1 = 1003. The index is filled in although the record is dropped, because
    // the label was read before the secret code was checked.
    QCOMPARE(report.records[2].index, 1003);
    QCOMPARE(report.records[2].reason, CsvDropReason::SecretOutOfRange);
    // Dropped records are not errors: the import runs to its end and returns Ok.
    QCOMPARE(report.error, CsvError::None);
}

// A failed import is reported as failed at the line its bad record starts on; its
// summary never counts records as "imported".
void TestCsv::reportAfterAFailedImport()
{
    QByteArray bad = CsvMemoryRecord(QStringLiteral("3"));
    bad.replace("\"JR\"", "\"99999999Hz\"");
    const QByteArray data = header() + CsvMemoryRecord(QStringLiteral("1")) + CsvMemoryRecord(QStringLiteral("P7"))
        + CsvMemoryRecord(QStringLiteral("2")) + bad + CsvMemoryRecord(QStringLiteral("4"));
    CloneImage image = StartupImage();
    CsvImportReport report;
    QCOMPARE(importBytes(image, data, &report), FileResult::FileOpenError);
    QCOMPARE(report.errorLine, 5);
    const QString summary = ImportSummaryText(report);
    QCOMPARE(summary, QStringLiteral("The import failed at line 5 (File Open Error): 2 records read before it, 1 dropped."));
    QVERIFY(!summary.contains(QLatin1String("imported")));
    const QStringList lines = ImportReportLines(report);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.last(), QStringLiteral("The import stopped at line 5: the file is damaged."));
    QVERIFY(lines.filter(QStringLiteral("imported")).isEmpty());

    // A whole import still counts what it imported.
    CsvImportReport whole;
    QCOMPARE(importBytes(image, header() + CsvMemoryRecord(QStringLiteral("1")), &whole), FileResult::Ok);
    QCOMPARE(ImportSummaryText(whole), QStringLiteral("1 record imported, 0 dropped."));
}

void TestCsv::hostileInput_data()
{
    QTest::addColumn<QByteArray>("tail");   // starts on line 3
    QTest::addColumn<CsvError>("error");
    QTest::addColumn<int>("line");          // where the report says the bad record starts

    const QByteArray good = CsvMemoryRecord(QStringLiteral("1"));
    QTest::newRow("never-closed quote") << QByteArray("\"TQ-M4\",\"MEMORY\",\"2\",\"145.5") << CsvError::UnclosedQuote << 3;
    QTest::newRow("never-closed quote outside a record") << QByteArray("\r\n\"abc,def\r\n") << CsvError::UnclosedQuote << 4;
    QTest::newRow("ends after the model") << QByteArray("\"TQ-M4\"") << CsvError::EndInsideRecord << 3;
    QTest::newRow("ends after the frequency") << QByteArray("\"TQ-M4\",\"MEMORY\",\"2\",\"145.5\"\r\n")
                                              << CsvError::EndInsideRecord << 3;
    // Keeps everything up to the comma before ENABLE and changes the label to 2, so the record
    // lacks only its last field and is aimed at a slot that has to stay empty.
    QTest::newRow("ends before ENABLE") << good.left(good.lastIndexOf(',') + 1).replace("\"1\"", "\"2\"")
                                        << CsvError::EndInsideRecord << 3;
    // With the train held as (Hz - 300) / 100, 3277100Hz gives 32768, one more than a signed
    // 16-bit number holds. It is the smallest multiple of 100 that stops the import; the other
    // values lie far outside on either side.
    for (const char *train : {"3277100Hz", "99999999Hz", "-9999999", "1E400"}) {
        QByteArray record = CsvMemoryRecord(QStringLiteral("2"));
        record.replace("\"JR\"", QByteArray("\"") + train + "\"");
        // A good record for slot 3 follows the bad one, so hostileInput can see that nothing is
        // imported after the stop.
        QTest::newRow(train) << record + CsvMemoryRecord(QStringLiteral("3")) << CsvError::NumberTooLarge << 3;
    }
    // A record split over two lines names the line it starts on.
    QByteArray split = CsvMemoryRecord(QStringLiteral("2"));
    split.replace("\"JR\"", "\"99999999Hz\"").replace("\"MEMORY\",", "\"MEMORY\"\r\n");
    QTest::newRow("record over two lines") << split << CsvError::NumberTooLarge << 3;
    // The receiver's range drops come after the conversions: a train value beyond 16 bits
    // stops the import also in a record the range checks would drop.
    const struct { const char *name; const char *from; const char *to; } dropped[] = {
        {"frequency 10000", "\"145.500000\"", "\"10000\""},
        {"frequency negative", "\"145.500000\"", "\"-145.5\""},
        {"frequency below a Hz", "\"145.500000\"", "\"0.0000001\""},
        {"secret 300", "\"OFF\",\"0\"", "\"OFF\",\"300\""},
        {"offset 150", "\"0.600000\"", "\"150\""}};
    for (const auto &row : dropped) {
        QByteArray record = CsvMemoryRecord(QStringLiteral("2"));
        record.replace("\"JR\"", "\"99999999Hz\"").replace(row.from, row.to);
        QTest::newRow(qPrintable(QStringLiteral("train too large, %1").arg(QLatin1String(row.name))))
            << record << CsvError::NumberTooLarge << 3;
    }
}

// Every tail comes after the header and a good record for slot 1. The import has to fail, name the
// error and the line, keep slot 1, and store neither the bad record (slot 2) nor the one after it
// (slot 3).
void TestCsv::hostileInput()
{
    QFETCH(QByteArray, tail);
    QFETCH(CsvError, error);
    QFETCH(int, line);
    CloneImage image = StartupImage();
    CsvImportReport report;
    QCOMPARE(importBytes(image, header() + CsvMemoryRecord(QStringLiteral("1")) + tail, &report),
             FileResult::FileOpenError);
    QCOMPARE(report.error, error);
    QCOMPARE(report.errorLine, qint64(line));
    QCOMPARE(FileResultMessage(FileResult::FileOpenError), QStringLiteral("File Open Error"));
    // What was stored before stays; nothing after; the end of import did not happen.
    QCOMPARE(image.MemValue[1][FieldFrequency], 145.5);
    QCOMPARE(image.MemValue[2][FieldFrequency], 0.0);
    QCOMPARE(image.MemValue[3][FieldFrequency], 0.0);
}

void TestCsv::binaryJunk()
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 20; ++round) {
        QByteArray junk(64 * 1024, Qt::Uninitialized);
        for (char &c : junk) {
            c = char(random.bounded(256));
            // In even rounds the quotes are taken out of the junk, because an open quote could
            // swallow the record appended below. Odd rounds keep them, and there both outcomes are
            // accepted.
            if (c == '"' && round % 2 == 0)
                c = 0;
        }
        // The line end closes the last junk field; without it the junk would run into the model
        // text and the record would not be recognised.
        junk += "\r\n" + CsvMemoryRecord(QStringLiteral("77"));
        CloneImage image = StartupImage();
        const FileResult result = importBytes(image, junk);
        if (round % 2 == 0) { // no quotes in the junk: the record after it is found
            QCOMPARE(result, FileResult::Ok);
            QCOMPARE(image.MemValue[77][FieldFrequency], 145.5);
        } else {
            QVERIFY(result == FileResult::Ok || result == FileResult::FileOpenError);
        }
        // Whatever the junk left in the image, every slot must still encode to a block of the full
        // 32 characters.
        for (int s = 0; s < RadioSlotCount; ++s)
            QCOMPARE(EncodeChannelRecord(image, s).size(), 32);
    }
}

void TestCsv::endlessStream()
{
    // A device that never ends is given up at a bound instead of being read for ever.
    EndlessQuote device;
    CloneImage image = StartupImage();
    CsvImportReport report;
    QCOMPARE(ImportCsv(image, device, &report), FileResult::FileOpenError);
    // The reason is ReadFailed and not UnclosedQuote, since the data never ended: the import gave
    // up on the reading itself.
    QCOMPARE(report.error, CsvError::ReadFailed);
    // The overload that takes a path reports a file it cannot open with the same result, and
    // accepts a call without a report.
    QCOMPARE(ImportCsv(image, QStringLiteral("/nonexistent/file.csv")), FileResult::FileOpenError);
}

// This main needs no display, since nothing here uses a window. The moc file has to be included
// after it because TestCsv, with its Q_OBJECT, is defined in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
