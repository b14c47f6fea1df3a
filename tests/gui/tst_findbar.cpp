// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar of the Memory page: what it finds, the order and the count of Next and
// Previous, the view switched to the slot's, the keys, the count following edits, and
// the lock while a transfer runs.
#include "document_fixture.h"
#include "editor/channelcommands.h"
#include "document/document.h"
#include "editor/ui/findbar.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "scriptedmessageboxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tqm4;

class TestFindBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void counts_data();
    void counts();
    void nextAndPreviousSwitchTheView();
    void keys();
    void escapeWithTheFocusElsewhereOnThePage();
    void countFollowsEdits();
    void lockedWhileATransferRuns();

private:
    FindBar *bar() const { return m_page->findBar(); }
    void type(const QString &query)
    {
        bar()->queryBox()->clear();
        QTest::keyClicks(bar()->queryBox(), query);
    }
    QString count() const { return bar()->countLabel()->text(); }

    Document m_doc;
    CloneImage &m_image = DocumentFixture::image(m_doc);
    ScriptedMessageBoxes m_messages;
    MemoryPage *m_page = nullptr;
};

// Banks 0, 1 and 2 hold 10, 5 and 200 channels; slots 215..999 are in no bank. Six
// programmed slots, every other slot empty.
void TestFindBar::init()
{
    m_image = testing::FullImage();
    for (int s = 0; s < SlotCount; ++s)
        ClearSlot(m_image, s);
    m_image.BankSizes.fill(0);
    m_image.BankSizes[0] = 10;
    m_image.BankSizes[1] = 5;
    m_image.BankSizes[2] = 200;
    const struct { int slot; double mhz; const char *note; } channels[] = {
        {3, 145.5, "Tower"},              // bank 0, row 4
        {12, 144.8, "repeater north"},    // bank 1, row 3
        {500, 145.5, ""},                 // in no bank: "All", row 501
        {1001, 146.0, "Tower east"},      // "Program Scan", row 2 ("0B")
        {1150, 145.5, ""},                // "Seach Pass", row 51
        {1205, 430.0, "TOWER"},           // "Priority", row 6
    };
    for (const auto &c : channels) {
        testing::SetChannel(m_image, c.slot, c.mhz);
        m_image.MemText[c.slot][FieldNote] = QString::fromLatin1(c.note);
        m_image.MemEnable[c.slot] = true;
    }
    DocumentFixture::setModified(m_doc, false);
    m_messages.clear();
    m_page = new MemoryPage(m_doc, m_messages);
    m_page->resize(620, 460);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    m_page->showView(2);
    m_page->grid()->selectRow(1);   // slot 15
    QVERIFY(bar()->isHidden());
    m_page->openFind();
    QVERIFY(bar()->isVisible());
}

void TestFindBar::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

void TestFindBar::counts_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<QString>("count");
    QTest::newRow("frequency") << "145.5" << QList<int>{3, 500, 1150} << "3 matches";
    QTest::newRow("frequency to the Hz") << "145.500001" << QList<int>{} << "No match";
    QTest::newRow("range") << "144-146" << QList<int>{3, 12, 500, 1001, 1150} << "5 matches";
    QTest::newRow("range reversed, blanks") << " 146 - 145 " << QList<int>{3, 500, 1001, 1150} << "4 matches";
    QTest::newRow("note, any case") << "tower" << QList<int>{3, 1001, 1205} << "3 matches";
    QTest::newRow("one note") << "north" << QList<int>{12} << "1 match";
    QTest::newRow("nothing") << "Airport" << QList<int>{} << "No match";
    QTest::newRow("empty") << "" << QList<int>{} << "";
}

void TestFindBar::counts()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, found);
    QFETCH(QString, count);
    type(query);
    QCOMPARE(bar()->matches(), found);
    QCOMPARE(this->count(), count);
    // Typing alone does not jump; Next and Previous work only when there is a match.
    QCOMPARE(m_page->shownView(), 2);
    QCOMPARE(bar()->nextButton()->isEnabled(), !found.isEmpty());
    QCOMPARE(bar()->previousButton()->isEnabled(), !found.isEmpty());
    // Next goes on from the current slot (15), round the end.
    bar()->nextButton()->click();
    int next = found.isEmpty() ? 15 : found.first();
    for (int slot : std::as_const(found))
        if (slot > 15) {
            next = slot;
            break;
        }
    QCOMPARE(m_page->currentSlot(), next);
}

