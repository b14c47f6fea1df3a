// SPDX-License-Identifier: GPL-3.0-or-later
// The settings pages: each control writes its field and Modified, a decode is shown on
// every control without counting as an edit, the model change and its reach.

#include "document_fixture.h"
#include "document/document.h"
#include "model/codecs.h"
#include "settings/defaults.h"
#include "settings/ui/settingspages.h"
#include "settings/ui/vfogridmodel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace tqm4;

namespace {

using IntField = int RadioSettings::*;
using BoolField = bool RadioSettings::*;

// Option arrays: objectName prefix -> field.
const QHash<QString, IntField> &optionFields()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays valid
    // between test functions.
    static const QHash<QString, IntField> fields = {
        {"opbOpMode", &RadioSettings::operatingMode}, {"opbMONI", &RadioSettings::moniKey},
        {"opbScanMode", &RadioSettings::scanMode},    {"opbKeyFunc", &RadioSettings::moniKeyFunction},
        {"optLamp", &RadioSettings::lamp},            {"opbAPO", &RadioSettings::autoPowerOff},
        {"opbBug", &RadioSettings::bugLevel}};
    return fields;
}

// Same scheme for the check boxes, except that the key is the whole objectName, since a switch has
// no item number.
const QHash<QString, BoolField> &switchFields()
{
    static const QHash<QString, BoolField> fields = {
        {"chkWP", &RadioSettings::writeProtect},    {"chkKey", &RadioSettings::keylock},
        {"chkAutoStep", &RadioSettings::autoStep},  {"chkBS", &RadioSettings::batterySave},
        {"chkATT", &RadioSettings::attenuator},     {"chkEar", &RadioSettings::earphoneAntenna},
        {"chkBarSW", &RadioSettings::swBarAntenna}, {"chkBarAM", &RadioSettings::amBarAntenna},
        {"chkBeep", &RadioSettings::beep},          {"chkBell", &RadioSettings::bell}};
    return fields;
}

// Item numbers are the values stored in the field, not positions: opbOpMode has 0, 1 and 11. The
// name must be a key of the table, because the found entry is read without a check. find() is used
// instead of value() so that the returned reference points into the static table and not to a
// temporary.
const QList<int> &itemsOf(const QString &array)
{
    static const QHash<QString, QList<int>> items = {
        {"opbOpMode", {0, 1, 11}}, {"opbMONI", {0, 1}},       {"opbScanMode", {0, 1}},
        {"opbKeyFunc", {0, 1}},    {"optLamp", {0, 1, 2}},    {"opbAPO", {0, 1, 2, 3}},
        {"opbBug", {0, 1, 2, 3, 4}}, {"opbModel", {0, 1, 2, 3, 4, 5}}};
    return items.find(array).value();
}

// The pages as the main window holds them: two tabs, linked, at the window's size.
struct Pages {
    // The image is filled before the pages are made. The tests count on an unmodified document
    // once this constructor is done, so a control that took its first display for an edit would
    // show up at once.
    explicit Pages(const CloneImage &start) : page1(nullptr), page2(nullptr)
    {
        DocumentFixture::image(doc) = start;
        DocumentFixture::settle(doc);
        page1 = new Settings1Page(doc);
        page2 = new Settings2Page(doc);
        // addTab() makes the tab widget the parent of the page, which is what lets find() reach
        // the controls of both pages from one root.
        tabs.addTab(page1, QStringLiteral("Settings 1"));
        tabs.addTab(page2, QStringLiteral("Settings 2"));
        tabs.resize(622, 445);  // the tab strip of the fixed main window
        // The link passes a model change on the first page to the second, so that fraBug is hidden
        // or shown right after the click although its own page is not on screen.
        linkSettingsPages(*page1, *page2);
        page1->showSettings();
        page2->showSettings();
    }
    // Searches both pages by objectName and widget type. A name of another type counts as not
    // found: the result is then null, after a warning that tells which name was asked for.
    template <typename T> T *find(const QString &name) const
    {
        T *w = tabs.findChild<T *>(name);
        if (!w)
            qWarning() << "no control" << name;
        return w;
    }
    QGroupBox *bugFrame() const { return find<QGroupBox>("fraBug"); }
    // A reference into the document, so a test that keeps it sees what a control wrote as soon as
    // the click returns.
    CloneImage &image() { return DocumentFixture::image(doc); }
    // Declared before the tabs on purpose: members are destroyed in reverse order, so the pages go
    // first and the document they refer to is still there.
    Document doc;
    QTabWidget tabs;
    // Owned by the tab widget, which deletes both pages; these are plain pointers for direct
    // calls.
    Settings1Page *page1;
    Settings2Page *page2;
};

