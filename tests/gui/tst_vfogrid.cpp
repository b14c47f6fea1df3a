// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO grid on "Settings 1": display rule by model, shape and widths, the double-click
// rules, redraws.

#include "document_fixture.h"
#include "document/document.h"
#include "model/codecs.h"
#include "settings/defaults.h"
#include "settings/modelchange.h"
#include "settings/ui/settingspages.h"
#include "settings/ui/vfogridmodel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace tqm4;

namespace {

// Every band field holds its own text "b<band>f<field>", so a cell shows where it came from.
CloneImage labelledImage()
{
    // Starts from the startup image, so the settings and the numeric band values stay valid; only
    // the texts are replaced. Band 10, field 0 becomes "b10f0".
    CloneImage image = StartupImage();
    for (int b = 0; b < BandCount; ++b)
        for (int f = 0; f < FieldCount; ++f)
            image.VfoText[b][f] = QStringLiteral("b%1f%2").arg(b).arg(f);
    return image;
}

// Reads through the model's display role, so the result is what the grid shows, which can be "-"
// while the image holds another text.
QString cell(const QAbstractItemModel &m, int band, int field)
{
    return m.index(band, field).data().toString();
}

// One band as the grid shows it, dashes included, so that a whole row can be compared in one step.
QStringList bandRow(const QAbstractItemModel &m, int band)
{
    QStringList row;
    for (int f = 0; f < FieldCount; ++f)
        row << cell(m, band, f);
    return row;
}

// The rectangle is in coordinates of the grid's viewport, so mouse events aimed at it must go to
// viewport(), not to the grid itself.
QRect bandRect(QTableView *grid, int band, int field = 0)
{
    return grid->visualRect(grid->model()->index(band, field));
}

} // namespace

// The slots share no state: each builds its own image or document. Where a document is used, the
// tests write to its image through the reference from DocumentFixture and then look at the page's
// model, grid and signals. A slot ending in _data supplies the rows for the slot of the same name,
// which runs once per row.
class TestVfoGrid : public QObject {
    Q_OBJECT
private slots:
    void shapeAndHeaders();
    void noteWidthAndTooltip_data();
    void noteWidthAndTooltip();
    void displayRule_data();
    void displayRule();
    void modelChangeKeepsHiddenBands();
    void doubleClick_data();
    void doubleClick();
    void editCurrentBandFollowsTheRule();
    void redrawKeepsSelection();
    void noteFont();
};

// Checks a model standing alone on the image first, then the widths on a shown page, since those
// depend on the real fonts and screen resolution.
void TestVfoGrid::shapeAndHeaders()
{
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = StartupImage();
    VfoGridModel model(image);
    // In QtTest mode the tester turns a breach of the item model's rules into a test failure. It
    // is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 14);
    QCOMPARE(model.columnCount(), 10);
    const QStringList headers = {"Frequency", "Mode", "Step", "Option", "Scrt", "Carrier",
                                 "Tone", "Shift", "ShiftFreq.", "Note"};
    for (int c = 0; c < 10; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    // Row labels count from 0, like the band indexes, so the last one is "13".
    for (int r = 0; r < 14; ++r)
        QCOMPARE(model.headerData(r, Qt::Vertical).toString(), QString::number(r));

    Settings1Page page(doc);
    QTableView *grid = page.findChild<QTableView *>("MSFlexGrid2");
    QVERIFY(grid);
    page.resize(640, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The grid's twips widths at least (the note's too), and never narrower than the
    // widest text; the note takes the rest of the row.
    const qreal dpi = grid->logicalDpiX();
    QVERIFY(grid->verticalHeader()->width() >= TwipsToPixels(300, dpi));
    for (int c = 0; c < 10; ++c) {
        // The width table is one entry ahead of the model's columns: column 0 takes entry 1. The
        // labels at the side are not a model column and are checked separately above.
        QVERIFY(grid->columnWidth(c) >= TwipsToPixels(VfoGridWidthsTwips[c + 1], dpi));
        for (const QString &text : VfoGridWidestTexts(c))
            QVERIFY2(grid->fontMetrics().horizontalAdvance(text) < grid->columnWidth(c),
                     qPrintable(text));
        // The header in its own font too.
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        QVERIFY2(grid->horizontalHeader()->fontMetrics().horizontalAdvance(header) < grid->columnWidth(c),
                 qPrintable(header));
    }
    // The loop above would pass on an empty list, so two texts that must be among the measured
    // ones are named here.
    QVERIFY(VfoGridWidestTexts(FieldStep).contains(QStringLiteral("6.25KHz")));
    QVERIFY(VfoGridWidestTexts(FieldCarrier).contains(QStringLiteral("3000Hz")));
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel: 1035 / 15 = 69 and 2055 / 15 =
    // 137.
    QCOMPARE(TwipsToPixels(1035, 96), 69);
    QCOMPARE(TwipsToPixels(2055, 96), 137);
    QCOMPARE(cell(model, 6, FieldFrequency), QStringLiteral("145.000000"));
}

void TestVfoGrid::noteWidthAndTooltip_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 900;
    QTest::newRow("the window's width") << 640;
    QTest::newRow("narrow") << 420;
}

