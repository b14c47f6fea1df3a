// SPDX-License-Identifier: GPL-3.0-or-later
// The memory editor's rules without widgets: bank page, channel commands, edit dialog.
#include "editor/bankpage.h"
#include "settings/defaults.h"
#include "editor/channelcommands.h"
#include "editor/channeledit.h"
#include "model/memoryview.h"
#include "model/codecs.h"
#include "model_fixtures.h"

#include <QTest>

using namespace tqm4;
using tqm4::testing::SetChannel;

namespace {
// The rule for leaving a box reads the texts of all the boxes. Tests take this copy, type into one
// entry and pass the array, while the image keeps its old texts until the rule runs.
std::array<QString, BankCount> boxTexts(const CloneImage &image)
{
    std::array<QString, BankCount> t;
    for (int i = 0; i < BankCount; ++i)
        t[i] = image.BankText[i];
    return t;
}
// Returned by value, so each test changes an image of its own.
CloneImage fresh()
{
    return StartupImage();
}
} // namespace

// The rules are plain functions that work on a CloneImage and a form, so the tests need neither a
// document nor a window. There is no shared state and no init(): each test builds what it uses.
// Many tables pass a model as an index: 0 is J, 1 is E, 2 is T and 3 is K.
class TestEditorRules : public QObject {
    Q_OBJECT
private slots:
    // ---- Bank page ----
    void bankBox_data();
    void bankBox();
    void bankBoxClearsLinkOfEmptyBank();
    void bankLinkClick();
    void recount();
    void bankResizeMovesBoundariesOnly();
    void bankNavigation();

    // ---- Channel commands ----
    void commands_data();
    void commands();
    void clearAllClearsOnlyTheView();
    void emptyBankTouchesNothing();
    void confirmations();
    void moves_data();
    void moves();

    // ---- Edit dialog rules ----
    void targets_data();
    void targets();
    void keyFilter_data();
    void keyFilter();
    void memoryFrequency_data();
    void memoryFrequency();
    void searchPassDuplicate();
    void vfoFrequency_data();
    void vfoFrequency();
    void offset_data();
    void offset();
    void prepareMemoryPerModel();
    void fillEmptySlotDefaultsAndHold();
    void commitMemory();
    void commitKeepsUnmatchedAndDisabledFields();
    void vfoSteps_data();
    void vfoSteps();
    void vfoOptions_data();
    void vfoOptions();
    void commitVfoDefaults();
    void vfoRefusesNarrowHighBands();
};

// Texts typed into one box, with the sizes of the start-up layout in all others.
void TestEditorRules::bankBox_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("message");
    // The text is read as a number and written back, so 0150 becomes 150, and bank 0 shrinks from
    // 200 to that size.
    QTest::newRow("leading zeros") << 0 << "0150" << "150" << 150 << false;
    // A single entry above 1000 is turned into 0 before the total is looked at, so no message
    // appears. Compare the next row, where a small number fails on the total.
    QTest::newRow("over 1000 silently") << 12 << "5000" << "0" << 0 << false;
    // The start-up sizes already fill all 1000 channels and bank 12 is empty. Adding 1 would give
    // 1001, so the box goes back to 0 with the message.
    QTest::newRow("total over 1000") << 12 << "1" << "0" << 0 << true;
    QTest::newRow("shrink") << 3 << "90" << "90" << 90 << false;
    QTest::newRow("no number") << 4 << "" << "0" << 0 << false;
    // The limit itself is allowed: bank 0 keeps its 200 and the total stays at 1000.
    QTest::newRow("exactly 1000 total") << 0 << "200" << "200" << 200 << false;
}

void TestEditorRules::bankBox()
{
    QFETCH(int, bank);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, size);
    QFETCH(bool, message);
    CloneImage image = fresh();
    auto texts = boxTexts(image);
    texts[bank] = typed;
    // The typed text is passed both by itself and inside the array, as the total is worked out
    // over all the boxes.
    const BankBoxOutcome out = LeaveBankBox(image, bank, typed, texts);
    QCOMPARE(out.text, shown);
    QCOMPARE(out.overLimit, message);
    QCOMPARE(int(image.BankSizes[bank]), size);
    // The stored text is the plain number of the stored size, so text and size agree after every
    // outcome, a refused one included.
    QCOMPARE(image.BankText[bank], QString::number(size));
}

void TestEditorRules::bankBoxClearsLinkOfEmptyBank()
{
    CloneImage image = fresh();
    // The link is set directly on a bank that still has its 150 channels; it becomes invalid when
    // the size drops to 0.
    image.LinkFlags[2] = true;
    auto texts = boxTexts(image);
    texts[2] = QStringLiteral("0");
    const BankBoxOutcome out = LeaveBankBox(image, 2, texts[2], texts);
    QVERIFY(out.linkCleared);
    QVERIFY(!image.LinkFlags[2]);
    // The entry after the last bank holds what is left of the 1000 channels. Bank 2 gave up its
    // 150, so that is the number found there.
    QCOMPARE(int(image.BankSizes[50]), 150);
}

