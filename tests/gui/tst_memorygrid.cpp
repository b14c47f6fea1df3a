// SPDX-License-Identifier: GPL-3.0-or-later
// The memory grid: views, row labels, headers per model, colours, the view change on
// leaving the selector, the row kept by a redraw.
#include "document_fixture.h"
#include "document/document.h"
#include "scriptedmessageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorygridmodel.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/notefont.h"
#include "model_fixtures.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QScrollBar>

using namespace tqm4;

// Drives a real page in a shown window and compares what its grid displays with the clone image
// behind it. The usual course is to change the image or the selected view, call setSelectedView
// and applyView, and read the model back by role and header. Writes made straight into the image
// bypass the document, so those tests ask for the redraw themselves; the last test sends its edits
// through the document and counts the model's signals instead. Rows count from 1 in the page and
// grid calls and from 0 in model indexes, so expected values often differ by one.
class TestMemoryGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void views_data();
    void views();
    void headersAndColumnsPerModel_data();
    void headersAndColumnsPerModel();
    void disabledSlotsGreyAndStruck();
    void disabledRowsReadable_data();
    void disabledRowsReadable();
    void noteColumnFillsTheWidth_data();
    void noteColumnFillsTheWidth();
    void noteTooltipAndHeaderDoubleClick();
    void noteColumnFont();
    void viewChangesWhenSelectorLosesFocus();
    void redrawKeepsRow_data();
    void redrawKeepsRow();
    void emptyBankHasNoRow();
    void gridFollowsTheDocument();

private:
    Document m_doc;
    // Refers into m_doc, so m_doc has to be declared first. Assigning to m_image replaces the
    // contents of the document's own image and leaves the reference valid.
    CloneImage &m_image = DocumentFixture::image(m_doc);
    ScriptedMessageBoxes m_messages;
    QWidget *m_window = nullptr;
    MemoryPage *m_page = nullptr;
    QLineEdit *m_elsewhere = nullptr;
};

// Runs before each data row as well as before each plain test, so no row sees what another one
// wrote to the image.
void TestMemoryGrid::init()
{
    m_image = testing::FullImage();
    m_window = new QWidget;
    m_page = new MemoryPage(m_doc, m_messages, m_window);
    m_elsewhere = new QLineEdit(m_window);
    // Below the page, which is 560 high, so this box does not overlap it and can take the focus
    // away from it.
    m_elsewhere->move(0, 600);
    m_window->resize(640, 700);
    m_page->resize(620, 560);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Watches the model's signals and indexes for the rest of the test and reports an
    // inconsistency as a test failure. The page is its parent, so the two are deleted together.
    new QAbstractItemModelTester(m_page->grid()->gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_page);
}

// The window owns the page and the line edit, and the page owns the model tester, so this one
// delete releases them all.
void TestMemoryGrid::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestMemoryGrid::views_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstSlot");
    QTest::addColumn<QStringList>("labels");   // rows 1.., then the last row's label
    // -1 stands for the size of bank 0, which is read from the image when the test runs. With only
    // two labels the last-row check is skipped.
    QTest::newRow("bank 0") << 0 << -1 << 0 << QStringList{"0", "1"};
    // Two rows share a number here: the last row has index 99, and 99 / 2 = 49 with a remainder of
    // 1 gives 49B.
    QTest::newRow("program scan") << int(ViewProgramScan) << 100 << 1000 << QStringList{"0A", "0B", "1A", "49B"};
    QTest::newRow("search pass") << int(ViewSearchPass) << 100 << 1100 << QStringList{"0", "1", "99"};
    QTest::newRow("priority") << int(ViewPriority) << 10 << 1200 << QStringList{"0", "1", "9"};
    // The 1210 rows are slots 0 to 1209. The scan slots start at 1000, the search slots at 1100
    // and the priority slots at 1200, hence Pr9 at the end.
    QTest::newRow("all") << int(ViewAll) << 1210 << 0 << QStringList{"0", "1", "Pr9"};
}

