// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a channel by frequency, range or note text, and the view that shows it.

#include "editor/find.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QTest>

using namespace tqm4;

namespace {
// Sets the number and its text together, so both forms of the frequency agree whichever one a
// search reads. Without a note, any earlier note in the slot is cleared.
void put(CloneImage &image, int slot, double mhz, const QString &note = {})
{
    image.MemValue[slot][FieldFrequency] = mhz;
    image.MemText[slot][FieldFrequency] = FormatMHz(mhz);
    image.MemText[slot][FieldNote] = note;
}
} // namespace

class TestFind : public QObject {
    Q_OBJECT
private slots:
    void queries_data();
    void queries();
    void viewHoldingSlot_data();
    void viewHoldingSlot();
};

// The expected slots are in ascending order, and QCOMPARE on lists checks order as well as
// content.
void TestFind::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("exact") << "145.5" << QList<int>{3, 1101};
    QTest::newRow("exact, trailing zeros") << " 145.500000 " << QList<int>{3, 1101};
    // Slot 7 lies 1 Hz above slots 3 and 1101, so a match with even 1 Hz of tolerance would fail
    // here and in the "exact" row.
    QTest::newRow("to the Hz") << "145.500001" << QList<int>{7};
    QTest::newRow("range") << "144-146" << QList<int>{3, 7, 1101};
    QTest::newRow("range reversed, dots") << "146 .. 144" << QList<int>{3, 7, 1101};
    // Both ends fall exactly on a channel, slots 7 and 900, while 145.5 in slots 3 and 1101 is 1
    // Hz too low.
    QTest::newRow("range ends included") << "145.500001-433" << QList<int>{7, 900};
    QTest::newRow("note, any case") << "repeater" << QList<int>{900, 1205};
    QTest::newRow("nothing") << "1296" << QList<int>{};
    QTest::newRow("blank") << "   " << QList<int>{};
    QTest::newRow("no frequency never matches zero") << "0" << QList<int>{};
}

void TestFind::queries()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, found);
    CloneImage image = StartupImage();
    put(image, 3, 145.5);
    put(image, 7, 145.500001);
    put(image, 900, 433.0, QStringLiteral("Town Repeater"));
    put(image, 1101, 145.5);
    // Frequency 0 stands for none: this slot is found by its note, but not by the query "0".
    put(image, 1205, 0, QStringLiteral("REPEATER input"));
    put(image, 1220, 145.5); // spare slots never reach the receiver or a view
    QCOMPARE(FindSlots(image, ParseFindQuery(query)), found);
}

void TestFind::viewHoldingSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("view");
    // The start-up bank layout: bank 0 holds 0..199, bank 1 200..349, ..., banks 0..9 hold 1000.
    QTest::newRow("current view holds it") << 5 << int(ViewAll) << int(ViewAll);
    // Slot 5 is outside bank 3, so the view changes to the bank that has it.
    QTest::newRow("in bank 0") << 5 << 3 << 0;
    // 200 is the first slot of bank 1, which catches an off-by-one at the bank boundary.
    QTest::newRow("in bank 1") << 200 << 0 << 1;
    QTest::newRow("scan edge") << 1003 << 0 << int(ViewProgramScan);
    QTest::newRow("search pass") << 1150 << 0 << int(ViewSearchPass);
    QTest::newRow("priority") << 1209 << 0 << int(ViewPriority);
}

void TestFind::viewHoldingSlot()
{
    QFETCH(int, slot);
    QFETCH(int, current);
    QFETCH(int, view);
    const CloneImage image = StartupImage();
    QCOMPARE(ViewHoldingSlot(image, slot, current), view);

    // A channel in no bank is shown in "All".
    CloneImage small = StartupImage();
    // With every other bank emptied, bank 0 holds just slots 0..9 and slot 500 belongs to none.
    // The sizes must be cleared first, since at start-up the banks cover 500. This check uses no
    // column, so it repeats unchanged for each row.
    small.BankSizes.fill(0);
    small.BankSizes[0] = 10;
    QCOMPARE(ViewHoldingSlot(small, 500, 0), int(ViewAll));
}

QTEST_GUILESS_MAIN(TestFind)
#include "tst_find.moc"
