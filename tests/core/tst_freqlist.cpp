// SPDX-License-Identifier: GPL-3.0-or-later
// Frequency lists of other programs: each format's reader on files in the shape those
// programs write, the one mapping onto channels rule by rule, telling a format from its
// content, hostile files, and export then import of every format.
//
// Sources of the formats (the fixtures below are our own, written in the same shape):
// - gqrx bookmarks.csv: gqrx's bookmarks file as public tools that read and write it show
//   it (a "# Tag name ; color" section, an empty line, "# Frequency ; Name ; Modulation ;
//   Bandwidth; Tags" and rows of five ";" fields padded with spaces), e.g. the gqrx-remote
//   and gqrx-scan projects' notes and the bookmark converters published beside them.
// - SDR# frequencies.xml: ArrayOfMemoryEntry with the xsi/xsd namespaces and MemoryEntry
//   children IsFavourite, Name, GroupName, Frequency, DetectorType, Shift,
//   FilterBandwidth, as the public converter scripts quote SDR#'s own file.
// - SDR++ frequency_manager_config.json: the frequency manager module's configuration
//   (bookmarkDisplayMode, lists with bookmarks and showOnWaterfall, selectedList; mode
//   numbers 0 NFM .. 7 RAW) as its source and published bookmark tools write it.
// - PortaPack Freqman .TXT: the "Freqman file format" page of the PortaPack firmware
//   wiki (f=, a=/b=, r=/t=, m=, bw=, s=, d=; comment and empty lines ignored).

#include "files/freqlist.h"
#include "files/importreport.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QRandomGenerator>
#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;

namespace {

const QByteArray GqrxSample =
    "# Tag name          ;  color\n"
    "Untagged            ; #c0c0c0\n"
    "Marine              ; #0080ff\n"
    "Air                 ; #ff8000\n"
    "\n"
    "# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags\n"
    "   156800000; Channel 16               ; Narrow FM           ;      10000; Marine\n"
    "   118100000; Tower                    ; AM                  ;       8000; Air,Marine\n"
    "    98100000; Local FM                 ; WFM (stereo)        ;     160000; Untagged\n"
    "   162550000; NOAA; weather            ; Narrow FM           ;      10000; Untagged\n"
    "    14230000; SSTV                     ; USB                 ;       2800; \n"
    "   156300000; Channel 6                ; Narrow FM           ;      10000; Marine\n";

const QByteArray SdrSharpSample =
    "<?xml version=\"1.0\"?>\r\n"
    "<ArrayOfMemoryEntry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
    "  <MemoryEntry>\r\n"
    "    <IsFavourite>true</IsFavourite>\r\n"
    "    <Name>PMR 1</Name>\r\n"
    "    <GroupName>PMR</GroupName>\r\n"
    "    <Frequency>446006250</Frequency>\r\n"
    "    <DetectorType>NFM</DetectorType>\r\n"
    "    <Shift>0</Shift>\r\n"
    "    <FilterBandwidth>12500</FilterBandwidth>\r\n"
    "  </MemoryEntry>\r\n"
    "  <MemoryEntry>\r\n"
    "    <IsFavourite>false</IsFavourite>\r\n"
    "    <Name>Up-converted &amp; shifted</Name>\r\n"
    "    <GroupName>HF</GroupName>\r\n"
    "    <Frequency>145500000</Frequency>\r\n"
    "    <DetectorType>DSB</DetectorType>\r\n"
    "    <Shift>-100000000</Shift>\r\n"
    "    <FilterBandwidth>10000</FilterBandwidth>\r\n"
    "    <CenterFrequency>0</CenterFrequency>\r\n"
    "  </MemoryEntry>\r\n"
    "  <MemoryEntry>\r\n"
    "    <Name>CW beacon</Name>\r\n"
    "    <GroupName>HF</GroupName>\r\n"
    "    <Frequency>7030000</Frequency>\r\n"
    "    <DetectorType>CW</DetectorType>\r\n"
    "  </MemoryEntry>\r\n"
    "</ArrayOfMemoryEntry>\r\n";

// Lists in the order of the file, bookmarks by name (not in alphabetical order).
const QByteArray SdrPlusPlusSample = R"({
    "bookmarkDisplayMode": 1,
    "lists": {
        "Repeaters": {
            "bookmarks": {
                "Zulu": {"bandwidth": 12500.0, "frequency": 145600000.0, "mode": 0},
                "Alpha": {"bandwidth": 10000.0, "frequency": 118700000.0, "mode": 2}
            },
            "showOnWaterfall": true
        },
        "Broadcast": {
            "bookmarks": {
                "Radio 1": {"bandwidth": 200000.0, "frequency": 98500000.0, "mode": 1},
                "Ham SSB": {"bandwidth": 2800.0, "frequency": 14200000.0, "mode": 4}
            },
            "showOnWaterfall": false
        }
    },
    "selectedList": "Repeaters"
}
)";

const QByteArray FreqmanSample =
    "# PMR and airband\r\n"
    "\r\n"
    "f=446006250,m=NFM,bw=11k,s=12.5kHz,d=PMR 1\r\n"
    "f=446018750,d=PMR 2\r\n"
    "a=87000000,b=108000000,m=WFM,bw=200k,s=100kHz,d=FM band\r\n"
    "r=145600000,t=145000000,m=NFM,c=88.5,d=Repeater R0\r\n"
    "f=118100000,m=AM,bw=DSB 9k,d=Tower\r\n"
    "f=7100000,m=AM,bw=LSB-3k,d=40 m\r\n"
    "f=433920000,junk,d=ISM\r\n";

