// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Channel List and File > Export Channel List in the window, with scripted
// file dialogs and message boxes: by Location or from the current row, the summary box and
// its report, a damaged list, a file of the other kind refused, export.
#include "demo_window.h"
#include "document_fixture.h"
#include "files_fixtures.h"
#include "app/extras.h"
#include "app/aboutdialog.h"
#include "app/filecommands.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "files/channellist.h"
#include "files/csv.h"
#include "model/compare.h"
#include "model_fixtures.h"
#include "settings/defaults.h"
#include "scriptedmessageboxes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QLabel>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tqm4;
using Kind = ScriptedMessageBoxes::Kind;
using Answer = MessageBoxes::Answer;

namespace {
// Runs the channel list import and export through the window's own menu actions, with file names
// and box replies taken from scripts set just before each trigger. The sample list below is
// written to a temporary folder for every test. Its three rows cover a channel taken as it is, one
// dropped for its mode, and one whose step and tone are changed to values the receiver has. Tests
// then read the image, the recorded boxes, the report and the document's modified state, so that a
// refused or cancelled import is seen to leave nothing behind.
const QByteArray List = "Location,Name,Frequency,Mode,TStep,Tone,rToneFreq\r\n"
                        "10,Club,145.500000,FM,5.00,,\r\n"
                        "11,HF,14.250000,USB,1.00,,\r\n"
                        "12,Rpt,439.000000,NFM,2.50,Tone,88.6\r\n";
} // namespace

// One object serves all tests, so init() empties the scripts and records and makes a new folder
// and window each time. In the reply to the fill question, Yes means from the current row on, No
// by Location, and Cancel stops the import.
class TestChannelListWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuEntries();
    void importByLocation();
    void importFromCurrentRow();
    void importCancelled();
    void noQuestionOutsideTheMemoryChannels();
    void damagedList();
    void wrongKindIsRefused_data();
    void wrongKindIsRefused();
    void exportList();
    void japaneseWindowSaysItAllInJapanese();

private:
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    void trigger(const char *name) { m_window->action(QString::fromLatin1(name))->trigger(); }
    QString cell(int row, int column) const { return testing::MemoryGridCell(*m_window, row, column); }

    // Declared before the window, so that the folder holding its configuration is removed after
    // the window has gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    std::unique_ptr<MainWindow> m_window;
    // The window's CSV chooser refers to these two lists; cleanup() drops the window while they
    // still exist.
    QStringList m_csvAnswers;
    QList<bool> m_csvAsked;
};

void TestChannelListWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_csvAnswers.clear();
    m_csvAsked.clear();
    MainWindowOptions options;
    options.configFolder = m_dir->path();
    m_window = std::make_unique<MainWindow>(m_messages, options);
    m_window->setDialogsModeless(true);
    // The general chooser acts as a cancelled dialog. The channel list and CSV commands use the
    // scripted one set next.
    m_window->setPathChooser([](bool) { return QString(); });
    m_window->setCsvPathChooser(testing::ScriptedPathChooser(m_csvAnswers, m_csvAsked));
    m_window->load();
    m_window->finishLoad(QString());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(testing::WriteFileBytes(path("club.csv"), List));
    // Page 3 is the Memory page. Import offers the current row only with this page in front, so it
    // is opened before slot 0 is made current.
    m_window->pageSwitch(3);
    m_window->memoryPage()->showSlot(0);
}

void TestChannelListWindow::cleanup()
{
    // Edits made by a test are settled before the window goes, so that the document is not left
    // modified.
    if (m_window)
        DocumentFixture::settle(m_window->document());
    m_window.reset();
}

