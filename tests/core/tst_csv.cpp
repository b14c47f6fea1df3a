// CSV export and import: the records written, the field stream and record recognition,
// the conversions and checks, the merge and the outcome of hostile files.

#include "files/csv.h"
#include "settings/defaults.h"
#include "files_fixtures.h"
#include "model/codecs.h"
#include "model_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;

namespace {

FileResult importBytes(CloneImage &image, const QByteArray &data, CsvImportReport *report = nullptr)
{
    QBuffer buffer;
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
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (max <= 0)
            return 0;
        memset(data, 'A', size_t(max));
        if (m_first)
            data[0] = '"';
        m_first = false;
        return max;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool m_first = true;
};

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void exportRecords();
    void exportFlagsAndQuotes();
    void exportFile();
    void roundTripFullImage();
    void roundTripReceiverChannel();

    void labelRules_data();
    void labelRules();
    void conversions_data();
    void conversions();
    void valuesTheRecordCannotHold_data();
    void valuesTheRecordCannotHold();
    void ignoredRecords();
    void fieldStream();
    void noteLineBreaks();
    void mergeAndEnd();
    void report();

    void hostileInput_data();
    void hostileInput();
    void binaryJunk();
    void endlessStream();
};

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
    QCOMPARE(records[15], QStringLiteral("\"TQ-M4\",\"MEMORY\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                         "\"\",#FALSE#,#FALSE#"));
    const struct { int record; const char *start; } rows[] = {
        {1014, "\"TQ-M4\",\"MEMORY\",\"999\","},       {1015, "\"TQ-M4\",\"PROGRAM SCAN\",\"P0A\","},
        {1016, "\"TQ-M4\",\"PROGRAM SCAN\",\"P0B\","}, {1114, "\"TQ-M4\",\"PROGRAM SCAN\",\"P49B\","},
        {1115, "\"TQ-M4\",\"SEARCH PASS\",\"0\","},    {1214, "\"TQ-M4\",\"SEARCH PASS\",\"99\","},
        {1215, "\"TQ-M4\",\"PRIORITY\",\"0\","},       {1224, "\"TQ-M4\",\"PRIORITY\",\"9\","}};
    for (const auto &row : rows)
        QVERIFY2(records[row.record].startsWith(QLatin1String(row.start)), qPrintable(records[row.record]));

    const QByteArray data = CsvExportData(image);
    QCOMPARE(data.count("\r\n"), 1225);
    QCOMPARE(data.count('\n'), 1225);
    QVERIFY(data.endsWith("#FALSE#,#FALSE#\r\n"));
}