// Runs at three page widths: the note column has to fill spare room where there is some and keep
// its least width where there is none.
void TestVfoGrid::noteWidthAndTooltip()
{
    QFETCH(int, width);
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = StartupImage();
    const QString note = QStringLiteral("Marine band, harbour channels and the coast guard watch");
    image.VfoText[4][FieldNote] = note;
    Settings1Page page(doc);
    page.resize(width, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Lets layout and resize events still in the queue take effect before the columns are
    // measured.
    QCoreApplication::processEvents();
    QTableView *grid = page.vfoGrid();
    const int least = TwipsToPixels(VfoGridWidthsTwips[FieldNote + 1], grid->logicalDpiX());
    // Sum of the columns before the note; what the viewport has left over belongs to the note.
    int others = 0;
    for (int c = 0; c < FieldNote; ++c)
        others += grid->columnWidth(c);
    const int noteWidth = grid->columnWidth(FieldNote);
    QVERIFY2(noteWidth >= least, qPrintable(QString::number(noteWidth)));
    // Equality holds only if the other columns and the least note width fit. In a narrower
    // viewport the note stays at its minimum and the columns may run past the edge.
    if (grid->viewport()->width() >= others + least)
        QCOMPARE(others + noteWidth, grid->viewport()->width());   // no blank strip
    // The note in full as a tooltip; other cells and empty notes have none.
    QCOMPARE(page.vfoModel()->index(4, FieldNote).data(Qt::ToolTipRole).toString(), note);
    // No update call follows: the model has to read the image at the moment it is asked. An empty
    // note must give an invalid QVariant, not an empty string.
    image.VfoText[5][FieldNote].clear();
    QVERIFY(!page.vfoModel()->index(5, FieldNote).data(Qt::ToolTipRole).isValid());
    QVERIFY(!page.vfoModel()->index(4, FieldFrequency).data(Qt::ToolTipRole).isValid());
}

void TestVfoGrid::displayRule_data()
{
    QTest::addColumn<int>("model");
    // The fields listed show "-" in every band that the model displays; the bands beyond those are
    // dashed whole.
    QTest::addColumn<QList<int>>("dashFields");  // bands 0..7 (0..13 on 14-band models)
    QTest::addColumn<bool>("fourteenBands");
    QTest::newRow("TQ-M4 J") << 0 << QList<int>{FieldScrt} << true;
    QTest::newRow("TQ-M4 E") << 1 << QList<int>{FieldCarrier} << true;
    QTest::newRow("TQ-M4 T") << 2 << QList<int>{FieldScrt, FieldCarrier} << false;
    QTest::newRow("TQ-M4 K") << 3 << QList<int>{FieldScrt, FieldCarrier} << false;
    QTest::newRow("TQ-P2 T") << 4 << QList<int>{FieldScrt, FieldCarrier} << false;
}

// Checks every cell of the grid for each model, on a plain image without a document or page.
void TestVfoGrid::displayRule()
{
    QFETCH(int, model);
    QFETCH(QList<int>, dashFields);
    QFETCH(bool, fourteenBands);
    CloneImage image = labelledImage();
    image.Settings.model = model;
    image.ModelIndex = 0;  // the rule reads the model field, not ModelIndex
    VfoGridModel grid(image);
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int b = 0; b < BandCount; ++b) {
        for (int f = 0; f < FieldCount; ++f) {
            // Two separate reasons for a dash. With model 2, band 3 shows "b3f0" in field 0 but
            // "-" in FieldScrt, while band 8 shows "-" throughout. With model 0, band 13 still
            // shows "b13f0".
            const bool dash = (b >= 8 && !fourteenBands) || dashFields.contains(f);
            const QString expected = dash ? QStringLiteral("-") : image.VfoText[b][f];
            QVERIFY2(cell(grid, b, f) == expected,
                     qPrintable(QStringLiteral("band %1 field %2: %3").arg(b).arg(f).arg(cell(grid, b, f))));
        }
    }
}

