// SPDX-License-Identifier: GPL-3.0-or-later
// The channel, VFO, settings, bank, flag and link codecs and the start-up data.

#include "model/codecs.h"
#include "settings/defaults.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

using namespace tqm4;

namespace {
// The decoders are given a record as the radio sends it, with CR LF before and after the digits.
QString reply(const QString &digits) { return QStringLiteral("\r\n") + digits + QStringLiteral("\r\n"); }
// The form shared by the encoded blocks: 32 hex digits in upper case. The expression is static so
// that it is compiled once.
bool isBlock(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{32}$"));
    return re.match(s).hasMatch();
}
} // namespace

// Each test builds its own image, so unlike the clone file tests these do not depend on one
// another or on their order. Decoders get fixed digits and are checked for text and value in each
// field; encoders are checked against fixed blocks or by decoding their result again.
class TestCodecs : public QObject {
    Q_OBJECT
private slots:
    void startupData();
    void hexBits();

    void channelDecode_data();
    void channelDecode();
    void channelUnprogrammedLeavesSlot();
    void channelEncodeExample();
    void encodersAlwaysGiveBlocks();
    void searchOrder();

    void vfoDecode_data();
    void vfoDecode();
    void vfoRoundTrip();

    void settingsDefaultsRoundTrip();
    void settingsDecode_data();
    void settingsDecode();
    void settingsSwitchBits();

    void bankTable();
    void bankCut_data();
    void bankCut();
    void flagsAndLinks();

    void presets();
    void vfoDefaults();
};

void TestCodecs::startupData()
{
    const CloneImage image = StartupImage();
    for (int s = 0; s < SlotCount; ++s) {
        QCOMPARE(image.MemValue[s][FieldFrequency], 0.0);
        QVERIFY(image.MemText[s][FieldFrequency].isEmpty());
        QVERIFY(!image.MemEnable[s]);
    }
    // The ten banks share exactly 1000 channels; the entry at BankCount lies past them and starts
    // at 0.
    int total = 0;
    for (int i = 0; i < 10; ++i)
        total += image.BankSizes[i];
    QCOMPARE(total, 1000);
    QCOMPARE(image.BankSizes[BankCount], qint16(0));
    QCOMPARE(image.BankText[0], QStringLiteral("200"));
    QCOMPARE(image.LinkBlock, QStringLiteral("00000000000000FFFFFFFFFFFFFFFFFF"));
    QCOMPARE(image.SettingsBlock1, QStringLiteral("A500FF8100060000FFFFFFFF00011E03"));
    // The same 30 stands in settings block 1 as 1E, the second last byte, so the decoded settings
    // and the block agree from the start.
    QCOMPARE(image.Settings.volume, 30);
    QCOMPARE(image.VfoText[6][FieldStep], QStringLiteral("20KHz"));

    // Quotes are taken off from a length of six characters, quotes included.
    QCOMPARE(StartupArgumentFrom(QStringLiteral("\"a.Q\"")), QStringLiteral("\"a.Q\""));   // 5: unchanged
    QCOMPARE(StartupArgumentFrom(QStringLiteral("\"a.QM\"")), QStringLiteral("a.QM"));     // 6: trimmed
    // Two slots make one pair: (1099 - 1000) / 2 = 49, and the odd slot is the B edge.
    QCOMPARE(ScanEdgeLabel(1000), QStringLiteral("P0A"));
    QCOMPARE(ScanEdgeLabel(1001), QStringLiteral("P0B"));
    QCOMPARE(ScanEdgeLabel(1099), QStringLiteral("P49B"));
    // Codes 0 to 27 go up in steps of 100 Hz from 300, so 27 gives 300 + 2700 = 3000; code 28 is
    // the special text JR.
    QCOMPARE(CarrierText(0), QStringLiteral("300Hz"));
    QCOMPARE(CarrierText(27), QStringLiteral("3000Hz"));
    QCOMPARE(CarrierText(28), QStringLiteral("JR"));
    QCOMPARE(BandLimit(2, 8, 0), 824.0);
    QCOMPARE(BandLimit(3, 8, 1), 0.0);
    QCOMPARE(BandLimit(2, 2, 0), 29.0);
}

