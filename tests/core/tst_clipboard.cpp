// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut and paste of memory grid rows as CSV record text.

#include "model/memoryview.h"
#include "editor/clipboard.h"
#include "files/csv.h"
#include "model_fixtures.h"

#include <QTest>

using namespace tqm4;
using Outcome = PastedRecord::Outcome;

namespace {
// FullImage's banks: 100, 0, 250, 50, 1, 99, 300, 200 (bank 2 = slots 100..349,
// bank 3 = 350..399, bank 4 = slot 400).
QStringList lines(const QString &text)
{
    QStringList l = text.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}
} // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void copyIsTheExportRecords();
    void roundTripIntoAnotherView();
    void pasteKeepsRowsInPlaceAndStopsAtTheViewEnd();
    void damagedTextChangesNothing();
    void cutCopiesThenClears();
};

void TestClipboard::copyIsTheExportRecords()
{
    const CloneImage image = testing::FullImage();
    const QStringList records = CsvExportRecords(image);
    const QString text = CopySlotsText(image, {120, 1000, 1209, 1215, -1});
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // The spare slot and the invalid index are left out; the rest as the export writes them.
    QCOMPARE(lines(text), QStringList({records.at(15 + 120), records.at(15 + 1000), records.at(15 + 1209)}));
    QVERIFY(lines(text).first().startsWith(QStringLiteral("\"TQ-M4\",\"MEMORY\",\"120\",")));
    QCOMPARE(CopySlotsText(image, {}), QString());
}

void TestClipboard::roundTripIntoAnotherView()
{
    CloneImage image = testing::FullImage();
    const CloneImage source = image;
    const QList<int> copied = {101, 102, 1001}; // two memory channels and a scan edge
    const QString text = CopySlotsText(image, copied);

    // Into the search pass view from row 10 on (slots 1110..1112).
    const PasteResult result = PasteSlotsText(image, ViewSearchPass, 1110, text);
    QVERIFY(result.ok);
    QCOMPARE(result.pastedSlots(), QList<int>({1110, 1111, 1112}));
    QCOMPARE(PasteSummary(result), QStringLiteral("3 rows pasted"));
    for (int i = 0; i < copied.size(); ++i) {
        const int from = copied[i];
        const int to = 1110 + i;
        QCOMPARE(image.MemValue[to], source.MemValue[from]);
        QCOMPARE(image.MemEnable[to], source.MemEnable[from]);
        for (int f = FieldFrequency; f < FieldNote; ++f)
            QCOMPARE(image.MemText[to][f].toUpper(), source.MemText[from][f].toUpper());
        QCOMPARE(image.MemText[to][FieldNote], source.MemText[from][FieldNote].toUpper()); // as the import makes it
    }
    // Nothing else changed: the source slots, the neighbours, the bank layout.
    QCOMPARE(image.MemValue[101], source.MemValue[101]);
    QCOMPARE(image.MemValue[1109], source.MemValue[1109]);
    QCOMPARE(image.MemValue[1113], source.MemValue[1113]);
    QCOMPARE(image.BankSizes, source.BankSizes);
}