void TestEditorRules::bankLinkClick()
{
    CloneImage image = fresh();
    // A bank without channels can't be linked, so the click is refused. The same click on bank 1
    // with its 150 channels is accepted and sets the flag.
    QVERIFY(!ClickBankLink(image, 20, true, QStringLiteral("0")));   // empty bank
    QVERIFY(ClickBankLink(image, 1, true, QStringLiteral("150")));
    QVERIFY(image.LinkFlags[1]);
}

void TestEditorRules::recount()
{
    CloneImage image = fresh();
    image.BankSizes[9] = 0;
    // The result is the sum of the bank sizes, 1000 - 50 = 950 with bank 9 emptied. Entry 50 is
    // set to the remaining 50, and goes back to 0 once the sum is 1000 again.
    QCOMPARE(RecountBanks(image), 950);
    QCOMPARE(int(image.BankSizes[50]), 50);
    image.BankSizes[9] = 50;
    QCOMPARE(RecountBanks(image), 1000);
    QCOMPARE(int(image.BankSizes[50]), 0);
}

void TestEditorRules::bankResizeMovesBoundariesOnly()
{
    CloneImage image = fresh();
    // Taking two channels from bank 1 first keeps the total at 1000 when bank 0 goes to 202.
    // Without this the new size would be refused.
    image.BankSizes[1] = 148;   // room for bank 0 to grow by two
    // Slots 200 and 201 start out as the first two rows of bank 1. After the resize they are the
    // last two of bank 0, and their content must not have moved.
    SetChannel(image, 200, 145.5);
    SetChannel(image, 201, 433.0);
    auto texts = boxTexts(image);
    texts[1] = QStringLiteral("148");
    texts[0] = QStringLiteral("202");
    LeaveBankBox(image, 0, texts[0], texts);
    QCOMPARE(BankStart(image, 1), 202);
    QCOMPARE(ViewRange(image, 0).last(), 201);
    QCOMPARE(image.MemText[200][FieldFrequency], QStringLiteral("145.500000"));
    QCOMPARE(image.MemText[201][FieldFrequency], QStringLiteral("433.000000"));
}

void TestEditorRules::bankNavigation()
{
    // The boxes form a ring: after box 49 comes box 0, and the other way round.
    QCOMPARE(NextBankBox(49), 0);
    QCOMPARE(PreviousBankBox(0), 49);
    QCOMPARE(NextBankBox(7), 8);
}

void TestEditorRules::commands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("slot");     // slot of row 3 of bank 2 is 17
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("enabledAfter");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("redraw");
    QTest::newRow("clear") << int(ChannelCommand::Clear) << 17 << true << false << true << true;
    QTest::newRow("enable filled") << int(ChannelCommand::Enable) << 17 << true << true << false << true;
    // An empty slot can't be enabled. The command changes nothing, so it also reports that no
    // redraw is needed.
    QTest::newRow("enable empty") << int(ChannelCommand::Enable) << 17 << false << false << false << false;
    QTest::newRow("disable") << int(ChannelCommand::Disable) << 17 << true << false << false << true;
}

void TestEditorRules::commands()
{
    QFETCH(int, command);
    QFETCH(int, slot);
    QFETCH(bool, filled);
    QFETCH(bool, enabledAfter);
    QFETCH(bool, cleared);
    QFETCH(bool, redraw);
    CloneImage image = fresh();
    // With sizes 10 and 5, bank 2 starts at slot 15, and its row 3 is slot 15 + 3 - 1 = 17.
    image.BankSizes[0] = 10;
    image.BankSizes[1] = 5;
    if (filled)
        SetChannel(image, slot, 145.5);
    // The note is set even when the slot has no frequency. It shows whether the command wiped the
    // row or just switched it.
    image.MemText[slot][FieldNote] = QStringLiteral("note");
    // Clear and Disable start from an enabled slot and Enable from a disabled one, so that each
    // command has a flag to flip.
    image.MemEnable[slot] = command == int(ChannelCommand::Disable) || command == int(ChannelCommand::Clear);
    // A filled and enabled neighbour would reveal a slot number that is off by one.
    SetChannel(image, slot + 1, 146.0);
    image.MemEnable[slot + 1] = true;
    QCOMPARE(RunChannelCommand(image, ChannelCommand(command), 2, 3), redraw);
    QCOMPARE(image.MemEnable[slot], enabledAfter);
    QCOMPARE(image.MemText[slot][FieldNote].isEmpty(), cleared);
    // The neighbour is never touched.
    QVERIFY(image.MemEnable[slot + 1]);
    QCOMPARE(image.MemText[slot + 1][FieldFrequency], QStringLiteral("146.000000"));
}

