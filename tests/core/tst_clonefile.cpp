// SPDX-License-Identifier: GPL-3.0-or-later
// Clone files: save and open round trip, damaged files, and the convert command.

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "model/codecs.h"
#include "model_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;

namespace {
// A file that cannot be opened gives an empty array, so a caller cannot tell it from an empty
// file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// QVERIFY returns from this helper alone: the calling test is marked as failed but runs on. The
// file closes when f goes out of scope, so the data is written out before the caller opens the
// path again.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
// Takes the image by value because saving can change it (banks cut, links cleared) and the
// caller's image should stay as it was. Splitting at LF leaves a CR at the end of each line and
// one empty element after the last line end. A failed save gives an empty list.
QList<QByteArray> savedLines(CloneImage image, const QString &path)
{
    if (SaveCloneFile(image, path) != FileResult::Ok)
        return {};
    QList<QByteArray> lines = readAll(path).split('\n');
    return lines;
}
} // namespace

// Qt Test runs the slots in the order of declaration, and that order matters here.
// roundTripKeepsEverything writes full.QM4 into the shared temporary folder, and fileLayout,
// lfLineEndsAccepted, the damagedFiles rows and the convert tests read it later. Moving it down,
// or running one of those tests alone, leaves them without their input.
class TestCloneFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEverything();
    void fileLayout();
    void fileBytesAreTheLinesInUtf8();
    void lfLineEndsAccepted();
    void damagedFiles_data();
    void damagedFiles();
    void savingCutsBanksAndClearsEmptyLinks();
    void notesNeverHoldLineBreaks();
    void noteBound_data();
    void noteBound();
    void longNotesOpenAndSaveWithinTheBound();
    void failedSaveLeavesFileAlone();
    void newImage();
    void convertReproducesFile();
    void convertReportsErrors();

private:
    // Lives as long as the test object, so files pass from one test to the next; the folder is
    // removed with the object.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestCloneFile::roundTripKeepsEverything()
{
    CloneImage original = testing::FullImage();
    QCOMPARE(SaveCloneFile(original, path("full.QM4")), FileResult::Ok);

    // The target starts as a different image, so a field that open fails to fill shows up as a
    // difference from the full image.
    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, path("full.QM4")), FileResult::Ok);
    for (int s = 0; s < SlotCount; ++s) {
        QCOMPARE(loaded.MemText[s], original.MemText[s]);
        QCOMPARE(loaded.MemValue[s], original.MemValue[s]);
        QCOMPARE(loaded.MemEnable[s], original.MemEnable[s]);
    }
    QCOMPARE(loaded.MemText[1239][FieldNote], original.MemText[1239][FieldNote]);  // spare slot
    // Guards against two empty slots comparing equal: slot 1215 must hold a frequency text after
    // loading.
    QVERIFY(loaded.MemText[1215][FieldFrequency].size() > 0);
    for (int b = 0; b < BandCount; ++b) {
        QCOMPARE(loaded.VfoText[b], original.VfoText[b]);
        QCOMPARE(loaded.VfoValue[b], original.VfoValue[b]);
    }
    QCOMPARE(loaded.BankSizes, original.BankSizes);
    QCOMPARE(loaded.BankText, original.BankText);
    QCOMPARE(loaded.LinkFlags, original.LinkFlags);
    QCOMPARE(loaded.LinkFlags, original.LinkFlags);
    QVERIFY(loaded.LinkFlags[52] && loaded.LinkFlags[55]);
    QCOMPARE(loaded.SettingsBlock1, original.SettingsBlock1);
    QCOMPARE(loaded.SettingsBlock2, original.SettingsBlock2);
    QCOMPARE(loaded.Settings, original.Settings);
    // Three notes that a careless text format would spoil: letters beyond Latin-1, quotation marks
    // and leading spaces.
    QCOMPARE(loaded.MemText[3][FieldNote], QString::fromUtf16(u"東京タワー 1453"));
    QCOMPARE(loaded.MemText[1][FieldNote], QStringLiteral("\"quoted\" note1"));
    QCOMPARE(loaded.MemText[2][FieldNote], QStringLiteral("   leading spaces2"));

    // Saving the loaded image gives the same bytes.
    QCOMPARE(SaveCloneFile(loaded, path("again.QM4")), FileResult::Ok);
    QCOMPARE(readAll(path("again.QM4")), readAll(path("full.QM4")));
}

