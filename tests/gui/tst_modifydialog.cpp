// SPDX-License-Identifier: GPL-3.0-or-later
// The channel edit dialog as a user drives it: filling, the keystroke filter, the checks
// when a box is left, OK and Cancel, and the VFO mode.
#include "document_fixture.h"
#include "document/document.h"
#include "scriptedmessageboxes.h"
#include "settings/defaults.h"
#include "editor/channeledit.h"
#include "model/memoryview.h"
#include "editor/ui/modifydialog.h"
#include "model_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tqm4;

// Opens the channel edit dialog on a slot or a VFO band, works its controls by object name and
// then reads the result from the controls, the scripted message boxes and the image. One dialog
// object serves all the openings within a test, which is what lets the tests see state that lasts
// from one opening to the next, such as Hold or a raised length limit. The image is prepared
// before the dialog is opened, because opening fills the controls from it. A stored slot is the
// view's first slot plus the row minus 1.
class TestModifyDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsExist();
    void emptySlotDefaultsThenHold();
    void keystrokeFilter();
    void leavingTheFrequencyBox_data();
    void leavingTheFrequencyBox();
    void secretWithSkipCommitted();
    void cancelChangesNothing();
    void longNoteShownWholeAndKept_data();
    void longNoteShownWholeAndKept();
    void vfoMode();

private:
    // Looks a control up by type and object name. A missing one ends the program, since callers
    // use the pointer without a check, and QVERIFY cannot stand here because its bare return does
    // not fit a function that returns a value.
    template <typename T> T *get(const QString &name)
    {
        T *w = m_dialog->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit *freq() { return get<QLineEdit>(QStringLiteral("txtFreq")); }
    // Radio buttons are named by group and number, so group opbStep and 7 give opbStep_7.
    QRadioButton *item(const char *group, int i) { return get<QRadioButton>(QStringLiteral("%1_%2").arg(QLatin1String(group)).arg(i)); }
    // The frequency is checked when its box loses the focus, so the focus is moved to the note and
    // the change waited for.
    void leaveFrequency()
    {
        get<QLineEdit>(QStringLiteral("txtNote"))->setFocus();
        QTRY_VERIFY(!freq()->hasFocus());
    }
    // Rows count from 1. The wait for the focus matters to tests that type or leave the box, as
    // key input and focus changes need an active window. By default a failing check in here ends
    // this helper, not the test that called it.
    void open(int view, int row)
    {
        QVERIFY(m_dialog->openMemory(view, row));
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        m_dialog->activateWindow();
        QTRY_VERIFY(freq()->hasFocus());
    }

    Document m_doc;
    CloneImage &m_image = DocumentFixture::image(m_doc);
    ScriptedMessageBoxes m_messages;
    ModifyDialog *m_dialog = nullptr;
};

void TestModifyDialog::init()
{
    m_image = StartupImage();
    // The image was replaced without the document's knowledge. Settling it makes this state the
    // unmodified one, which the isModified checks build on.
    DocumentFixture::settle(m_doc);
    // The message boxes outlive a single test, and the number of messages shown is compared
    // exactly.
    m_messages.clear();
    m_dialog = new ModifyDialog(m_doc, m_messages);
    // The tests go on working the controls after an open call has returned, so that call must not
    // wait for the dialog to close.
    m_dialog->setModeless(true);
}

void TestModifyDialog::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
}

void TestModifyDialog::controlsExist()
{
    QCOMPARE(m_dialog->objectName(), QStringLiteral("dlgModify"));
    for (const char *name : {"lblMode", "lblCH", "lblMHz"})
        QVERIFY(m_dialog->findChild<QLabel *>(QLatin1String(name)));
    // Eleven characters hold four digits, the point and six decimals.
    QCOMPARE(freq()->maxLength(), 11);
    QCOMPARE(get<QLineEdit>(QStringLiteral("txtShift"))->maxLength(), 9);
    QCOMPARE(get<QLineEdit>(QStringLiteral("txtNote"))->maxLength(), 30);
    QCOMPARE(item("opbStep", 19)->text(), QStringLiteral("1KHz"));
    QCOMPARE(item("opbStep", 13)->text(), QStringLiteral("200KHz"));
    // The step numbers have a gap at 14, so code that walks from 0 to 19 has to allow for a
    // missing button.
    QVERIFY(!m_dialog->findChild<QRadioButton *>(QStringLiteral("opbStep_14")));
    QCOMPARE(get<QComboBox>(QStringLiteral("cbbSec"))->count(), 17);
    QCOMPARE(get<QComboBox>(QStringLiteral("cbbAir"))->itemText(28), QStringLiteral("JR"));
    QCOMPARE(get<QComboBox>(QStringLiteral("cbbAir"))->itemText(0), QStringLiteral("300Hz"));
    QCOMPARE(get<QComboBox>(QStringLiteral("cbbTxTone"))->currentIndex(), 0);
    QCOMPARE(item("opbSift", 2)->text(), QStringLiteral("-"));
    QVERIFY(!get<QCheckBox>(QStringLiteral("chkHold"))->isChecked());
    for (const char *name : {"OKButton", "CancelButton"})
        QVERIFY(m_dialog->findChild<QPushButton *>(QLatin1String(name)));
}