void TestCodecs::hexBits()
{
    QCOMPARE(HexToBits("0"), QStringLiteral("0000"));
    QCOMPARE(HexToBits("1"), QStringLiteral("0001"));
    QCOMPARE(HexToBits("A"), QStringLiteral("1010"));
    QCOMPARE(HexToBits("F"), QStringLiteral("1111"));
    // Digits must be in upper case. Lower case, empty and non-hex input all read as four zero
    // bits.
    QCOMPARE(HexToBits("f"), QStringLiteral("0000"));
    QCOMPARE(HexToBits(""), QStringLiteral("0000"));
    QCOMPARE(HexToBits("G"), QStringLiteral("0000"));
    QCOMPARE(BitsToHex("0000"), QStringLiteral("0"));
    QCOMPARE(BitsToHex("1011"), QStringLiteral("B"));
    QCOMPARE(BitsToHex("1111"), QStringLiteral("F"));
    // In this direction bad input gives an empty string, not a zero digit, so a caller can tell
    // the two apart.
    QCOMPARE(BitsToHex("111"), QString());
    QCOMPARE(BitsToHex("1x11"), QString());
}

// A record has 32 digits: ten for the frequency (four before the decimal point, six after), two
// hex digits for each of the seven fields from mode to shift, and eight for the shift frequency
// (two before the point, six after). In the example 0145500000 is 145.5, 18 is option 24, 10 is
// shift 16 and 00600000 is 0.6.
void TestCodecs::channelDecode_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("texts");  // fields 0..8
    QTest::addColumn<QList<double>>("values");

    QTest::newRow("example")
        << "01455000000001180304081000600000" << true
        << QStringList{"145.500000", "FM", "5KHz", "Scrt", "3", "700Hz", "88.5Hz", "+Shift", "0.600000"}
        << QList<double>{145.5, 0, 1, 24, 3, 4, 8, 16, 0.6};
    // 1F is stored as 24, which is 18 in hex: the low three bits are dropped.
    QTest::newRow("option 1F keeps kind and skip")
        << "0145500000" "00" "00" "1F" "00" "00" "00" "00" "00000000" << true
        << QStringList{"145.500000", "FM", "9KHz", "Scrt", "0", "300Hz", "67.0Hz", "OFF", "0.000000"}
        << QList<double>{145.5, 0, 0, 24, 0, 0, 0, 0, 0};
    // A shift of 30 reads as OFF in the text, but its value 48 is kept.
    QTest::newRow("option 50 is None, carrier JR, shift 30 kept")
        << "0145500000" "00" "00" "50" "00" "1C" "00" "30" "00000000" << true
        << QStringList{"145.500000", "FM", "9KHz", "None", "0", "JR", "67.0Hz", "OFF", "0.000000"}
        << QList<double>{145.5, 0, 0, 80, 0, 28, 0, 48, 0};
    // Mode 03, step 13, the byte 11, carrier 1D and tone 27 each lie past the last valid code and
    // become 0. The other fields are still taken from the record.
    QTest::newRow("out of range bytes take defaults")
        << "0145500000" "03" "13" "00" "11" "1D" "27" "10" "00050000" << true
        << QStringList{"145.500000", "FM", "9KHz", "OFF", "0", "300Hz", "67.0Hz", "+Shift", "0.050000"}
        << QList<double>{145.5, 0, 0, 0, 0, 0, 0, 16, 0.05};
    // Step code 0x12 (8 MHz) and tone code 0x26 (250.3 Hz) are the last a record holds.
    QTest::newRow("the last step and tone codes")
        << "0145500000" "00" "12" "00" "00" "00" "26" "00" "00000000" << true
        << QStringList{"145.500000", "FM", "8MHz", "OFF", "0", "300Hz", "250.3Hz", "OFF", "0.000000"}
        << QList<double>{145.5, 0, 18, 0, 0, 0, 38, 0, 0};
    // 07600009 would be 7.600009; a channel record drops the last digit, while a VFO record keeps
    // it (see the 0.000001 row there).
    QTest::newRow("offset 7.6, sixth digit ignored")
        << "0433000000" "02" "05" "00" "00" "00" "00" "20" "07600009" << true
        << QStringList{"433.000000", "WFM", "12.5KHz", "OFF", "0", "300Hz", "67.0Hz", "-Shift", "7.600000"}
        << QList<double>{433, 2, 5, 0, 0, 0, 0, 32, 7.6};
    // A record of zeros counts as not filled, yet it clears the texts and values of the slot.
    // channelUnprogrammedLeavesSlot covers the records that leave the slot alone.
    QTest::newRow("empty record") << QString(32, '0') << false << QStringList(9, QString())
                                  << QList<double>(9, 0.0);
}