void TestCsv::exportFlagsAndQuotes()
{
    CloneImage image = StartupImage();
    SetChannel(image, 3, 145.5, 0, 1, 24, 3);       // secret with skip
    SetChannel(image, 4, 145.5, 0, 1, 16, 3);       // secret without skip
    image.MemEnable[4] = true;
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
    image.Modified = true;
    image.CurrentFilePath = QStringLiteral("/somewhere/radio.QM4");
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QCOMPARE(ExportCsv(image, path), FileResult::Ok);
    QVERIFY(!image.Modified);
    QCOMPARE(image.CurrentFilePath, QStringLiteral("/somewhere/radio.QM4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), CsvExportData(image));

    image.Modified = true;
    QCOMPARE(ExportCsv(image, dir.filePath(QStringLiteral("missing/out.csv"))), FileResult::FileOpenError);
    QVERIFY(image.Modified);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

void TestCsv::roundTripFullImage()
{
    const CloneImage original = CsvReadyImage();
    CloneImage image = StartupImage();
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
        for (int f = 0; f < FieldNote; ++f) // option texts come back in upper case ("Scrt" -> "SCRT")
            QCOMPARE(image.MemText[s][f].toUpper(), original.MemText[s][f].toUpper());
        QCOMPARE(image.MemText[s][FieldNote], original.MemText[s][FieldNote].toUpper());
    }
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
    original.MemText[12][FieldCarrier].clear();

    CloneImage image = StartupImage();
    QCOMPARE(importBytes(image, CsvExportData(original)), FileResult::Ok);
    QCOMPARE(image.MemValue[1003], original.MemValue[1003]);
    QCOMPARE(image.MemValue[1003][FieldOption], 24.0);
    QCOMPARE(image.MemText[1003][FieldOption], QStringLiteral("SCRT"));
    QCOMPARE(image.MemText[1003][FieldNote], QStringLiteral("REPEATER, EAST"));
    QVERIFY(image.MemEnable[1003]);
    QCOMPARE(image.MemValue[12][FieldCarrier], 28.0);
    QCOMPARE(image.MemText[12][FieldCarrier], QStringLiteral("JR"));
}

void TestCsv::labelRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("slot"); // -1 dropped; bands as -100 - band

    QTest::newRow("memory 0") << "MEMORY" << "0" << 0;
    QTest::newRow("memory 999") << "MEMORY" << "999" << 999;
    QTest::newRow("memory 1000") << "MEMORY" << "1000" << -1;
    QTest::newRow("memory -1") << "MEMORY" << "-1" << -1;
    QTest::newRow("memory nearest") << "MEMORY" << "41.6" << 42;
    QTest::newRow("memory no number") << "MEMORY" << "P7" << -1;
    QTest::newRow("vfo no number") << "VFO" << "BAND" << -1;
    QTest::newRow("section lower case") << "memory" << "7" << 7;
    QTest::newRow("vfo 13") << "VFO" << "13" << -113;
    QTest::newRow("vfo 0") << "Vfo" << "0" << -100;
    QTest::newRow("vfo 14") << "VFO" << "14" << -1;
    QTest::newRow("P0A") << "PROGRAM SCAN" << "P0A" << 1000;
    QTest::newRow("P12B") << "PROGRAM SCAN" << "P12B" << 1025;
    QTest::newRow("P49B") << "PROGRAM SCAN" << "P49B" << 1099;
    QTest::newRow("p3a lower case") << "PROGRAM SCAN" << "p3a" << 1006;
    QTest::newRow("P50A") << "PROGRAM SCAN" << "P50A" << -1;
    QTest::newRow("P12 other last") << "PROGRAM SCAN" << "P12" << 1012;
    QTest::newRow("scan 5") << "PROGRAM SCAN" << "5" << 1005;
    QTest::newRow("scan 99") << "PROGRAM SCAN" << "99" << 1099;
    QTest::newRow("scan 100") << "PROGRAM SCAN" << "100" << -1;
    QTest::newRow("scan 1005") << "PROGRAM SCAN" << "1005" << 1005;
    QTest::newRow("scan X5") << "PROGRAM SCAN" << "X5" << -1;
    QTest::newRow("search 0") << "SEARCH PASS" << "0" << 1100;
    QTest::newRow("search 1150") << "SEARCH PASS" << "1150" << 1150;
    QTest::newRow("search 100") << "SEARCH PASS" << "100" << -1;
    QTest::newRow("search S5") << "SEARCH PASS" << "S5" << -1;
    QTest::newRow("priority 9") << "PRIORITY" << "9" << 1209;
    QTest::newRow("priority 1203") << "PRIORITY" << "1203" << 1203;
    QTest::newRow("priority 10") << "PRIORITY" << "10" << -1;
    QTest::newRow("empty label") << "MEMORY" << "" << -1;
    QTest::newRow("other section") << "BANK 3" << "5" << -1;
}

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

    QTest::newRow("train 300Hz, tone 88.5 without Hz")
        << QStringList{"FM", "5KHz", "OFF", "0", "300Hz", "88.5", "OFF", "0"} << QByteArray("#FALSE#")
        << QList<double>{0, 1, 0, 0, 0, 8, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "0", "300Hz", "88.5Hz", "OFF", "0.000000"};
    QTest::newRow("train 3000Hz, last tone")
        << QStringList{"am", "1khz", "Tone", "0", "3000Hz", "250.3Hz", "+shift", "5"} << QByteArray("#FALSE#")
        << QList<double>{1, 19, 48, 0, 27, 38, 16, 5}
        << QStringList{"AM", "1KHz", "Tone", "0", "3000Hz", "250.3Hz", "+Shift", "5.000000"};
    QTest::newRow("train 200Hz gives JR, unknown tone gives 88.5")
        << QStringList{"WFM", "200KHZ", "Carrier", "0", "200Hz", "55", "-SHIFT", "0.05"} << QByteArray("#FALSE#")
        << QList<double>{2, 13, 32, 0, 28, 8, 32, 0.05}
        << QStringList{"WFM", "200KHz", "Carrier", "0", "JR", "88.5Hz", "-Shift", "0.050000"};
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
        << QStringList{"FM", "5KHz", "SCRT", "7", "1000Hz", "88.5Hz", "OFF", "0.000000"};
    QTest::newRow("skip as -1, unknown option")
        << QStringList{"FM", "5KHz", "bogus", "0", "JR", "88.5Hz", "OFF", "0"} << QByteArray("-1")
        << QList<double>{0, 1, 8, 0, 28, 8, 0, 0}
        << QStringList{"FM", "5KHz", "OFF", "0", "JR", "88.5Hz", "OFF", "0.000000"};
    QTest::newRow("quoted #TRUE# is false")
        << QStringList{"FM", "5KHz", "SCRT", "0", "JR", "88.5Hz", "OFF", "0"} << QByteArray("\"#TRUE#\"")
        << QList<double>{0, 1, 16, 0, 28, 8, 0, 0}
        << QStringList{"FM", "5KHz", "SCRT", "0", "JR", "88.5Hz", "OFF", "0.000000"};
}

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
    QTest::addColumn<int>("field"); // data field 0..9 to replace
    QTest::addColumn<QString>("text");
    QTest::addColumn<CsvDropReason>("reason");

    QTest::newRow("frequency 0") << 0 << "0" << CsvDropReason::ZeroFrequency;
    QTest::newRow("frequency empty") << 0 << "" << CsvDropReason::ZeroFrequency;
    QTest::newRow("frequency NaN") << 0 << "NaN" << CsvDropReason::ZeroFrequency;
    QTest::newRow("frequency below a Hz") << 0 << "0.0000001" << CsvDropReason::ZeroFrequency;
    QTest::newRow("frequency 10000") << 0 << "10000" << CsvDropReason::FrequencyOutOfRange;
    QTest::newRow("frequency 1E400") << 0 << "1E400" << CsvDropReason::FrequencyOutOfRange;
    QTest::newRow("frequency negative") << 0 << "-145.5" << CsvDropReason::FrequencyOutOfRange;
    QTest::newRow("frequency 9999.999999") << 0 << "9999.999999" << CsvDropReason::None;
    QTest::newRow("mode") << 1 << "USB" << CsvDropReason::UnknownMode;
    QTest::newRow("step 6MHz") << 2 << "6MHz" << CsvDropReason::UnknownStep;
    QTest::newRow("secret 17") << 4 << "17" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret -1") << 4 << "-1" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret 3.5") << 4 << "3.5" << CsvDropReason::SecretOutOfRange;
    QTest::newRow("secret 16") << 4 << "16" << CsvDropReason::None;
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
    // What is stored encodes as a record and decodes to the same values.
    const QString block = EncodeChannelRecord(image, 9);
    QCOMPARE(block.size(), 32);
    CloneImage decoded = StartupImage();
    QVERIFY(DecodeChannelRecord(decoded, QStringLiteral("\r\n") + block, 9));
    for (int f = 0; f < FieldNote; ++f)
        QCOMPARE(decoded.MemText[9][f].toUpper(), image.MemText[9][f].toUpper());
}