void TestChannelListWindow::menuEntries()
{
    // Beside the CSV commands in the File menu, waiting while a transfer runs.
    for (const char *name : {"mnuImportChannelList", "mnuExportChannelList"}) {
        QAction *action = m_window->action(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QVERIFY(action->isEnabled());
        QVERIFY(action->text().contains(QStringLiteral("Channel List")));
    }
}

void TestChannelListWindow::importByLocation()
{
    QSignalSpy changed(&m_window->document(), &Document::slotsChanged);
    m_csvAnswers = {path("club.csv")};
    m_messages.answers = {Answer::No, Answer::Yes};   // by Location; then Show Report
    trigger("mnuImportChannelList");
    // The chooser was called once, and for opening a file, not for saving.
    QCOMPARE(m_csvAsked, QList<bool>{false});
    QCOMPARE(m_messages.shown.size(), 2);
    QCOMPARE(m_messages.shown.at(0).kind, Kind::SaveQuestion);
    // Bank, row and channel in the question all count from 0: slot 0 is row 0 of bank 0.
    QVERIFY2(m_messages.shown.at(0).text.contains(QStringLiteral("(Bank 0 row 0, channel 0)")),
             qPrintable(m_messages.shown.at(0).text));
    QCOMPARE(m_messages.shown.at(1).kind, Kind::Information);
    QCOMPARE(m_messages.shown.at(1).title, QStringLiteral("Import Channel List"));
    // Of the three rows USB is dropped and two are stored. Row 12 has both its step and its tone
    // changed, but counts as one changed channel.
    QCOMPARE(m_messages.lastText(), QStringLiteral("Channels imported: 2\nRows dropped: 1\n"
                                                   "Channels changed to a step, tone or shift the receiver has: 1"));
    const CloneImage &image = m_window->image();
    QCOMPARE(image.MemText[10][FieldNote], QStringLiteral("Club"));
    // 2.50 becomes 5KHz and 88.6 becomes 88.5Hz.
    QCOMPARE(image.MemText[12][FieldStep], QStringLiteral("5KHz"));
    QCOMPARE(image.MemText[12][FieldTone], QStringLiteral("88.5Hz"));
    // The dropped row leaves its own Location empty; the row after it does not move up.
    QCOMPARE(image.MemValue[11][FieldFrequency], 0.0);
    QVERIFY(image.MemEnable[10] && image.MemEnable[12]);
    QVERIFY(m_window->document().isModified());
    // One change for the range, and the grid shows it.
    QCOMPARE(changed.size(), 1);
    // First slot 10 and length 3: the span 10 to 12 includes the dropped row.
    QCOMPARE(changed.first(), (QList<QVariant>{10, 3}));
    // Grid rows count from 1, so slot 10 is in row 11.
    QCOMPARE(cell(11, 0), QStringLiteral("145.500000"));
    // The report has every row.
    auto *report = m_window->findChild<ReportDialog *>(QStringLiteral("dlgChannelListReport"));
    QVERIFY(report);
    QVERIFY(report->isVisible());
    const QStringList lines = report->text().split(QLatin1Char('\n'));
    // One line for each row of the list, the dropped one included; that is the second, HF.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(1).endsWith(QStringLiteral("dropped: mode USB is not one the receiver has")), qPrintable(lines.at(1)));
    // Long lines wrap: nothing is out of sight to the right.
    auto *box = report->findChild<QPlainTextEdit *>();
    QVERIFY(box);
    // Made narrow so that the long line has to wrap. The layout may follow later, hence the
    // repeated check for no sideways scrolling.
    report->resize(300, 300);
    QTRY_COMPARE(box->horizontalScrollBar()->maximum(), 0);
}

void TestChannelListWindow::importFromCurrentRow()
{
    // The row as the grid shows it: its bank and row, and its channel.
    m_window->memoryPage()->showSlot(202);
    // Row 2 of bank 1 is channel 202, since bank 1 begins at channel 200 and rows count from 0.
    QCOMPARE(SlotPlaceText(m_window->image(), 202), QStringLiteral("Bank 1 row 2"));
    m_window->memoryPage()->showSlot(300);
    m_csvAnswers = {path("club.csv")};
    // The script covers the fill question alone; the summary box then finds no answer and closes
    // without a report.
    m_messages.answers = {Answer::Yes};
    trigger("mnuImportChannelList");
    QVERIFY2(m_messages.shown.at(0).text.startsWith(QStringLiteral(
                 "Fill the memory channels from the current row (%1, channel 300) on")
                                                        .arg(SlotPlaceText(m_window->image(), 300))),
             qPrintable(m_messages.shown.at(0).text));
    const CloneImage &image = m_window->image();
    QCOMPARE(image.MemText[300][FieldNote], QStringLiteral("Club"));
    // Filling from a row ignores the Location column, and the dropped HF row leaves no gap: Rpt
    // follows Club directly.
    QCOMPARE(image.MemText[301][FieldNote], QStringLiteral("Rpt"));
    // Location 10 must stay empty, or the list was stored by Location after all.
    QCOMPARE(image.MemValue[10][FieldFrequency], 0.0);
    QCOMPARE(m_messages.count(Kind::Information), 1);
}

void TestChannelListWindow::importCancelled()
{
    // No file chosen: nothing is asked. The question cancelled: nothing is imported.
    trigger("mnuImportChannelList");
    // The empty script makes the chooser return an empty path, as a cancelled dialog does.
    QCOMPARE(m_messages.shown.size(), 0);
    m_csvAnswers = {path("club.csv")};
    m_messages.answers = {Answer::Cancel};
    trigger("mnuImportChannelList");
    // The fill question is the only box: after Cancel there is no summary either.
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_window->image().MemValue[10][FieldFrequency], 0.0);
    QVERIFY(!m_window->document().isModified());
}