void TestCodecs::channelDecode()
{
    QFETCH(QString, digits);
    QFETCH(bool, filled);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, values);
    CloneImage image = StartupImage();
    // Filling the slot with marks first shows that decoding writes each of the nine fields, even
    // with zeros and empty texts, and leaves the note alone.
    image.MemText[5] = {"x", "x", "x", "x", "x", "x", "x", "x", "x", "note"};
    image.MemValue[5].fill(9);
    QCOMPARE(DecodeChannelRecord(image, reply(digits), 5), filled);
    for (int f = 0; f <= FieldShiftFreq; ++f) {
        QCOMPARE(image.MemText[5][f], texts[f]);
        QCOMPARE(image.MemValue[5][f], values[f]);
    }
    QCOMPARE(image.MemText[5][FieldNote], QStringLiteral("note"));
}

void TestCodecs::channelUnprogrammedLeavesSlot()
{
    // FFFF in the last four digits is enough to mark a record as unprogrammed, even after 28
    // zeros. Decoding then returns false and keeps the old contents.
    for (const QString &digits : {QString(32, 'F'), QString(28, '0') + "FFFF"}) {
        CloneImage image = StartupImage();
        image.MemValue[3][FieldFrequency] = 12.5;
        image.MemText[3][FieldFrequency] = "12.500000";
        QVERIFY(!DecodeChannelRecord(image, reply(digits), 3));
        QCOMPARE(image.MemValue[3][FieldFrequency], 12.5);
        QCOMPARE(image.MemText[3][FieldFrequency], QStringLiteral("12.500000"));
    }
}

void TestCodecs::channelEncodeExample()
{
    CloneImage image = StartupImage();
    // The values of the "example" row in channelDecode_data, so encoding has to give back that
    // row's digits.
    const QList<double> v{145.5, 0, 1, 24, 3, 4, 8, 16, 0.6};
    for (int f = 0; f < 9; ++f)
        image.MemValue[7][f] = v[f];
    QCOMPARE(EncodeChannelRecord(image, 7), QStringLiteral("01455000000001180304081000600000"));
    // Slot 8 was not set, and a slot with frequency 0 is encoded as zeros.
    QCOMPARE(EncodeChannelRecord(image, 8), QString(32, '0'));
}

void TestCodecs::encodersAlwaysGiveBlocks()
{
    CloneImage image = StartupImage();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values that do not fit their digits: too large, negative, fractional, infinite or not a
    // number. The last row is the subtle one: 9999.9999996 rounded to six decimals becomes
    // 10000.000000 and 99.9999996 becomes 100.000000, each one digit too long. The exact digits
    // are left open; the block must keep its form.
    const QList<QList<double>> hostile = {
        {12345.678, 300, -1, 999, 17, 29, 40, 48, 150.0},
        {-5, nan, nan, nan, nan, nan, nan, nan, nan},
        {std::numeric_limits<double>::infinity(), 2.5, 1e300, -1e300, 0, 0, 0, 0, -3},
        {9999.9999996, 255.4, 0, 0, 0, 0, 0, 0, 99.9999996}};
    for (const QList<double> &v : hostile) {
        for (int f = 0; f < 9; ++f) {
            image.MemValue[0][f] = v[f];
            image.VfoValue[0][f] = v[f];
        }
        QVERIFY2(isBlock(EncodeChannelRecord(image, 0)), qPrintable(EncodeChannelRecord(image, 0)));
        QVERIFY(isBlock(EncodeVfoRecord(image, 0)));
    }
    // Out of range settings and negative bank sizes must not change the length of a block either.
    image.Settings.volume = 999;
    image.Settings.lamp = 40;
    image.Settings.model = -2;
    EncodeSettings(image);
    QVERIFY(isBlock(image.SettingsBlock1));
    QVERIFY(isBlock(image.SettingsBlock2));
    image.BankSizes.fill(-1);
    EncodeBankTable(image);
    for (const QString &b : image.BankBlocks)
        QVERIFY(isBlock(b));
}

