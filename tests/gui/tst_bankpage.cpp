// SPDX-License-Identifier: GPL-3.0-or-later
// The bank page: the size boxes' keyboard and focus rules, the over-1000 message, the
// link check boxes.
#include "document_fixture.h"
#include "scriptedmessageboxes.h"
#include "settings/defaults.h"
#include "editor/bankpage.h"
#include "document/document.h"
#include "editor/ui/bankpagewidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tqm4;

// Drives a real bank page with keys, focus and clicks, and checks both what it shows and what
// reaches the image. Each test function and data row starts with the startup image and a new page,
// while the document and the message-box double live as long as the test object and are put back
// by hand. Typed sizes are checked after the box has lost the focus, so the tests type and then
// move on to the next box. The expected numbers rest on the startup bank sizes, which add up to
// 1000.
class TestBankPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndNames();
    void typingAndLeaving_data();
    void typingAndLeaving();
    void overLimitMessage();
    void keyboardMoves_data();
    void keyboardMoves();
    void tabbingLeavesModifiedAlone();
    void linkOnEmptyBankClearsItself();
    void zeroSizeClearsLink();

private:
    QLineEdit *box(int i) { return m_page->findChild<QLineEdit *>(QStringLiteral("txtBank_%1").arg(i)); }
    QCheckBox *link(int i) { return m_page->findChild<QCheckBox *>(QStringLiteral("chkLink_%1").arg(i)); }
    // Moves the focus to the next box and waits for it. A failed wait returns from this helper
    // alone: the calling test runs on, with the failure recorded.
    void leave(int i)
    {
        box(NextBankBox(i))->setFocus();
        QTRY_VERIFY(box(NextBankBox(i))->hasFocus());
    }

    Document m_doc;
    // Refers to the image of m_doc, so m_doc must stay declared above it.
    CloneImage &m_image = DocumentFixture::image(m_doc);
    ScriptedMessageBoxes m_messages;
    BankPageWidget *m_page = nullptr;
};

void TestBankPage::init()
{
    m_image = StartupImage();
    // The image was replaced directly, not through an edit; settling leaves the document
    // unmodified, which the tests of isModified() start from.
    DocumentFixture::settle(m_doc);
    m_messages.clear();
    m_page = new BankPageWidget(m_doc, m_messages);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // A box reports the focus only in an active window, and the tests wait for hasFocus().
    m_page->activateWindow();
    QTRY_VERIFY(m_page->isActiveWindow());
}

void TestBankPage::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

void TestBankPage::layoutAndNames()
{
    for (int i = 0; i < BankCount; ++i) {
        QVERIFY(box(i));
        QVERIFY(link(i));
        QCOMPARE(box(i)->maxLength(), 4);
        QCOMPARE(box(i)->text(), m_image.BankText[i]);
    }
    // Bank i sits in column i / 10, row i % 10: bank 17 under bank 10, right of bank 7.
    QCOMPARE(box(17)->x(), box(10)->x());
    QVERIFY(box(17)->x() > box(7)->x());
    QCOMPARE(box(17)->y(), box(7)->y());
    QVERIFY(link(17)->x() > box(17)->x());
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("lblAll"))->text(), QStringLiteral("1000"));
    QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("cmbReadBank")));
    QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("cmbWriteBank")));
}

void TestBankPage::typingAndLeaving_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total");
    // Bank 2 already holds 150, so the total stays at 1000 once the leading zero is gone.
    QTest::newRow("leading zeros") << 2 << "0150" << "150" << "1000";
    // The x is dropped and 90 is left: bank 3 goes down from 100 by 10, and the total from 1000 to
    // 990.
    QTest::newRow("letters discarded") << 3 << "9x0" << "90" << "990";
    // A size this large gives back the old 100 without a message box, unlike a total over the
    // limit.
    QTest::newRow("5000 set back") << 3 << "5000" << "100" << "1000";
    // Bank 9 held 50, hence 1000 - 50 = 950.
    QTest::newRow("empty is 0") << 9 << "" << "0" << "950";
}

