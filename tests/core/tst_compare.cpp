// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two images field by field, and tqm4 diff.

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "model/compare.h"
#include "model_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tqm4;
using Mutation = std::function<void(CloneImage &)>;
// Both types travel as columns of oneChange's data table, so QTest has to store and fetch them by
// their metatype.
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(tqm4::ImageDifference)

namespace {

// Fills ImageDifference by position, so a change in its member order must be followed here. A slot
// or band of -1 marks a difference tied to no channel or VFO band, as with settings and links.
ImageDifference diff(DiffGroup group, const QString &where, const QString &field, const QString &a,
                     const QString &b, int slot = -1, int band = -1)
{
    return ImageDifference{group, where, field, a, b, slot, band};
}

// Text for the failure message of QVERIFY2, in the same lines the diff command is expected to
// print.
QString describe(const QList<ImageDifference> &list)
{
    return DifferenceLines(list).join(QLatin1Char('\n'));
}

// FullImage's banks: 100, 0, 250, 50, 1, 99, 300, 200; so slot 120 is bank 2, row 20.
void changeFrequency(CloneImage &image, int slot, double mhz)
{
    const FieldValues &v = image.MemValue[slot];
    // SetChannel writes the whole channel, so the present values are handed back for every field
    // but the frequency. Without that a test expecting one difference would see several.
    testing::SetChannel(image, slot, mhz, int(v[FieldMode]), int(v[FieldStep]), int(v[FieldOption]),
                        int(v[FieldScrt]), int(v[FieldCarrier]), int(v[FieldTone]), int(v[FieldShift]),
                        v[FieldShiftFreq]);
}

} // namespace

// QTest runs the private slots in the order they are declared and feeds oneChange from
// oneChange_data. The tests share only the temporary folder.
class TestCompare : public QObject {
    Q_OBJECT
private slots:
    void filesDifferingInAChannelANoteAndALink();
    void oneChange_data();
    void oneChange();
    void shiftedBankLayoutNamesBothPlaces();
    void placeOfSlot();
    void diffCommand();

private:
    // Shared by the two tests that write files. They use different names (a.QM4, cli-a.QM4), so
    // neither reads what the other left.
    QTemporaryDir m_dir;
};

// Sends both images through a save and an open before comparing, so it also shows that the file
// format keeps every compared field: only the three edits may come out as differences.
void TestCompare::filesDifferingInAChannelANoteAndALink()
{
    CloneImage a = testing::FullImage();
    CloneImage b = a;
    changeFrequency(b, 120, 433.5);
    // Search pass slots start at 1100, which makes 1105 row 5. The comma and the double quotes
    // must survive the clone file unchanged.
    b.MemText[1105][FieldNote] = QStringLiteral("new, \"note\"");
    b.LinkFlags[3] = true;
    const QString pathA = m_dir.filePath("a.QM4");
    const QString pathB = m_dir.filePath("b.QM4");
    QCOMPARE(SaveCloneFile(a, pathA), FileResult::Ok);
    QCOMPARE(SaveCloneFile(b, pathB), FileResult::Ok);

    // Each file is read into a fresh start-up image, so nothing of a or b reaches the comparison
    // except through the files.
    CloneImage fileA = StartupImage();
    CloneImage fileB = StartupImage();
    QCOMPARE(OpenCloneFile(fileA, pathA), FileResult::Ok);
    QCOMPARE(OpenCloneFile(fileB, pathB), FileResult::Ok);
    // An image compared with itself must give nothing. Checking this first means that later
    // findings stem from the edits.
    QVERIFY2(CompareImages(fileA, fileA).isEmpty(), qPrintable(describe(CompareImages(fileA, fileA))));

    // The order counts, since whole lists are compared: links come first, then channels, then
    // notes, although the edits above were made as channel, note, link.
    const QList<ImageDifference> expected = {
        diff(DiffGroup::BanksAndLinks, "Bank 3", "Link", "off", "on"),
        diff(DiffGroup::Channels, "Bank 2 row 20", "Frequency", a.MemText[120][FieldFrequency], "433.500000", 120),
        diff(DiffGroup::Notes, "Seach Pass row 5", "Note", a.MemText[1105][FieldNote], "new, \"note\"", 1105),
    };
    const QList<ImageDifference> found = CompareImages(fileA, fileB);
    QVERIFY2(found == expected, qPrintable(describe(found)));
    // Each group prints its heading once, followed by its differences indented by two spaces.
    QCOMPARE(DifferenceLines(found),
             QStringList({"Banks and links", "  Bank 3  Link: off -> on", "Channels",
                          "  Bank 2 row 20  Frequency: " + a.MemText[120][FieldFrequency] + " -> 433.500000",
                          "Notes", "  Seach Pass row 5  Note: " + a.MemText[1105][FieldNote] + " -> new, \"note\""}));
}