// Checks that every control of both pages shows `s`.
void verifyShown(const Pages &p, const RadioSettings &s)
{
    for (auto it = optionFields().begin(); it != optionFields().end(); ++it) {
        for (int item : itemsOf(it.key())) {
            const QString name = QStringLiteral("%1_%2").arg(it.key()).arg(item);
            QRadioButton *b = p.find<QRadioButton>(name);
            QVERIFY(b);
            // Compares both ways, so a button left checked by mistake fails as well. With
            // operatingMode 11, opbOpMode_11 must be checked and opbOpMode_0 and opbOpMode_1 must
            // not.
            QVERIFY2(b->isChecked() == (s.*(it.value()) == item), qPrintable(name));
        }
    }
    for (auto it = switchFields().begin(); it != switchFields().end(); ++it) {
        QCheckBox *c = p.find<QCheckBox>(it.key());
        QVERIFY(c);
        QVERIFY2(c->isChecked() == s.*(it.value()), qPrintable(it.key()));
    }
    // The model has six items here, the two that are never visible included: after a decode of
    // model 4 the hidden opbModel_4 is the checked one.
    for (int item : itemsOf("opbModel"))
        QCOMPARE(p.find<QRadioButton>(QStringLiteral("opbModel_%1").arg(item))->isChecked(),
                 s.model == item);
    QCOMPARE(p.find<QSlider>("Slider1")->value(), s.volume);
    QCOMPARE(p.find<QLabel>("lblVol")->text(), QString::number(s.volume));
    QCOMPARE(p.find<QSlider>("Slider2")->value(), s.squelch);
    QCOMPARE(p.find<QLabel>("lblSql")->text(), QString::number(s.squelch));
    // isHidden() tells whether the frame itself was hidden. isVisible() would be false here in
    // either case, since the tabs are not on screen.
    QCOMPARE(p.bugFrame()->isHidden(), s.model != ModelJ);
}

} // namespace

// Apart from openingState(), each test builds its own Pages from StartupImage(), so no state
// passes from one test or data row to the next. The flag is cleared with
// DocumentFixture::setModified() wherever a later step has to prove that it sets, or leaves alone,
// Modified.
class TestSettingsPages : public QObject {
    Q_OBJECT
private slots:
    void openingState();
    void optionWritesField_data();
    void optionWritesField();
    void switchWritesField_data();
    void switchWritesField();
    void slidersWriteFields();
    void decodeShownOnEveryControl_data();
    void decodeShownOnEveryControl();
    void modelChangeByClick();
    void decodedModelChange();
    void transferButtons();
    void screenshots_data();
    void screenshots();
};

void TestSettingsPages::openingState()
{
    Document doc;  // nothing decoded yet
    Settings1Page page1(doc);
    Settings2Page page2(doc);
    QVERIFY(page1.findChild<QRadioButton *>("opbModel_0")->isChecked());
    QCOMPARE(page1.findChild<QLabel *>("lblVol")->text(), QStringLiteral("0"));
    QCOMPARE(page1.findChild<QLabel *>("lblSql")->text(), QStringLiteral("0"));
    QVERIFY(page2.findChild<QRadioButton *>("opbOpMode_0")->isChecked());
    // Counts over every button of the page: with opbOpMode_0 as the single checked one, all
    // switches are off and the other option arrays start with no item chosen.
    int checked = 0;
    for (QAbstractButton *b : page2.findChildren<QAbstractButton *>())
        checked += b->isChecked();
    QCOMPARE(checked, 1);
    // The ranges keep the fields in bounds: volume ends at 50 and squelch at 9, whatever the user
    // does with the slider.
    QCOMPARE(page1.findChild<QSlider *>("Slider1")->maximum(), 50);
    QCOMPARE(page1.findChild<QSlider *>("Slider2")->maximum(), 9);
    // Items 4 and 5 of the model exist but are never shown.
    page1.show();
    // isVisible() is true only when the parents are shown too, so the page has to be on screen
    // before the items are compared.
    QVERIFY(QTest::qWaitForWindowExposed(&page1));
    for (int item = 0; item < 6; ++item) {
        auto *b = page1.findChild<QRadioButton *>(QStringLiteral("opbModel_%1").arg(item));
        QVERIFY(b);
        QCOMPARE(b->isVisible(), item < 4);
    }
    QCOMPARE(page1.findChild<QRadioButton *>("opbModel_4")->text(), QStringLiteral("TQ-P2 T"));
    QCOMPARE(page1.findChild<QRadioButton *>("opbModel_5")->text(), QStringLiteral("TQ-P2 E"));
    // Building and showing the pages must not count as an edit.
    QVERIFY(!doc.isModified());
}