void TestMemoryGrid::views()
{
    QFETCH(int, view);
    QFETCH(int, rows);
    QFETCH(int, firstSlot);
    QFETCH(QStringList, labels);
    if (rows < 0)
        rows = m_image.BankSizes[0];
    m_page->setSelectedView(view);
    // Carries the selected view over to the grid and to the document, which is why both are
    // compared below.
    m_page->applyView();
    MemoryGridModel *model = m_page->grid()->gridModel();
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(m_doc.selectedView(), view);
    for (int i = 0; i + 1 < labels.size(); ++i)
        QCOMPARE(model->headerData(i, Qt::Vertical).toString(), labels[i]);
    if (labels.size() > 2)
        QCOMPARE(model->headerData(rows - 1, Qt::Vertical).toString(), labels.last());
    // Row r shows the view's first slot + r - 1.
    QCOMPARE(model->index(0, 0).data().toString(), m_image.MemText[firstSlot][FieldFrequency]);
    // For the priority view this is slot 1200 + 10 - 1 = 1209. Reading both ends also catches a
    // range that starts at the right slot but has the wrong length.
    QCOMPARE(model->index(rows - 1, 9).data().toString(), m_image.MemText[firstSlot + rows - 1][FieldNote]);
    if (view == ViewAll) {
        // With everything in one view the label style changes at the first slot of each area, so
        // the numbering starts again instead of running on from 999.
        QCOMPARE(model->headerData(1000, Qt::Vertical).toString(), QStringLiteral("0A"));
        QCOMPARE(model->headerData(1100, Qt::Vertical).toString(), QStringLiteral("S0"));
        QCOMPARE(model->headerData(1200, Qt::Vertical).toString(), QStringLiteral("Pr0"));
    }
}

// The slot's contents stay the same while columns five and six change with the model index: for 0
// the skip mark comes before the carrier, for 1 the secret number takes the first place and the
// skip mark moves to the second.
void TestMemoryGrid::headersAndColumnsPerModel_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<QString>("header5");
    QTest::addColumn<QString>("header6");
    QTest::addColumn<QString>("cell5");
    QTest::addColumn<QString>("cell6");
    QTest::newRow("J") << 0 << "Skip" << "Carrier" << "*" << "700Hz";
    QTest::newRow("E") << 1 << "Scrt" << "Skip" << "3" << "*";
    QTest::newRow("T") << 2 << "Skip" << "Carrier" << "*" << "-";
    QTest::newRow("K") << 3 << "Skip" << "Carrier" << "*" << "-";
}

void TestMemoryGrid::headersAndColumnsPerModel()
{
    QFETCH(int, modelIndex);
    testing::SetChannel(m_image, 0, 145.5, 0, 1, 24, 3, 4, 8, 16, 0.6);
    m_image.ModelIndex = modelIndex;
    m_page->setSelectedView(0);
    // This call alone has to bring the new headers and cells, because applyView is not called
    // here.
    m_page->modelIndexChanged();
    MemoryGridModel *model = m_page->grid()->gridModel();
    // QTEST fetches the named data column itself, so these four columns need no QFETCH.
    QTEST(model->headerData(4, Qt::Horizontal).toString(), "header5");
    QTEST(model->headerData(5, Qt::Horizontal).toString(), "header6");
    QTEST(model->index(0, 4).data().toString(), "cell5");
    QTEST(model->index(0, 5).data().toString(), "cell6");
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Frequency"));
    QCOMPARE(model->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Note"));
    // Column widths in twips at 15 twips a pixel; the note at least its own.
    QCOMPARE(m_page->grid()->columnWidth(0), Twips(1035));
    // 2055 twips are 137 pixels and the 1035 above are 69. The note is checked against a lower
    // bound because it also takes up the spare width.
    QVERIFY(m_page->grid()->columnWidth(9) >= Twips(2055));
}

// The 1210 rows of the full view do not fit the page's height and bring a vertical scroll bar; the
// 10 priority rows do without one.
void TestMemoryGrid::noteColumnFillsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("view");
    QTest::newRow("wide, scroll bar") << 900 << int(ViewAll);
    QTest::newRow("wide, no scroll bar") << 900 << int(ViewPriority);
    QTest::newRow("the window's width") << 620 << int(ViewAll);
    QTest::newRow("narrow") << 400 << int(ViewAll);
}