void TestModifyDialog::emptySlotDefaultsThenHold()
{
    // The slot is empty, so the controls show defaults instead of stored values. Row 1 of bank 0
    // is labelled 0Ch, as channel labels count from 0.
    open(0, 1);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Modify Memory"));
    QCOMPARE(get<QLabel>(QStringLiteral("lblMode"))->text(), QStringLiteral("Bank 0"));
    QCOMPARE(get<QLabel>(QStringLiteral("lblCH"))->text(), QStringLiteral("0Ch"));
    QCOMPARE(freq()->text(), QStringLiteral("145.000000"));
    // The whole text is selected, so the first key typed replaces the default frequency.
    QCOMPARE(freq()->selectedText(), freq()->text());
    QVERIFY(item("opbWave", 0)->isChecked());
    QVERIFY(item("opbStep", 7)->isChecked());
    QVERIFY(item("opbTone", 0)->isChecked());
    QVERIFY(item("opbSift", 0)->isChecked());
    QCOMPARE(get<QComboBox>(QStringLiteral("cbbTxTone"))->currentText(), QStringLiteral("88.5Hz"));
    QCOMPARE(get<QComboBox>(QStringLiteral("cbbAir"))->currentText(), QStringLiteral("JR"));
    QVERIFY(!get<QComboBox>(QStringLiteral("cbbSec"))->isEnabled());
    QVERIFY(!item("opbTone", 1)->isEnabled());
    QCOMPARE(get<QLineEdit>(QStringLiteral("txtShift"))->text(), QStringLiteral("0.600000"));
    QVERIFY(get<QCheckBox>(QStringLiteral("chkEnable"))->isChecked());

    // Hold: the next empty slot opens with what the dialog showed last.
    get<QCheckBox>(QStringLiteral("chkHold"))->setChecked(true);
    // Item 5 is the 12.5KHz step; it differs from the default item 7, so a carried-over value can
    // be told from a default.
    item("opbStep", 5)->setChecked(true);
    freq()->setText(QStringLiteral("433.000000"));
    get<QPushButton>(QStringLiteral("OKButton"))->click();
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_image.MemText[0][FieldStep], QStringLiteral("12.5KHz"));
    open(0, 2);
    QCOMPARE(freq()->text(), QStringLiteral("433.000000"));
    QVERIFY(item("opbStep", 5)->isChecked());
    // Closing without OK leaves slot 1 empty. Row 3 is another empty slot, and with Hold off it
    // opens with the defaults although 433 was shown last.
    m_dialog->reject();
    get<QCheckBox>(QStringLiteral("chkHold"))->setChecked(false);
    open(0, 3);
    QCOMPARE(freq()->text(), QStringLiteral("145.000000"));
}

void TestModifyDialog::keystrokeFilter()
{
    open(0, 1);
    freq()->clear();
    // The letter and the minus sign are dropped one key at a time, leaving 145.5.
    QTest::keyClicks(freq(), QStringLiteral("14a5.-5"));
    QCOMPARE(freq()->text(), QStringLiteral("145.5"));
    freq()->selectAll();
    QTest::keyClicks(freq(), QStringLiteral("."));   // a point is there, selected or not
    QCOMPARE(freq()->text(), QStringLiteral("145.5"));
    // One Backspace empties the box, which shows that the refused point left the selection in
    // place.
    QTest::keyClick(freq(), Qt::Key_Backspace);
    QCOMPARE(freq()->text(), QString());
}