void TestCsv::ignoredRecords()
{
    CloneImage image = StartupImage();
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
    const QByteArray data = "junk,\"TQ-M4\"\n\"MEMORY\",\"1\"\r\n  145.5 , FM,\"5KHz\"tail,OFF,0,JR,88.5Hz,OFF,"
                            "0.6,\" spaced, note \",#FALSE#,#TRUE#,TQ-M4,PRIORITY,3,146,AM,5KHz,OFF,0,JR,"
                            "88.5Hz,OFF,0,,#TRUE#,#TRUE#";
    QCOMPARE(importBytes(image, data), FileResult::Ok);
    QCOMPARE(image.MemText[1][FieldFrequency], QStringLiteral("145.500000"));
    QCOMPARE(image.MemText[1][FieldStep], QStringLiteral("5KHz"));
    QCOMPARE(image.MemText[1][FieldNote], QStringLiteral(" SPACED, NOTE "));
    QVERIFY(image.MemEnable[1]);
    QCOMPARE(image.MemValue[1203][FieldFrequency], 146.0);
    QCOMPARE(image.MemValue[1203][FieldOption], 8.0);
    QVERIFY(image.MemText[1203][FieldNote].isEmpty());
}

void TestCsv::noteLineBreaks()
{
    CloneImage image = StartupImage();
    QCOMPARE(importBytes(image, CsvMemoryRecord(QStringLiteral("2"), QStringLiteral("145.5"),
                                                QStringLiteral("two\r\nlines\nand\rmore"))),
             FileResult::Ok);
    QCOMPARE(image.MemText[2][FieldNote], QStringLiteral("TWO LINES AND MORE"));
}

void TestCsv::mergeAndEnd()
{
    CloneImage image = FullImage();
    image.Modified = true;
    image.CurrentFilePath = QStringLiteral("radio.QM4");
    CloneImage before = image;
    // An empty slot and an empty frequency in the file leave the slots alone.
    QByteArray data = header() + CsvMemoryRecord(QStringLiteral("10"), QString())
        + CsvMemoryRecord(QStringLiteral("11"), QStringLiteral("0.000000")) + CsvMemoryRecord(QStringLiteral("12"));
    QCOMPARE(importBytes(image, data), FileResult::Ok);
    QVERIFY(!image.Modified);
    QVERIFY(image.CurrentFilePath.isEmpty());
    QCOMPARE(image.MemValue[12][FieldFrequency], 145.5);
    before.MemValue[12] = image.MemValue[12];
    before.MemText[12] = image.MemText[12];
    before.MemEnable[12] = image.MemEnable[12];
    QVERIFY(image.MemValue == before.MemValue);
    QVERIFY(image.MemText == before.MemText);
    QVERIFY(image.MemEnable == before.MemEnable);
    QVERIFY(image.VfoText == before.VfoText);
    QVERIFY(image.BankSizes == before.BankSizes);
    QVERIFY(image.LinkChecks == before.LinkChecks);
    QVERIFY(image.Settings == before.Settings);

    // No usable record at all still ends the import.
    image.Modified = true;
    image.CurrentFilePath = QStringLiteral("radio.QM4");
    QCOMPARE(importBytes(image, header()), FileResult::Ok);
    QVERIFY(!image.Modified);
    QVERIFY(image.CurrentFilePath.isEmpty());
    QCOMPARE(importBytes(image, QByteArray()), FileResult::Ok);
}