// The dashes are display only: going to a model with eight bands and back must bring the hidden
// texts back unchanged.
void TestVfoGrid::modelChangeKeepsHiddenBands()
{
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = labelledImage();
    Settings1Page page(doc);
    VfoGridModel *model = page.vfoModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A copy by value, taken before the clicks, because image itself refers to the live document.
    const CloneImage before = image;
    const QStringList band10 = bandRow(*model, 10);
    QCOMPARE(band10.at(FieldFrequency), QStringLiteral("b10f0"));

    page.findChild<QRadioButton *>("opbModel_3")->click();
    // All ten fields of band 10 are dashed, while band 7, the last one shown, keeps its text.
    QCOMPARE(bandRow(*model, 10), QStringList(10, QStringLiteral("-")));
    QCOMPARE(cell(*model, 7, FieldFrequency), QStringLiteral("b7f0"));
    page.findChild<QRadioButton *>("opbModel_0")->click();
    QCOMPARE(bandRow(*model, 10), band10);
    // Compares the stored data directly, since a matching grid row alone would say nothing about
    // the other bands or the numeric values.
    QVERIFY(image.VfoText == before.VfoText);
    QVERIFY(image.VfoValue == before.VfoValue);
}

// Model and ModelIndex are set apart so that a row can tell which of them decides: in "P2 T after
// J, band 8" ModelIndex 0 alone would allow the edit, but model 4 refuses it.
void TestVfoGrid::doubleClick_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("opens");
    QTest::newRow("J band 13") << 0 << 0 << 13 << true;
    QTest::newRow("E band 8") << 1 << 1 << 8 << true;
    QTest::newRow("T band 7 (row 8)") << 2 << 2 << 7 << true;
    QTest::newRow("T band 8 (row 9)") << 2 << 2 << 8 << false;
    QTest::newRow("T band 9 (row 10)") << 2 << 2 << 9 << false;
    QTest::newRow("K band 13") << 3 << 3 << 13 << false;
    QTest::newRow("K band 0") << 3 << 3 << 0 << true;
    // "TQ-P2 T" keeps the last ModelIndex; its grid shows bands 8..13 as "-" only.
    QTest::newRow("P2 T after J, band 3") << 4 << 0 << 3 << true;
    QTest::newRow("P2 T after J, band 8") << 4 << 0 << 8 << false;
    QTest::newRow("P2 T after E, band 13") << 4 << 1 << 13 << false;
}

void TestVfoGrid::doubleClick()
{
    QFETCH(int, model);
    QFETCH(int, modelIndex);
    QFETCH(int, band);
    QFETCH(bool, opens);
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = StartupImage();
    image.Settings.model = model;
    image.ModelIndex = modelIndex;
    Settings1Page page(doc);
    page.resize(620, 440);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.updateVfoData();
    QSignalSpy edits(&page, &Settings1Page::vfoEditRequested);
    QTableView *grid = page.vfoGrid();
    // On a cell, and on the band's label in the fixed column (a click, then the double-click).
    const QPoint onCell = bandRect(grid, band, 2).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onCell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, onCell);
    QHeaderView *side = grid->verticalHeader();
    // The section position is the top edge of the row's label; three pixels further down lies
    // inside that row.
    const QPoint onLabel(side->width() / 2, side->sectionViewportPosition(band) + 3);
    QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, onLabel);
    QTest::mouseDClick(side->viewport(), Qt::LeftButton, {}, onLabel);
    // The current row moves to the clicked band even when the edit is refused.
    QCOMPARE(grid->currentIndex().row(), band);
    // Two requests where editing is allowed, one from the cell and one from the label; a single
    // click must add none.
    QCOMPARE(edits.count(), opens ? 2 : 0);
    if (opens)
        QCOMPARE(edits.at(0).at(0).toInt(), band);
    // Asking for an edit changes nothing by itself: neither ModelIndex nor the document's modified
    // state.
    QCOMPARE(image.ModelIndex, modelIndex);
    QVERIFY(!doc.isModified());
}

