// SPDX-License-Identifier: GPL-3.0-or-later
// The channel command buttons of the memory page: confirmations and Cancel, redraws,
// the Up/Down row moves and the mouse release that keeps one row.
#include "document_fixture.h"
#include "document/document.h"
#include "scriptedmessageboxes.h"
#include "editor/channelcommands.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "model_fixtures.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tqm4;

// Presses the channel buttons of a real memory page and compares the image, the selection and the
// recorded boxes with what each command should leave. Every test starts from a full image cut into
// small banks, so that bank 2 has neighbours on both sides and a command that strays over its edge
// shows up. Rows are selected through the grid or with simulated clicks, the answer to a
// confirmation is scripted before the button is pressed, and the image is read back through a
// reference into the document.
class TestChannelCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void confirmed_data();
    void confirmed();
    void enableDisableButtons();
    void upDownScrolling();
    void mouseDragKeepsLastRow();
    void commandsOnASelection_data();
    void commandsOnASelection();
    void confirmationCountsTheRows_data();
    void confirmationCountsTheRows();

private:
    // A button that is not found fails the test by name, but returns from this helper alone; the
    // caller goes on.
    void click(const char *name)
    {
        auto *b = m_page->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        b->click();
    }
    Document m_doc;
    // Refers to the image of m_doc, so m_doc must stay declared above it.
    CloneImage &m_image = DocumentFixture::image(m_doc);
    ScriptedMessageBoxes m_messages;
    MemoryPage *m_page = nullptr;
};

void TestChannelCommands::init()
{
    m_image = testing::FullImage();
    // Banks 0 and 1 take slots 0 to 9 and 10 to 14, so bank 2 begins at slot 15 and its 200 slots
    // end at 214. Grid row r of bank 2 is therefore slot 14 + r.
    m_image.BankSizes.fill(0);
    m_image.BankSizes[0] = 10;
    m_image.BankSizes[1] = 5;
    m_image.BankSizes[2] = 200;
    // The image was written directly, so the flag is reset by hand; the tests read isModified() as
    // the effect of the button alone.
    DocumentFixture::setModified(m_doc, false);
    m_messages.clear();
    m_page = new MemoryPage(m_doc, m_messages);
    m_page->resize(620, 420);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // The rows used in the tests are those of bank 2, so its view has to be applied before a row
    // is selected.
    m_page->setSelectedView(2);
    m_page->applyView();
}

void TestChannelCommands::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

void TestChannelCommands::confirmed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("ok");
    QTest::newRow("clear OK") << "cmbClear" << "Are you sure that you want to do the clear?" << true;
    QTest::newRow("clear Cancel") << "cmbClear" << "Are you sure that you want to do the clear?" << false;
    QTest::newRow("clear all OK") << "cmbClAll" << "Are you sure that you want to clear all memory?" << true;
    QTest::newRow("clear all Cancel") << "cmbClAll" << "Are you sure that you want to clear all memory?" << false;
}

void TestChannelCommands::confirmed()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(bool, ok);
    // Cancel is checked against this copy: the texts must be the same as before the click.
    const CloneImage before = m_image;
    m_page->grid()->selectRow(3);   // slot 17
    m_messages.answers = {ok ? MessageBoxes::Answer::Ok : MessageBoxes::Answer::Cancel};
    click(button.toLatin1().constData());
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Confirm), 1);
    QCOMPARE(m_messages.shown.first().title, QStringLiteral("CLEAR OK"));
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("Clear can be undone with Edit > Undo.\r\n") + question);
    QCOMPARE(m_doc.isModified(), ok);
    if (!ok) {
        QCOMPARE(m_image.MemText, before.MemText);
        return;
    }
    // The two buttons share these checks: Clear empties slot 17 alone, Clear All the whole bank up
    // to slot 214.
    const bool all = button == QLatin1String("cmbClAll");
    QVERIFY(!IsSlotFilled(m_image, 17));
    QCOMPARE(IsSlotFilled(m_image, 18), !all);
    QCOMPARE(IsSlotFilled(m_image, 214), !all);
    QVERIFY(IsSlotFilled(m_image, 14));    // bank 1 untouched
    QVERIFY(IsSlotFilled(m_image, 215));   // bank 3 untouched
    QCOMPARE(m_page->grid()->currentRow(), 3);
    // Row 3 is model row 2; its first column must be blank, so the grid has followed the image and
    // not kept the old text.
    QCOMPARE(m_page->grid()->gridModel()->index(2, 0).data().toString(), QString());
}