void TestMemoryGrid::noteColumnFillsTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, view);
    m_window->resize(width + 20, 700);
    m_page->resize(width, 560);
    m_page->setSelectedView(view);
    m_page->applyView();
    // Lets pending resize and layout events run, so that the widths read below belong to the new
    // size.
    QCoreApplication::processEvents();
    MemoryGrid *grid = m_page->grid();
    int others = 0;
    for (int c = 0; c < 9; ++c)
        others += grid->columnWidth(c);
    // The viewport's width leaves out the vertical scroll bar. If it were 880 and the nine other
    // columns took 450, the note would have to be exactly 430.
    const int note = grid->columnWidth(9);
    QVERIFY2(note >= Twips(2055), qPrintable(QString::number(note)));
    // No blank strip between the note and the scroll bar; a grid too narrow scrolls.
    if (grid->viewport()->width() >= others + Twips(2055))
        QCOMPARE(others + note, grid->viewport()->width());
    else
        QCOMPARE(note, Twips(2055));
}

// The tooltip exists where a note has text. An empty note and the frequency column answer with an
// invalid variant, for which a Qt view shows no tooltip.
void TestMemoryGrid::noteTooltipAndHeaderDoubleClick()
{
    const QString note = QStringLiteral("A note much longer than its column could ever show: Tower 2");
    testing::SetChannel(m_image, 3, 145.5);
    m_image.MemText[3][FieldNote] = note;
    m_image.MemText[4][FieldNote].clear();
    m_page->setSelectedView(0);
    m_page->applyView();
    MemoryGridModel *model = m_page->grid()->gridModel();
    QCOMPARE(model->index(3, 9).data(Qt::ToolTipRole).toString(), note);
    QVERIFY(!model->index(4, 9).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model->index(3, 0).data(Qt::ToolTipRole).isValid());

    // A double-click on a row number opens that row, as on a cell.
    QSignalSpy edit(m_page, &MemoryPage::editRequested);
    QHeaderView *numbers = m_page->grid()->verticalHeader();
    // The middle of section 3. Section positions are relative to the header's viewport, so the
    // click goes to the viewport and not to the header widget.
    const QPoint at(numbers->width() / 2, numbers->sectionViewportPosition(3) + numbers->sectionSize(3) / 2);
    QTest::mouseDClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(edit.count(), 1);
    // The section index 3 counts from 0 and the signal's row from 1, so 4 is expected.
    QCOMPARE(edit.first().first().toInt(), 4);
}

// A disabled slot keeps its text and is marked by colour and a struck-out font. The enabled
// neighbour is the control: without it, a grid that strikes every row would pass.
void TestMemoryGrid::disabledSlotsGreyAndStruck()
{
    testing::SetChannel(m_image, 0, 145.5);
    testing::SetChannel(m_image, 1, 146.5);
    m_image.MemEnable[0] = true;
    m_image.MemEnable[1] = false;
    m_page->setSelectedView(0);
    m_page->applyView();
    MemoryGridModel *model = m_page->grid()->gridModel();
    const QColor enabled = model->index(0, 0).data(Qt::ForegroundRole).value<QColor>();
    const QColor disabled = model->index(1, 0).data(Qt::ForegroundRole).value<QColor>();
    QVERIFY(enabled != disabled);
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("146.500000"));   // still shown
    QVERIFY(model->index(1, 3).data(Qt::FontRole).value<QFont>().strikeOut());
    // The note column has a font of its own, so the strike-out is checked on it separately from
    // the ordinary columns.
    QVERIFY(model->index(1, 9).data(Qt::FontRole).value<QFont>().strikeOut());
    QVERIFY(!model->index(0, 3).data(Qt::FontRole).value<QFont>().strikeOut());
}

