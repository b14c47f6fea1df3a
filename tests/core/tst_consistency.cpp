// SPDX-License-Identifier: GPL-3.0-or-later
// The consistency check: one finding per rule, and none for a clean image.

#include "editor/consistency.h"
#include "settings/defaults.h"
#include "model_fixtures.h"

#include <QTest>

using namespace tqm4;
using Rule = ConsistencyFinding::Rule;
// Lets the rule be a column of the data table.
Q_DECLARE_METATYPE(ConsistencyFinding::Rule)

namespace {
using Setup = void (*)(CloneImage &);
}
// Setup is a plain function pointer, so the lambdas in the table can't capture anything. They
// convert to it only because of that.
Q_DECLARE_METATYPE(Setup)

class TestConsistency : public QObject {
    Q_OBJECT
private slots:
    void cleanImageHasNoFinding();
    void rules_data();
    void rules();
};

void TestConsistency::cleanImageHasNoFinding()
{
    CloneImage image = StartupImage();
    testing::SetChannel(image, 0, 145.5, 0, 1);
    image.MemEnable[0] = true;
    // Slots 1000 and 1001 are edges A and B of scan pair 0. They are set in rising order, which
    // the rule on reversed edges must accept.
    testing::SetChannel(image, 1000, 118.0, 1, 8);
    testing::SetChannel(image, 1001, 137.0, 1, 8);
    QVERIFY(CheckConsistency(image).isEmpty());
    // An empty list still gives one line, so the user sees that the check has run.
    QCOMPARE(ConsistencyLines({}), QStringList{"No problems found."});
}

// Each row breaks one rule in a start-up image and gives the exact line to be shown.
void TestConsistency::rules_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("line");

    // The finding is placed at the later slot, 1107, and points back to the earlier one, 1103.
    QTest::newRow("search pass duplicate") << Setup([](CloneImage &i) {
        testing::SetChannel(i, 1103, 150.0);
        testing::SetChannel(i, 1107, 150.0);
    }) << Rule::SearchPassDuplicate << "Seach Pass 7: 150.000000 MHz is also in Seach Pass 3";
    QTest::newRow("outside coverage") << Setup([](CloneImage &i) {
        testing::SetChannel(i, 5, 1400.0);
        i.MemEnable[5] = true;
    }) << Rule::OutsideCoverage << "Bank 0 row 5: 1400.000000 MHz lies outside the bands of TQ-M4 J";
    // Bank 0 of the start-up image ends at slot 199, so slot 210 is row 10 of bank 1. The model is
    // set because the expected rule is tied to TQ-M4 T.
    QTest::newRow("cellular for TQ-M4 T") << Setup([](CloneImage &i) {
        i.ModelIndex = ModelT;
        testing::SetChannel(i, 210, 830.0, 0, 4);
        i.MemEnable[210] = true;
    }) << Rule::CellularRange
       << "Bank 1 row 10: 830.000000 MHz lies in a cellular telephone range the receiver refuses";
    QTest::newRow("step not offered") << Setup([](CloneImage &i) {
        testing::SetChannel(i, 1200, 145.0, 0, 15);
    }) << Rule::StepNotOffered << "Priority 0: step 1MHz is not offered by TQ-M4 J";
    // Slot 1006 is edge A of pair 3, since (1006 - 1000) / 2 = 3, and 1007 is its edge B.
    QTest::newRow("scan edges reversed") << Setup([](CloneImage &i) {
        testing::SetChannel(i, 1006, 440.0);
        testing::SetChannel(i, 1007, 430.0);
    }) << Rule::ScanEdgesReversed
       << "Program Scan pair 3: edge A (440.000000 MHz) lies above edge B (430.000000 MHz)";
    // The other banks already add up to 1000, so five more give the 1005 in the text.
    QTest::newRow("banks overfull") << Setup([](CloneImage &i) { i.BankSizes[12] = 5; })
                                    << Rule::BanksOverfull
                                    << "Banks: the bank sizes add up to 1005, more than 1000; saving or writing cuts them";
    QTest::newRow("link on empty bank") << Setup([](CloneImage &i) { i.LinkFlags[20] = true; })
                                        << Rule::LinkOnEmptyBank << "Bank 20: is linked but holds no channel";
}

// Exactly one finding is allowed, so a setup must not break a second rule by the way. For example,
// it can't leave its channel outside the bands.
void TestConsistency::rules()
{
    QFETCH(Setup, setup);
    QFETCH(Rule, rule);
    QFETCH(QString, line);
    CloneImage image = StartupImage();
    setup(image);
    const QList<ConsistencyFinding> findings = CheckConsistency(image);
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().rule, rule);
    QCOMPARE(ConsistencyLines(findings).first(), line);
}

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestConsistency)
#include "tst_consistency.moc"
