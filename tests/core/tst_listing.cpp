// SPDX-License-Identifier: GPL-3.0-or-later
// The listing's lines: title, settings, VFO data and the enabled channels by block.

#include "files/listing.h"
#include "settings/defaults.h"
#include "model_fixtures.h"

#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;

namespace {
const QString T = QStringLiteral("\t");

// Banks 0 (3 channels), 1 (2, all disabled), 49 (5); enabled: bank 0 row 1, bank 49
// row 1, edges 0A and 1B, search pass 5, priority 9.
CloneImage smallImage(int model)
{
    // Bank channels lie one after another from slot 0, so sizes 3, 2 and 5 give bank 0 slots 0 to
    // 2, bank 1 slots 3 and 4, and bank 49 slots 5 to 9. Slots 1 and 6 are therefore row 1 of
    // their banks. Scan edges start at 1000 in pairs A and B, which makes 1003 edge 1B; 1105 is
    // search pass 5 and 1209 is priority 9.
    CloneImage image = StartupImage();
    image.Settings.model = model;
    image.BankSizes.fill(0);
    image.BankSizes[0] = 3;
    image.BankSizes[1] = 2;
    image.BankSizes[49] = 5;
    SetChannel(image, 1, 145.5, 0, 1, 24, 3, 4, 8, 16, 0.6);
    image.MemText[1][FieldNote] = QStringLiteral("Tower");
    // This channel of bank 1 has a frequency but is not enabled below, so bank 1 must not show up
    // in the listing at all.
    SetChannel(image, 3, 146.0);
    SetChannel(image, 6, 433.125, 1, 5, 16, 12, 28, 0, 0, 0);
    SetChannel(image, 1000, 118.0);
    SetChannel(image, 1003, 136.975);
    SetChannel(image, 1105, 25.0);
    SetChannel(image, 1209, 1295.0);
    for (int s : {1, 6, 1000, 1003, 1105, 1209})
        image.MemEnable[s] = true;
    return image;
}
} // namespace

// Checks the listing first section by section, each through its own function, and then as a whole.
// Expected lines are spelled out with their TABs and padding, so a change of one space in the
// output fails here. Most memory tests share smallImage(), and the expected texts depend on its
// slot numbers.
class TestListing : public QObject {
    Q_OBJECT
private slots:
    void rightAligned();
    void vfoOnly();
    void vfoNarrowModel();
    void settings_data();
    void settings();
    void memoryBlocks();
    void memoryColumns_data();
    void memoryColumns();
    void memoryEmpty();
    void memoryOddBankSizes();
    void wholeListing();
};

void TestListing::rightAligned()
{
    QCOMPARE(RightAligned(QStringLiteral("abc"), 5), QStringLiteral("  abc"));
    QCOMPARE(RightAligned(QStringLiteral("abcdef"), 3), QStringLiteral("abcdef"));
    // Padding goes on the left up to the width, and a longer text is kept whole instead of being
    // cut.
    QCOMPARE(RightAligned(QString(), 2), QStringLiteral("  "));
}

void TestListing::vfoOnly()
{
    const CloneImage image = StartupImage(); // "TQ-M4 J"
    // The three flags select settings, VFO data and memory, in that order.
    const ListingSelection vfo{false, true, false};
    const QStringList lines = ListingLines(image, vfo);
    QCOMPARE(lines.size(), 3 + 3 + 1 + 14 + 1);
    QCOMPARE(lines.mid(0, 6), (QStringList{"Quorix TQ-M4 Clone Utility", "", "", "", "VFO Data", ""}));
    QCOMPARE(lines[6], QStringLiteral("Band\tFrequency\tMode\t   Step\tOption\t  -  \tCarrier\t Tone\tShift\tShiftFreq.\tNote"));
    QCOMPARE(lines[7], QStringLiteral("0\t   0.100000\tAM\t   1KHz\tOFF\t  -\tJR\t 88.5Hz\tOFF\t 0.250000\t"));
    QCOMPARE(lines[20], QStringLiteral("13\t1295.000000\tFM\t  20KHz\tOFF\t  -\tJR\t 88.5Hz\tOFF\t20.000000\t"));
    QCOMPARE(lines.last(), QString());
    const ListingSelection none{false, false, false};
    // With no section selected the title is left out as well.
    QVERIFY(ListingLines(image, none).isEmpty());
}