void TestCodecs::searchOrder()
{
    CloneImage image = StartupImage();
    // With no slot enabled the table is all zeros.
    BuildSearchOrder(image);
    for (const QString &b : image.OrderBlocks)
        QCOMPARE(b, QString(32, '0'));

    // Two slots share a frequency, and the higher slot is set first, so the order in the table
    // cannot come from the order of these lines.
    image.MemValue[1107][FieldFrequency] = 145.0;
    image.MemValue[1103][FieldFrequency] = 145.0;
    image.MemValue[1150][FieldFrequency] = 100.0;
    image.MemValue[1160][FieldFrequency] = 90.0;  // not enabled: not in the table
    image.MemEnable[1107] = image.MemEnable[1103] = image.MemEnable[1150] = true;
    image.MemValue[1199][FieldFrequency] = 0;     // enabled with frequency 0 sorts first
    image.MemEnable[1199] = true;
    BuildSearchOrder(image);
    // Entries are offsets from slot 1100 in two hex digits, sorted by frequency: 1199 (0) gives
    // 63, 1150 (100) gives 32, then 1103 and 1107 (both 145) give 03 and 07, the lower slot first.
    // Unused places are filled with zeros.
    QCOMPARE(image.OrderBlocks[0].left(8), QStringLiteral("63320307"));
    QCOMPARE(image.OrderBlocks[0].mid(8), QString(24, '0'));
    QCOMPARE(image.OrderBlocks[6], QString(32, '0'));
    QCOMPARE(image.MemEnable[1107], true);  // the image itself is not changed
}

// The layout is that of a channel record, but ranges and defaults differ. Step 13 is valid here
// (1KHz) and 14 becomes 0. The byte 11 becomes 8 and carrier 1E becomes 28 (JR), where a channel
// would take 0 for both.
void TestCodecs::vfoDecode_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("carrier option, JR, +shift")
        << "0145000000" "00" "13" "20" "11" "1E" "08" "10" "00012500"
        << QStringList{"145.000000", "FM", "1KHz", "Carrier", "8", "JR", "88.5Hz", "+Shift", "0.012500"}
        << QList<double>{145, 0, 19, 32, 8, 28, 8, 16, 0.0125};
    // Option 48 is 72, above the last valid 64, and becomes 0. Shift 1F is kept as 31 and reads as
    // +Shift, while 21 in the next row becomes 0.
    QTest::newRow("option 48 above 64, shift 1F, step 20")
        << "0145000000" "01" "14" "48" "05" "00" "00" "1F" "45000000"
        << QStringList{"145.000000", "AM", "9KHz", "OFF", "5", "300Hz", "67.0Hz", "+Shift", "45.000000"}
        << QList<double>{145, 1, 0, 0, 5, 0, 0, 31, 45};
    QTest::newRow("shift 21 out of range")
        << "0145000000" "02" "00" "40" "00" "00" "00" "21" "00000001"
        << QStringList{"145.000000", "WFM", "9KHz", "Rev.", "0", "300Hz", "67.0Hz", "OFF", "0.000001"}
        << QList<double>{145, 2, 0, 64, 0, 0, 0, 0, 0.000001};
}