void TestEditorRules::clearAllClearsOnlyTheView()
{
    CloneImage image = testing::FullImage();
    RunChannelCommand(image, ChannelCommand::ClearAll, ViewSearchPass, 1);
    // Each slot of the view must lose its frequency, its enable flag and its note. The slots on
    // either side of the range are checked after the loop, as a wrong bound would show there
    // first.
    for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s)
        QVERIFY(!IsSlotFilled(image, s) && !image.MemEnable[s] && image.MemText[s][FieldNote].isEmpty());
    QVERIFY(IsSlotFilled(image, FirstSearchPassSlot - 1));
    QVERIFY(IsSlotFilled(image, FirstPrioritySlot));

    RunChannelCommand(image, ChannelCommand::ClearAll, ViewAll, 1);
    // Under the view All the clear reaches every slot the radio has, the scan, search and priority
    // slots included.
    for (int s = 0; s < RadioSlotCount; ++s)
        QVERIFY(!IsSlotFilled(image, s));
    QVERIFY(IsSlotFilled(image, FirstSpareSlot));   // spare slots are in no view

    CloneImage enable = testing::FullImage();
    // A frequency of 0 makes slot 3 count as empty. EnableAll must skip it and may not simply set
    // the flag over the whole bank.
    enable.MemValue[3][FieldFrequency] = 0;
    RunChannelCommand(enable, ChannelCommand::EnableAll, 0, 1);
    const SlotRange bank0 = ViewRange(enable, 0);
    // last() is the last slot itself and not the one after it, hence the <= in the loop.
    for (int s = bank0.first; s <= bank0.last(); ++s)
        QCOMPARE(enable.MemEnable[s], IsSlotFilled(enable, s));
    QVERIFY(!enable.MemEnable[3]);
}

void TestEditorRules::emptyBankTouchesNothing()
{
    CloneImage image = testing::FullImage();
    // With size 0, bank 4 starts at the same slot as bank 5. A command that worked from the start
    // slot alone would hit a channel of the next bank.
    image.BankSizes[4] = 0;
    const CloneImage before = image;
    for (ChannelCommand c : {ChannelCommand::Clear, ChannelCommand::ClearAll, ChannelCommand::Enable,
                             ChannelCommand::Disable, ChannelCommand::EnableAll, ChannelCommand::DisableAll}) {
        // Row 0 is passed because an empty bank has no row to point at. All six commands must
        // leave flags and texts as they were.
        RunChannelCommand(image, c, 4, 0);
        QCOMPARE(image.MemEnable, before.MemEnable);
        QCOMPARE(image.MemText, before.MemText);
    }
}

void TestEditorRules::confirmations()
{
    QVERIFY(NeedsConfirmation(ChannelCommand::Clear));
    QVERIFY(NeedsConfirmation(ChannelCommand::ClearAll));
    QVERIFY(!NeedsConfirmation(ChannelCommand::EnableAll));
    // The question is compared whole, with its line break, because the user sees it as it stands.
    // The two clears ask first; enabling all does not.
    QCOMPARE(ConfirmationText(ChannelCommand::Clear),
             QStringLiteral("Clear can be undone with Edit > Undo.\r\nAre you sure that you want to do the clear?"));
    QCOMPARE(ConfirmationText(ChannelCommand::ClearAll),
             QStringLiteral("Clear can be undone with Edit > Undo.\r\nAre you sure that you want to clear all memory?"));
}

void TestEditorRules::moves_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<int>("newTop");
    QTest::newRow("down inside") << true << 5 << 1 << 200 << 6 << 1;
    // The window shows 13 rows. With top 1 the last visible row is 13, so moving to 14 scrolls by
    // one and makes the top 2.
    QTest::newRow("down past window") << true << 13 << 1 << 200 << 14 << 2;
    // The last row is the end: the selection does not wrap and the window stays.
    QTest::newRow("down last of five") << true << 5 << 1 << 5 << 5 << 1;
    // Rows 88 to 100 are exactly 13, so row 100 is already visible and the top keeps its place.
    QTest::newRow("down to last row") << true << 99 << 88 << 100 << 100 << 88;
    // When the selection lies above the window, the window jumps so that the new row becomes its
    // top one.
    QTest::newRow("down row above top") << true << 3 << 10 << 100 << 4 << 4;
    QTest::newRow("up at top") << false << 1 << 1 << 100 << 1 << 1;
    QTest::newRow("up above top") << false << 10 << 10 << 100 << 9 << 9;
    // Row 39 lies beyond the window that starts at 5. The top becomes 39 - 13 + 1 = 27, which puts
    // the row on the last visible line.
    QTest::newRow("up far below top") << false << 40 << 5 << 100 << 39 << 27;
}