void TestModifyDialog::leavingTheFrequencyBox_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("reformat") << 0 << 0 << "145.5" << "145.500000" << "";
    // A value below the range is replaced without a message; an empty title means that none is
    // expected.
    QTest::newRow("too low") << 0 << 0 << "0.05" << "145.000000" << "";
    QTest::newRow("cellular T") << 2 << 0 << "824" << "145.000000" << "Frequency of the cellular phone";
    // The same frequency already stands in slot 1105, while row 1 of the search view is slot 1100.
    // The next row shows that 121.6, which no slot there holds, is accepted.
    QTest::newRow("search pass duplicate") << 0 << int(ViewSearchPass) << "121.5" << "145.000000" << "ERROR";
    QTest::newRow("search pass free") << 0 << int(ViewSearchPass) << "121.6" << "121.600000" << "";
}

void TestModifyDialog::leavingTheFrequencyBox()
{
    QFETCH(int, model);
    QFETCH(int, view);
    QFETCH(QString, typed);
    m_image.ModelIndex = model;
    testing::SetChannel(m_image, 1105, 121.5);
    // The other search slot is filled and enabled before the dialog opens, so that there is an
    // entry for 121.5 to collide with.
    m_image.MemEnable[1105] = true;
    open(view, 1);
    freq()->selectAll();
    QTest::keyClicks(freq(), typed);
    leaveFrequency();
    QTEST(freq()->text(), "shown");
    QFETCH(QString, title);
    QCOMPARE(m_messages.shown.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty())
        QCOMPARE(m_messages.shown.first().title, title);
}

void TestModifyDialog::secretWithSkipCommitted()
{
    m_image.ModelIndex = 1;   // "TQ-M4 E": Secret and its list enabled
    testing::SetChannel(m_image, 250, 145.5, 0, 1, 0, 0, 6, 8, 0, 0.6);
    m_image.MemEnable[250] = true;
    // Row 51 gives slot 200 + 51 - 1 = 250, and the label shows 50 because it counts from 0.
    open(1, 51);   // bank 1 starts at 200
    QCOMPARE(get<QLabel>(QStringLiteral("lblCH"))->text(), QStringLiteral("50Ch"));
    QVERIFY(!item("opbTone", 2)->isEnabled());
    item("opbTone", 1)->setChecked(true);
    get<QCheckBox>(QStringLiteral("chkSkip"))->setChecked(true);
    get<QComboBox>(QStringLiteral("cbbSec"))->setCurrentIndex(12);
    // Set without giving this box the focus, so the check on leaving it does not run and OK itself
    // has to deal with the value.
    get<QLineEdit>(QStringLiteral("txtShift"))->setText(QStringLiteral("100"));
    get<QPushButton>(QStringLiteral("OKButton"))->click();
    QVERIFY(m_doc.isModified());
    // One number holds both the secret choice and the skip mark, while the text names just the
    // secret. Opening the slot again below shows that the number is split back into both controls.
    QCOMPARE(m_image.MemValue[250][FieldOption], 24.0);
    QCOMPARE(m_image.MemText[250][FieldOption], QStringLiteral("Scrt"));
    QCOMPARE(m_image.MemText[250][FieldScrt], QStringLiteral("12"));
    QCOMPARE(m_image.MemText[250][FieldCarrier], QStringLiteral("900Hz"));   // its list is disabled
    QCOMPARE(m_image.MemValue[250][FieldShiftFreq], 0.6);                    // 100 refused
    open(1, 51);
    QVERIFY(item("opbTone", 1)->isChecked());
    QVERIFY(get<QCheckBox>(QStringLiteral("chkSkip"))->isChecked());
}

void TestModifyDialog::cancelChangesNothing()
{
    open(ViewPriority, 2);
    freq()->setText(QStringLiteral("433.000000"));
    get<QPushButton>(QStringLiteral("CancelButton"))->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!m_doc.isModified());
    // Row 2 of the priority view is slot 1200 + 2 - 1 = 1201; a frequency of 0 marks it as still
    // empty.
    QCOMPARE(m_image.MemValue[1201][FieldFrequency], 0.0);
    // The priority view has ten rows, so row 11 is refused and the call returns false.
    QVERIFY(!m_dialog->openMemory(ViewPriority, 11));   // not a data row
}

void TestModifyDialog::longNoteShownWholeAndKept_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("the limit itself") << 30;
    QTest::newRow("one past the limit") << 31;
    QTest::newRow("a long note from a file") << 43;
}