ChannelListImport import(const QByteArray &data, FreqListFormat format = FreqListFormat::Auto, int model = ModelJ,
                         bool banks = false, const CloneImage *image = nullptr, int firstSlot = NoFirstSlot)
{
    FreqListOptions options;
    options.modelIndex = model;
    options.banksFromGroups = banks;
    options.image = image;
    options.firstSlot = firstSlot;
    return ImportFreqListData(data, format, options);
}

const ChannelEntry *entryAt(const ChannelListImport &result, int slot)
{
    for (const ChannelListImport::Channel &c : result.channels) {
        if (c.slot == slot)
            return &c.entry;
    }
    return nullptr;
}

} // namespace

class TestFreqList : public QObject {
    Q_OBJECT
private slots:
    void detect_data();
    void detect();
    void gqrxBookmarks();
    void sdrSharpList();
    void sdrPlusPlusList();
    void freqmanList();
    void mapping_data();
    void mapping();
    void banksFromGroups();
    void repeatedChannelCountsOnce();
    void rowsPastTheLastChannel();
    void hostile_data();
    void hostile();
    void randomBytes();
    void roundTrip_data();
    void roundTrip();
    void exportSaysWhatIsLost();
    void exportOfOneBank();
};

void TestFreqList::detect_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    using F = FreqListFormat;
    QTest::newRow("gqrx") << GqrxSample << int(F::Gqrx);
    QTest::newRow("gqrx without tags") << QByteArray("# Frequency ; Name ; Modulation ; Bandwidth; Tags\n"
                                                     "145500000; A; Narrow FM; 10000; Untagged\n")
                                       << int(F::Gqrx);
    QTest::newRow("gqrx rows only") << QByteArray("145500000; A; Narrow FM; 10000; Untagged\n") << int(F::Gqrx);
    QTest::newRow("SDR#") << SdrSharpSample << int(F::SdrSharp);
    QTest::newRow("SDR# with a byte order mark") << QByteArray("\xEF\xBB\xBF") + SdrSharpSample << int(F::SdrSharp);
    QTest::newRow("SDR++") << SdrPlusPlusSample << int(F::SdrPlusPlus);
    QTest::newRow("Freqman") << FreqmanSample << int(F::Freqman);
    QTest::newRow("Freqman, description first") << QByteArray("d=Tower,f=118100000\n") << int(F::Freqman);
    QTest::newRow("channel list") << QByteArray("Location,Name,Frequency,Duplex\r\n0,A,145.5,\r\n")
                                  << int(F::ChannelList);
    QTest::newRow("channel list of two columns") << QByteArray("\xEF\xBB\xBF\"Name\",\"Frequency\"\r\nA,145.5\r\n")
                                                 << int(F::ChannelList);
    QTest::newRow("own CSV header") << QByteArray("\"MODEL\",\"BANK\",\"CHANNEL\",\"FREQUENCY\"\r\n") << int(F::Csv);
    QTest::newRow("own CSV record") << QByteArray("\"TQ-M4 J\",\"MEMORY\",\"0\",\"145.5\"\r\n") << int(F::Csv);
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html/>") << int(F::Unknown);
    QTest::newRow("other JSON") << QByteArray("{\"a\": 1}") << int(F::Unknown);
    QTest::newRow("plain text") << QByteArray("hello\nworld\n") << int(F::Unknown);
    QTest::newRow("empty") << QByteArray() << int(F::Unknown);
}

void TestFreqList::detect()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QCOMPARE(int(DetectFreqListFormat(data)), format);
}

void TestFreqList::gqrxBookmarks()
{
    const ChannelListImport result = import(GqrxSample);
    QVERIFY(result.ok());
    QCOMPARE(result.report.formatTitle, QStringLiteral("gqrx bookmarks"));
    const QList<ChannelListRow> &rows = result.report.rows;
    // The tag section and the comment line are no rows.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0].line, 7);
    QCOMPARE(rows[0].group, QStringLiteral("Marine"));
    QCOMPARE(rows[1].group, QStringLiteral("Air"));   // the first of several tags
    // A name with a semicolon makes six fields: skipped, reported.
    QCOMPARE(rows[3].drop, ChannelListDrop::Unreadable);
    QCOMPARE(rows[3].dropDetail, QStringLiteral("6 fields, not 5"));
    QCOMPARE(rows[4].drop, ChannelListDrop::UnsupportedMode);
    // The rows read fill channels from 0 on; a dropped row leaves no gap.
    QCOMPARE(result.channels.size(), 4);
    const ChannelEntry *tower = entryAt(result, 1);
    QVERIFY(tower);
    QCOMPARE(tower->frequency, 118.1);
    QCOMPARE(tower->mode, 1);
    QCOMPARE(tower->step, 8);   // 25 kHz in the air band
    QCOMPARE(tower->note, QStringLiteral("Tower"));
    QCOMPARE(entryAt(result, 2)->mode, 2);
    QCOMPARE(entryAt(result, 3)->note, QStringLiteral("Channel 6"));
}