void TestCodecs::vfoDecode()
{
    QFETCH(QString, digits);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, values);
    CloneImage image = StartupImage();
    QVERIFY(DecodeVfoRecord(image, reply(digits), 2));
    for (int f = 0; f <= FieldShiftFreq; ++f) {
        QCOMPARE(image.VfoText[2][f], texts[f]);
        QCOMPARE(image.VfoValue[2][f], values[f]);
    }
}

void TestCodecs::vfoRoundTrip()
{
    CloneImage image = StartupImage();
    for (int b = 0; b < BandCount; ++b) {
        const QString block = EncodeVfoRecord(image, b);
        // A copy, because the decode below overwrites the band.
        const FieldValues before = image.VfoValue[b];
        QVERIFY(DecodeVfoRecord(image, reply(block), b));
        for (int f = 0; f <= FieldShiftFreq; ++f)
            QCOMPARE(image.VfoValue[b][f], before[f]);
        // Encoding again must give the same digits, so repeated reading and writing does not
        // drift.
        QCOMPARE(EncodeVfoRecord(image, b), block);
    }
}

void TestCodecs::settingsDefaultsRoundTrip()
{
    // Models 0 to 3 have a default block of their own; for model 4 the function returns an empty
    // string, as checked at the end.
    for (int model = 0; model < 4; ++model) {
        CloneImage image = StartupImage();
        image.SettingsBlock1 = DefaultSettingsBlock1(model);
        image.SettingsBlock2 = DefaultSettingsBlock2();
        DecodeSettings(image);
        QCOMPARE(image.Settings.model, model);
        QCOMPARE(image.ModelIndex, model);
        EncodeSettings(image);
        QCOMPARE(image.SettingsBlock1, DefaultSettingsBlock1(model));
        QCOMPARE(image.SettingsBlock2, QStringLiteral("0000600101000200482300FFFFFFFFFF"));
    }
    QCOMPARE(DefaultSettingsBlock1(4), QString());
}

// Positions counted in bytes from 0. In block 1, byte 0 is the marker A5, 1 the model, 4 the mode,
// 14 the volume and 15 the squelch; in block 2, byte 3 is the battery setting, 4 the lamp and 6
// the bug level. A value out of range takes the default of its field, which need not be 0.
void TestCodecs::settingsDecode_data()
{
    QTest::addColumn<QString>("block1");
    QTest::addColumn<QString>("block2");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("reencoded1");  // empty: not checked

    const QString b2 = DefaultSettingsBlock2();
    QTest::newRow("volume 51 -> 30") << "A500FF8100060000FFFFFFFF00013303" << b2 << "volume" << 30 << "";
    QTest::newRow("squelch 0A -> 3") << "A500FF8100060000FFFFFFFF00011E0A" << b2 << "squelch" << 3 << "";
    QTest::newRow("lamp 3 -> 1") << DefaultSettingsBlock1(0) << "0000600103000200482300FFFFFFFFFF" << "lamp" << 1 << "";
    QTest::newRow("bug 5 -> 2") << DefaultSettingsBlock1(0) << "0000600101000500482300FFFFFFFFFF" << "bug" << 2 << "";
    QTest::newRow("battery 7 -> on") << DefaultSettingsBlock1(0) << "0000600701000200482300FFFFFFFFFF" << "battery" << 1 << "";
    // Mode 0B survives a round trip, but 0A is read as 1 and written back as 01, so encoding does
    // not always restore the block that was read.
    QTest::newRow("mode 0B preset") << "A500FF810B060000FFFFFFFF00011E03" << b2 << "mode" << 11
                                    << "A500FF810B060000FFFFFFFF00011E03";
    QTest::newRow("mode 0A memory") << "A500FF810A060000FFFFFFFF00011E03" << b2 << "mode" << 1
                                    << "A500FF8101060000FFFFFFFF00011E03";
    QTest::newRow("mode 11 vfo") << "A500FF8111060000FFFFFFFF00011E03" << b2 << "mode" << 0 << "";
    QTest::newRow("model 4") << "A504FF8100060000FFFFFFFF00011E03" << b2 << "model" << 4
                             << "A504FF8100060000FFFFFFFF00011E03";
    QTest::newRow("model 5 -> 0") << "A505FF8100060000FFFFFFFF00011E03" << b2 << "model" << 0 << "";
    // Without A5 in front nothing in the block is used: volume 2A (42) is ignored, and so is model
    // 03, and the default block for model 0 comes out.
    QTest::newRow("no marker: default block") << "A603FF8100060000FFFFFFFF00012A09" << b2 << "volume" << 30
                                              << "A500FF8100060000FFFFFFFF00011E03";
    // The marker is present, so the block is used. Missing digits count as 0, and a volume of 0 is
    // valid, so the default of 30 does not apply.
    QTest::newRow("short blocks read as 0") << "A5" << "" << "volume" << 0 << "";
}