// Each row changes one thing in FullImage and names the single difference that must result. The
// old values, such as volume 17, are those FullImage sets.
void TestCompare::oneChange_data()
{
    QTest::addColumn<Mutation>("mutate");
    QTest::addColumn<ImageDifference>("expected");
    QTest::newRow("settings slider") << Mutation([](CloneImage &i) { i.Settings.volume = 30; })
                                     << diff(DiffGroup::Settings, "Settings 1", "Volume", "17", "30");
    // Options are reported by their text, not by the stored number: lamp 2 reads as ON.
    QTest::newRow("settings option") << Mutation([](CloneImage &i) { i.Settings.lamp = 2; })
                                     << diff(DiffGroup::Settings, "Settings 2", "Lamp", "5sec", "ON");
    QTest::newRow("settings check box") << Mutation([](CloneImage &i) { i.Settings.bell = false; })
                                        << diff(DiffGroup::Settings, "Settings 2", "Bell", "on", "off");
    QTest::newRow("model") << Mutation([](CloneImage &i) { i.Settings.model = 2; })
                           << diff(DiffGroup::Settings, "Settings 1", "Model", "TQ-M4 J", "TQ-M4 T");
    // A field is held as a number and as a text. Both are changed so that they agree, and the pair
    // must still count as one difference, carrying band 6 and no slot.
    QTest::newRow("VFO band") << Mutation([](CloneImage &i) {
        i.VfoValue[6][FieldMode] = 1;
        i.VfoText[6][FieldMode] = QStringLiteral("AM");
    }) << diff(DiffGroup::VfoBands, "Band 6", "Mode", "FM", "AM", -1, 6);
    // A band's note is listed under Notes and not under VFO bands, and a cleared text is shown as
    // (empty) so that the line doesn't end in nothing.
    QTest::newRow("VFO note") << Mutation([](CloneImage &i) { i.VfoText[13][FieldNote].clear(); })
                              << diff(DiffGroup::Notes, "Band 13", "Note", "band, \"13\"", "(empty)", -1, 13);
    // Slot 16: option 16 * (16 % 5) = 16 ("Scrt"), no skip bit.
    QTest::newRow("skip bit alone") << Mutation([](CloneImage &i) { i.MemValue[16][FieldOption] = 24; })
                                    << diff(DiffGroup::Channels, "Bank 0 row 16", "Skip", "off", "on", 16);
    // The number goes from 0 to 48 while the text stays OFF. Two equal texts would tell the reader
    // nothing, so the number is added in brackets.
    QTest::newRow("same text, other value") << Mutation([](CloneImage &i) { i.MemValue[0][FieldShift] = 48; })
                                            << diff(DiffGroup::Channels, "Bank 0 row 0", "Shift", "OFF (0)",
                                                    "OFF (48)", 0);
    // Program scan slots start at 1000 with two to a pair, so 1001 is edge B of pair 0.
    QTest::newRow("enable flag") << Mutation([](CloneImage &i) { i.MemEnable[1001] = !i.MemEnable[1001]; })
                                 << diff(DiffGroup::EnableFlags, "Program Scan row 0B", "Enabled", "on", "off", 1001);
    // Priority ends at slot 1209, so slot 1230 belongs to no view. It is still compared, and is
    // named by its number.
    QTest::newRow("spare slot") << Mutation([](CloneImage &i) { changeFrequency(i, 1230, 50.0); })
                                << diff(DiffGroup::Channels, "Spare slot 1230", "Frequency", "540.375000",
                                        "50.000000", 1230);
    // Flag 52 is named by its index and not as a bank, unlike flag 3 in the file test above.
    QTest::newRow("carried link flag") << Mutation([](CloneImage &i) { i.LinkFlags[52] = false; })
                                       << diff(DiffGroup::BanksAndLinks, "Link flag 52", "Link", "on", "off");
}

// The result must equal a list of exactly one entry, so a change that is reported twice, or that
// drags another field along, fails.
void TestCompare::oneChange()
{
    QFETCH(Mutation, mutate);
    QFETCH(ImageDifference, expected);
    const CloneImage a = testing::FullImage();
    CloneImage b = a;
    mutate(b);
    const QList<ImageDifference> found = CompareImages(a, b);
    QVERIFY2(found == QList<ImageDifference>{expected}, qPrintable(describe(found)));
}