void TestSettingsPages::optionWritesField_data()
{
    // The two columns together give the objectName of the button: "opbAPO" and 3 become
    // "opbAPO_3".
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("item");
    // Items the default settings do not hold, so each click is a real change.
    QTest::newRow("opbOpMode 11 Preset") << "opbOpMode" << 11;
    QTest::newRow("opbOpMode 1 Memory") << "opbOpMode" << 1;
    QTest::newRow("opbMONI 1 Mute") << "opbMONI" << 1;
    QTest::newRow("opbScanMode 1 Timer") << "opbScanMode" << 1;
    QTest::newRow("opbKeyFunc 1 Hold") << "opbKeyFunc" << 1;
    QTest::newRow("optLamp 0 OFF") << "optLamp" << 0;
    QTest::newRow("optLamp 2 ON") << "optLamp" << 2;
    QTest::newRow("opbAPO 3 90") << "opbAPO" << 3;
    QTest::newRow("opbBug 0 1") << "opbBug" << 0;
    QTest::newRow("opbBug 4 5") << "opbBug" << 4;
}

void TestSettingsPages::optionWritesField()
{
    QFETCH(QString, array);
    QFETCH(int, item);
    Pages p(StartupImage());
    CloneImage &image = p.image();
    QVERIFY(!p.doc.isModified());
    // A copy taken before the click with just the one field moved. Comparing whole settings later
    // finds a button that is wired to a second field as well.
    RadioSettings expected = image.Settings;
    expected.*(optionFields().value(array)) = item;
    p.find<QRadioButton>(QStringLiteral("%1_%2").arg(array).arg(item))->click();
    QCOMPARE(image.Settings.*(optionFields().value(array)), item);
    QVERIFY(image.Settings == expected);  // no other field moved
    QVERIFY(p.doc.isModified());
    // The blocks are rebuilt only when needed; encoding now carries the change.
    EncodeSettings(image);
    // A fresh image gets nothing but the two encoded blocks, so the clicked value can only arrive
    // in `again` by way of the blocks. This proves encoder and decoder agree on the field, not
    // just that the page wrote it.
    CloneImage again = StartupImage();
    again.SettingsBlock1 = image.SettingsBlock1;
    again.SettingsBlock2 = image.SettingsBlock2;
    DecodeSettings(again);
    QVERIFY(again.Settings == expected);
}