void TestCodecs::settingsDecode()
{
    QFETCH(QString, block1);
    QFETCH(QString, block2);
    QFETCH(QString, field);
    QFETCH(int, expected);
    QFETCH(QString, reencoded1);
    CloneImage image = StartupImage();
    image.SettingsBlock1 = block1;
    image.SettingsBlock2 = block2;
    DecodeSettings(image);
    const RadioSettings &s = image.Settings;
    // Lets a row name its field as text. value() gives 0 for an unknown name, so a misspelt name
    // in a row expecting 0 would still pass. The numbers are copied here, before the encode below.
    const QHash<QString, int> fields = {{"volume", s.volume}, {"squelch", s.squelch}, {"lamp", s.lamp},
                                        {"bug", s.bugLevel}, {"battery", s.batterySave}, {"mode", s.operatingMode},
                                        {"model", s.model}};
    QCOMPARE(fields.value(field), expected);
    if (field == "model" && expected == 4)
        QCOMPARE(image.ModelIndex, 0);  // kept for model 4
    if (!reencoded1.isEmpty()) {
        EncodeSettings(image);
        QCOMPARE(image.SettingsBlock1, reencoded1);
    }
}

void TestCodecs::settingsSwitchBits()
{
    CloneImage image = StartupImage();
    // A reference, so the changes below reach the image that EncodeSettings reads.
    RadioSettings &s = image.Settings;
    s.keylock = s.writeProtect = s.earphoneAntenna = s.beep = s.attenuator = s.bell = true;
    EncodeSettings(image);
    // Digits 16 and 17 are byte 8 of the block. DB is 1101 1011: six bits set for the six
    // switches.
    QCOMPARE(image.SettingsBlock2.mid(16, 2), QStringLiteral("DB"));
    // Back to default settings, so the bits from the first half do not leak into the second.
    s = RadioSettings{};
    s.bell = true;
    s.scanMode = 1;
    s.moniKeyFunction = 1;
    s.moniKey = 1;
    s.amBarAntenna = true;
    EncodeSettings(image);
    QCOMPARE(image.SettingsBlock2.mid(16, 6), QStringLiteral("014130"));
    const RadioSettings before = s;
    DecodeSettings(image);
    QCOMPARE(image.Settings, before);
}

void TestCodecs::bankTable()
{
    CloneImage image = StartupImage();
    EncodeBankTable(image);
    // Sizes are 16-bit numbers with the low byte first, eight to a block: 200, 150, 150, 100, 100,
    // 50, 80 and 70. The last two banks (50 and 50) open the next block, and the total is 1000.
    QCOMPARE(image.BankBlocks[0], QStringLiteral("C8009600960064006400320050004600"));
    QCOMPARE(image.BankBlocks[1], QStringLiteral("32003200") + QString(24, '0'));
    // The last block holds numbers in the same form: 6400, 6400, 0A00 and 1700 are 100, 100, 10
    // and 23.
    QCOMPARE(image.BankBlocks[6], QString(12, '0') + "640064000A001700" + "0000");

    CloneImage back = StartupImage();
    // Any size that decoding does not write would stay at 7, and that includes the entry past the
    // banks.
    back.BankSizes.fill(7);
    back.BankBlocks = image.BankBlocks;
    DecodeBankTable(back);
    QCOMPARE(back.BankSizes, image.BankSizes);
    QCOMPARE(back.BankText[2], QStringLiteral("150"));

    // Sizes are signed, and decoding does not limit them: FFFF is read as -1.
    back.BankBlocks[0] = QStringLiteral("FFFF") + QString(28, '0');  // above 0x7FFF: negative
    DecodeBankTable(back);
    QCOMPARE(back.BankSizes[0], qint16(-1));
    QCOMPARE(back.BankText[0], QStringLiteral("-1"));
}