void TestChannelListWindow::noQuestionOutsideTheMemoryChannels()
{
    m_window->memoryPage()->showSlot(1100);   // a search-pass channel
    m_csvAnswers = {path("club.csv")};
    trigger("mnuImportChannelList");
    // With no reply in the script a question would count as Cancel, so the import going through
    // also shows that nothing was asked.
    QCOMPARE(m_messages.count(Kind::SaveQuestion), 0);
    QCOMPARE(m_window->image().MemText[10][FieldNote], QStringLiteral("Club"));
    // A memory channel current on the Memory page, but another page in front (the row
    // highlighted there is a VFO band or none): by Location, without a question.
    m_window->memoryPage()->showSlot(300);
    for (int page : {1, 2, 4}) {
        m_window->pageSwitch(page);
        // The chooser uses up its answer, so each round needs the path again.
        m_csvAnswers = {path("club.csv")};
        trigger("mnuImportChannelList");
        QCOMPARE(m_messages.count(Kind::SaveQuestion), 0);
        // Slot 300 is still the Memory page's current row; it must not be filled while another
        // page is in front.
        QCOMPARE(m_window->image().MemValue[300][FieldFrequency], 0.0);
    }
}

void TestChannelListWindow::wrongKindIsRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("says");
    // A channel in each of two slot ranges, a memory slot and one above 1000, gives the exported
    // CSV real content.
    CloneImage other = StartupImage();
    testing::SetChannel(other, 202, 145.5);
    testing::SetChannel(other, 1205, 433.5);
    QTest::newRow("the program's CSV as a channel list")
        << "mnuImportChannelList" << CsvExportData(other) << "This is a clone utility CSV file: use File > Import.";
    // Readable as CSV but without the Location column, which a channel list must name in its first
    // line.
    QTest::newRow("a list without Location")
        << "mnuImportChannelList" << QByteArray("Name,Frequency\r\nClub,145.5\r\n")
        << "This is not a channel list: its first line must name at least the columns Location and Frequency.";
    // The reverse case: the program's own import meets a channel list and points to the other menu
    // entry.
    QTest::newRow("a channel list as the program's CSV")
        << "mnuImport" << List << "This is a channel list: use File > Import Channel List.";
}

void TestChannelListWindow::wrongKindIsRefused()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, data);
    QFETCH(QString, says);
    m_window->memoryPage()->showSlot(202);   // a memory channel: the fill question could be asked
    QVERIFY(testing::WriteFileBytes(path("other.csv"), data));
    const CloneImage before = m_window->image();
    m_csvAnswers = {path("other.csv")};
    // Yes is ready for a question and a summary. If the file were not refused at once, the import
    // would go ahead and the checks below would see it.
    m_messages.answers = {Answer::Yes, Answer::Yes};
    m_window->action(entry)->trigger();
    // One box, before any question, and nothing changed.
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().kind, Kind::Error);
    QVERIFY2(m_messages.shown.first().text.startsWith(says), qPrintable(m_messages.shown.first().text));
    QVERIFY(m_messages.shown.first().text.endsWith(QStringLiteral("Nothing was imported.")));
    QCOMPARE(m_window->image().MemText, before.MemText);
    QCOMPARE(m_window->image().VfoText, before.VfoText);
    QVERIFY(!m_window->document().isModified());
    // A refusal must not leave an undo step that would do nothing.
    QVERIFY(!m_window->document().canUndo());
}

void TestChannelListWindow::damagedList()
{
    // The added row opens a quoted field that is not closed before the file ends. The three good
    // rows ahead of it must not be imported either.
    QVERIFY(testing::WriteFileBytes(path("bad.csv"), List + "13,\"open,145.5\r\n"));
    m_csvAnswers = {path("bad.csv")};
    // By Location, so that slot 10 is where a partial import would show.
    m_messages.answers = {Answer::No};
    trigger("mnuImportChannelList");
    QCOMPARE(m_messages.count(Kind::Error), 1);
    QCOMPARE(m_messages.lastText(), QStringLiteral("The list could not be read: nothing was imported."));
    QCOMPARE(m_window->image().MemValue[10][FieldFrequency], 0.0);
    QVERIFY(!m_window->document().isModified());
}