void TestSettingsPages::switchWritesField_data()
{
    QTest::addColumn<QString>("name");
    // The rows come from the table itself, in no fixed order, so each is named after its control
    // to make a failure readable.
    for (const QString &name : switchFields().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestSettingsPages::switchWritesField()
{
    QFETCH(QString, name);
    Pages p(StartupImage());
    CloneImage &image = p.image();
    const BoolField field = switchFields().value(name);
    const bool before = image.Settings.*field;
    RadioSettings expected = image.Settings;
    expected.*field = !before;
    // The first click must invert the field whatever its start value is, so the test needs no list
    // of defaults.
    p.find<QCheckBox>(name)->click();
    QVERIFY(image.Settings == expected);
    QVERIFY(p.doc.isModified());
    // Cleared between the clicks, or the check after the second one would pass on the flag left by
    // the first.
    DocumentFixture::setModified(p.doc, false);
    // Going back to the start value is an edit too: Modified records that a control was used and
    // does not compare with the earlier settings.
    p.find<QCheckBox>(name)->click();
    QCOMPARE(image.Settings.*field, before);
    QVERIFY(p.doc.isModified());
}

void TestSettingsPages::slidersWriteFields()
{
    Pages p(StartupImage());
    CloneImage &image = p.image();
    QSlider *volume = p.find<QSlider>("Slider1");
    QSlider *squelch = p.find<QSlider>("Slider2");
    // The startup volume, shown by the label before any key is pressed.
    QCOMPARE(p.find<QLabel>("lblVol")->text(), QStringLiteral("30"));
    // Real key events are sent, so the value passes through the slider's own range and signals.
    // End jumps to the maximum, here from 30 to 50.
    QTest::keyClick(volume, Qt::Key_End);
    QCOMPARE(image.Settings.volume, 50);
    QCOMPARE(p.find<QLabel>("lblVol")->text(), QStringLiteral("50"));
    QVERIFY(p.doc.isModified());
    DocumentFixture::setModified(p.doc, false);
    QTest::keyClick(squelch, Qt::Key_End);
    QTest::keyClick(squelch, Qt::Key_Right);  // stops at 9
    QCOMPARE(image.Settings.squelch, 9);
    QCOMPARE(p.find<QLabel>("lblSql")->text(), QStringLiteral("9"));
    QVERIFY(p.doc.isModified());
    // One step down from 9 gives 8, so a single step of the slider is one unit of the field.
    QTest::keyClick(squelch, Qt::Key_Left);
    QCOMPARE(image.Settings.squelch, 8);
    // The keys sent to the squelch slider have left the volume where it was.
    QCOMPARE(image.Settings.volume, 50);
}

void TestSettingsPages::decodeShownOnEveryControl_data()
{
    QTest::addColumn<QString>("block1");
    QTest::addColumn<QString>("block2");
    // True when the decoded model differs from the one the startup image holds. The test then
    // expects exactly one modelChanged, otherwise none.
    QTest::addColumn<bool>("modelChange");
    // Every field away from its default: "TQ-M4 E", Memory, volume 45, squelch 7; battery
    // save off, lamp ON, power off 90, bug "5", keylock+earphone+attenuator+bell, Timer
    // Scan + AM bar, Hold + Mute.
    QTest::newRow("all fields moved") << "A501FF8101060000FFFFFFFF00012D07"
                                      << "0000600002030400934130FFFFFFFFFF" << true;
    // The complementary switches, "TQ-M4 J" kept, Preset, the ends of both sliders.
    QTest::newRow("complement, same model") << "A500FF810B060000FFFFFFFF00013200"
                                            << "0000600100010000482200FFFFFFFFFF" << false;
    // On this row the controls have to lose the two clicks made before the decode.
    QTest::newRow("defaults") << "A500FF8100060000FFFFFFFF00011E03"
                              << "0000600101000200482300FFFFFFFFFF" << false;
    QTest::newRow("TQ-P2 T, hidden item") << "A504FF8101060000FFFFFFFF00010009"
                                          << "0000600101000200482300FFFFFFFFFF" << true;
}

void TestSettingsPages::decodeShownOnEveryControl()
{
    QFETCH(QString, block1);
    QFETCH(QString, block2);
    QFETCH(bool, modelChange);
    Pages p(StartupImage());
    CloneImage &image = p.image();
    // Clicks first, so the decode has to overwrite user state too.
    p.find<QCheckBox>("chkBell")->click();
    p.find<QRadioButton>("opbAPO_2")->click();
    DocumentFixture::setModified(p.doc, false);
    // Made after the pages were filled and clicked, so it counts only what the decode causes.
    QSignalSpy models(p.page1, &Settings1Page::modelChanged);

    image.SettingsBlock1 = block1;
    image.SettingsBlock2 = block2;
    // The order matters: the blocks are set first, the decode turns them into Settings, and the
    // announcement then makes the pages read those fields again. Before it the controls still show
    // the clicked state.
    DecodeSettings(image);
    p.doc.announce(Document::Settings);
    verifyShown(p, image.Settings);
    // Setting a control from code raises the same kind of change signals as a click, so the pages
    // have to tell the two apart for this to hold.
    QVERIFY(!p.doc.isModified());
    QCOMPARE(models.count(), modelChange ? 1 : 0);
    // Shown again unchanged: no second model change.
    p.page1->showSettings();
    QCOMPARE(models.count(), modelChange ? 1 : 0);
    QVERIFY(!p.doc.isModified());
}

void TestSettingsPages::modelChangeByClick()
{
    Pages p(StartupImage());
    CloneImage &image = p.image();
    // Watches the grid model through the whole test. Each model change below alters what the cells
    // show, and a signal that does not fit the model's contract is reported as a test failure.
    QAbstractItemModelTester tester(p.page1->vfoModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy models(p.page1, &Settings1Page::modelChanged);
    const VfoGridModel *grid = p.page1->vfoModel();
    // Row is the band and column the field; data() without a role gives the text as displayed,
    // which may differ from the text in the image.
    auto text = [grid](int band, int field) { return grid->index(band, field).data().toString(); };

    p.find<QRadioButton>("opbModel_1")->click();  // "TQ-M4 E"
    QCOMPARE(image.Settings.model, 1);
    // A click moves ModelIndex along with Settings.model; decodedModelChange() has a case where
    // the two part.
    QCOMPARE(image.ModelIndex, 1);
    QVERIFY(p.doc.isModified());
    QCOMPARE(models.count(), 1);
    QVERIFY(p.bugFrame()->isHidden());
    // For model 1 the carrier cell of band 3 reads "-" while its FieldScrt cell still shows the
    // image's text, so cells are blanked one by one and not by whole rows.
    QCOMPARE(text(3, FieldCarrier), QStringLiteral("-"));
    QCOMPARE(text(3, FieldScrt), image.VfoText[3][FieldScrt]);
    QCOMPARE(text(13, FieldFrequency), image.VfoText[13][FieldFrequency]);

    DocumentFixture::setModified(p.doc, false);
    p.find<QRadioButton>("opbModel_3")->click();  // "TQ-M4 K"
    QCOMPARE(image.ModelIndex, 3);
    QVERIFY(p.doc.isModified());
    QCOMPARE(models.count(), 2);
    // Band 13 was still readable under model 1 and is blanked for model 3: the pattern belongs to
    // each model.
    QCOMPARE(text(13, FieldFrequency), QStringLiteral("-"));
    QCOMPARE(text(2, FieldScrt), QStringLiteral("-"));

    p.find<QRadioButton>("opbModel_0")->click();  // back to "TQ-M4 J"
    QCOMPARE(image.ModelIndex, 0);
    QVERIFY(!p.bugFrame()->isHidden());
    // The text returns because the dash was only ever displayed; VfoText kept the frequency all
    // the time.
    QCOMPARE(text(13, FieldFrequency), QStringLiteral("1295.000000"));
    QCOMPARE(models.count(), 3);
    // The model change redraws only: the settings and bands stay as they were.
    QCOMPARE(image.VfoText[1][FieldFrequency], QStringLiteral("0.531000"));
    QCOMPARE(image.Settings.volume, 30);
}

void TestSettingsPages::decodedModelChange()
{
    Pages p(StartupImage());
    CloneImage &image = p.image();
    // Puts ModelIndex at 1, which is neither the start value 0 nor the decoded 4, so the check
    // below can tell "kept" from "reset" and from "overwritten".
    p.find<QRadioButton>("opbModel_1")->click();
    DocumentFixture::setModified(p.doc, false);
    QSignalSpy models(p.page1, &Settings1Page::modelChanged);

    // A decode that selects item 4 ("TQ-P2 T", never shown).
    image.SettingsBlock1 = QStringLiteral("A504FF8100060000FFFFFFFF00011E03");
    DecodeSettings(image);
    p.doc.announce(Document::Settings);
    QCOMPARE(models.count(), 1);
    QCOMPARE(image.ModelIndex, 1);  // kept
    // None of the four visible items may stay checked, since the choice now lies on a button the
    // user cannot see.
    for (int item = 0; item < 4; ++item)
        QVERIFY(!p.find<QRadioButton>(QStringLiteral("opbModel_%1").arg(item))->isChecked());
    // The page shows item 4 while ModelIndex is still 1, so code that needs the displayed model
    // has to ask the page.
    QCOMPARE(p.page1->shownModel(), 4);
    QVERIFY(p.bugFrame()->isHidden());
    QCOMPARE(p.page1->vfoModel()->index(9, 0).data().toString(), QStringLiteral("-"));
    QVERIFY(!p.doc.isModified());

    // Then the user picks "TQ-M4 J" again: the frame and the 14 bands come back.
    p.find<QRadioButton>("opbModel_0")->click();
    // One signal from the decode and one from the click.
    QCOMPARE(models.count(), 2);
    QCOMPARE(image.ModelIndex, 0);
    QVERIFY(!p.bugFrame()->isHidden());
    QCOMPARE(p.page1->vfoModel()->index(9, 0).data().toString(), image.VfoText[9][0]);

    // Without the link, "Settings 2" still follows once it is shown.
    Document other;
    DocumentFixture::image(other) = StartupImage();
    // No parent and no link: each page knows only the shared document, which outlives both because
    // it is declared first.
    Settings1Page lone1(other);
    Settings2Page lone2(other);
    // The second page is told nothing at this moment; it has to catch up when it is shown.
    lone1.findChild<QRadioButton *>("opbModel_2")->click();
    lone2.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lone2));
    QVERIFY(lone2.findChild<QGroupBox *>("fraBug")->isHidden());
}

void TestSettingsPages::transferButtons()
{
    Pages p(StartupImage());
    QSignalSpy read1(p.page1, &Settings1Page::readSettingsRequested);
    QSignalSpy write1(p.page1, &Settings1Page::writeSettingsRequested);
    QSignalSpy read2(p.page2, &Settings2Page::readSettingsRequested);
    QSignalSpy write2(p.page2, &Settings2Page::writeSettingsRequested);
    const QStringList names = {"cmbRxData1", "cmbTxData1", "cmbRxData2", "cmbTxData2"};
    const QStringList captions = {"&Read Settings", "&Write Settings", "&Read Settings",
                                  "&Write Settings"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.find<QPushButton>(names[i])->text(), captions[i]);
        p.find<QPushButton>(names[i])->click();
    }
    // One signal for each click; a button that raised two requests would bring the sum to 5.
    QCOMPARE(read1.count() + write1.count() + read2.count() + write2.count(), 4);
    QCOMPARE(read1.count(), 1);
    QCOMPARE(write2.count(), 1);
    p.page1->setLocked(true);
    p.page2->setLocked(true);
    for (const QString &n : names) {
        QVERIFY(!p.find<QPushButton>(n)->isEnabled());
        // click() does nothing on a disabled button, so the counts must still add up to 4 after
        // this loop.
        p.find<QPushButton>(n)->click();  // ignored while disabled
    }
    QCOMPARE(read1.count() + write1.count() + read2.count() + write2.count(), 4);
    p.page1->setLocked(false);
    p.page2->setLocked(false);
    for (const QString &n : names)
        QVERIFY(p.find<QPushButton>(n)->isEnabled());
    // The buttons only ask for a transfer; the request alone is no edit.
    QVERIFY(!p.doc.isModified());
}