void TestEditorRules::moves()
{
    QFETCH(bool, down);
    QFETCH(int, row);
    QFETCH(int, top);
    QFETCH(int, count);
    // Moving up needs no row count, since its limit is always row 1.
    const RowMove m = down ? MoveDown(row, top, count) : MoveUp(row, top);
    QTEST(m.row, "newRow");
    QTEST(m.top, "newTop");
}

void TestEditorRules::targets_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("channel");
    // Rows count from 1 and channel labels from 0, so row 1 of bank 2 is slot 15 and is shown as
    // 0Ch.
    QTest::newRow("bank 2 row 1") << 2 << 1 << 15 << "Bank 2" << "0Ch";
    // Scan slots come in pairs, a lower and an upper edge. Rows 1 and 2 are the A and B of pair 0,
    // and row 3 begins pair 1.
    QTest::newRow("scan row 1") << int(ViewProgramScan) << 1 << 1000 << "Program Scan" << "0 - A";
    QTest::newRow("scan row 2") << int(ViewProgramScan) << 2 << 1001 << "Program Scan" << "0 - B";
    QTest::newRow("scan row 3") << int(ViewProgramScan) << 3 << 1002 << "Program Scan" << "1 - A";
    QTest::newRow("search") << int(ViewSearchPass) << 5 << 1104 << "Search Pass" << "4Ch";
    QTest::newRow("priority") << int(ViewPriority) << 10 << 1209 << "Priority" << "9Ch";
    // In the view All the group is found from the slot: row 1000 is the last memory channel, and
    // row 1001 is already the first scan edge with its own name and numbering.
    QTest::newRow("all memory") << int(ViewAll) << 1000 << 999 << "All Memory" << "999Ch";
    QTest::newRow("all scan") << int(ViewAll) << 1001 << 1000 << "Program Scan" << "0 - A";
    QTest::newRow("all search") << int(ViewAll) << 1101 << 1100 << "Search Pass" << "0Ch";
    QTest::newRow("all priority") << int(ViewAll) << 1210 << 1209 << "Priority" << "9Ch";
}

void TestEditorRules::targets()
{
    QFETCH(int, view);
    QFETCH(int, row);
    CloneImage image = fresh();
    image.BankSizes[0] = 10;
    image.BankSizes[1] = 5;
    EditContext context;
    EditForm form;
    // Turns a view and a row into the slot to edit and fills the headings of the form. It returns
    // false when there is nothing to edit, as for row 0 below.
    QVERIFY(MemoryEditTarget(image, view, row, context, form));
    QTEST(context.slot(), "slot");
    QTEST(form.mode, "mode");
    QTEST(form.channel, "channel");
    QCOMPARE(form.caption, QStringLiteral("Modify Memory"));
    QCOMPARE(context.kind, int(EditMemory));
    QVERIFY(!MemoryEditTarget(image, view, 0, context, form));   // the header row
}

void TestEditorRules::keyFilter_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << "7" << "145" << true;
    QTest::newRow("first point") << "." << "145" << true;
    // A second decimal point is refused because the text already holds one.
    QTest::newRow("second point, first selected") << "." << "145.5" << false;
    QTest::newRow("letter") << "a" << "" << false;
    QTest::newRow("minus") << "-" << "" << false;
    // Backspace is neither a digit nor a point, yet it has to pass, or the user could not correct
    // the field.
    QTest::newRow("backspace") << QString(QChar(8)) << "1.5" << true;
}

void TestEditorRules::keyFilter()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QTEST(AcceptsNumberKey(key.at(0), text), "accepted");
}

void TestEditorRules::memoryFrequency_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("cellular");
    QTest::newRow("reformat") << 0 << true << "145.5" << "145.500000" << false;
    QTest::newRow("leading point") << 0 << true << ".5" << "0.500000" << false;
    // A refused entry brings back what the slot holds, here 433. An empty slot has nothing to
    // bring back, so the next row expects the default of 145.
    QTest::newRow("too low, filled") << 0 << true << "0.05" << "433.000000" << false;
    QTest::newRow("too low, empty") << 0 << false << "0.05" << "145.000000" << false;
    // The top of the range: 1299.995 is accepted and 1300 is not. The fallback comes without a
    // message.
    QTest::newRow("the last frequency") << 0 << true << "1299.995" << "1299.995000" << false;
    QTest::newRow("too high") << 0 << true << "1300" << "433.000000" << false;
    // The T model refuses two blocks. 824.000 lies in the lower one and 894.995 in the upper one,
    // while 823.995, 850.000 and 868.995 lie outside both. The message sets this refusal apart
    // from a plain range error. The J and K rows show that the same frequencies pass there.
    QTest::newRow("T 824.000") << 2 << true << "824.000" << "433.000000" << true;
    QTest::newRow("T 894.995") << 2 << true << "894.995" << "433.000000" << true;
    QTest::newRow("T 823.995") << 2 << true << "823.995" << "823.995000" << false;
    QTest::newRow("T 850.000") << 2 << true << "850.000" << "850.000000" << false;
    QTest::newRow("T 868.995") << 2 << true << "868.995" << "868.995000" << false;
    QTest::newRow("J 824.000") << 0 << true << "824.000" << "824.000000" << false;
    QTest::newRow("K 869.000") << 3 << true << "869.000" << "869.000000" << false;
}