void TestChannelListWindow::exportList()
{
    // Written straight into the image, so the change is announced by hand and the document settled
    // after it.
    testing::SetChannel(DocumentFixture::image(m_window->document()), 4, 433.5);
    m_window->document().announce(Document::Slots);
    // Unmodified from here on, which lets the check after the export show that exporting is no
    // edit.
    DocumentFixture::settle(m_window->document());
    m_csvAnswers = {path("out.csv")};
    trigger("mnuExportChannelList");
    QCOMPARE(m_csvAsked, QList<bool>{true});
    // The file must hold exactly the bytes the export function gives for this image.
    QCOMPARE(testing::ReadFileBytes(path("out.csv")), ChannelListExportData(m_window->image()));
    // Channel 4 has no name, so two commas follow its Location. The line break in front ties the 4
    // to the start of a row.
    QVERIFY(testing::ReadFileBytes(path("out.csv")).contains("\r\n4,,433.500000,"));
    QVERIFY(!m_window->document().isModified());
    // A successful export reports in the status bar and opens no box.
    QCOMPARE(m_messages.shown.size(), 0);
    // It says what it wrote, where; the next file dialog starts in that folder.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Exported a channel list of 1 channel to %1.").arg(QDir::toNativeSeparators(path("out.csv"))));
    QCOMPARE(m_window->fileCommands().lastFolder(), QFileInfo(path("out.csv")).absolutePath());
    // The program's own CSV export says it too.
    m_csvAnswers = {path("all.csv")};
    // Here the count covers every slot, filled or not: 1210, although a single channel was set.
    trigger("mnuExport");
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Exported 14 VFO bands and 1210 channel slots to %1.").arg(QDir::toNativeSeparators(path("all.csv"))));
    // A folder that does not exist: File Open Error, nothing written.
    m_csvAnswers = {path("no/such/out.csv")};
    trigger("mnuExportChannelList");
    QCOMPARE(m_messages.count(Kind::Error), 1);
}

void TestChannelListWindow::japaneseWindowSaysItAllInJapanese()
{
    // The question, the report's lines, their notes and reasons, the places of the rows.
    m_window.reset();
    // A second window on the same folder, with the language set in its options before it is built.
    MainWindowOptions options;
    options.configFolder = m_dir->path();
    options.language = Language::Japanese;
    m_window = std::make_unique<MainWindow>(m_messages, options);
    m_window->setDialogsModeless(true);
    // The new window has no choosers yet; it gets the same scripted lists as the first.
    m_window->setCsvPathChooser(testing::ScriptedPathChooser(m_csvAnswers, m_csvAsked));
    m_window->load();
    m_window->finishLoad(QString());
    m_window->show();
    m_window->pageSwitch(3);
    m_window->memoryPage()->showSlot(202);
    m_csvAnswers = {path("club.csv")};
    m_messages.answers = {Answer::No, Answer::Yes};   // by Location; then Show Report
    trigger("mnuImportChannelList");
    // The place of slot 202, bank 1 row 2, has to come in Japanese as well, with the channel
    // number after it.
    QVERIFY2(m_messages.shown.at(0).text.contains(QStringLiteral("ﾊﾞﾝｸ 1 行 2、ﾁｬﾝﾈﾙ 202")),
             qPrintable(m_messages.shown.at(0).text));
    auto *report = m_window->findChild<ReportDialog *>(QStringLiteral("dlgChannelListReport"));
    QVERIFY(report);
    const QString text = report->text();
    // Fragments of the English report lines. Only the wording is translated, so "mode USB" must be
    // gone while the name USB itself stays, as checked after the loop.
    for (const char *english : {"Line ", "stored in", "dropped", "Bank ", " row ", "step ", "tone ", "mode USB"})
        QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(QStringLiteral("\"%1\" in:\n%2").arg(QLatin1String(english), text)));
    QVERIFY2(text.contains(QStringLiteral("ﾓｰﾄﾞ USB は受信機にありません")), qPrintable(text));
    // A damaged list: its reason too.
    QVERIFY(testing::WriteFileBytes(path("bad.csv"), List + "13,\"open,145.5\r\n"));
    m_csvAnswers = {path("bad.csv")};
    m_messages.answers = {Answer::No, Answer::Yes};
    trigger("mnuImportChannelList");
    // Read through the pointer from the first import: the report window is expected to be filled
    // anew, not replaced.
    QVERIFY2(report->text().contains(QStringLiteral("引用符で囲まれたﾌｨｰﾙﾄﾞ")), qPrintable(report->text()));
    // The About window.
    for (QLabel *label : m_window->aboutDialog()->findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(QLatin1String("warranty")) && !label->text().contains(QLatin1String("Reads, edits")),
                 qPrintable(label->text()));
}

QTEST_MAIN(TestChannelListWindow)
#include "tst_channellist_window.moc"