// The text colour, the palette's disabled text colour and the background. The disabled colour is a
// starting point for the model, which may have to move it until it is readable.
void TestMemoryGrid::disabledRowsReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("grey");
    QTest::addColumn<QColor>("base");
    QTest::newRow("light, pale grey") << QColor(Qt::black) << QColor(0xbe, 0xbe, 0xbe) << QColor(Qt::white);
    // By the usual luminance formula this grey has about 4.9:1 on white, above the limit of 4.5,
    // so it has to come back unchanged.
    QTest::newRow("light, readable grey") << QColor(Qt::black) << QColor(0x70, 0x70, 0x70) << QColor(Qt::white);
    // About 3.2:1 on white: readable as a shape, not as text; moved darker to 4.5:1.
    QTest::newRow("light, grey of 3.2:1") << QColor(Qt::black) << QColor(0x8e, 0x8e, 0x8e) << QColor(Qt::white);
    // On a dark background the correction runs the other way: this grey has only about 2:1 and
    // must become lighter, not darker.
    QTest::newRow("dark") << QColor(0xee, 0xee, 0xee) << QColor(0x50, 0x50, 0x50) << QColor(0x20, 0x20, 0x20);
    // Contrast is at its highest here, yet a disabled row in the text colour could not be told
    // from an enabled one, so a different colour is still required.
    QTest::newRow("no disabled colour") << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::white);
}

void TestMemoryGrid::disabledRowsReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, grey);
    QFETCH(QColor, base);
    // The palette is global to the application. It is put back before the first check, because a
    // failing check leaves the function at once and would pass the altered palette on to later
    // tests.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Text, text);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    palette.setColor(QPalette::Active, QPalette::Base, base);
    QApplication::setPalette(palette);
    testing::SetChannel(m_image, 0, 145.5);
    testing::SetChannel(m_image, 1, 146.5);
    m_image.MemEnable[0] = true;
    m_image.MemEnable[1] = false;
    // Built while the test palette is in force. The roles are read after the old palette is back,
    // so the model must have taken its colours during construction.
    MemoryGridModel model(m_image);
    QApplication::setPalette(saved);

    const QColor enabled = model.index(0, 0).data(Qt::ForegroundRole).value<QColor>();
    const QColor disabled = model.index(1, 0).data(Qt::ForegroundRole).value<QColor>();
    const QColor background = model.index(1, 0).data(Qt::BackgroundRole).value<QColor>();
    QCOMPARE(background, base);
    QCOMPARE(enabled, text);
    // Grey: between the text and the background, never the text colour itself...
    QVERIFY(disabled != enabled);
    QVERIFY(MemoryGridModel::ContrastRatio(disabled, background) < MemoryGridModel::ContrastRatio(enabled, background));
    // ... and readable as text: a contrast of 4.5:1 at least.
    const double ratio = MemoryGridModel::ContrastRatio(disabled, background);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    // A grey that reads well already is kept.
    if (MemoryGridModel::ContrastRatio(grey, base) >= 4.5 && grey != text)
        QCOMPARE(disabled, grey);
    QVERIFY(model.index(1, 4).data(Qt::FontRole).value<QFont>().strikeOut());
}

void TestMemoryGrid::noteColumnFont()
{
    const QFont note = m_page->grid()->gridModel()->index(0, 9).data(Qt::FontRole).value<QFont>();
    QCOMPARE(note.families().value(0), NoteFontName());
    QVERIFY(note.families().size() > 2);   // fallbacks where the face is missing
    const QFont other = m_page->grid()->gridModel()->index(0, 0).data(Qt::FontRole).value<QFont>();
    QVERIFY(other.families().value(0) != NoteFontName());
}

// A new index in the selector stays pending while the selector has the focus, so stepping through
// its items does not redraw the grid each time.
void TestMemoryGrid::viewChangesWhenSelectorLosesFocus()
{
    QComboBox *bank = m_page->findChild<QComboBox *>(QStringLiteral("cbbBank"));
    QVERIFY(bank);
    // An item's index is its view number, which is why ViewPriority can be passed to
    // setCurrentIndex below.
    QCOMPARE(bank->count(), ViewCount);
    QCOMPARE(bank->itemText(51), QStringLiteral("Seach Pass"));
    QCOMPARE(bank->itemText(49), QStringLiteral("Bank 49"));
    bank->setFocus();
    // Focus changes arrive through window system events, so they are waited for. The selector must
    // really have the focus, or it could not lose it later.
    QTRY_VERIFY(bank->hasFocus());
    bank->setCurrentIndex(ViewPriority);
    QCOMPARE(m_page->grid()->gridModel()->rowCount(), int(m_image.BankSizes[0]));   // not yet
    m_elsewhere->setFocus();
    QTRY_COMPARE(m_page->grid()->gridModel()->rowCount(), 10);
    QCOMPARE(m_page->grid()->view(), int(ViewPriority));
}

