// SPDX-License-Identifier: GPL-3.0-or-later
// The one number rule in its three forms, side by side: what the edit dialog (Leading),
// the CSV reader (LeadingExponent) and the frequency lists, flags and Find (Whole) read
// from the same text, and that each reader goes through its form.

#include "editor/channeledit.h"
#include "files/csvreader.h"
#include "files/freqlist.h"
#include "model/numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace tqm4;

namespace {
// A value, or "none" as NaN in the table.
const double None = std::numeric_limits<double>::quiet_NaN();

// Checks number reading by table: each row gives one text and the value expected from each form,
// with NaN standing for no number. NaN is not equal even to itself, so shown() and expected() turn
// both the results and the table values into a QVariant that holds either the number or the word
// "none". A second test then compares the public readers with the forms they are meant to use.
QVariant shown(std::optional<double> v)
{
    return v ? QVariant(*v) : QVariant(QStringLiteral("none"));
}

// The counterpart of shown() for table values. An expected infinity is not NaN, so it stays a
// number.
QVariant expected(double v)
{
    return std::isnan(v) ? QVariant(QStringLiteral("none")) : QVariant(v);
}
} // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
    void readersUseTheirForm();
};

void TestNumbers::forms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("leading");
    QTest::addColumn<double>("csv");
    QTest::addColumn<double>("whole");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain") << "145.5" << 145.5 << 145.5 << 145.5;
    QTest::newRow("blanks around") << " \t145.5 " << 145.5 << 145.5 << 145.5;
    QTest::newRow("leading point") << ".5" << 0.5 << 0.5 << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0 << 5.0 << 5.0;
    QTest::newRow("plus sign") << "+7" << 7.0 << 7.0 << 7.0;
    QTest::newRow("minus sign") << "-7.25" << -7.25 << -7.25 << -7.25;
    // Leading stops at the "e" and gives 1, while the other two forms apply the exponent and give
    // 1000.
    QTest::newRow("exponent e") << "1e3" << 1.0 << 1000.0 << 1000.0;
    QTest::newRow("exponent E with sign") << "25E-1" << 25.0 << 2.5 << 2.5;
    // A "D" counts as an exponent only for the CSV form, 1 times 10 to the 2nd. Leading stops
    // before it, and Whole refuses the text because of what is left over.
    QTest::newRow("exponent D") << "1D2" << 1.0 << 100.0 << None;
    // An "e" without digits is no exponent: the CSV form falls back to the 1 before it, but for
    // Whole it is unread text.
    QTest::newRow("exponent without digits") << "1e" << 1.0 << 1.0 << None;
    QTest::newRow("a unit after the number") << "300Hz" << 300.0 << 300.0 << None;
    QTest::newRow("a second point") << "1.2.3" << 1.2 << 1.2 << None;
    QTest::newRow("no digits") << "abc" << None << None << None;
    QTest::newRow("a sign alone") << "-" << None << None << None;
    QTest::newRow("two signs") << "+-5" << None << None << None;
    QTest::newRow("empty") << "" << None << None << None;
    QTest::newRow("comma as decimal sign") << "145,5" << 145.0 << 145.0 << None;
    QTest::newRow("digits beyond ASCII") << QString::fromUtf8("１２") << None << None << None;
    // Beyond the range of a double the CSV form gives infinity, and 0 in the next row for a value
    // too small, whereas Whole reports no number in both cases.
    QTest::newRow("too large") << "1e400" << 1.0 << inf << None;
    QTest::newRow("too small") << "1e-400" << 1.0 << 0.0 << None;
    QTest::newRow("65 characters") << QString(65, QLatin1Char('1')) << 1.1111111111111111e64 << 1.1111111111111111e64 << None;
    QTest::newRow("not a number word") << "nan" << None << None << None;
    QTest::newRow("infinity word") << "inf" << None << None << None;
}

void TestNumbers::forms()
{
    QFETCH(QString, text);
    QFETCH(double, leading);
    QFETCH(double, csv);
    QFETCH(double, whole);
    QCOMPARE(shown(ReadNumber(text, NumberForm::Leading)), expected(leading));
    QCOMPARE(shown(ReadNumber(text, NumberForm::LeadingExponent)), expected(csv));
    QCOMPARE(shown(ReadNumber(text, NumberForm::Whole)), expected(whole));
}

// LeadingNumber() and CsvDecimalValue() return 0 where there is no number, hence value_or(0.0), so
// their callers cannot tell "x" from "0". ListNumber() keeps the difference and is compared as an
// optional.
void TestNumbers::readersUseTheirForm()
{
    // The edit dialog reads "1e3" as 1 and the CSV reader as 1000: each through its form.
    for (const QString &text : {QStringLiteral("1e3"), QStringLiteral("1D2"), QStringLiteral(" 12.5abc"), QStringLiteral("x")}) {
        QCOMPARE(LeadingNumber(text), ReadNumber(text, NumberForm::Leading).value_or(0.0));
        QCOMPARE(CsvDecimalValue(text), ReadNumber(text, NumberForm::LeadingExponent).value_or(0.0));
        QCOMPARE(shown(ListNumber(text)), shown(ReadNumber(text, NumberForm::Whole)));
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