// The same rule applies when the edit is requested by a call instead of the mouse: band 11 opens
// on a model with 14 bands and is refused on one with eight.
void TestVfoGrid::editCurrentBandFollowsTheRule()
{
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = StartupImage();
    Settings1Page page(doc);
    QSignalSpy edits(&page, &Settings1Page::vfoEditRequested);
    page.editCurrentBand();  // no current row yet: nothing
    QCOMPARE(edits.count(), 0);
    page.vfoGrid()->setCurrentIndex(page.vfoModel()->index(11, 3));
    page.editCurrentBand();
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.at(0).at(0).toInt(), 11);
    page.findChild<QRadioButton *>("opbModel_2")->click();
    // Set again after the model change, so that the refusal below comes from the hidden band and
    // not from a missing current row.
    page.vfoGrid()->setCurrentIndex(page.vfoModel()->index(11, 3));
    page.editCurrentBand();
    // Still the one request from before the model change.
    QCOMPARE(edits.count(), 1);
}

// Redraws have to go out as dataChanged; a model reset would drop the current row and the
// selection.
void TestVfoGrid::redrawKeepsSelection()
{
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = StartupImage();
    Settings1Page page(doc);
    QAbstractItemModelTester tester(page.vfoModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTableView *grid = page.vfoGrid();
    page.selectFirstVfoRow();
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    // The selection covers the whole row, one index per field, not just the first cell.
    QCOMPARE(grid->selectionModel()->selectedIndexes().size(), FieldCount);

    grid->selectRow(5);
    QSignalSpy changed(page.vfoModel(), &QAbstractItemModel::dataChanged);
    image.VfoText[5][FieldFrequency] = QStringLiteral("150.000000");
    page.updateVfoBand(5);
    // The cell check below reads the image through the model and needs no signal, so this count is
    // what shows that the view was told.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(cell(*page.vfoModel(), 5, FieldFrequency), QStringLiteral("150.000000"));
    page.updateVfoData();
    QCOMPARE(grid->currentIndex().row(), 5);
    QCOMPARE(grid->selectionModel()->selectedRows().first().row(), 5);
    page.updateVfoBand(14);  // no such band: ignored
    page.updateVfoBand(-1);
    // One signal from updateVfoBand(5) and one from updateVfoData(); the two band numbers out of
    // range add none.
    QCOMPARE(changed.count(), 2);
}

void TestVfoGrid::noteFont()
{
    Document doc;
    CloneImage &image = DocumentFixture::image(doc);
    image = StartupImage();
    Settings1Page page(doc);
    VfoGridModel &model = *page.vfoModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!model.index(0, FieldNote).data(Qt::FontRole).isValid());
    // Starts away from the first row, so that the return to it after the font change can be seen.
    page.vfoGrid()->selectRow(9);
    QFont font(QStringLiteral("Monospace"), 9);
    page.setNoteFont(font);
    // Checked on the last band to show that the font reaches the whole note column; the tone cell
    // below must still report none of its own.
    QCOMPARE(model.index(13, FieldNote).data(Qt::FontRole).value<QFont>().family(), font.family());
    QVERIFY(!model.index(13, FieldTone).data(Qt::FontRole).isValid());
    // As the font routine does, the selection returns to row 1.
    QCOMPARE(page.vfoGrid()->currentIndex().row(), 0);
    QCOMPARE(page.vfoGrid()->selectionModel()->selectedRows().size(), 1);
}

QTEST_MAIN(TestVfoGrid)
#include "tst_vfogrid.moc"