void TestEditorRules::memoryFrequency()
{
    QFETCH(int, model);
    QFETCH(bool, filled);
    QFETCH(QString, typed);
    CloneImage image = fresh();
    if (filled)
        SetChannel(image, 5, 433.0);
    // The second member counts from 1, so 6 means slot 5, the one filled above. The third is the
    // model index and the last is the view.
    EditContext context{EditMemory, 6, model, 0};
    const FieldCheck check = CheckFrequency(image, context, typed);
    QTEST(check.text, "shown");
    QFETCH(bool, cellular);
    QCOMPARE(check.message, cellular ? EditMessage::Cellular : EditMessage::None);
}

void TestEditorRules::searchPassDuplicate()
{
    CloneImage image = fresh();
    SetChannel(image, 1100, 145.5);
    image.MemEnable[1100] = true;
    // This slot stays disabled, which is what lets 433 be entered a second time further down.
    SetChannel(image, 1101, 433.0);   // disabled
    SetChannel(image, 1102, 440.0);
    image.MemEnable[1102] = true;
    EditContext context{EditMemory, 1102 + 1, 0, ViewSearchPass};
    // Slot 1102 is being edited and 145.5 is already in the enabled slot 1100, so it is refused,
    // and the text goes back to the slot's own 440.
    QCOMPARE(CheckFrequency(image, context, "145.5").message, EditMessage::SearchPass);
    QCOMPARE(CheckFrequency(image, context, "145.5").text, QStringLiteral("440.000000"));
    QCOMPARE(CheckFrequency(image, context, "433").message, EditMessage::None);
    QCOMPARE(CheckFrequency(image, context, "440").message, EditMessage::None);   // its own
    // The duplicate rule depends on the view the edit was started from. From the view All the same
    // entry for the same slot is accepted.
    context.view = ViewAll;
    QCOMPARE(CheckFrequency(image, context, "145.5").message, EditMessage::None);
}

void TestEditorRules::vfoFrequency_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("cellular");
    QTest::newRow("inside band 6 J") << 0 << 6 << "150" << "150.000000" << false;
    QTest::newRow("below band 6 J") << 0 << 6 << "141" << "145.000000" << false;
    QTest::newRow("below band 6 T") << 2 << 6 << "300" << "500.000000" << false;
    // 824.5 is below band 7 and in a blocked range as well. The message must still appear, so the
    // blocked ranges are not hidden by the band limits. 850 in the next row is just outside the
    // band and falls back without a message.
    QTest::newRow("band 7 T cellular") << 2 << 7 << "824.5" << "1000.000000" << true;
    QTest::newRow("band 7 T between blocks") << 2 << 7 << "850" << "1000.000000" << false;
    QTest::newRow("band 6 T cellular") << 2 << 6 << "870" << "500.000000" << true;
    QTest::newRow("band 6 T between blocks") << 2 << 6 << "850" << "850.000000" << false;
    QTest::newRow("band 6 K cellular range") << 3 << 6 << "870" << "870.000000" << false;
    QTest::newRow("band 7 T inside") << 2 << 7 << "1200" << "1200.000000" << false;
}

void TestEditorRules::vfoFrequency()
{
    QFETCH(int, model);
    QFETCH(int, band);
    QFETCH(QString, typed);
    CloneImage image = fresh();
    // The value to fall back to must lie in the band under test: 145 as a rule, 1000 for band 7 of
    // the T model and 500 for band 6 of T and K.
    image.VfoValue[band][FieldFrequency] = model == 2 ? 1000.0 : 145.0;
    if (band == 6 && model >= 2)
        image.VfoValue[band][FieldFrequency] = 500.0;
    // The text is set along with the number, as the two must agree for a refused entry to show the
    // right frequency.
    image.VfoText[band][FieldFrequency] = FormatMHz(image.VfoValue[band][FieldFrequency]);
    EditContext context{EditVfo, band + 1, model, 0};
    const FieldCheck check = CheckFrequency(image, context, typed);
    QTEST(check.text, "shown");
    QFETCH(bool, cellular);
    QCOMPARE(check.message, cellular ? EditMessage::Cellular : EditMessage::None);
}

void TestEditorRules::offset_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // An offset must stay below 100: 100 is refused and gives back the stored 5, while 99.999999
    // in the next row is kept.
    QTest::newRow("memory 100") << int(EditMemory) << "100" << "5.000000";
    QTest::newRow("memory 99.999999") << int(EditMemory) << "99.999999" << "99.999999";
    QTest::newRow("memory reformat") << int(EditMemory) << "7.6" << "7.600000";
    QTest::newRow("vfo 150") << int(EditVfo) << "150" << "0.600000";
}

