// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO grid's display rule: which cells show "-" for each model.

#include "settings/vfodisplay.h"
#include "settings/defaults.h"

#include <QTest>

using namespace tqm4;

namespace {
// One character per cell of a band row: '.' the band's text, '-' a dash.
QString rowPattern(const CloneImage &image, int band)
{
    // A cell showing neither the dash nor its band's own text becomes '?'. No expected pattern
    // contains that character, so such a cell fails and its position shows in the message.
    QString row;
    for (int field = 0; field < FieldCount; ++field) {
        const QString text = VfoCellText(image, band, field);
        if (text == VfoDashText)
            row += QLatin1Char('-');
        else if (text == image.VfoText[band][field])
            row += QLatin1Char('.');
        else
            row += QLatin1Char('?');
    }
    return row;
}
} // namespace

class TestVfoDisplay : public QObject {
    Q_OBJECT
private slots:
    void cells_data();
    void cells();
    void labelsAndHeaders();
    void tablesUntouched();
};

void TestVfoDisplay::cells_data()
{
    // Each pattern has one character per column, counted from 0. Column 4 is Scrt and column 5 is
    // Carrier, so "....-....." hides Scrt, ".....-...." hides Carrier and "....--...." hides both.
    // With 8 visible bands, the high pattern is all dashes.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("visible");
    QTest::addColumn<QString>("low");  // bands 0..7
    QTest::addColumn<QString>("high"); // bands 8..13
    QTest::newRow("TQ-M4 J") << int(ModelJ) << 14 << "....-....." << "....-.....";
    QTest::newRow("TQ-M4 E") << int(ModelE) << 14 << ".....-...." << ".....-....";
    QTest::newRow("TQ-M4 T") << int(ModelT) << 8 << "....--...." << "----------";
    QTest::newRow("TQ-M4 K") << int(ModelK) << 8 << "....--...." << "----------";
    QTest::newRow("TQ-P2 T") << int(ModelP2T) << 8 << "....--...." << "----------";
}

void TestVfoDisplay::cells()
{
    QFETCH(int, model);
    QFETCH(int, visible);
    QFETCH(QString, low);
    QFETCH(QString, high);
    // The notes set next differ from band to band, so a '.' in the last column proves that the
    // text came from the right row.
    CloneImage image = StartupImage();
    for (int b = 0; b < BandCount; ++b)
        image.VfoText[b][FieldNote] = QStringLiteral("n%1").arg(b);
    image.Settings.model = model;
    image.ModelIndex = ModelJ; // the rule reads the model field, not ModelIndex
    QCOMPARE(VisibleBandCount(model), visible);
    // VfoCellShown must agree with the text for each cell. This comparison relies on no band text
    // being equal to the dash itself.
    for (int b = 0; b < BandCount; ++b) {
        QCOMPARE(rowPattern(image, b), b < 8 ? low : high);
        for (int f = 0; f < FieldCount; ++f)
            QCOMPARE(VfoCellShown(model, b, f), VfoCellText(image, b, f) != VfoDashText);
    }
    // Bands run from 0 to 13 and columns from 0 to 9. An index outside them gives empty text, not
    // a dash, even for a model that hides the upper bands.
    QVERIFY(VfoCellText(image, 14, 0).isEmpty());
    QVERIFY(VfoCellText(image, 0, 10).isEmpty());
    QVERIFY(VfoCellText(image, -1, 0).isEmpty());
}

void TestVfoDisplay::labelsAndHeaders()
{
    QCOMPARE(VfoRowLabel(0), QStringLiteral("0"));
    QCOMPARE(VfoRowLabel(13), QStringLiteral("13"));
    QVERIFY(VfoRowLabel(14).isEmpty());
    QStringList headers;
    // Joining the headers checks their order as well as their wording.
    for (int f = 0; f < FieldCount; ++f)
        headers << VfoColumnHeader(f);
    QCOMPARE(headers.join(QLatin1Char('|')),
             QStringLiteral("Frequency|Mode|Step|Option|Scrt|Carrier|Tone|Shift|ShiftFreq.|Note"));
}

void TestVfoDisplay::tablesUntouched()
{
    // Switching to an 8-band model and back shows bands 8..13 as they were.
    CloneImage image = StartupImage();
    // Band 12 is shown by 14-band models and hidden by 8-band ones. The text must be a real one at
    // the start, or the comparison after switching back would prove nothing.
    const QString before = VfoCellText(image, 12, FieldFrequency);
    QVERIFY(!before.isEmpty() && before != VfoDashText);
    image.Settings.model = ModelK;
    QCOMPARE(VfoCellText(image, 12, FieldFrequency), VfoDashText);
    image.Settings.model = ModelJ;
    QCOMPARE(VfoCellText(image, 12, FieldFrequency), before);
}

QTEST_GUILESS_MAIN(TestVfoDisplay)
#include "tst_vfodisplay.moc"