// Banks are served in order until 1000 channels are used up. The bank that crosses the limit gets
// what is left and later ones get 0; a total of exactly 1000 is not cut.
void TestCodecs::bankCut_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("600 300 200") << QList<int>{600, 300, 200, 50} << QList<int>{600, 300, 100, 0};
    QTest::newRow("exactly 1000") << QList<int>{500, 500} << QList<int>{500, 500};
    QTest::newRow("one bank too big") << QList<int>{1200, 10} << QList<int>{1000, 0};
}

void TestCodecs::bankCut()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, expected);
    CloneImage image = StartupImage();
    // The start-up sizes already add up to 1000 and would count towards the limit.
    image.BankSizes.fill(0);
    for (int i = 0; i < sizes.size(); ++i)
        image.BankSizes[i] = qint16(sizes[i]);
    for (int i = 0; i <= BankCount; ++i)
        image.BankText[i] = QString::number(image.BankSizes[i]);
    // Encoding writes the cut sizes and their texts back into the image, which is what the loop
    // checks.
    EncodeBankTable(image);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(int(image.BankSizes[i]), expected[i]);
        QCOMPARE(image.BankText[i], QString::number(expected[i]));
    }
}

void TestCodecs::flagsAndLinks()
{
    CloneImage image = StartupImage();
    image.MemEnable[0] = true;
    EncodeFlagBlocks(image);
    // One bit for each slot, highest bit first: slot 0 is the top bit of the first digit, hence 8.
    QCOMPARE(image.FlagBlocks[0], QStringLiteral("8") + QString(31, '0'));
    for (int j = 1; j < 10; ++j)
        QCOMPARE(image.FlagBlocks[j], QString(32, '0'));

    image.MemEnable.fill(false);
    image.MemEnable[1239] = true;
    EncodeFlagBlocks(image);
    // 1239 = 9 * 128 + 87, so the bit is in block 9; 87 = 21 * 4 + 3 makes it the lowest bit of
    // digit 21.
    QCOMPARE(image.FlagBlocks[9], QString(20, '0') + "01" + QString(10, '0'));
    // With the flags all on beforehand, decoding has to switch off the others as well as keep slot
    // 1239.
    image.MemEnable.fill(true);
    DecodeFlagBlocks(image);
    for (int s = 0; s < SlotCount; ++s)
        QCOMPARE(image.MemEnable[s], s == 1239);

    image.FlagBlocks.fill(QString());  // missing digits decode as off
    DecodeFlagBlocks(image);
    QVERIFY(!image.MemEnable[1239]);

    image.LinkFlags.fill(false);
    image.LinkFlags[0] = image.LinkFlags[55] = true;
    EncodeLinkBlock(image);
    // 56 flags fill 14 digits, highest bit first, so flag 0 gives the leading 8 and flag 55 the
    // final 1. The other 18 digits are filled with F.
    QCOMPARE(image.LinkBlock, QStringLiteral("80000000000001") + QString(18, 'F'));
    image.LinkBlock = QString(32, 'F');
    DecodeLinkBlock(image);
    for (bool f : image.LinkFlags)
        QVERIFY(f);
}