// The row number is kept, not the slot: row 7 is slot 6 in the full view and slot 1206 in the
// priority view. A number beyond the new view's last row falls back to 1, as 150 does against 10
// rows.
void TestMemoryGrid::redrawKeepsRow_data()
{
    QTest::addColumn<int>("fromView");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toView");
    QTest::addColumn<int>("row");
    QTest::newRow("all 150 to priority") << int(ViewAll) << 150 << int(ViewPriority) << 1;
    QTest::newRow("all 7 to priority") << int(ViewAll) << 7 << int(ViewPriority) << 7;
    // The scan view has 100 rows, so 101 is the smallest number that falls back.
    QTest::newRow("all 101 to scan") << int(ViewAll) << 101 << int(ViewProgramScan) << 1;
    QTest::newRow("same view") << int(ViewAll) << 1100 << int(ViewAll) << 1100;
}

void TestMemoryGrid::redrawKeepsRow()
{
    QFETCH(int, fromView);
    QFETCH(int, fromRow);
    QFETCH(int, toView);
    MemoryGrid *grid = m_page->grid();
    m_page->setSelectedView(fromView);
    m_page->applyView();
    grid->selectRow(fromRow);
    m_page->setSelectedView(toView);
    m_page->applyView();
    QTEST(grid->currentRow(), "row");
    QFETCH(int, row);
    // currentRow counts from 1 and the index from 0. Qt keeps the current index and the selection
    // apart, so both are checked.
    QCOMPARE(grid->currentIndex().row(), row - 1);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
}

// Without rows there is no row 1 to fall back to, so nothing may be selected.
void TestMemoryGrid::emptyBankHasNoRow()
{
    m_image.BankSizes[12] = 0;
    m_page->setSelectedView(12);
    m_page->applyView();
    QCOMPARE(m_page->grid()->gridModel()->rowCount(), 0);
    QVERIFY(m_page->grid()->selectionModel()->selectedRows().isEmpty());
}

// Edits through the document reach the grid by themselves: an edit of a slot shown draws
// it again keeping the row, an edit elsewhere draws nothing, and a bank size change
// rebuilds the rows from the new boundaries.
void TestMemoryGrid::gridFollowsTheDocument()
{
    MemoryGrid *grid = m_page->grid();
    m_page->setSelectedView(2);   // bank 2: slots 100..349
    m_page->applyView();
    grid->selectRow(4);
    // The spies start after the view and the row are set, so the redraws of the set-up are not
    // counted.
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(grid->model(), &QAbstractItemModel::modelReset);

    m_doc.runChannelCommand(ChannelCommand::Clear, 0, 6);   // slot 5, bank 0: not shown
    QCOMPARE(changed.count() + reset.count(), 0);
    m_doc.runChannelCommand(ChannelCommand::Disable, 2, 4);   // slot 103, shown
    // One dataChanged and no reset: a reset makes a view drop its current index and selection,
    // which would then have to be restored.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(grid->currentRow(), 4);
    QVERIFY(!m_image.MemEnable[103]);

    // leaveBankBox takes the texts of all the banks, so the present ones are copied and the one
    // for bank 0 is replaced.
    std::array<QString, BankCount> texts;
    for (int i = 0; i < BankCount; ++i)
        texts[i] = m_image.BankText[i];
    texts[0] = QStringLiteral("98");
    m_doc.leaveBankBox(0, texts[0], texts, true);
    QCOMPARE(reset.count(), 1);
    // The new text for bank 0 moves the start of bank 2 from slot 100 to 98, so the view has to
    // fetch its range again although bank 2's own text is unchanged.
    QCOMPARE(grid->gridModel()->range().first, 98);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), m_image.MemText[98][FieldFrequency]);
    QCOMPARE(grid->currentRow(), 4);   // the row stays where it was
}

QTEST_MAIN(TestMemoryGrid)
#include "tst_memorygrid.moc"