void TestCompare::shiftedBankLayoutNamesBothPlaces()
{
    // Moving one channel from bank 0 to bank 1 changes two sizes, no channel data; a
    // channel change at the boundary names its place in both layouts.
    const CloneImage a = testing::FullImage();
    CloneImage b = a;
    // 99 + 1 equals the former 100 + 0, so all later banks keep their first slot and only the
    // owner of slot 99 changes.
    b.BankSizes[0] = 99;
    b.BankSizes[1] = 1;
    QCOMPARE(CompareImages(a, b).size(), 2);
    // In a, bank 0 holds slots 0 to 99 and slot 99 is its row 99. In b it ends at slot 98, so slot
    // 99 is row 0 of bank 1.
    changeFrequency(b, 99, 144.0);
    const QList<ImageDifference> found = CompareImages(a, b);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.last().where, QStringLiteral("Bank 0 row 99; B: Bank 1 row 0"));
    QCOMPARE(found.last().slot, 99);
}

// The row returned by PlaceOfSlot counts from 1 while the row in texts counts from 0: slot 120
// gives 21 here but "row 20" in a difference. For a bank, view is the bank number.
void TestCompare::placeOfSlot()
{
    const CloneImage image = testing::FullImage();
    QCOMPARE(PlaceOfSlot(image, 120).view, 2);
    QCOMPARE(PlaceOfSlot(image, 120).row, 21);
    QCOMPARE(PlaceOfSlot(image, 1001).view, int(ViewProgramScan));
    QCOMPARE(PlaceOfSlot(image, 1001).row, 2);
    QCOMPARE(PlaceOfSlot(image, 1209).view, int(ViewPriority));
    QCOMPARE(PlaceOfSlot(image, 1210).view, -1);
    CloneImage small = image;
    // With only ten slots in banks, slot 500 lies past the last bank. It falls back to the view of
    // all channels instead of having no place, which is what slot 1210 gets.
    small.BankSizes.fill(0);
    small.BankSizes[0] = 10;
    QCOMPARE(PlaceOfSlot(small, 500).view, int(ViewAll));
    QCOMPARE(PlaceOfSlot(small, 500).row, 501);
    QCOMPARE(SlotPlaceText(small, 500), QStringLiteral("All row 500 (no bank)"));
}

// Runs the built program as a separate process and checks its exit status and output. It is
// skipped when the program isn't found, so the other tests don't depend on it.
void TestCompare::diffCommand()
{
    const QString tqm4 = qEnvironmentVariable("TQM4_BIN_DIR") + QStringLiteral("/tqm4");
    if (!QFile::exists(tqm4))
        QSKIP("tqm4 not built (TQM4_BIN_DIR)");
    CloneImage a = testing::FullImage();
    CloneImage b = a;
    changeFrequency(b, 120, 433.5);
    const QString pathA = m_dir.filePath("cli-a.QM4");
    const QString pathB = m_dir.filePath("cli-b.QM4");
    const QString damaged = m_dir.filePath("damaged.QM4");
    QCOMPARE(SaveCloneFile(a, pathA), FileResult::Ok);
    QCOMPARE(SaveCloneFile(b, pathB), FileResult::Ok);
    // The file must be closed before the program starts, or the bytes could still sit in the
    // buffer of this process.
    QFile bad(damaged);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a clone file\r\n");
    bad.close();

    // One call of the program. The two texts are fragments to be found in the output, not the
    // whole of it.
    struct Run {
        QStringList args;
        int status;
        QString inOutput;
        QString inError;
    };
    // The statuses tell the outcomes apart: 0 for the same data, 4 for differences, 3 for a file
    // that can't be read and 2 for wrong arguments.
    const Run runs[] = {
        {{"diff", pathA, pathA}, 0, "same data", ""},
        {{"diff", pathA, pathB}, 4, "  Bank 2 row 20  Frequency: " + a.MemText[120][FieldFrequency] + " -> 433.500000", ""},
        {{"diff", pathA, damaged}, 3, "", "Data Error"},
        {{"diff", pathA, m_dir.filePath("missing.QM4")}, 3, "", "File Open Error"},
        {{"diff", pathA}, 2, "", "two clone files"},
    };
    for (const Run &run : runs) {
        QProcess process;
        process.start(tqm4, run.args);
        // Waits at most 60 seconds. It returns false on a timeout or a failed start, so the exit
        // code below belongs to a process that has ended.
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), run.status);
        QVERIFY2(out.contains(run.inOutput), qPrintable(out));
        QVERIFY2(err.contains(run.inError), qPrintable(err));
    }
}

// Creates a QCoreApplication without any GUI. The moc output is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCompare)
#include "tst_compare.moc"