void TestCloneFile::fileLayout()
{
    // Reads the file left by roundTripKeepsEverything.
    const QByteArray data = readAll(path("full.QM4"));
    QVERIFY(data.endsWith("Quorix  TQ-M4  Clone  File   End\r\n"));
    QVERIFY(data.startsWith("Quorix  TQ-M4  Clone  File Start\r\n"));
    const QList<QByteArray> lines = data.split('\n');
    QCOMPARE(lines.size(), 2531);  // 2530 lines and nothing after the last line end
    for (int i = 0; i < 2530; ++i)
        QVERIFY2(lines[i].endsWith('\r'), qPrintable(QString::number(i)));
    for (int i = 0; i < 1267; ++i)
        QCOMPARE(lines[i].size(), 33);

    CloneImage fresh = StartupImage();
    const QList<QByteArray> startup = savedLines(fresh, path("startup.QM4"));
    QCOMPARE(startup[1], QByteArray("A500FF8100060000FFFFFFFF00011E03\r"));
    QCOMPARE(startup[2521], QByteArray("C8009600960064006400320050004600\r"));
    QCOMPARE(startup[2528], QByteArray("00000000000000FFFFFFFFFFFFFFFFFF\r"));
    QCOMPARE(startup[17], QByteArray(32, '0') + '\r');
}

// What save writes is the file's lines, each in UTF-8 and ended by CR LF, whatever the
// notes hold (letters beyond ASCII and 16 bits, a lone half of a surrogate pair).
void TestCloneFile::fileBytesAreTheLinesInUtf8()
{
    // Round 0 saves the start-up data as it is; round 1 puts the difficult notes into the full
    // image.
    for (int round = 0; round < 2; ++round) {
        CloneImage image = round == 0 ? StartupImage() : testing::FullImage();
        if (round == 1) {
            const QString notes[] = {QString::fromUtf8("Zürich Süd"), QString::fromUtf8("\xE3\x83\xAC\xE3\x83\x94"),
                                     QString::fromUtf8("clef \xF0\x9D\x84\x9E"), QString(QChar(0xDC00)) + u'x', QString(),
                                     QStringLiteral("plain, \"quoted\"")};
            // The six notes repeat over the slots. The bands below start one note later, so slot 0
            // and band 0 hold different texts.
            for (int s = 0; s < SlotCount; ++s)
                image.MemText[s][FieldNote] = notes[s % 6];
            for (int b = 0; b < BandCount; ++b)
                image.VfoText[b][FieldNote] = notes[(b + 1) % 6];
        }
        // CloneFileLines needs an image it may change, so it works on a copy and CloneFileData
        // gets one that no earlier call has touched. The lone surrogate has no UTF-8 form and
        // toUtf8 writes a replacement for it; CloneFileData has to write the same one.
        CloneImage copy = image;
        QByteArray expected;
        for (const QString &line : CloneFileLines(copy))
            expected += line.toUtf8() + "\r\n";
        QCOMPARE(CloneFileData(image), expected);
        QCOMPARE(SaveCloneFile(image, path("bytes.QM4")), FileResult::Ok);
        QCOMPARE(readAll(path("bytes.QM4")), expected);
    }
}

void TestCloneFile::lfLineEndsAccepted()
{
    QByteArray data = readAll(path("full.QM4"));
    // Only the line ends change, so the result must be accepted just like the CR LF file.
    data.replace("\r\n", "\n");
    writeAll(path("lf.QM4"), data);
    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, path("lf.QM4")), FileResult::Ok);
    CloneImage original = testing::FullImage();
    QCOMPARE(loaded.MemText[1000], original.MemText[1000]);
}

void TestCloneFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    const QByteArray good = readAll(path("full.QM4"));
    // Keeps the CR on each line and the empty last element, so joining the untouched list with LF
    // gives the good file again. Each row below changes one thing in a copy.
    QList<QByteArray> lines = good.split('\n');
    auto join = [](QList<QByteArray> l) { return l.join('\n'); };

    QList<QByteArray> shortLine = lines;
    // Drops the first character, which leaves 31 characters before the CR.
    shortLine[1000] = shortLine[1000].mid(1);
    QTest::newRow("line 1000 of 31 characters") << join(shortLine) << int(FileResult::DataError);
    QList<QByteArray> header = lines;
    header[0] = "Quorix  TQ-M4  Clone  File start\r";
    QTest::newRow("header in lower case") << join(header) << int(FileResult::DataError);
    QList<QByteArray> footer = lines;
    footer[2529] = "Quorix  TQ-M4  Clone  File   end\r";
    QTest::newRow("footer differs") << join(footer) << int(FileResult::DataError);
    // Text that ends too early is a FileOpenError, whether it stops among the notes (2000 lines)
    // or among the 32-character lines (1000).
    QTest::newRow("2000 lines") << join(lines.mid(0, 2000)) << int(FileResult::FileOpenError);
    QTest::newRow("1000 lines") << join(lines.mid(0, 1000)) << int(FileResult::FileOpenError);
    QTest::newRow("empty file") << QByteArray() << int(FileResult::FileOpenError);
    QByteArray junk(100000, '\0');
    // A repeatable pattern: 7919 and 251 share no factor, so the bytes repeat after 251 and
    // include an LF in each run. The junk also has too few lines, yet the result is DataError,
    // because a bad line is met before the text runs out.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 251);
    QTest::newRow("binary junk") << junk << int(FileResult::DataError);
    QTest::newRow("one huge line") << QByteArray(5 * 1024 * 1024, 'A') << int(FileResult::DataError);
    QList<QByteArray> hugeNote = lines;
    hugeNote[1300] = QByteArray(2 * 1024 * 1024, 'n') + '\r';
    QTest::newRow("huge note is fine") << join(hugeNote) << int(FileResult::Ok);
}

void TestCloneFile::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    writeAll(path("damaged.QM4"), content);
    CloneImage image = StartupImage();
    // A mark that differs from the start-up data, so an image that was reset instead of left alone
    // would be noticed.
    image.MemText[4][FieldNote] = "keep me";
    const CloneImage before = image;
    QCOMPARE(int(OpenCloneFile(image, path("damaged.QM4"))), result);
    // The promise of an unchanged image is checked for DataError; the other rows check the result
    // code.
    if (result == int(FileResult::DataError)) {
        CloneImage b = before;
        QCOMPARE(CloneFileLines(image), CloneFileLines(b));
    }
}

void TestCloneFile::savingCutsBanksAndClearsEmptyLinks()
{
    // The limit is 1000 channels: 600 + 300 leaves 100 for bank 2, which asked for 200, and
    // nothing for bank 3.
    CloneImage image = StartupImage();
    image.BankSizes[0] = 600;
    image.BankSizes[1] = 300;
    image.BankSizes[2] = 200;
    image.BankSizes[3] = 50;
    // The texts must follow the sizes; the loop runs to BankCount inclusive because both arrays
    // hold one entry past the banks.
    for (int i = 0; i <= BankCount; ++i)
        image.BankText[i] = QString::number(image.BankSizes[i]);
    image.LinkFlags[1] = true;
    image.LinkFlags[3] = true;  // bank 3 becomes empty by the cut: its link goes
    QCOMPARE(SaveCloneFile(image, path("cut.QM4")), FileResult::Ok);
    // Saving changes the image in memory as well as the file, so both are checked.
    QCOMPARE(image.BankText[2], QStringLiteral("100"));
    QCOMPARE(image.BankSizes[3], qint16(0));
    QVERIFY(!image.LinkFlags[3]);
    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, path("cut.QM4")), FileResult::Ok);
    QCOMPARE(loaded.BankSizes[2], qint16(100));
    QVERIFY(loaded.LinkFlags[1]);
    QVERIFY(!loaded.LinkFlags[3]);
}