void TestChannelCommands::enableDisableButtons()
{
    m_page->grid()->selectRow(1);            // slot 15: 15 % 3 == 0, disabled
    click("cmbEnable");
    QVERIFY(m_image.MemEnable[15]);
    QVERIFY(m_doc.isModified());
    click("cmbDisable");
    QVERIFY(!m_image.MemEnable[15]);
    // A frequency of 0 makes a slot empty. Enable All has to pass over it, so slot 16 is the one
    // in the bank that stays disabled.
    m_image.MemValue[16][FieldFrequency] = 0;   // slot 16 empty
    click("cmbEnAll");
    for (int s = 15; s < 215; ++s)
        QCOMPARE(m_image.MemEnable[s], s != 16);
    click("cmbDisAll");
    for (int s = 15; s < 215; ++s)
        QVERIFY(!m_image.MemEnable[s]);
    QVERIFY(m_image.MemEnable[14]);          // 14 % 3 != 0: another bank, untouched
    // None of the four buttons asks for a confirmation.
    QVERIFY(m_messages.shown.isEmpty());
}

// Command4 moves the current row down by one and Command5 up by one. The view scrolls just as far
// as needed to keep the row visible, and both ends of the bank stop the movement.
void TestChannelCommands::upDownScrolling()
{
    MemoryGrid *grid = m_page->grid();
    grid->selectRow(1);
    grid->setTopRow(1);
    // 13 steps down from row 1 end at row 14. With row 1 on top 13 rows fit, so the last step
    // scrolls by one and row 2 becomes the top row.
    for (int i = 0; i < 13; ++i)
        click("Command4");
    QCOMPARE(grid->currentRow(), 14);
    QCOMPARE(grid->topRow(), 2);
    // Moving must carry the selection along, not add a row to it.
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    click("Command5");
    QCOMPARE(grid->currentRow(), 13);
    // Row 13 is still in view, so going up by one does not scroll.
    QCOMPARE(grid->topRow(), 2);
    grid->selectRow(200);
    click("Command4");
    QCOMPARE(grid->currentRow(), 200);       // the last row stays
    grid->selectRow(1);
    click("Command5");
    QCOMPARE(grid->currentRow(), 1);
    // Moving through the rows is no edit.
    QVERIFY(!m_doc.isModified());
}

void TestChannelCommands::mouseDragKeepsLastRow()
{
    MemoryGrid *grid = m_page->grid();
    grid->setTopRow(1);
    // Model rows count from 0: index 3 is row 4, and index 8 below is row 9.
    const QPoint from = grid->visualRect(grid->model()->index(3, 2)).center();
    const QPoint to = grid->visualRect(grid->model()->index(8, 2)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    // Built by hand so that it says the left button is held; the view extends the selection on a
    // move only with that button down.
    QMouseEvent move(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 6);   // rows 4..9 during the drag
    // Letting go drops the range and keeps the row under the mouse, row 9, as both current and
    // selected.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(grid->currentRow(), 9);
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().row(), 8);
}

void TestChannelCommands::commandsOnASelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("clicks");   // rows of bank 2, "s" a Shift click, "c" a Ctrl click
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("ok");
    // Rows 3 to 8 of bank 2, each 14 lower than its slot.
    const QList<int> range{17, 18, 19, 20, 21, 22};
    // Rows 3, 5 and 8, with the rows between them left out.
    const QList<int> picked{17, 19, 22};
    QTest::newRow("clear, shift") << "cmbClear" << "3 s8" << range << true;
    QTest::newRow("clear, ctrl: exactly the rows clicked") << "cmbClear" << "3 c5 c8" << picked << true;
    // The Shift click takes rows 3 to 8; the Ctrl clicks then remove rows 4 and 6, which are slots
    // 18 and 20.
    QTest::newRow("clear, ctrl takes a row away again") << "cmbClear" << "3 s8 c4 c6" << QList<int>{17, 19, 21, 22} << true;
    QTest::newRow("clear, two rows") << "cmbClear" << "3 c4" << QList<int>{17, 18} << true;
    QTest::newRow("clear cancelled") << "cmbClear" << "3 s8" << range << false;
    QTest::newRow("enable, shift") << "cmbEnable" << "3 s8" << range << true;
    // Clicked from the bottom up, yet the slots are expected in ascending order.
    QTest::newRow("enable, ctrl") << "cmbEnable" << "8 c3 c5" << picked << true;
    QTest::newRow("disable, ctrl") << "cmbDisable" << "3 c5 c8" << picked << true;
    // Row 3 is added and taken away again, so it was clicked last but only row 5, slot 19, is
    // selected.
    QTest::newRow("disable, one row that is not the current one") << "cmbDisable" << "5 c3 c3" << QList<int>{19} << true;
}