// Renders both pages; saved as PNG only when TQM4_SCREENSHOT_DIR names a folder.
void TestSettingsPages::screenshots_data()
{
    // One model with fraBug shown and one with it hidden, so both layouts are rendered.
    QTest::addColumn<int>("model");
    QTest::newRow("J") << 0;
    QTest::newRow("T") << 2;
}

void TestSettingsPages::screenshots()
{
    QFETCH(int, model);
    Pages p(StartupImage());
    CloneImage &image = p.image();
    p.tabs.show();
    // Sizes and positions are settled only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&p.tabs));
    p.find<QRadioButton>(QStringLiteral("opbModel_%1").arg(model))->click();
    image.VfoText[6][FieldNote] = QStringLiteral("Air band");
    p.page1->selectFirstVfoRow();
    // Nothing on either page is cut off.
    for (QWidget *w : p.tabs.findChildren<QWidget *>()) {
        // Hidden buttons are passed over, items 4 and 5 of the model among them.
        if (!w->isVisible() || !qobject_cast<QAbstractButton *>(w))
            continue;
        // A button narrower than this hint would have its caption clipped.
        QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        // Buttons may sit inside group boxes, so their own position is relative to the box.
        // mapTo() brings the corner into page coordinates, where it can be compared with the
        // page's rectangle.
        const QRect inPage(w->mapTo(p.tabs.currentWidget(), QPoint()), w->size());
        QVERIFY2(p.tabs.currentWidget()->rect().contains(inPage), qPrintable(w->objectName()));
    }
    // All 14 band rows in view, no scrolling needed on the fixed window.
    QTableView *grid = p.page1->vfoGrid();
    QVERIFY(p.page1->rect().contains(QRect(grid->mapTo(p.page1, QPoint()), grid->size())));
    // Row 13 is the last one: its top plus its height is the lower edge of the table, which must
    // not pass the bottom of the viewport.
    QVERIFY(grid->rowViewportPosition(13) + grid->rowHeight(13) <= grid->viewport()->height());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    const QString dir = qEnvironmentVariable("TQM4_SCREENSHOT_DIR");
    // Unset and empty are treated alike: the layout checks above have run and no file is written.
    if (dir.isEmpty())
        return;
    const QString name = ModelName(model).remove(' ');
    // The folder must exist already, since save() does not create it; a failed save fails the
    // test.
    QVERIFY(p.tabs.grab().save(QDir(dir).filePath(QStringLiteral("settings1-%1.png").arg(name))));
    // grab() renders the tab that is current, so the second page has to be brought forward first.
    p.tabs.setCurrentIndex(1);
    QVERIFY(p.tabs.grab().save(QDir(dir).filePath(QStringLiteral("settings2-%1.png").arg(name))));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