void TestEditorRules::offset()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    CloneImage image = fresh();
    // Both tables get an offset, 5.0 in slot 0 and 0.6 in band 0. The kind in the context decides
    // which of them a refused entry falls back to.
    SetChannel(image, 0, 145.0, 0, 1, 0, 0, 0, 0, 16, 5.0);
    image.VfoText[0][FieldShiftFreq] = QStringLiteral("0.600000");
    EditContext context{kind, 1, 0, 0};
    QTEST(CheckOffset(image, context, typed).text, "shown");
}

void TestEditorRules::prepareMemoryPerModel()
{
    EditForm f;
    f.sec = 3;
    f.air = 5;
    // The same form is prepared three times for different models, so each call has to switch items
    // on as well as off and may not rely on a fresh form.
    PrepareMemoryForm(f, 0);
    // When a list is disabled its selection is taken away, so sec becomes NoItem. The list that
    // stays enabled keeps its selection of 5.
    QVERIFY(!f.optionEnabled[1] && !f.secEnabled && f.airEnabled && f.sec == NoItem && f.air == 5);
    QVERIFY(f.stepEnabled[0] && f.stepEnabled[19] && !f.stepEnabled[14]);
    PrepareMemoryForm(f, 1);
    QVERIFY(!f.optionEnabled[2] && !f.optionEnabled[4] && f.optionEnabled[1] && !f.airEnabled && f.secEnabled);
    QCOMPARE(f.air, NoItem);
    // This model has neither the secret nor the carrier list, and step item 0 that was available
    // before is switched off again.
    PrepareMemoryForm(f, 2);
    QVERIFY(!f.stepEnabled[0] && !f.optionEnabled[1] && !f.optionEnabled[2] && !f.optionEnabled[4]);
    QVERIFY(f.optionEnabled[3] && !f.secEnabled && !f.airEnabled);
    QVERIFY(f.memoryChecksVisible && f.range.isEmpty());
}

void TestEditorRules::fillEmptySlotDefaultsAndHold()
{
    CloneImage image = fresh();
    EditForm f;
    PrepareMemoryForm(f, 0);
    // Slot 10 is empty and Hold is off, so the form gets the defaults. The secret list is disabled
    // for this model and stays without a selection.
    FillMemoryForm(f, image, 10);
    QCOMPARE(f.frequency, QStringLiteral("145.000000"));
    QCOMPARE(f.wave, 0);
    QCOMPARE(f.step, 7);
    QCOMPARE(f.option, 0);
    QCOMPARE(f.tone, 8);
    QCOMPARE(f.shift, 0);
    QCOMPARE(f.offset, QStringLiteral("0.600000"));
    QVERIFY(f.enable && !f.skip && f.note.isEmpty());
    QCOMPARE(f.air, 28);
    QCOMPARE(f.sec, NoItem);

    // With Hold on, the next empty slot takes over the last entry, so a row of similar channels
    // can be typed without starting from the defaults each time.
    f.hold = true;
    f.frequency = QStringLiteral("433.000000");
    f.step = 5;
    FillMemoryForm(f, image, 11);
    QCOMPARE(f.frequency, QStringLiteral("433.000000"));   // Hold keeps the last entry
    QCOMPARE(f.step, 5);

    // The option value 24 is 16 + 8: kind 1 in the upper part plus the skip bit. The shift value
    // 32 is item 2 times 16.
    SetChannel(image, 12, 145.5, 1, 3, 24, 0, 4, 10, 32, 1.2);
    FillMemoryForm(f, image, 12);   // a filled slot ignores Hold
    QCOMPARE(f.frequency, QStringLiteral("145.500000"));
    QCOMPARE(f.option, 1);
    QVERIFY(f.skip);
    QCOMPARE(f.shift, 2);
    QCOMPARE(f.air, 4);
}