void TestCodecs::presets()
{
    QCOMPARE(PresetCommands(0).size(), 68);
    QCOMPARE(PresetCommands(1).size(), 65);
    QCOMPARE(PresetCommands(2).size(), 74);
    QCOMPARE(PresetCommands(0).at(6), QStringLiteral("AL~F05C0W0095750000020100081C08000000013D"));
    // Entry 26 would be address 0x0560 + 26 * 0x10 = 0x0700, which group 1 leaves out, so 0x0710
    // follows directly.
    QCOMPARE(PresetCommands(1).at(26), QStringLiteral("AL~F0710W0556750000020100081C080000001F3B"));
    QCOMPARE(PresetCommands(2).at(73), QStringLiteral("AL~F09F0W0805750000020100081C080000004543"));
    QCOMPARE(PresetCommands(0).at(0), QStringLiteral("AL~F0560W0000531000010000081C080000000000"));
    QCOMPARE(PresetGroup(ModelJ), 0);
    QCOMPARE(PresetGroup(ModelE), 1);
    QCOMPARE(PresetGroup(ModelK), 2);
    QCOMPARE(PresetGroup(ModelP2T), 2);

    // Addresses: every 0x10 from 0x0560, group 1 without 0x0700.
    const int last[3] = {0x0990, 0x0970, 0x09F0};
    // Comparing whole lists checks order, gaps and repeats at once. For group 0, (0x0990 - 0x0560)
    // / 0x10 + 1 = 68, the count tested above.
    for (int g = 0; g < 3; ++g) {
        QList<int> addresses;
        for (const QString &c : PresetCommands(g)) {
            // Nine characters of command (AL~F, four address digits, W) and then a block of 32
            // digits.
            QCOMPARE(c.size(), 9 + 32);
            QVERIFY(c.startsWith("AL~F") && c.at(8) == 'W');
            addresses << c.mid(4, 4).toInt(nullptr, 16);
        }
        QList<int> expected;
        for (int a = 0x0560; a <= last[g]; a += 0x10)
            if (!(g == 1 && a == 0x0700))
                expected << a;
        QCOMPARE(addresses, expected);
    }
}

void TestCodecs::vfoDefaults()
{
    CloneImage image = StartupImage();
    image.Settings.model = ModelE;
    SetVFODefaults(image);
    // The start-up data has 20KHz for this band, so the new step must come from the model.
    QCOMPARE(image.VfoText[6][FieldStep], QStringLiteral("12.5KHz"));
    QCOMPARE(image.VfoText[10][FieldStep], QStringLiteral("12.5KHz"));
    // The same image is used again, so the defaults for ModelK have to replace those of ModelE.
    image.Settings.model = ModelK;
    SetVFODefaults(image);
    QCOMPARE(image.VfoText[1][FieldFrequency], QStringLiteral("0.530000"));
    QCOMPARE(image.VfoText[1][FieldMode], QStringLiteral("AM"));
    QCOMPARE(image.VfoText[1][FieldStep], QStringLiteral("10KHz"));
    QCOMPARE(image.VfoText[7][FieldFrequency], QStringLiteral("960.000000"));
    QCOMPARE(image.VfoValue[7][FieldMode], 0.0);
    QCOMPARE(image.VfoText[10][FieldStep], QStringLiteral("12.5KHz"));
    // These fields have the same default in all bands.
    for (int b = 0; b < BandCount; ++b) {
        QCOMPARE(image.VfoText[b][FieldOption], QStringLiteral("OFF"));
        QCOMPARE(image.VfoText[b][FieldScrt], QStringLiteral("8"));
        QCOMPARE(image.VfoText[b][FieldCarrier], QStringLiteral("JR"));
        QCOMPARE(image.VfoText[b][FieldTone], QStringLiteral("88.5Hz"));
        QCOMPARE(image.VfoText[b][FieldShift], QStringLiteral("OFF"));
        QVERIFY(image.VfoText[b][FieldNote].isEmpty());
        // Text and value agree: a decode of the encoding gives the same texts.
        CloneImage copy = image;
        DecodeVfoRecord(copy, reply(EncodeVfoRecord(image, b)), b);
        // Compared in upper case, because the default texts and the decoder's texts may differ in
        // case.
        for (int f = 0; f <= FieldShiftFreq; ++f)
            QCOMPARE(copy.VfoText[b][f].toUpper(), image.VfoText[b][f].toUpper());
    }
}

// The codecs work on strings and numbers, so these tests run without an application object.
QTEST_APPLESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
