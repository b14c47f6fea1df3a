// SPDX-License-Identifier: GPL-3.0-or-later
// Which slots each view of the bank selector shows, and its row labels.

#include "model/memoryview.h"
#include "settings/defaults.h"

#include <QTest>

using namespace tqm4;

// Pins how the bank selector's views map onto one run of 1210 slots: memory channels at 0-999,
// program scan at 1000-1099, search pass at 1100-1199 and priority at 1200-1209. ViewRange() gives
// a view's first slot and count, and RowLabels() must return as many labels as that count. The
// cases start from StartupImage(), so its bank sizes are part of the expected numbers; the last
// test overwrites them with sizes that do not fit.
class TestMemoryView : public QObject {
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void labels();
    void hostileBankSizesStayInMemoryChannels();
};

void TestMemoryView::ranges_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("bank 0") << 0 << 0 << 200;
    QTest::newRow("bank 1") << 1 << 200 << 150;
    QTest::newRow("bank 9") << 9 << 950 << 50;
    // A bank starts where the sizes before it end: bank 9 covers 950-999, so bank 10 starts at
    // 1000 with no rows.
    QTest::newRow("empty bank 10") << 10 << 1000 << 0;
    QTest::newRow("program scan") << int(ViewProgramScan) << 1000 << 100;
    QTest::newRow("search pass") << int(ViewSearchPass) << 1100 << 100;
    QTest::newRow("priority") << int(ViewPriority) << 1200 << 10;
    QTest::newRow("all") << int(ViewAll) << 0 << 1210;
    QTest::newRow("none") << -1 << 0 << 0;
}

void TestMemoryView::ranges()
{
    QFETCH(int, view);
    QFETCH(int, first);
    QFETCH(int, count);
    const CloneImage image = StartupImage();
    const SlotRange r = ViewRange(image, view);
    QCOMPARE(r.first, first);
    QCOMPARE(r.count, count);
    QCOMPARE(RowLabels(image, view).size(), count);
}

void TestMemoryView::labels()
{
    const CloneImage image = StartupImage();
    const QStringList scan = RowLabels(image, ViewProgramScan);
    QCOMPARE(scan.first(), QStringLiteral("0A"));
    QCOMPARE(scan.at(1), QStringLiteral("0B"));
    // Two rows share a number: row 99 gives 99 / 2 = 49 and, being odd, the letter B.
    QCOMPARE(scan.at(2), QStringLiteral("1A"));
    QCOMPARE(scan.last(), QStringLiteral("49B"));
    const QStringList all = RowLabels(image, ViewAll);
    QCOMPARE(all.at(999), QStringLiteral("999"));
    QCOMPARE(all.at(1000), QStringLiteral("0A"));
    QCOMPARE(all.at(1100), QStringLiteral("S0"));
    // The number restarts in each section: slot 1199 is 1199 - 1100 = 99.
    QCOMPARE(all.at(1199), QStringLiteral("S99"));
    QCOMPARE(all.at(1200), QStringLiteral("Pr0"));
    QCOMPARE(all.last(), QStringLiteral("Pr9"));
    // Labels count from 0 within the bank, although bank 1 starts at slot 200.
    QCOMPARE(RowLabels(image, 1).first(), QStringLiteral("0"));
    QCOMPARE(RowLabels(image, ViewSearchPass).last(), QStringLiteral("99"));
    QCOMPARE(ViewName(ViewSearchPass), QStringLiteral("Seach Pass"));
    QCOMPARE(ViewName(49), QStringLiteral("Bank 49"));
}

void TestMemoryView::hostileBankSizesStayInMemoryChannels()
{
    CloneImage image = StartupImage();
    image.BankSizes.fill(0);
    image.BankSizes[0] = -300;   // counts as empty, and does not pull bank 1 below slot 0
    image.BankSizes[1] = 900;
    image.BankSizes[2] = 32000;  // runs past slot 999
    image.BankSizes[3] = 5;
    QCOMPARE(ViewRange(image, 0).count, 0);
    QCOMPARE(ViewRange(image, 1).first, 0);
    QCOMPARE(ViewRange(image, 1).count, 900);
    QCOMPARE(ViewRange(image, 2).first, 900);
    // 900 + 32000 is cut at slot 999, which leaves 100 rows here and none for bank 3.
    QCOMPARE(ViewRange(image, 2).last(), 999);
    QCOMPARE(ViewRange(image, 3).count, 0);
    for (int b = 0; b < BankCount; ++b) {
        const SlotRange r = ViewRange(image, b);
        QVERIFY(r.first >= 0 && r.count >= 0 && r.first + r.count <= 1000);
    }
}

QTEST_APPLESS_MAIN(TestMemoryView)
#include "tst_memoryview.moc"