void TestListing::vfoNarrowModel()
{
    CloneImage image = StartupImage();
    image.Settings.model = ModelT;
    const QStringList lines = PrintVFODataLines(image);
    QCOMPARE(lines[3], QStringLiteral("Band\tFrequency\tMode\t   Step\tOption\t  -  \t  -  \t Tone\tShift\tShiftFreq.\tNote"));
    QCOMPARE(lines[4].split(T)[5], QStringLiteral("  -"));
    QCOMPARE(lines[4].split(T)[6], QStringLiteral("-"));
    // On this model the bands from 8 up print dashes in place of their values. The dashes keep the
    // padding of their columns.
    for (int band = 8; band < BandCount; ++band)
        QCOMPARE(lines[4 + band], QString::number(band)
                     + QStringLiteral("\t          -\t-\t      -\t-\t  -\t-\t      -\t-\t        -\t-"));
    image.Settings.model = ModelE;
    QCOMPARE(PrintVFODataLines(image)[3].split(T).mid(5, 2), (QStringList{"Secret", "  -  "}));
}

void TestListing::settings_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("expected");
    // These lines are the same for all three models. The ones that read On match the four flags
    // that settings() sets to true, and the last entry is the blank line that ends the section.
    const QStringList switches = {"Write Protect = On", "Keylock = Off", "Auto Step = Off", "Battery Save = On",
                                  "Attenuator = Off", "Earphone antenna = On", "SW bar antenna = Off",
                                  "AM bar antenna = Off", "Beep = Off", "Bell = On", ""};
    QTest::newRow("TQ-M4 J") << int(ModelJ)
        << QStringList{"Settings", "", "Model = TQ-M4 J", "Volume = 50", "Squelch = 9", "Operating Mode = Preset",
                       "Scan Mode = Timer Scan", "Lamp = 5sec", "MONI key = Mute", "MONI key Function = Hold",
                       "Auto Power Off = 30", "Bug Sensitive Level = 5"} + switches;
    // Compared with the J row, the line for the bug level is missing.
    QTest::newRow("TQ-M4 E") << int(ModelE)
        << QStringList{"Settings", "", "Model = TQ-M4 E", "Volume = 50", "Squelch = 9", "Operating Mode = Preset",
                       "Scan Mode = Timer Scan", "Lamp = 5sec", "MONI key = Mute", "MONI key Function = Hold",
                       "Auto Power Off = 30"} + switches;
    // This model prints neither the Model line nor the bug level.
    QTest::newRow("TQ-P2 T") << int(ModelP2T)
        << QStringList{"Settings", "", "Volume = 50", "Squelch = 9", "Operating Mode = Preset",
                       "Scan Mode = Timer Scan", "Lamp = 5sec", "MONI key = Mute", "MONI key Function = Hold",
                       "Auto Power Off = 30"} + switches;
}

void TestListing::settings()
{
    QFETCH(int, model);
    QFETCH(QStringList, expected);
    CloneImage image = StartupImage();
    RadioSettings &s = image.Settings;
    // Resetting to plain defaults first keeps the values of the startup image out of the expected
    // lines.
    s = RadioSettings{};
    s.model = model;
    s.volume = 50;
    s.squelch = 9;
    // The stored value is not a running number in a list of names: 11 prints Preset, while 0 and 1
    // print VFO and Memory further down.
    s.operatingMode = 11;
    s.scanMode = 1;
    s.lamp = 1;
    s.moniKey = 1;
    s.moniKeyFunction = 1;
    s.autoPowerOff = 1;
    // Printed as 5, since the stored level counts from 0. Volume and squelch are printed as
    // stored.
    s.bugLevel = 4;
    s.writeProtect = s.batterySave = s.earphoneAntenna = s.bell = true;
    QCOMPARE(PrintSettingsLines(image), expected);

    // An option with no item selected prints no line; VFO and Memory by their items.
    s.lamp = 7;
    s.operatingMode = 0;
    QStringList lines = PrintSettingsLines(image);
    QVERIFY(!lines.join(T).contains(QStringLiteral("Lamp")));
    QVERIFY(lines.contains(QStringLiteral("Operating Mode = VFO")));
    s.operatingMode = 1;
    QVERIFY(PrintSettingsLines(image).contains(QStringLiteral("Operating Mode = Memory")));
}