void TestModifyDialog::longNoteShownWholeAndKept()
{
    // Notes from a clone file or a CSV file keep any length; the box shows them whole and
    // OK gives them back unchanged when the user did not touch the note.
    QFETCH(int, length);
    QString note;
    // The letters run from a to z and start again, so a cut or shifted note does not compare
    // equal.
    for (int i = 0; i < length; ++i)
        note += QChar(u'a' + i % 26);
    const int slot = 1201;
    m_image.MemValue[slot][FieldFrequency] = 145.0;
    m_image.MemText[slot][FieldFrequency] = QStringLiteral("145.000000");
    m_image.MemText[slot][FieldNote] = note;
    open(ViewPriority, 2);
    QLineEdit *box = get<QLineEdit>(QStringLiteral("txtNote"));
    // QLineEdit cuts a text to its maximum length, so the limit has to be raised before a note
    // longer than 30 is filled in.
    QCOMPARE(box->text(), note);
    get<QPushButton>(QStringLiteral("OKButton"))->click();
    QCOMPARE(m_image.MemText[slot][FieldNote], note);

    // Typing: the note cannot grow past 30 characters or past the length it had; it can
    // be shortened.
    open(ViewPriority, 2);
    box->setFocus();
    box->end(false);
    QTest::keyClick(box, Qt::Key_X);
    QCOMPARE(box->text(), note);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), note.left(length - 1));
    QTest::keyClick(box, Qt::Key_X);
    // The limit shrinks with the note but not below 30. From 43 characters Backspace leaves 42 and
    // the x is refused; from 31 it leaves 30, which is full; from 30 it leaves 29, so the x fits.
    QCOMPARE(box->text(), length > 30 ? note.left(length - 1) : note.left(length - 1) + u'x');
    get<QPushButton>(QStringLiteral("OKButton"))->click();
    QCOMPARE(m_image.MemText[slot][FieldNote], box->text());

    // A note of 30 characters or fewer leaves the box's limit at 30.
    m_image.MemText[slot][FieldNote] = QStringLiteral("short");
    open(ViewPriority, 2);
    // The same box held the long note before, so a raised limit must come down again on the next
    // opening.
    QCOMPARE(box->maxLength(), 30);
}

void TestModifyDialog::vfoMode()
{
    m_image.VfoValue[6][FieldStep] = 5;
    QVERIFY(m_dialog->openVfo(6, 0));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Modify VFO"));
    QCOMPARE(get<QLabel>(QStringLiteral("lblMode"))->text(), QStringLiteral("VFO"));
    QCOMPARE(get<QLabel>(QStringLiteral("lblCH"))->text(), QStringLiteral("Band 6"));
    QCOMPARE(get<QLabel>(QStringLiteral("lblMHz"))->text(), QStringLiteral("(142.000-169.995MHz)"));
    QCOMPARE(freq()->text(), m_image.VfoText[6][FieldFrequency]);
    // isHidden tells whether the control itself was hidden, whether or not its window is on
    // screen.
    QVERIFY(get<QCheckBox>(QStringLiteral("chkHold"))->isHidden());
    QVERIFY(get<QCheckBox>(QStringLiteral("chkEnable"))->isHidden());
    // The steps on offer depend on the band: band 6 has items 0 and 19 disabled, while band 0
    // below has item 19 enabled and item 4 disabled.
    QVERIFY(!item("opbStep", 0)->isEnabled() && !item("opbStep", 19)->isEnabled());
    QVERIFY(item("opbStep", 5)->isChecked());
    freq()->setText(QStringLiteral("150"));
    // The frequency box is not left first, so OK has to bring 150 into the form 150.000000 itself.
    get<QPushButton>(QStringLiteral("OKButton"))->click();
    QCOMPARE(m_image.VfoText[6][FieldFrequency], QStringLiteral("150.000000"));
    QCOMPARE(m_image.VfoValue[6][FieldScrt], 8.0);   // no secret item selected for "TQ-M4 J"

    QVERIFY(m_dialog->openVfo(0, 0));
    QVERIFY(item("opbStep", 19)->isChecked() && item("opbStep", 19)->isEnabled());
    QVERIFY(!item("opbStep", 4)->isEnabled());
    // Closed first, so that the visibility check below shows that the refused band did not open
    // the dialog.
    m_dialog->reject();
    QVERIFY(!m_dialog->openVfo(10, 3));   // bands 8..13 of "TQ-M4 K"
    QVERIFY(!m_dialog->isVisible());

    // Back in memory mode the three check boxes return.
    open(0, 1);
    QVERIFY(!get<QCheckBox>(QStringLiteral("chkHold"))->isHidden());
    // The band limits shown in VFO mode must be cleared, as the label is shared by both modes.
    QVERIFY(get<QLabel>(QStringLiteral("lblMHz"))->text().isEmpty());
}

QTEST_MAIN(TestModifyDialog)
#include "tst_modifydialog.moc"