void TestCloneFile::notesNeverHoldLineBreaks()
{
    CloneImage image = StartupImage();
    // A note takes one line of the file, so a break inside it would push the lines after it out of
    // place. Each CR and each LF becomes one space, which makes two for CR LF.
    image.MemText[10][FieldNote] = "two\r\nlines\nhere";
    image.VfoText[0][FieldNote] = "cr\ronly";
    QCOMPARE(SaveCloneFile(image, path("notes.QM4")), FileResult::Ok);
    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, path("notes.QM4")), FileResult::Ok);
    QCOMPARE(loaded.MemText[10][FieldNote], QStringLiteral("two  lines here"));
    QCOMPARE(loaded.VfoText[0][FieldNote], QStringLiteral("cr only"));
    // Slot 11 still being empty shows that the note before it took a single line.
    QCOMPARE(loaded.MemText[11][FieldNote], QString());
}

void TestCloneFile::noteBound_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("kept");   // characters (UTF-16 units) kept
    // The "pairs" row expects the last pair to fall off, which holds while NoteMaxBytes is a
    // multiple of four. With a bound of 8, the letter and two pairs would need 9 bytes, so one
    // pair stays and 1 + 2 = 3 units are kept.
    const QString pair = QString::fromUtf8("\xF0\x9D\x84\x9E");   // four bytes, two units
    QTest::newRow("short") << QStringLiteral("Repeater east") << 13;
    QTest::newRow("ASCII at the bound") << QString(NoteMaxBytes, u'a') << int(NoteMaxBytes);
    QTest::newRow("ASCII past the bound") << QString(NoteMaxBytes + 5, u'a') << int(NoteMaxBytes);
    QTest::newRow("two-byte letters") << QString(NoteMaxBytes, QChar(0xE9)) << int(NoteMaxBytes / 2);
    QTest::newRow("three-byte letters") << QString(NoteMaxBytes, QChar(0x30A2)) << int(NoteMaxBytes / 3);
    // One byte in front: a four-byte character never splits at the cut.
    QTest::newRow("pairs") << QStringLiteral("a") + pair.repeated(NoteMaxBytes / 4) << int(1 + 2 * (NoteMaxBytes / 4 - 1));
}

// A note is cut to NoteMaxBytes of UTF-8 at a character boundary.
void TestCloneFile::noteBound()
{
    QFETCH(QString, note);
    QFETCH(int, kept);
    const QString bounded = BoundedNote(note);
    // The count is in UTF-16 units, while the bound below is in UTF-8 bytes.
    QCOMPARE(bounded.size(), kept);
    QCOMPARE(bounded, note.left(kept));
    QVERIFY(bounded.toUtf8().size() <= NoteMaxBytes);
    QCOMPARE(QString::fromUtf8(bounded.toUtf8()), bounded);   // no half characters
}

// Open takes whatever save writes: a note longer than the bound (a Latin-1 line from
// elsewhere, two bytes a letter once written as UTF-8) opens bounded, saves within the
// bound and opens again unchanged.
void TestCloneFile::longNotesOpenAndSaveWithinTheBound()
{
    CloneImage image = testing::FullImage();
    QCOMPARE(SaveCloneFile(image, path("long.QM4")), FileResult::Ok);
    QList<QByteArray> lines = readAll(path("long.QM4")).split('\n');
    lines[1281 + 5] = QByteArray(3 * NoteMaxBytes, char(0xE9)) + '\r';   // Latin-1, not UTF-8
    lines[1267 + 2] = QByteArray(3 * NoteMaxBytes, 'n') + '\r';
    writeAll(path("long.QM4"), lines.join('\n'));

    CloneImage loaded = StartupImage();
    QCOMPARE(OpenCloneFile(loaded, path("long.QM4")), FileResult::Ok);
    QCOMPARE(loaded.MemText[5][FieldNote], QString(NoteMaxBytes / 2, QChar(0xE9)));
    QCOMPARE(loaded.VfoText[2][FieldNote], QString(NoteMaxBytes, u'n'));

    // A note set in the image past the bound is saved within it.
    loaded.MemText[6][FieldNote] = QString(NoteMaxBytes, QChar(0x30A2));
    QCOMPARE(SaveCloneFile(loaded, path("resaved.QM4")), FileResult::Ok);
    const QList<QByteArray> saved = readAll(path("resaved.QM4")).split('\n');
    QCOMPARE(saved.size(), 2531);
    // The extra byte is the CR. The 32-character lines pass this check too.
    for (const QByteArray &line : saved)
        QVERIFY(line.size() <= NoteMaxBytes + 1);
    CloneImage again = StartupImage();
    QCOMPARE(OpenCloneFile(again, path("resaved.QM4")), FileResult::Ok);
    QCOMPARE(again.MemText[5][FieldNote], loaded.MemText[5][FieldNote]);
    // Bounding the expected text makes this hold whether or not saving also cuts the note in
    // memory.
    QCOMPARE(again.MemText[6][FieldNote], BoundedNote(loaded.MemText[6][FieldNote]));
    QCOMPARE(again.VfoText[2][FieldNote], loaded.VfoText[2][FieldNote]);
}