void TestEditorRules::commitMemory()
{
    CloneImage image = fresh();
    // 21 is slot 20 counted from 1, with the E model, whose secret list is enabled.
    EditContext context{EditMemory, 21, 1, 0};
    EditForm f;
    PrepareMemoryForm(f, 1);
    FillMemoryForm(f, image, 20);
    f.frequency = QStringLiteral("439.880000");
    f.option = 1;
    f.skip = true;
    f.sec = 7;
    f.shift = 2;
    f.offset = QStringLiteral("5.000000");
    // A comma and quotes are in the note to show that the commit stores it exactly as typed.
    f.note = QStringLiteral("Repeater, \"east\"");
    f.enable = false;
    CommitForm(image, context, f);
    QCOMPARE(image.MemValue[20][FieldFrequency], 439.88);
    // Option 1 times 16 plus 8 for Skip gives 24. The text names the kind alone, so Skip shows in
    // the number and not in the label.
    QCOMPARE(image.MemValue[20][FieldOption], 24.0);
    QCOMPARE(image.MemText[20][FieldOption], QStringLiteral("Scrt"));
    QCOMPARE(image.MemValue[20][FieldScrt], 7.0);
    QCOMPARE(image.MemText[20][FieldShift], QStringLiteral("-Shift"));
    QCOMPARE(image.MemValue[20][FieldShift], 32.0);
    QCOMPARE(image.MemText[20][FieldNote], f.note);
    QVERIFY(!image.MemEnable[20]);
    // The committed row encodes and decodes to the same values.
    CloneImage back = fresh();
    // The record is decoded with a line break in front of it. Every field up to the offset has to
    // come back with the same number, or a saved channel would change when the file is read again.
    QVERIFY(DecodeChannelRecord(back, QStringLiteral("\r\n") + EncodeChannelRecord(image, 20), 20));
    for (int field = 0; field <= FieldShiftFreq; ++field)
        QCOMPARE(back.MemValue[20][field], image.MemValue[20][field]);
    // Opening it again shows Secret with Skip.
    EditForm again;
    PrepareMemoryForm(again, 1);
    // Filling a form from the committed row has to split 24 into option 1 and a ticked Skip again.
    FillMemoryForm(again, image, 20);
    QCOMPARE(again.option, 1);
    QVERIFY(again.skip);
}

void TestEditorRules::commitKeepsUnmatchedAndDisabledFields()
{
    CloneImage image = fresh();
    SetChannel(image, 30, 145.0, 0, 1, 0, 9, 4, 10, 0, 0.5);
    // Step 15 and option 80, which is 5 times 16, have no item in the dialog. The form shows
    // NoItem for them, and committing NoItem must leave the stored value alone.
    image.MemValue[30][FieldStep] = 15;           // "1MHz": no dialog item
    image.MemText[30][FieldStep] = StepLabels().at(15);
    image.MemValue[30][FieldOption] = 80;         // no option item
    image.MemText[30][FieldOption] = QStringLiteral("None");
    EditContext context{EditMemory, 31, 0, 0};    // "TQ-M4 J": the secret list is disabled
    EditForm f;
    PrepareMemoryForm(f, 0);
    FillMemoryForm(f, image, 30);
    QCOMPARE(f.step, NoItem);
    QCOMPARE(f.option, NoItem);
    CommitForm(image, context, f);
    QCOMPARE(image.MemValue[30][FieldStep], 15.0);
    QCOMPARE(image.MemValue[30][FieldOption], 80.0);
    // The secret list is disabled for this model, so the form has no selection for it. The 9 in
    // the slot must survive an edit that could not show it.
    QCOMPARE(image.MemValue[30][FieldScrt], 9.0);
    QCOMPARE(image.MemText[30][FieldScrt], QStringLiteral("9"));
    QCOMPARE(image.MemValue[30][FieldCarrier], 4.0);   // its list is enabled and selected

    context.modelIndex = 1;                        // "TQ-M4 E": the carrier list is disabled
    // The other way round: now the carrier list is the disabled one, and its stored 6 with the
    // text 900Hz must survive the commit.
    image.MemValue[30][FieldCarrier] = 6;
    image.MemText[30][FieldCarrier] = CarrierText(6);
    PrepareMemoryForm(f, 1);
    FillMemoryForm(f, image, 30);
    CommitForm(image, context, f);
    QCOMPARE(image.MemText[30][FieldCarrier], QStringLiteral("900Hz"));
}

void TestEditorRules::vfoSteps_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("enabled");
    const QList<int> middle{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Band 0 has a single step, item 19, and so does band 1 with item 0 for J and E. The stored
    // step is ignored there, because the one item is selected in any case.
    QTest::newRow("band 0") << 0 << 0 << 7 << 19 << QList<int>{19};
    QTest::newRow("band 1 J") << 0 << 1 << 7 << 0 << QList<int>{0};
    QTest::newRow("band 1 E") << 1 << 1 << 4 << 0 << QList<int>{0};
    QTest::newRow("band 1 T") << 2 << 1 << 5 << 5 << middle;
    // For the K model a stored step that the band does not offer, such as item 0 or 19, is shown
    // as item 4. A valid one, item 5, is kept.
    QTest::newRow("K stored 9KHz") << 3 << 3 << 0 << 4 << middle;
    QTest::newRow("K stored 1KHz") << 3 << 3 << 19 << 4 << middle;
    QTest::newRow("K stored 12.5KHz") << 3 << 3 << 5 << 5 << middle;
    // The J model has no such replacement: item 14 is outside the enabled ones, so nothing is
    // selected.
    QTest::newRow("stored 6MHz") << 0 << 4 << 14 << int(NoItem) << middle;
}