// Rows of bank 2 (row r is slot 14 + r) selected with clicks, Shift clicks and Ctrl clicks:
// a Ctrl click adds or takes away one row, a Shift click extends a range, and the commands
// act on exactly the rows selected.
void TestChannelCommands::commandsOnASelection()
{
    QFETCH(QString, button);
    QFETCH(QString, clicks);
    QFETCH(QList<int>, expected);
    QFETCH(bool, ok);
    MemoryGrid *grid = m_page->grid();
    // The clicks go to positions inside the viewport, so the rows used must be in view.
    grid->setTopRow(1);
    // Slot 19 is row 5, which several selections include: Enable has to leave it disabled because
    // it is empty.
    m_image.MemValue[19][FieldFrequency] = 0;   // slot 19 empty
    m_image.MemEnable[19] = false;
    // The other slots start in the state opposite to the one Enable or Disable sets, so that a
    // command which does nothing is noticed. Slots 16 and 23 lie just outside the range.
    for (int slot = 16; slot <= 23; ++slot)
        if (slot != 19)
            m_image.MemEnable[slot] = button == QLatin1String("cmbDisable");
    const CloneImage before = m_image;
    const auto at = [grid](int row) { return grid->visualRect(grid->model()->index(row - 1, 2)).center(); };
    for (const QString &click : clicks.split(QLatin1Char(' '))) {
        Qt::KeyboardModifiers modifiers;
        QString row = click;
        if (click.startsWith(QLatin1Char('s')))
            modifiers = Qt::ShiftModifier;
        else if (click.startsWith(QLatin1Char('c')))
            modifiers = Qt::ControlModifier;
        // The letter in front is cut off, leaving the row number: "s8" becomes 8 with Shift held.
        if (modifiers)
            row = click.mid(1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, at(row.toInt()));
    }
    QCOMPARE(m_page->selectedSlots(), expected);

    // Watched from here on, so that the signals counted come from the command and not from the
    // preparation above.
    QSignalSpy changed(&m_doc, &Document::slotsChanged);
    // Enable and Disable take no answer; it stays in the script until init() clears it.
    m_messages.answers = {ok ? MessageBoxes::Answer::Ok : MessageBoxes::Answer::Cancel};
    click(button.toLatin1().constData());
    // Clear asks once; on several rows its question says how many. The others ask nothing.
    const bool clear = button == QLatin1String("cmbClear");
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Confirm), clear ? 1 : 0);
    if (clear)
        QCOMPARE(m_messages.shown.first().text,
                 QStringLiteral("Clear can be undone with Edit > Undo.\r\nClear the %1 selected channels?").arg(expected.size()));
    if (!ok) {
        QCOMPARE(m_image.MemText, before.MemText);
        QCOMPARE(m_image.MemEnable, before.MemEnable);
        QVERIFY(!m_doc.isModified());
        QCOMPARE(changed.count(), 0);
        return;
    }
    QVERIFY(m_doc.isModified());
    // One change for the whole selection, and only the selected expected changed.
    QCOMPARE(changed.count(), 1);
    // The signal carries the first slot and the length of the span, gaps included: for slots 17,
    // 19 and 22 it says 17 and 22 - 17 + 1 = 6.
    QCOMPARE(changed.first().at(0).toInt(), expected.first());
    QCOMPARE(changed.first().at(1).toInt(), expected.last() - expected.first() + 1);
    // Slots 16 and 23 border the range and 215 belongs to the next bank; with the gaps inside a
    // Ctrl selection they must be as they were.
    for (int slot : {16, 17, 18, 19, 20, 21, 22, 23, 215}) {
        if (expected.contains(slot)) {
            if (clear) {
                QVERIFY(!IsSlotFilled(m_image, slot));
                QCOMPARE(m_image.MemText[slot][FieldNote], QString());
            }
            // Of the selected slots only those under Enable end up enabled, save the empty slot
            // 19; Clear and Disable leave them disabled.
            const bool enabled = button == QLatin1String("cmbEnable") && slot != 19;
            QCOMPARE(m_image.MemEnable[slot], enabled);
        } else {
            QCOMPARE(m_image.MemText[slot], before.MemText[slot]);
            QCOMPARE(m_image.MemEnable[slot], before.MemEnable[slot]);
        }
    }
    // The selection stays for the next command, and the grid shows what the image holds.
    if (expected.size() > 1)
        QCOMPARE(m_page->selectedSlots(), expected);
    QCOMPARE(grid->gridModel()->index(5, 0).data().toString(), m_image.MemText[20][FieldFrequency]);   // row 6: slot 20
}

void TestChannelCommands::confirmationCountsTheRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("question");
    QTest::newRow("two") << 2 << "Clear the 2 selected channels?";
    QTest::newRow("five") << 5 << "Clear the 5 selected channels?";
}

// The question is built without a page or a click, from the command and the number of rows.
void TestChannelCommands::confirmationCountsTheRows()
{
    QFETCH(int, count);
    QFETCH(QString, question);
    // The confirmation's first line stays on its own line above the question.
    const QString text = MemoryPage::selectionQuestion(MemoryPage::SelectionCommand::Clear, count);
    // The part before the first line break is taken from the single-channel confirmation, so the
    // two texts cannot drift apart unnoticed.
    QCOMPARE(text, ConfirmationText(ChannelCommand::Clear).section(QStringLiteral("\r\n"), 0, 0)
                       + QStringLiteral("\r\n") + question);
    // Cut has a first line of its own.
    QCOMPARE(MemoryPage::selectionQuestion(MemoryPage::SelectionCommand::Cut, count),
             QStringLiteral("Cut can be undone with Edit > Undo.\r\nCut the %1 selected channels?").arg(count));
}

QTEST_MAIN(TestChannelCommands)
#include "tst_channelcommands.moc"