void TestFreqList::sdrSharpList()
{
    const ChannelListImport result = import(SdrSharpSample);
    QVERIFY(result.ok());
    const QList<ChannelListRow> &rows = result.report.rows;
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].group, QStringLiteral("PMR"));
    QCOMPARE(rows[0].line, 3);
    const ChannelEntry *pmr = entryAt(result, 0);
    QVERIFY(pmr);
    QCOMPARE(pmr->frequency, 446.00625);
    QCOMPARE(pmr->step, 2);   // 6.25 kHz: the largest usual step it is a multiple of
    // The converter shift is not applied, only told; DSB is AM.
    const ChannelEntry *shifted = entryAt(result, 1);
    QVERIFY(shifted);
    QCOMPARE(shifted->frequency, 145.5);
    QCOMPARE(shifted->mode, 1);
    QCOMPARE(shifted->note, QStringLiteral("Up-converted & shifted"));
    QVERIFY(rows[1].notes.contains(QStringLiteral("converter shift -100000000 Hz: not applied")));
    QCOMPARE(rows[2].drop, ChannelListDrop::UnsupportedMode);
    QCOMPARE(rows[2].dropDetail, QStringLiteral("CW"));
}

void TestFreqList::sdrPlusPlusList()
{
    const ChannelListImport result = import(SdrPlusPlusSample);
    QVERIFY(result.ok());
    const QList<ChannelListRow> &rows = result.report.rows;
    QCOMPARE(rows.size(), 4);
    // The order of the file, not the alphabetical order of JSON objects.
    QCOMPARE(rows[0].name, QStringLiteral("Zulu"));
    QCOMPARE(rows[1].name, QStringLiteral("Alpha"));
    QCOMPARE(rows[2].name, QStringLiteral("Radio 1"));
    QCOMPARE(rows[0].group, QStringLiteral("Repeaters"));
    QCOMPARE(rows[2].group, QStringLiteral("Broadcast"));
    QCOMPARE(rows[0].line, 6);
    QCOMPARE(entryAt(result, 0)->mode, 0);
    QCOMPARE(entryAt(result, 1)->mode, 1);
    QCOMPARE(entryAt(result, 2)->mode, 2);
    QCOMPARE(entryAt(result, 2)->step, 11);   // wide FM on a 100 kHz raster
    QCOMPARE(rows[3].drop, ChannelListDrop::UnsupportedMode);
    QCOMPARE(rows[3].dropDetail, QStringLiteral("USB"));
}

void TestFreqList::freqmanList()
{
    const ChannelListImport result = import(FreqmanSample);
    QVERIFY(result.ok());
    const QList<ChannelListRow> &rows = result.report.rows;
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows[0].line, 3);
    QCOMPARE(entryAt(result, 0)->step, 5);                 // s=12.5kHz
    QCOMPARE(entryAt(result, 1)->mode, 0);                 // m= of the entry before
    QCOMPARE(entryAt(result, 1)->note, QStringLiteral("PMR 2"));
    QCOMPARE(rows[2].drop, ChannelListDrop::RangeEntry);
    // The repeater pair: receive 145.6 with the shift down to 145.0, its tone.
    const ChannelEntry *repeater = entryAt(result, 2);
    QVERIFY(repeater);
    QCOMPARE(repeater->frequency, 145.6);
    QCOMPARE(repeater->shift, 32);
    QCOMPARE(repeater->offset, 0.6);
    QCOMPARE(repeater->option, 48);
    QCOMPARE(ToneLabels().at(repeater->tone), QStringLiteral("88.5Hz"));
    QCOMPARE(entryAt(result, 3)->mode, 1);                 // AM with DSB 9k
    QCOMPARE(rows[5].drop, ChannelListDrop::UnsupportedMode);   // AM with LSB-3k
    QCOMPARE(rows[5].dropDetail, QStringLiteral("LSB"));
    // A column that is not key=value is passed over.
    QCOMPARE(entryAt(result, 4)->frequency, 433.92);
    QCOMPARE(entryAt(result, 4)->note, QStringLiteral("ISM"));
}