void TestCsv::report()
{
    CloneImage image = StartupImage();
    const QByteArray data = header() + CsvMemoryRecord(QStringLiteral("P7")) + CsvRecord({"TQ-M4", "VFO", "3", "50.5", "FM", "5KHz"})
        + CsvRecord({"TQ-M4", "PROGRAM SCAN", "P1B", "145.5", "FM", "5KHz", "OFF", "99"});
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
    QCOMPARE(report.records[2].index, 1003);
    QCOMPARE(report.records[2].reason, CsvDropReason::SecretOutOfRange);
    QCOMPARE(report.error, CsvError::None);
}

void TestCsv::hostileInput_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<CsvError>("error");

    const QByteArray good = CsvMemoryRecord(QStringLiteral("1"));
    QTest::newRow("never-closed quote") << QByteArray("\"TQ-M4\",\"MEMORY\",\"2\",\"145.5") << CsvError::UnclosedQuote;
    QTest::newRow("never-closed quote outside a record") << QByteArray("\"abc,def\r\n") << CsvError::UnclosedQuote;
    QTest::newRow("ends after the model") << QByteArray("\"TQ-M4\"") << CsvError::EndInsideRecord;
    QTest::newRow("ends after the frequency") << QByteArray("\"TQ-M4\",\"MEMORY\",\"2\",\"145.5\"\r\n")
                                              << CsvError::EndInsideRecord;
    QTest::newRow("ends before ENABLE") << good.left(good.lastIndexOf(',') + 1).replace("\"1\"", "\"2\"")
                                        << CsvError::EndInsideRecord;
    for (const char *train : {"3277100Hz", "99999999Hz", "-9999999", "1E400"}) {
        QByteArray record = CsvMemoryRecord(QStringLiteral("2"));
        record.replace("\"JR\"", QByteArray("\"") + train + "\"");
        QTest::newRow(train) << record + CsvMemoryRecord(QStringLiteral("3")) << CsvError::NumberTooLarge;
    }
}

void TestCsv::hostileInput()
{
    QFETCH(QByteArray, tail);
    QFETCH(CsvError, error);
    CloneImage image = StartupImage();
    image.Modified = true;
    image.CurrentFilePath = QStringLiteral("radio.QM4");
    CsvImportReport report;
    QCOMPARE(importBytes(image, header() + CsvMemoryRecord(QStringLiteral("1")) + tail, &report),
             FileResult::FileOpenError);
    QCOMPARE(report.error, error);
    QCOMPARE(FileResultMessage(FileResult::FileOpenError), QStringLiteral("File Open Error"));
    // What was stored before stays; nothing after; the end of import did not happen.
    QCOMPARE(image.MemValue[1][FieldFrequency], 145.5);
    QCOMPARE(image.MemValue[2][FieldFrequency], 0.0);
    QCOMPARE(image.MemValue[3][FieldFrequency], 0.0);
    QVERIFY(image.Modified);
    QCOMPARE(image.CurrentFilePath, QStringLiteral("radio.QM4"));
}

void TestCsv::binaryJunk()
{
    QRandomGenerator random(4711);
    for (int round = 0; round < 20; ++round) {
        QByteArray junk(64 * 1024, Qt::Uninitialized);
        for (char &c : junk) {
            c = char(random.bounded(256));
            if (c == '"' && round % 2 == 0)
                c = 0;
        }
        junk += "\r\n" + CsvMemoryRecord(QStringLiteral("77"));
        CloneImage image = StartupImage();
        const FileResult result = importBytes(image, junk);
        if (round % 2 == 0) { // no quotes in the junk: the record after it is found
            QCOMPARE(result, FileResult::Ok);
            QCOMPARE(image.MemValue[77][FieldFrequency], 145.5);
        } else {
            QVERIFY(result == FileResult::Ok || result == FileResult::FileOpenError);
        }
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
    QCOMPARE(report.error, CsvError::ReadFailed);
    QCOMPARE(ImportCsv(image, QStringLiteral("/nonexistent/file.csv")), FileResult::FileOpenError);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