void TestCloneFile::failedSaveLeavesFileAlone()
{
    CloneImage image = StartupImage();
    // Save does not create missing folders.
    QCOMPARE(SaveCloneFile(image, path("no/such/folder/x.QM4")), FileResult::FileOpenError);
    // A path that is a folder cannot be written; nothing there changes.
    QCOMPARE(SaveCloneFile(image, m_dir.path()), FileResult::FileOpenError);
}

void TestCloneFile::newImage()
{
    CloneImage image = testing::FullImage();
    // NewCloneImage takes the model from the image it resets, so it is set first; the settings
    // block and the band defaults follow from it.
    image.Settings.model = ModelK;
    NewCloneImage(image);
    QCOMPARE(image.SettingsBlock1, DefaultSettingsBlock1(ModelK));
    QCOMPARE(image.VfoText[7][FieldFrequency], QStringLiteral("960.000000"));
    for (int s = 0; s < SlotCount; ++s) {
        QVERIFY(image.MemText[s][FieldNote].isEmpty());
        QVERIFY(!image.MemEnable[s]);
    }
    // Differs from StartupImage, where bank 0 has 200 channels and the entry past the banks has 0.
    QCOMPARE(image.BankSizes[0], qint16(0));
    QCOMPARE(image.BankSizes[BankCount], qint16(1000));
    QVERIFY(!image.LinkFlags[0]);
}

void TestCloneFile::convertReproducesFile()
{
    // If the variable is not set, the path becomes /tqm4 and the test is skipped unless that file
    // exists.
    const QString tqm4 = qEnvironmentVariable("TQM4_BIN_DIR") + "/tqm4";
    if (!QFile::exists(tqm4))
        QSKIP("tqm4 binary not found");
    QProcess p;
    p.start(tqm4, {"convert", "-i", path("full.QM4"), "-o", path("converted.QM4")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(readAll(path("converted.QM4")), readAll(path("full.QM4")));
}

void TestCloneFile::convertReportsErrors()
{
    const QString tqm4 = qEnvironmentVariable("TQM4_BIN_DIR") + "/tqm4";
    if (!QFile::exists(tqm4))
        QSKIP("tqm4 binary not found");
    // The header is right and the second line is too short, so the error is DataError although the
    // file also ends early.
    writeAll(path("bad.QM4"), "Quorix  TQ-M4  Clone  File Start\r\nshort\r\n");
    // The message only has to occur somewhere in the error output; an empty one matches whatever
    // is printed.
    struct Case {
        QStringList args;
        int exit;
        QByteArray message;
    };
    // Exit code 3 stands for a file that could not be converted, 2 for a command line that is not
    // accepted.
    const QList<Case> cases = {
        {{"convert", "-i", path("bad.QM4"), "-o", path("out1.QM4")}, 3, "Data Error"},
        {{"convert", "-i", path("missing.QM4"), "-o", path("out2.QM4")}, 3, "File Open Error"},
        {{"convert", "-i", path("full.QM4")}, 2, ""},
        {{"frobnicate"}, 2, ""},
    };
    for (const Case &c : cases) {
        QProcess p;
        p.start(tqm4, c.args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), c.exit);
        QVERIFY(p.readAllStandardError().contains(c.message));
    }
    // A failed convert must not leave an output file behind.
    QVERIFY(!QFile::exists(path("out1.QM4")));
    QVERIFY(!QFile::exists(path("out2.QM4")));
}

QTEST_GUILESS_MAIN(TestCloneFile)
#include "tst_clonefile.moc"