// One entry each: the format's words in, the channel (or the drop) out.
void TestFreqList::mapping_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("drop");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("shift");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("tone");     // "" option OFF, else the option Tone's tone
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("told");     // one of the notes ("" none)
    const int ok = int(ChannelListDrop::None);
    const auto gqrx = [](const char *hz, const char *mode, const char *name = "Ch") {
        return QByteArray("# Frequency ; Name ; Modulation ; Bandwidth; Tags\n") + hz + "; " + name + "; " + mode
            + "; 10000; Untagged\n";
    };
    const auto fm = [](const QByteArray &line) { return QByteArray("# list\n") + line + "\n"; };
    const auto add = [&](const char *name, const QByteArray &data, int model, int drop, int mode = 0, int step = 8,
                         int shift = 0, double offset = 0.6, const char *tone = "", const char *note = "Ch",
                         const char *told = "") {
        QTest::newRow(name) << data << model << drop << mode << step << shift << offset << QString::fromUtf8(tone)
                            << QString::fromUtf8(note) << QString::fromUtf8(told);
    };

    // Modulation: narrow FM and FM give FM; AM, AM-Sync and DSB give AM; wide FM in any
    // form gives WFM; the rest is dropped. Compared without case.
    add("Narrow FM", gqrx("145500000", "Narrow FM"), ModelJ, ok, 0);
    add("narrow fm in lower case", gqrx("145500000", "narrow fm"), ModelJ, ok, 0);
    add("AM-Sync", gqrx("145500000", "AM-Sync"), ModelJ, ok, 1);
    add("WFM (mono)", gqrx("98100000", "WFM (mono)"), ModelJ, ok, 2, 11);
    add("WFM (oirt)", gqrx("98100000", "WFM (oirt)"), ModelJ, ok, 2, 11);
    add("WFM (stereo oirt)", gqrx("98100000", "WFM (stereo oirt)"), ModelJ, ok, 2, 11);
    add("LSB", gqrx("7100000", "LSB"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("CW-U", gqrx("7100000", "CW-U"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("Raw I/Q", gqrx("145500000", "Raw I/Q"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("Demod Off", gqrx("145500000", "Demod Off"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("SDR# RAW", QByteArray("<ArrayOfMemoryEntry><MemoryEntry><Name>Ch</Name><Frequency>145500000</Frequency>"
                               "<DetectorType>RAW</DetectorType></MemoryEntry></ArrayOfMemoryEntry>"),
        ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("SDR++ mode 3 is DSB: AM", QByteArray("{\"lists\": {\"L\": {\"bookmarks\": {\"Ch\": {\"frequency\": 145500000, "
                                              "\"bandwidth\": 10000, \"mode\": 3}}}}}"),
        ModelJ, ok, 1);
    add("SDR++ mode 8 is none", QByteArray("{\"lists\": {\"L\": {\"bookmarks\": {\"Ch\": {\"frequency\": 145500000, "
                                           "\"mode\": 8}}}}}"),
        ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("Freqman AM with USB+3k", fm("f=14200000,m=AM,bw=USB+3k,d=Ch"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("Freqman AM with CW", fm("f=14200000,m=AM,bw=CW,d=Ch"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("Freqman SPEC", fm("f=145500000,m=SPEC,d=Ch"), ModelJ, int(ChannelListDrop::UnsupportedMode));
    add("Freqman list without any m=", fm("f=145500000,d=Ch"), ModelJ, ok, 0);
    add("Freqman entry before the first m=", fm("f=145500000,d=Ch\nf=145525000,m=AM,d=B"), ModelJ, ok, 0, 8, 0, 0.6,
        "", "Ch", "no mode: FM");

    // Steps the list does not name: the largest usual for band and mode, among the model's.
    add("WFM on 50 kHz", gqrx("98150000", "WFM (stereo)"), ModelJ, ok, 2, 10);
    add("WFM on no raster: 5", gqrx("98123000", "WFM (stereo)"), ModelJ, ok, 2, 1, 0, 0.6, "", "Ch",
        "no usual step fits 98.123000 MHz: 5KHz");
    add("AM below 1.8 MHz on 9 kHz", gqrx("1449000", "AM"), ModelJ, ok, 1, 0);
    add("AM below 1.8 MHz on 10 kHz", gqrx("1450000", "AM"), ModelJ, ok, 1, 4);
    add("9 kHz on a model without it: 5", gqrx("1449000", "AM"), ModelT, ok, 1, 1, 0, 0.6, "", "Ch",
        "no usual step fits 1.449000 MHz: 5KHz");
    add("air band on 8.33 kHz", gqrx("118008333", "AM"), ModelJ, ok, 1, 3);
    add("air band edge 137 MHz on 8.33 kHz", gqrx("136991667", "AM"), ModelJ, ok, 1, 3);
    add("12.5 kHz", gqrx("145512500", "Narrow FM"), ModelJ, ok, 0, 5);
    add("10 kHz", gqrx("145510000", "Narrow FM"), ModelJ, ok, 0, 4);
    add("6.25 kHz", gqrx("446006250", "Narrow FM"), ModelJ, ok, 0, 2);
    add("5 kHz", gqrx("145505000", "Narrow FM"), ModelJ, ok, 0, 1);
    add("no step fits: 5, reported", gqrx("145501000", "Narrow FM"), ModelJ, ok, 0, 1, 0, 0.6, "", "Ch",
        "no usual step fits 145.501000 MHz: 5KHz");
    // Steps the list names.
    add("named 1 kHz: 5", fm("f=145500000,m=NFM,s=1kHz,d=Ch"), ModelJ, ok, 0, 1, 0, 0.6, "", "Ch", "step 1 kHz: 5KHz");
    add("named 9 kHz on a model without it: 10", fm("f=1449000,m=AM,s=9kHz,d=Ch"), ModelT, ok, 1, 4, 0, 0.6, "", "Ch",
        "step 9 kHz: 10KHz");
    add("named 250 kHz: the largest", fm("f=98100000,m=WFM,s=250kHz,d=Ch"), ModelJ, ok, 2, 13, 0, 0.6, "", "Ch",
        "step 250 kHz: 200KHz");
    add("named 1MHz: the largest", fm("f=98100000,m=WFM,s=1MHz,d=Ch"), ModelJ, ok, 2, 13, 0, 0.6, "", "Ch",
        "step 1000 kHz: 200KHz");

    // Frequencies: the bands of the model, its refused ranges, the record's last one.
    add("the last frequency", gqrx("1299995000", "Narrow FM"), ModelJ, ok, 0, 1);
    add("beyond the last band", gqrx("1300000000", "Narrow FM"), ModelJ, int(ChannelListDrop::FrequencyOutOfBand));
    add("in a refused range", gqrx("824000000", "Narrow FM"), ModelT, int(ChannelListDrop::FrequencyRefused));
    add("not a number", gqrx("14.5e", "Narrow FM"), ModelJ, int(ChannelListDrop::BadFrequency));
    add("zero", gqrx("0", "Narrow FM"), ModelJ, int(ChannelListDrop::NoFrequency));
    add("Freqman range", fm("a=144000000,b=146000000,m=NFM"), ModelJ, int(ChannelListDrop::RangeEntry));
    add("Freqman entry without a frequency", fm("m=NFM,d=Ch"), ModelJ, int(ChannelListDrop::Unreadable));
    // Repeater pairs: the receive frequency, the shift that reaches the other.
    add("pair up", fm("r=145000000,t=145600000,m=NFM,d=Ch"), ModelJ, ok, 0, 8, 16, 0.6);
    add("pair down", fm("r=439000000,t=431400000,m=NFM,d=Ch"), ModelJ, ok, 0, 8, 32, 7.6);
    add("pair of one frequency", fm("r=145000000,t=145000000,m=NFM,d=Ch"), ModelJ, ok, 0, 8, 0, 0.0);
    add("pair 100 MHz apart: no shift", fm("r=145000000,t=245000000,m=NFM,d=Ch"), ModelJ, ok, 0, 8, 0, 0.6, "", "Ch",
        "offset 100.000000 MHz: shift OFF");
    // Tones: the nearest of the receiver's, reported; exactly between two, the lower one.
    add("tone of the list", fm("f=145500000,m=NFM,c=88.5,d=Ch"), ModelJ, ok, 0, 8, 0, 0.6, "88.5Hz");
    add("tone near one", fm("f=145500000,m=NFM,c=88.6,d=Ch"), ModelJ, ok, 0, 8, 0, 0.6, "88.5Hz", "Ch",
        "tone 88.6 Hz: 88.5Hz");
    add("tone halfway between two", fm("f=145500000,m=NFM,c=90.0,d=Ch"), ModelJ, ok, 0, 8, 0, 0.6, "88.5Hz", "Ch",
        "tone 90 Hz: 88.5Hz");
    add("tone of no number", fm("f=145500000,m=NFM,c=DCS 023,d=Ch"), ModelJ, ok, 0, 8, 0, 0.6, "88.5Hz", "Ch",
        "no tone frequency: 88.5Hz");
    // Notes: kept whole past the edit dialog's length, line breaks replaced.
    add("note of 30 characters", gqrx("145500000", "Narrow FM", "123456789012345678901234567890"), ModelJ, ok, 0, 8,
        0, 0.6, "", "123456789012345678901234567890");
    add("note of 31 characters", gqrx("145500000", "Narrow FM", "1234567890123456789012345678901"), ModelJ, ok, 0, 8,
        0, 0.6, "", "1234567890123456789012345678901",
        "note longer than the edit dialog's 30 characters: kept whole");
    add("line break in an SDR# name",
        QByteArray("<ArrayOfMemoryEntry><MemoryEntry><Name>Two&#10;lines</Name><Frequency>145500000</Frequency>"
                   "<DetectorType>NFM</DetectorType></MemoryEntry></ArrayOfMemoryEntry>"),
        ModelJ, ok, 0, 8, 0, 0.6, "", "Two lines", "line break in the note: a space");
}

void TestFreqList::mapping()
{
    QFETCH(QByteArray, data);
    QFETCH(int, model);
    QFETCH(int, drop);
    const ChannelListImport result = import(data, FreqListFormat::Auto, model);
    QVERIFY2(result.ok(), qPrintable(ChannelListSummaryText(result.report)));
    QVERIFY(!result.report.rows.isEmpty());
    const ChannelListRow &row = result.report.rows.first();
    QCOMPARE(int(row.drop), drop);
    if (drop != int(ChannelListDrop::None)) {
        QCOMPARE(row.slot, -1);
        QVERIFY(!entryAt(result, 0));
        QVERIFY(!ChannelListDropText(row, model).isEmpty());
        return;
    }
    QFETCH(int, mode);
    QFETCH(int, step);
    QFETCH(int, shift);
    QFETCH(double, offset);
    QFETCH(QString, tone);
    QFETCH(QString, note);
    QFETCH(QString, told);
    const ChannelEntry *e = entryAt(result, row.slot);
    QVERIFY(e);
    QCOMPARE(e->mode, mode);
    QCOMPARE(StepLabels().at(e->step), StepLabels().at(step));
    QCOMPARE(e->shift, shift);
    QCOMPARE(e->offset, offset);
    QCOMPARE(e->option / 16 == 3 ? ToneLabels().at(e->tone) : QString(), tone);
    QCOMPARE(e->note, note);
    if (told.isEmpty())
        QVERIFY2(row.notes.isEmpty(), qPrintable(row.notes.join(QStringLiteral(" | "))));
    else
        QVERIFY2(row.notes.contains(told), qPrintable(row.notes.join(QStringLiteral(" | "))));
    QCOMPARE(CheckChannelEntry(*e), EntryProblem::None);
}

void TestFreqList::banksFromGroups()
{
    // Banks 0 and 1 hold 10 and 5 channels, bank 2 none, bank 3 two with one programmed:
    // the groups start at bank 4, after the last one in use, at channel 17. Bank 6 holds
    // no channel and is emptied.
    CloneImage image = StartupImage();
    image.BankSizes.fill(0);
    image.BankSizes[0] = 10;
    image.BankSizes[1] = 5;
    image.BankSizes[3] = 2;
    image.BankSizes[6] = 30;
    SetChannel(image, 15, 145.5);
    const ChannelListImport result = import(GqrxSample, FreqListFormat::Auto, ModelJ, true, &image);
    QVERIFY(result.ok());
    const QList<ChannelListRow> &rows = result.report.rows;
    // Marine: channel 16 and channel 6 (file order); Air: the tower; Untagged: no group.
    QCOMPARE(rows[0].slot, 17);
    QCOMPARE(rows[0].bank, 4);
    QCOMPARE(rows[5].slot, 18);
    QCOMPARE(rows[5].bank, 4);
    QCOMPARE(rows[1].slot, 19);
    QCOMPARE(rows[1].bank, 5);
    QCOMPARE(rows[2].slot, 20);
    QCOMPARE(rows[2].bank, -1);
    QCOMPARE(result.banks.size(), 3);
    QCOMPARE(result.banks[2].bank, 6);
    QCOMPARE(result.banks[2].size, 0);
    QVERIFY(result.report.notes.contains(QStringLiteral("Banks 6 to 49 held no channel: their sizes are now 0.")));
    QCOMPARE(result.banks[0].bank, 4);
    QCOMPARE(result.banks[0].size, 2);
    QCOMPARE(result.banks[1].bank, 5);
    QCOMPARE(result.banks[1].size, 1);

    ApplyChannelList(image, result);
    QCOMPARE(image.BankSizes[4], 2);
    QCOMPARE(image.BankText[4], QStringLiteral("2"));
    QCOMPARE(image.BankSizes[5], 1);
    QCOMPARE(image.BankSizes[6], 0);
    QCOMPARE(image.BankSizes[BankCount], 1000 - 20);
    QCOMPARE(image.MemText[19][FieldNote], QStringLiteral("Tower"));

    // More groups than banks: those after bank 49 are dropped, reported.
    QByteArray many = "# Frequency ; Name ; Modulation ; Bandwidth; Tags\n";
    for (int g = 0; g < 52; ++g)
        many += QByteArray::number(145000000 + g * 25000) + "; C; Narrow FM; 10000; G" + QByteArray::number(g) + "\n";
    const ChannelListImport full = import(many, FreqListFormat::Auto, ModelJ, true);
    QCOMPARE(full.banks.size(), 50);
    QCOMPARE(full.report.rows[49].bank, 49);
    QCOMPARE(full.report.rows[50].drop, ChannelListDrop::NoBankLeft);
    QCOMPARE(full.report.storedCount(), 50);
}

void TestFreqList::repeatedChannelCountsOnce()
{
    // Two rows for one Location: the later is kept and the two count as one channel.
    const QByteArray list = "Location,Name,Frequency\r\n3,first,145.5\r\n3,second,145.6\r\n";
    const ChannelListImport result = import(list);
    QCOMPARE(result.channels.size(), 1);
    QCOMPARE(result.report.storedCount(), 1);
    QCOMPARE(result.report.rows[0].drop, ChannelListDrop::Replaced);
    QVERIFY(result.report.rows[1].notes.contains(QStringLiteral("replaces line 2")));
    QCOMPARE(result.channels.first().entry.note, QStringLiteral("second"));
    QCOMPARE(ChannelListSummaryText(result.report), QStringLiteral("1 channel imported (1 changed on the way), 1 dropped."));
}

void TestFreqList::rowsPastTheLastChannel()
{
    // Filling from 998: two channels, the third row finds none.
    const QByteArray list = FreqmanSample.left(FreqmanSample.indexOf("a="));
    const ChannelListImport result = import(list + "f=145500000,d=x\r\n", FreqListFormat::Auto, ModelJ, false, nullptr, 998);
    QCOMPARE(result.channels.size(), 2);
    QCOMPARE(result.report.rows[2].drop, ChannelListDrop::NoSlotLeft);
}

void TestFreqList::hostile_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("error");
    using F = FreqListFormat;
    using E = ChannelListError;
    QTest::newRow("cut XML") << SdrSharpSample.left(SdrSharpSample.size() / 2) << int(F::SdrSharp) << int(E::Malformed);
    QTest::newRow("XML of another root") << QByteArray("<Bookmarks><MemoryEntry/></Bookmarks>") << int(F::SdrSharp)
                                         << int(E::Malformed);
    QTest::newRow("XML entity of an undeclared name")
        << QByteArray("<ArrayOfMemoryEntry><MemoryEntry><Name>&bomb;</Name></MemoryEntry></ArrayOfMemoryEntry>")
        << int(F::SdrSharp) << int(E::Malformed);
    // Entities that expand to gigabytes: refused past the reader's expansion limit.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" + QByteArray("&l").repeated(1) + QByteArray::number(i - 1)
            + ";" + ("&l" + QByteArray::number(i - 1) + ";").repeated(9) + "\">";
    laughs += "]><ArrayOfMemoryEntry><MemoryEntry><Name>&l9;</Name></MemoryEntry></ArrayOfMemoryEntry>";
    QTest::newRow("XML entities that multiply") << laughs << int(F::SdrSharp) << int(E::Malformed);
    QTest::newRow("cut JSON") << SdrPlusPlusSample.left(80) << int(F::SdrPlusPlus) << int(E::Malformed);
    QTest::newRow("deep JSON") << QByteArray("{\"lists\":") + QByteArray(100000, '[') << int(F::SdrPlusPlus)
                               << int(E::Malformed);
    QTest::newRow("JSON lists not an object") << QByteArray("{\"lists\": [1, 2]}") << int(F::SdrPlusPlus)
                                              << int(E::Malformed);
    QTest::newRow("a line of 100 MB") << QByteArray(100 * 1024 * 1024, 'f') << int(F::Freqman) << int(E::ReadFailed);
    QTest::newRow("no list at all") << QByteArray("\x00\x01\x02 binary", 10) << int(F::Auto) << int(E::UnknownFormat);
    QTest::newRow("the program's own CSV") << QByteArray("\"MODEL\",\"BANK\"\r\n") << int(F::Auto) << int(E::CloneUtilityCsv);
    QTest::newRow("the program's own CSV records") << QByteArray("\"TQ-M4 J\",\"MEMORY\",\"0\",\"145.5\"\r\n")
                                                   << int(F::Auto) << int(E::CloneUtilityCsv);
    // A channel list is told by its Frequency column, and read only with its Location too.
    QTest::newRow("channel list without Location") << QByteArray("Name,Frequency\r\nA,145.5\r\n") << int(F::Auto)
                                                   << int(E::NoLocationColumn);
}

void TestFreqList::hostile()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QFETCH(int, error);
    const ChannelListImport result = import(data, FreqListFormat(format));
    QCOMPARE(int(result.report.error), error);
    QVERIFY(result.channels.isEmpty());
    QVERIFY(result.report.rows.isEmpty());
    const QString summary = ChannelListSummaryText(result.report);
    QVERIFY2(summary.startsWith(QStringLiteral("The import failed")) && summary.endsWith(QStringLiteral("Nothing was imported.")),
             qPrintable(summary));
    CloneImage image = StartupImage();
    const CloneImage before = image;
    QCOMPARE(ImportChannelList(image, result), FileResult::FileOpenError);
    QCOMPARE(image.MemText, before.MemText);
}

void TestFreqList::randomBytes()
{
    // Every reader on random bytes and on random lines of its own grammar: an answer,
    // never a crash, and every channel one the record holds.
    QRandomGenerator random(28);
    const QList<QByteArray> words = {"f=", "a=", "r=", "t=", "m=", "AM", "NFM", ",", ";", "\n", "<MemoryEntry>",
                                     "</MemoryEntry>", "<Frequency>", "{", "}", "\"lists\"", ":", "bw=", "9"};
    for (int round = 0; round < 300; ++round) {
        QByteArray data;
        const int size = int(random.bounded(400));
        for (int i = 0; i < size; ++i)
            data += round % 2 ? QByteArray(1, char(random.bounded(256))) : words.at(int(random.bounded(qsizetype(words.size()))));
        for (FreqListFormat format : FreqListFormats()) {
            const ChannelListImport result = import(data, format, int(random.bounded(4)));
            QVERIFY(result.ok() || result.channels.isEmpty());
            for (const ChannelListImport::Channel &c : result.channels) {
                QVERIFY(c.slot >= 0 && c.slot < MemoryChannelCount);
                QCOMPARE(CheckChannelEntry(c.entry), EntryProblem::None);
            }
        }
    }
}

void TestFreqList::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("banks");
    for (FreqListFormat f : FreqListFormats())
        QTest::newRow(qPrintable(FreqListFormatName(f)))
            << int(f) << (f != FreqListFormat::Freqman && f != FreqListFormat::ChannelList);
}

void TestFreqList::roundTrip()
{
    QFETCH(int, format);
    QFETCH(bool, banks);
    // Channels 0..5 in banks 0 (3) and 1 (2), and channel 5 in no bank; FM, AM, WFM;
    // names that repeat and one that is empty.
    CloneImage image = StartupImage();
    image.BankSizes.fill(0);
    image.BankSizes[0] = 3;
    image.BankSizes[1] = 2;
    image.BankSizes[BankCount] = 995;
    SetChannel(image, 0, 145.5, 0, 8);
    SetChannel(image, 1, 118.1, 1, 8);
    SetChannel(image, 2, 98.1, 2, 11);
    SetChannel(image, 3, 446.00625, 0, 2);
    SetChannel(image, 4, 433.925, 0, 8, 48, 0, 0, 12, 32, 5.0);   // Tone 100.0 Hz, -Shift 5 MHz
    SetChannel(image, 5, 162.55, 0, 8);
    // A name repeats in another bank (lists that need unique names need them per list).
    const QStringList notes = {"Club", "Tower", "Radio", "Club", "Ünïcode ☆", "Weather"};
    for (int s = 0; s < 6; ++s) {
        image.MemText[s][FieldNote] = notes[s];
        image.MemEnable[s] = true;
    }
    const FreqListExport exported = ExportFreqListData(image, FreqListFormat(format));
    QCOMPARE(exported.channels, 6);
    QCOMPARE(DetectFreqListFormat(exported.data), FreqListFormat(format));

    CloneImage back = StartupImage();
    back.BankSizes.fill(0);
    const ChannelListImport again = import(exported.data, FreqListFormat::Auto, ModelJ, banks, &back);
    QVERIFY(again.ok());
    QCOMPARE(again.report.droppedCount(), 0);
    ApplyChannelList(back, again);
    for (int s = 0; s < 6; ++s) {
        QCOMPARE(back.MemValue[s][FieldFrequency], image.MemValue[s][FieldFrequency]);
        QCOMPARE(back.MemValue[s][FieldMode], image.MemValue[s][FieldMode]);
        QCOMPARE(back.MemValue[s][FieldStep], image.MemValue[s][FieldStep]);
        QCOMPARE(back.MemText[s][FieldNote], notes[s]);
    }
    // The channel list and Freqman carry the shift and the tone too (Freqman as a repeater
    // pair and c=).
    if (format == int(FreqListFormat::ChannelList) || format == int(FreqListFormat::Freqman)) {
        for (int f : {int(FieldOption), int(FieldTone), int(FieldShift), int(FieldShiftFreq)})
            QCOMPARE(back.MemValue[4][f], image.MemValue[4][f]);
    }
    if (banks) {
        QCOMPARE(back.BankSizes[0], 3);
        QCOMPARE(back.BankSizes[1], 2);
        QCOMPARE(back.BankSizes[2], 0);
    }
}

void TestFreqList::exportSaysWhatIsLost()
{
    CloneImage image = StartupImage();
    SetChannel(image, 0, 145.5, 0, 8, 48 + 8, 0, 0, 8, 16, 0.6);   // tone, skip, +shift
    image.MemText[0][FieldNote] = QStringLiteral("A;B,C");
    SetChannel(image, 1, 145.525, 0, 8);
    image.MemText[1][FieldNote] = QStringLiteral("A;B,C");
    const FreqListExport gqrx = ExportFreqListData(image, FreqListFormat::Gqrx);
    QVERIFY(gqrx.notes.contains(QStringLiteral("1 channel: the shift is not carried by gqrx bookmarks.")));
    QVERIFY(gqrx.notes.contains(QStringLiteral("1 channel: the tone is not carried by gqrx bookmarks.")));
    QVERIFY(gqrx.notes.contains(QStringLiteral("2 names: a character gqrx bookmarks cannot hold was replaced.")));
    QVERIFY2(gqrx.data.contains("   145500000; A,B,C                    ; Narrow FM           ;      12500; Bank 0\n"), gqrx.data.constData());

    // SDR++ needs unique names in a list, and the keys it loads by.
    const FreqListExport sdrpp = ExportFreqListData(image, FreqListFormat::SdrPlusPlus);
    QVERIFY(sdrpp.data.contains("\"A;B,C\": {"));
    QVERIFY(sdrpp.data.contains("\"A;B,C (2)\": {"));
    QVERIFY(sdrpp.data.contains("\"selectedList\": \"Bank 0\""));
    QVERIFY(sdrpp.data.contains("\"bookmarkDisplayMode\": 1"));
    const FreqListExport sdrsharp = ExportFreqListData(image, FreqListFormat::SdrSharp);
    QVERIFY(sdrsharp.data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ArrayOfMemoryEntry "
                                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n  <MemoryEntry>\n"));
    QVERIFY(sdrsharp.data.contains("<DetectorType>NFM</DetectorType>\n    <Shift>0</Shift>\n    <FilterBandwidth>12500</FilterBandwidth>"));
    QVERIFY(sdrpp.data.contains("\"showOnWaterfall\": true"));
    QVERIFY(sdrpp.notes.contains(QStringLiteral("1 names made unique or given, as SDR++ frequency manager needs.")));

    // Freqman: the pair, the tone, the step; a comma in a description would split it.
    const FreqListExport freqman = ExportFreqListData(image, FreqListFormat::Freqman);
    QVERIFY2(freqman.data.startsWith("r=145500000,t=146100000,m=NFM,bw=11k,s=25kHz,c=88.5,d=A;B C\r\n"), freqman.data.constData());
    QVERIFY(freqman.notes.contains(QStringLiteral("1 channel: the skip is not carried by PortaPack Freqman list.")));
}

void TestFreqList::exportOfOneBank()
{
    CloneImage image = StartupImage();
    image.BankSizes.fill(0);
    image.BankSizes[0] = 2;
    image.BankSizes[1] = 2;
    for (int s = 0; s < 5; ++s)
        SetChannel(image, s, 145.5 + s * 0.025, 0, 8);
    for (FreqListFormat f : FreqListFormats()) {
        const FreqListExport one = ExportFreqListData(image, f, 1);
        QCOMPARE(one.channels, 2);
        const ChannelListImport back = import(one.data, f);
        QCOMPARE(back.channels.size(), 2);
        QCOMPARE(back.channels.first().entry.frequency, 145.55);
    }
}

QTEST_GUILESS_MAIN(TestFreqList)
#include "tst_freqlist.moc"