void TestFindBar::nextAndPreviousSwitchTheView()
{
    QComboBox *selector = m_page->bankSelector();
    type(QStringLiteral("145.5"));
    // From slot 15 on: the slot in no bank, shown in "All".
    bar()->nextButton()->click();
    QCOMPARE(m_page->currentSlot(), 500);
    QCOMPARE(m_page->shownView(), int(ViewAll));
    QCOMPARE(selector->currentIndex(), int(ViewAll));
    QCOMPARE(m_page->grid()->currentRow(), 501);
    QCOMPARE(count(), QStringLiteral("2 of 3"));
    bar()->nextButton()->click();
    // Slot 1150 is shown in "All" already: the view stays.
    QCOMPARE(m_page->currentSlot(), 1150);
    QCOMPARE(m_page->shownView(), int(ViewAll));
    QCOMPARE(count(), QStringLiteral("3 of 3"));
    // Round the end to the first: the view stays "All", which holds slot 3 too.
    bar()->nextButton()->click();
    QCOMPARE(m_page->currentSlot(), 3);
    QCOMPARE(count(), QStringLiteral("1 of 3"));
    bar()->previousButton()->click();
    QCOMPARE(m_page->currentSlot(), 1150);
    QCOMPARE(count(), QStringLiteral("3 of 3"));

    // From a bank view, a slot of another bank switches to that bank; rows stay slots.
    m_page->showView(1);
    m_page->grid()->selectRow(1);   // slot 10
    type(QStringLiteral("tower"));
    bar()->previousButton()->click();
    QCOMPARE(m_page->currentSlot(), 3);
    QCOMPARE(m_page->shownView(), 0);
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(m_page->grid()->currentRow(), 4);
    QCOMPARE(m_page->grid()->dataRowCount(), 10);   // the whole bank, not the matches
    QCOMPARE(m_doc.selectedView(), 0);             // transfers take the view shown
    bar()->nextButton()->click();
    QCOMPARE(m_page->shownView(), int(ViewProgramScan));
    QCOMPARE(m_page->grid()->currentRow(), 2);
    QCOMPARE(m_page->grid()->dataRowCount(), 100);
    bar()->nextButton()->click();
    QCOMPARE(m_page->shownView(), int(ViewPriority));
    QCOMPARE(m_page->grid()->currentRow(), 6);
    // Next goes on from the row the user is on.
    m_page->showView(2);
    m_page->grid()->selectRow(1);
    bar()->nextButton()->click();
    QCOMPARE(m_page->currentSlot(), 1001);
    QVERIFY(!m_doc.isModified());   // finding is no edit
}

void TestFindBar::keys()
{
    QLineEdit *box = bar()->queryBox();
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page));
    m_page->grid()->setFocus();
    m_page->openFind();
    QVERIFY(box->hasFocus());   // Ctrl+F puts the focus where the query is typed
    type(QStringLiteral("145.5"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_page->currentSlot(), 500);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_page->currentSlot(), 1150);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(m_page->currentSlot(), 500);
    QSignalSpy closed(bar(), &FindBar::closed);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(bar()->isHidden());
    QCOMPARE(closed.count(), 1);
    QVERIFY(m_page->grid()->hasFocus());   // back in the grid
    // Opened again: the query kept and selected, ready to be typed over.
    m_page->openFind();
    QVERIFY(bar()->isVisible());
    QCOMPARE(box->text(), QStringLiteral("145.5"));
    QCOMPARE(box->selectedText(), QStringLiteral("145.5"));
}

void TestFindBar::escapeWithTheFocusElsewhereOnThePage()
{
    // "Escape closes the bar" wherever the focus is on the page: the grid, the selector.
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page));
    for (QWidget *focus : {static_cast<QWidget *>(m_page->grid()), static_cast<QWidget *>(m_page->bankSelector())}) {
        m_page->openFind();
        QVERIFY(bar()->isVisible());
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(bar()->isHidden());
    }
    // With the bar closed, Escape in the grid is the grid's own again (nothing happens).
    m_page->grid()->setFocus();
    QTest::keyClick(m_page->grid(), Qt::Key_Escape);
    QVERIFY(bar()->isHidden());
}

void TestFindBar::countFollowsEdits()
{
    type(QStringLiteral("tower"));
    bar()->nextButton()->click();
    QCOMPARE(m_page->currentSlot(), 1001);
    QCOMPARE(count(), QStringLiteral("2 of 3"));

    // Another slot's note edited: one more match, the place kept.
    m_image.MemText[700][FieldNote] = QStringLiteral("water tower");
    m_doc.announce(Document::Slots);
    QCOMPARE(count(), QStringLiteral("3 of 4"));
    // The slot found cleared by a channel command: no place, one match fewer.
    m_messages.answers = {MessageBoxes::Answer::Ok};
    m_page->runCommand(ChannelCommand::Clear);
    QVERIFY(m_messages.count(ScriptedMessageBoxes::Kind::Confirm) == 1);
    QCOMPARE(m_image.MemText[1001][FieldNote], QString());
    QCOMPARE(count(), QStringLiteral("3 matches"));
    QCOMPARE(bar()->matches(), (QList<int>{3, 700, 1205}));
    // Cut takes one away too.
    m_doc.cutSlots({1205});
    QCOMPARE(count(), QStringLiteral("2 matches"));
    bar()->nextButton()->click();
    QCOMPARE(m_page->currentSlot(), 3);   // round the end from slot 1001
    QCOMPARE(count(), QStringLiteral("1 of 2"));

    // Closed, the bar follows nothing; opened again, it counts what the image holds.
    bar()->closeBar();
    m_doc.cutSlots({3});
    m_page->openFind();
    QCOMPARE(count(), QStringLiteral("1 match"));
}

void TestFindBar::lockedWhileATransferRuns()
{
    type(QStringLiteral("tower"));
    m_page->setLocked(true);
    m_doc.setLocked(true);
    QVERIFY(!bar()->isEnabled());
    m_page->showSlot(1205);               // a jump would switch the view the transfer took
    QCOMPARE(m_page->shownView(), 2);
    bar()->closeBar();
    m_page->openFind();
    QVERIFY(bar()->isHidden());
    m_doc.setLocked(false);
    m_page->setLocked(false);
    m_page->openFind();
    QVERIFY(bar()->isEnabled());
    bar()->nextButton()->click();
    QCOMPARE(m_page->currentSlot(), 1001);
}

QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