void TestBankPage::typingAndLeaving()
{
    QFETCH(int, bank);
    QFETCH(QString, keys);
    box(bank)->setFocus();
    QTRY_VERIFY(box(bank)->hasFocus());
    QTRY_COMPARE(box(bank)->selectedText(), box(bank)->text());   // the whole text selected
    box(bank)->clear();
    QTest::keyClicks(box(bank), keys);
    leave(bank);
    QTEST(box(bank)->text(), "shown");
    QTEST(m_page->findChild<QLabel *>(QStringLiteral("lblAll"))->text(), "total");
    QCOMPARE(m_messages.shown.size(), 0);
}

void TestBankPage::overLimitMessage()
{
    // The startup sizes use up all 1000 channels, so a single one in bank 20 makes 1001.
    box(20)->setFocus();
    QTRY_VERIFY(box(20)->hasFocus());
    QTest::keyClicks(box(20), QStringLiteral("1"));
    leave(20);
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().title, BankTotalTitle);
    QCOMPARE(m_messages.shown.first().text,
             QStringLiteral("The total of the number of channels exceeds 1000.\r\n"
                            "Please set for the total of the channel to become 1000 or less."));
    QCOMPARE(box(20)->text(), QStringLiteral("0"));
    QCOMPARE(int(m_image.BankSizes[20]), 0);
}

void TestBankPage::keyboardMoves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    QTest::newRow("enter 49 to 0") << 49 << int(Qt::Key_Return) << 0 << 0;
    QTest::newRow("down") << 5 << int(Qt::Key_Down) << 0 << 6;
    QTest::newRow("up 0 to 49") << 0 << int(Qt::Key_Up) << 0 << 49;
    QTest::newRow("shift up stays") << 7 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 7;
}

void TestBankPage::keyboardMoves()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    box(from)->setFocus();
    QTRY_VERIFY(box(from)->hasFocus());
    QTest::keyClick(box(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QFETCH(int, to);
    QTRY_VERIFY(box(to)->hasFocus());
}

// Passing through the boxes is no edit (the save question must not ask for it); nor is
// typing the value it holds; typing another one is.
void TestBankPage::tabbingLeavesModifiedAlone()
{
    QVERIFY(!m_doc.isModified());
    box(0)->setFocus();
    QTRY_VERIFY(box(0)->hasFocus());
    leave(0);
    leave(1);
    QVERIFY(!m_doc.isModified());
    box(2)->selectAll();
    // The box holds 150 and gets 150 again: the value counts, not the keystrokes.
    QTest::keyClicks(box(2), m_image.BankText[2]);
    leave(2);
    QVERIFY(!m_doc.isModified());
    box(2)->setFocus();
    box(2)->selectAll();
    // 140 against the 150 held is a real change, and being smaller it keeps the total within the
    // limit, at 990.
    QTest::keyClicks(box(2), QStringLiteral("140"));
    leave(2);
    QVERIFY(m_doc.isModified());
}

void TestBankPage::linkOnEmptyBankClearsItself()
{
    // The box unticks itself again within the click, and neither the flag nor the modified state
    // may show a trace of it.
    link(30)->click();
    QVERIFY(!link(30)->isChecked());
    QVERIFY(!m_image.LinkFlags[30]);
    QVERIFY(!m_doc.isModified());
    link(1)->click();
    QVERIFY(link(1)->isChecked());
    QVERIFY(m_image.LinkFlags[1]);
    QVERIFY(m_doc.isModified());
}

void TestBankPage::zeroSizeClearsLink()
{
    // The tick has to be there first, or its absence after the size change would prove nothing.
    QTest::mouseClick(link(4), Qt::LeftButton);
    QVERIFY(link(4)->isChecked());
    box(4)->setFocus();
    QTRY_VERIFY(box(4)->hasFocus());
    box(4)->selectAll();
    QTest::keyClicks(box(4), QStringLiteral("0"));
    leave(4);
    QVERIFY(!link(4)->isChecked());
    QVERIFY(!m_image.LinkFlags[4]);
    QCOMPARE(int(m_image.BankSizes[50]), 100);
}

// The class with Q_OBJECT is declared in this .cpp file, so its moc output has to be included
// below it.
QTEST_MAIN(TestBankPage)
#include "tst_bankpage.moc"