void TestClipboard::pasteKeepsRowsInPlaceAndStopsAtTheViewEnd()
{
    CloneImage image = testing::FullImage();
    const CloneImage source = image;
    QString text = CopySlotsText(image, {100, 101});
    // A spreadsheet edit: a zero frequency in the middle record, then a VFO record, then
    // a repeat of the first label with another frequency, then two more rows.
    text += QStringLiteral("\"TQ-M4\",\"MEMORY\",\"7\",\"0\",\"FM\",\"5KHz\",\"OFF\",\"0\",\"JR\",\"88.5Hz\",\"OFF\",\"0.000000\",\"\",#FALSE#,#TRUE#\r\n");
    text += QStringLiteral("\"TQ-M4\",\"VFO\",\"3\",\"60.000000\",\"FM\",\"5KHz\",\"OFF\",\"0\",\"JR\",\"88.5Hz\",\"OFF\",\"0.000000\",\"\",#FALSE#,#TRUE#\r\n");
    text += QStringLiteral("\"TQ-M4\",\"MEMORY\",\"100\",\"145.000000\",\"AM\",\"5KHz\",\"OFF\",\"0\",\"JR\",\"88.5Hz\",\"OFF\",\"0.000000\",\"x\",#FALSE#,#TRUE#\r\n");
    text += CopySlotsText(image, {102, 103});
    // Pasted into bank 3 (50 rows) at row 45: rows 45..49 take 5 records, 2 find no slot.
    const PasteResult result = PasteSlotsText(image, 3, 395, text);
    QVERIFY(result.ok);
    QCOMPARE(result.records.size(), 7);
    const QList<Outcome> outcomes = {Outcome::Repeated, Outcome::Pasted, Outcome::Dropped, Outcome::NotAChannel,
                                     Outcome::Pasted, Outcome::NoSlot, Outcome::NoSlot};
    for (int i = 0; i < outcomes.size(); ++i)
        QCOMPARE(result.records[i].outcome, outcomes[i]);
    QCOMPARE(result.records[2].record.reason, CsvDropReason::ZeroFrequency);
    QCOMPARE(result.pastedSlots(), QList<int>({396, 399}));
    QCOMPARE(image.MemValue[396], source.MemValue[101]);
    QCOMPARE(image.MemText[399][FieldFrequency], QStringLiteral("145.000000"));
    QCOMPARE(image.MemText[399][FieldMode], QStringLiteral("AM"));
    for (int untouched : {395, 397, 398, 400})
        QCOMPARE(image.MemValue[untouched], source.MemValue[untouched]);
    QCOMPARE(image.VfoValue, source.VfoValue);
    QCOMPARE(PasteSummary(result), QStringLiteral("2 rows pasted, 5 not pasted (2 no slot left in the view, "
                                                  "1 a VFO band, 1 repeated label, 1 zero frequency)"));

    // A current slot outside the view pastes nothing.
    CloneImage other = source;
    const PasteResult outside = PasteSlotsText(other, 3, 10, CopySlotsText(source, {100}));
    QCOMPARE(outside.pastedCount(), 0);
    QCOMPARE(other.MemValue[10], source.MemValue[10]);
}

void TestClipboard::damagedTextChangesNothing()
{
    CloneImage image = testing::FullImage();
    const CloneImage source = image;
    QString text = CopySlotsText(image, {100, 101});
    text.chop(60); // the second record ends early
    const PasteResult result = PasteSlotsText(image, ViewAll, 0, text);
    QVERIFY(!result.ok);
    QCOMPARE(result.pastedCount(), 0);
    QCOMPARE(image.MemValue[0], source.MemValue[0]);
    QVERIFY(PasteSummary(result).startsWith(QStringLiteral("Nothing pasted")));
    QCOMPARE(PasteSummary(PasteSlotsText(image, ViewAll, 0, QStringLiteral("hello, world\r\n"))),
             QStringLiteral("Nothing to paste"));
}

void TestClipboard::cutCopiesThenClears()
{
    CloneImage image = testing::FullImage();
    const CloneImage source = image;
    const QString text = CutSlots(image, {1200, 1201});
    QCOMPARE(text, CopySlotsText(source, {1200, 1201}));
    for (int s : {1200, 1201}) {
        QCOMPARE(image.MemValue[s], FieldValues{});
        QCOMPARE(image.MemText[s], FieldTexts{});
        QVERIFY(!image.MemEnable[s]);
    }
    QCOMPARE(image.MemValue[1202], source.MemValue[1202]);
    // Pasting it back restores the channels (the notes in upper case).
    QCOMPARE(PasteSlotsText(image, ViewPriority, 1200, text).pastedCount(), 2);
    QCOMPARE(image.MemValue[1201], source.MemValue[1201]);
}

QTEST_GUILESS_MAIN(TestClipboard)
#include "tst_clipboard.moc"