void TestListing::memoryBlocks()
{
    const QStringList lines = PrintMemoryLines(smallImage(ModelK));
    const QString header = QStringLiteral("Ch\tFrequency\tMode\t   Step\tOption\tSkip\t  -  \t Tone\tShift\tShiftFreq.\tNote");
    // The first column is the position within the block and not the slot: slot 6 prints as 1
    // because bank 49 begins at slot 5. Blocks without an enabled channel, such as bank 1, get no
    // heading. An empty note still has its TAB, hence the two TABs at the end of such lines.
    const QStringList expected = {
        "", "Memory Bank", "",
        "", "Bank0", header,
        "  1\t145.500000\tFM\t5KHz\tScrt\t*\t-\t88.5Hz\t+Shift\t0.600000\tTower\t",
        "", "Bank49", header,
        "  1\t433.125000\tAM\t12.5KHz\tScrt\t \t-\t67.0Hz\tOFF\t0.000000\t\t",
        "", "Program Scan", header,
        "0A\t118.000000\tFM\t5KHz\tOFF\t \t-\t67.0Hz\tOFF\t0.000000\t\t",
        "1B\t136.975000\tFM\t5KHz\tOFF\t \t-\t67.0Hz\tOFF\t0.000000\t\t",
        "", "Search Pass", header,
        "  5\t25.000000\tFM\t5KHz\tOFF\t \t-\t67.0Hz\tOFF\t0.000000\t\t",
        "", "Priority", header,
        "  9\t1295.000000\tFM\t5KHz\tOFF\t \t-\t67.0Hz\tOFF\t0.000000\t\t"};
    QCOMPARE(lines, expected);
}

void TestListing::memoryColumns_data()
{
    // X and Y are the columns at index 5 and 6, whose headings and contents depend on the model.
    // Skip stands in the first of them on J and T, but in the second on E.
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("headers"); // X and Y
    QTest::addColumn<QStringList>("fields");  // X and Y of the line of slot 1
    QTest::newRow("TQ-M4 J") << int(ModelJ) << QStringList{"Skip", "Carrier"} << QStringList{"*", "700Hz"};
    QTest::newRow("TQ-M4 E") << int(ModelE) << QStringList{"Secret", "Skip"} << QStringList{"  3", "*"};
    QTest::newRow("TQ-M4 T") << int(ModelT) << QStringList{"Skip", "  -  "} << QStringList{"*", "-"};
}

void TestListing::memoryColumns()
{
    QFETCH(int, model);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, fields);
    const QStringList lines = PrintMemoryLines(smallImage(model));
    QCOMPARE(lines[5].split(T).mid(5, 2), headers);
    QCOMPARE(lines[6].split(T).mid(5, 2), fields);
    // The TAB after the last field makes split() return an empty twelfth part.
    QCOMPARE(lines[6].split(T).size(), 12); // eleven fields, each followed by TAB
}

void TestListing::memoryEmpty()
{
    const QStringList expected = {"", "Memory Bank", "", "= No Entries ="};
    QCOMPARE(PrintMemoryLines(StartupImage()), expected);
    // Enabled spare slots are not part of the listing.
    CloneImage image = StartupImage();
    // Slot 1230 lies behind the priority channels and belongs to no printed block, so the section
    // still reports no entries.
    image.MemEnable[1230] = true;
    QCOMPARE(PrintMemoryLines(image), expected);
}

void TestListing::memoryOddBankSizes()
{
    // Sizes that run past the 1000 memory channels or are negative never reach other
    // slots: the program-scan edges print under their own heading only.
    CloneImage image = smallImage(ModelJ);
    // The size -5 has to count as 0. Bank 1 then starts at slot 0, and slot 1 prints as its row 1;
    // had the start moved back by 5, the same channel would print as row 6.
    image.BankSizes[0] = -5;
    image.BankSizes[1] = 990;
    // Bank 1 takes slots 0 to 989, which leaves bank 2 just 990 to 999, where nothing is enabled.
    // Without the cut at 1000 its 900 channels would reach the scan edges at 1000 and 1003, and a
    // Bank2 heading would appear.
    image.BankSizes[2] = 900;
    const QStringList lines = PrintMemoryLines(image);
    QCOMPARE(lines.count(QStringLiteral("Program Scan")), 1);
    QCOMPARE(lines.count(QStringLiteral("Bank1")), 1);
    QVERIFY(!lines.contains(QStringLiteral("Bank2")));
    QVERIFY(lines.contains(QStringLiteral("  1\t145.500000\tFM\t5KHz\tScrt\t*\t700Hz\t88.5Hz\t+Shift\t0.600000\tTower\t")));
}

void TestListing::wholeListing()
{
    const CloneImage image = smallImage(ModelJ);
    const QStringList lines = ListingLines(image, ListingSelection{});
    // A default selection means all three sections. One blank line stands between neighbouring
    // sections, and it goes away together with a section that is left out.
    const QStringList expected = QStringList{ListingTitle, "", ""} + PrintSettingsLines(image) + QStringList{""}
        + PrintVFODataLines(image) + QStringList{""} + PrintMemoryLines(image);
    QCOMPARE(lines, expected);
    const ListingSelection noVfo{true, false, true};
    const QStringList withoutVfo = QStringList{ListingTitle, "", ""} + PrintSettingsLines(image) + QStringList{""}
        + PrintMemoryLines(image);
    QCOMPARE(ListingLines(image, noVfo), withoutVfo);
}

QTEST_GUILESS_MAIN(TestListing)
#include "tst_listing.moc"