void TestEditorRules::vfoSteps()
{
    QFETCH(int, model);
    QFETCH(int, band);
    QFETCH(int, stored);
    QFETCH(QList<int>, enabled);
    CloneImage image = fresh();
    image.VfoValue[band][FieldStep] = stored;
    EditForm f;
    EditContext context;
    QVERIFY(PrepareVfoForm(f, context, image, band, model));
    QTEST(f.step, "selected");
    // Goes through all the items and not just the listed ones, so a step that is enabled by
    // mistake fails as well.
    for (int i = 0; i < StepItemCount; ++i)
        QCOMPARE(f.stepEnabled[i], enabled.contains(i));
    QCOMPARE(f.caption, QStringLiteral("Modify VFO"));
    QCOMPARE(f.mode, QStringLiteral("VFO"));
    QCOMPARE(f.channel, QStringLiteral("Band %1").arg(band));
    QVERIFY(!f.memoryChecksVisible);
}

void TestEditorRules::vfoOptions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("stored");    // option kind
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("secEnabled");
    QTest::addColumn<bool>("airEnabled");
    // An option the model does not offer is shown as item 0. The same kind is kept in the row for
    // the E model, where it is available.
    QTest::newRow("J secret") << 0 << 1 << 0 << false << true;
    QTest::newRow("J reverse") << 0 << 4 << 4 << false << true;
    QTest::newRow("E carrier") << 1 << 2 << 0 << true << false;
    QTest::newRow("E secret") << 1 << 1 << 1 << true << false;
    QTest::newRow("T tone") << 2 << 3 << 3 << false << false;
    QTest::newRow("K reverse") << 3 << 4 << 0 << false << false;
}

void TestEditorRules::vfoOptions()
{
    QFETCH(int, model);
    QFETCH(int, stored);
    CloneImage image = fresh();
    // The option value carries its kind in steps of 16, so kind 4 is stored as 64.
    image.VfoValue[6][FieldOption] = stored * 16;
    image.VfoValue[6][FieldCarrier] = 5;
    image.VfoValue[6][FieldScrt] = 3;
    EditForm f;
    EditContext context;
    QVERIFY(PrepareVfoForm(f, context, image, 6, model));
    QTEST(f.option, "selected");
    QTEST(f.secEnabled, "secEnabled");
    QTEST(f.airEnabled, "airEnabled");
    // The stored 3 and 5 appear if the list is enabled; a disabled list has no selection, whatever
    // the band holds.
    QCOMPARE(f.sec, f.secEnabled ? 3 : int(NoItem));
    QCOMPARE(f.air, f.airEnabled ? 5 : int(NoItem));
    QCOMPARE(f.range, BandLabel(model, 6));
}

void TestEditorRules::commitVfoDefaults()
{
    CloneImage image = fresh();
    EditForm f;
    EditContext context;
    QVERIFY(PrepareVfoForm(f, context, image, 6, 2));   // "TQ-M4 T": both lists disabled
    f.frequency = QStringLiteral("500.000000");
    CommitForm(image, context, f);
    // Unlike a memory slot, which keeps the value of a disabled list, a band gets fixed defaults:
    // 8 for the secret and 28 for the carrier, with the text that belongs to it.
    QCOMPARE(image.VfoValue[6][FieldScrt], 8.0);
    QCOMPARE(image.VfoValue[6][FieldCarrier], 28.0);
    QCOMPARE(image.VfoText[6][FieldCarrier], QStringLiteral("JR"));
    QCOMPARE(image.VfoValue[6][FieldFrequency], 500.0);
    // A band record has no skip bit: a ticked Skip leaves the option's kind alone.
    f.skip = true;
    CommitForm(image, context, f);
    // The lower part of the value, where a memory slot keeps Skip, has to stay 0.
    QCOMPARE(int(image.VfoValue[6][FieldOption]) % 16, 0);
    f.skip = false;
    // A frequency outside the band never reaches the tables.
    f.frequency = QStringLiteral("1.000000");
    // The commit checks the frequency once more by itself. It can't count on the field having been
    // checked, so the 500 stays in place.
    CommitForm(image, context, f);
    QCOMPARE(image.VfoValue[6][FieldFrequency], 500.0);
}

void TestEditorRules::vfoRefusesNarrowHighBands()
{
    CloneImage image = fresh();
    EditForm f;
    EditContext context;
    // The upper bands do not exist for every model: band 9 is refused for T and band 8 for K,
    // while band 7 opens for T and band 13 for J. A caller has to look at the result before it
    // uses the form.
    QVERIFY(!PrepareVfoForm(f, context, image, 9, 2));
    QVERIFY(!PrepareVfoForm(f, context, image, 8, 3));
    QVERIFY(PrepareVfoForm(f, context, image, 7, 2));
    QVERIFY(PrepareVfoForm(f, context, image, 13, 0));
}

// The guiless variant starts a plain QCoreApplication, which is enough because the rules are
// tested without widgets.
QTEST_GUILESS_MAIN(TestEditorRules)
#include "tst_editorrules.moc"
