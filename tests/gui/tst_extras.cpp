// SPDX-License-Identifier: GPL-3.0-or-later
// The window's additions: backups around transfers, Tool > Verify, File > Compare with
// its jump to the channel, copy/cut/paste in the memory grid, the import summary.
#include "document_fixture.h"
#include "document/document.h"
#include "app/extras.h"
#include "settings/defaults.h"
#include "app/mainwindow.h"
#include "demo_window.h"
#include "scriptedmessageboxes.h"
#include "editor/channelcommands.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "files/backups.h"
#include "files/clonefile.h"
#include "model/compare.h"
#include "link/seriallink.h"
#include "receiver/virtualreceiverdevice.h"
#include "model_fixtures.h"
#include "settings/ui/settingspages.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tqm4;

// Drives a whole demo window against a virtual receiver and checks the traces its additional tools
// leave: backup files, report dialogs, message boxes, clipboard text and the document's image. Qt
// Test runs init() and cleanup() around every test function and every data row, so each starts
// with a fresh folder and window. Commands that talk to the receiver run as jobs, so their effects
// are looked at only after WaitForJob has returned. Message boxes are recorded in m_messages,
// which also holds the scripted answers. Several tests write into the document's image through a
// reference, past the document's own editing, and announce the change themselves where the grid
// has to follow.
class TestExtras : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backupAfterTransfer_data();
    void backupAfterTransfer();
    void backupOfReadAllAndFailures();
    void verifyAfterWriteAndEdit();
    void compareAndJump();
    void copyPasteRoundTrip();
    void cutAsksFirst();
    void importSummary();
    void checkFromTheMenu();

private:
    // May be called again inside a test to get a window with another backup folder; the same
    // m_parts is filled again.
    void makeWindow(const QString &backupFolder);
    // Only builds the path below the test's temporary folder; nothing here creates the folder.
    QString backups() const { return m_dir->path() + QStringLiteral("/backups"); }
    void showMemory(int view);
    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(QString::fromLatin1(name)); }

    // Declared before the window parts, so it is destroyed after them. It is not reset in
    // cleanup(): the next init() replaces it, and that removes the old folder once its window has
    // ended.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    // This and m_window are references into m_parts, not owners. They follow the pointers when
    // makeWindow() fills the parts again, but a raw pointer or image reference taken from the
    // earlier window does not.
    std::unique_ptr<VirtualReceiver> &m_receiver = m_parts.receiver;
    std::unique_ptr<MainWindow> &m_window = m_parts.window;
};

void TestExtras::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The recorder lives as long as the test object, so boxes shown in the previous test would
    // otherwise be counted in this one.
    m_messages.clear();
    makeWindow(backups());
}

void TestExtras::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

void TestExtras::makeWindow(const QString &backupFolder)
{
    MainWindowOptions options;
    // Settings go into the test's own folder as well, so nothing is carried from one test to the
    // next.
    options.configFolder = m_dir->path();
    options.backupFolder = backupFolder;
    testing::StartDemoWindow(m_parts, m_messages, options);
}

// Takes the view constant, not a row. The tab index counts from 0, so the Memory page is 2 here,
// while currentTab() gives 3 for the same page in compareAndJump().
void TestExtras::showMemory(int view)
{
    m_window->tabs()->setCurrentIndex(2);
    m_window->memoryPage()->setSelectedView(view);
    m_window->memoryPage()->applyView();
}

// The command number picks the case of the switch in the test, so the two must be changed
// together. The label is the tail of the backup's name: it tells a read from a state kept before a
// write, and which part was transferred.
void TestExtras::backupAfterTransfer_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("label");
    QTest::newRow("memory read") << 0 << "_read_priority.QM4";
    QTest::newRow("memory write") << 1 << "_before-write_priority.QM4";
    QTest::newRow("settings read") << 2 << "_read_settings.QM4";
    QTest::newRow("read bank") << 3 << "_read_bank-table.QM4";
    QTest::newRow("write bank") << 4 << "_before-write_bank-table.QM4";
    QTest::newRow("write all") << 5 << "_before-write_all.QM4";   // one backup for both halves
}

void TestExtras::backupAfterTransfer()
{
    QFETCH(int, command);
    QFETCH(QString, label);
    showMemory(ViewPriority);
    DocumentFixture::setModified(m_window->document(), false);
    switch (command) {
    case 0: m_window->memoryRead(); break;
    case 1: m_window->memoryWrite(); break;
    case 2: m_window->settingsRead(); break;
    case 3: m_window->readBank(); break;
    case 4: m_window->writeBank(); break;
    case 5: m_window->toolWriteAll(); break;
    }
    // The command only starts the transfer; the folder and the image are settled when the job has
    // ended.
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    const QStringList list = ListBackups(backups());
    // Exactly one file is expected, so a transfer that made a backup per block or per half would
    // fail here. Only the end of the name is compared, which leaves its beginning free.
    QCOMPARE(list.size(), 1);
    QVERIFY2(list.first().endsWith(label), qPrintable(list.first()));
    // The backup holds the image as it was read (or about to be written).
    CloneImage kept = StartupImage();
    QCOMPARE(OpenCloneFile(kept, backups() + QLatin1Char('/') + list.first()), FileResult::Ok);
    // Rows count from 1 and are mapped to a slot through the view. The text of one frequency is
    // compared as a sample, not the whole image.
    const int slot = SlotOfRow(DocumentFixture::image(m_window->document()), ViewPriority, 1);
    QCOMPARE(kept.MemText[slot][FieldFrequency], DocumentFixture::image(m_window->document()).MemText[slot][FieldFrequency]);
    QVERIFY(m_window->document().filePath().isEmpty());   // the window's file stays as it was
}

// The three parts build on each other: the backup made by the first is the one still counted after
// the failed read, and the third runs in a window of its own.
void TestExtras::backupOfReadAllAndFailures()
{
    // Read > ALL keeps one backup of both halves.
    m_window->toolReadAll();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    QStringList list = ListBackups(backups());
    QCOMPARE(list.size(), 1);
    QVERIFY(list.first().endsWith(QStringLiteral("_read_all.QM4")));

    // A failed read keeps nothing.
    m_receiver->injectFault(VirtualReceiver::Fault::NoReply, 0x00C0, 10);
    m_window->readBank();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    // Still the one file from Read > ALL, so the failed read has added none.
    QCOMPARE(ListBackups(backups()).size(), 1);

    // A backup that cannot be made shows in the status bar; the transfer goes on.
    QFile blocker(m_dir->path() + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The error of the failed read is still recorded and would break the check for no boxes below.
    m_messages.clear();
    makeWindow(blocker.fileName() + QStringLiteral("/backups"));
    showMemory(ViewPriority);
    m_window->memoryRead();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(m_window->document().isModified());   // the read happened
    QVERIFY2(m_window->statusBar()->currentMessage().startsWith(QStringLiteral("Backup failed")),
             qPrintable(m_window->statusBar()->currentMessage()));
}

void TestExtras::verifyAfterWriteAndEdit()
{
    // A reference to the document's own image: the assignment below replaces what the window
    // holds, and later edits through it change the window's side at once.
    CloneImage &image = DocumentFixture::image(m_window->document());
    image = testing::FullImage();
    // The image replaced by the test: announced, shown from row 1 of the view.
    m_window->document().announce(Document::Everything);
    m_window->memoryPage()->showSlotRow(ViewPriority, 1);
    m_window->setCaption();
    showMemory(ViewPriority);
    // Brings the receiver to the same contents as the window, so the first Verify has nothing to
    // report.
    m_window->memoryWrite();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());

    m_window->action(QStringLiteral("mnuToolsVerify"))->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Notice), 1);
    QCOMPARE(m_messages.lastText(), QStringLiteral("All blocks match."));
    // The button being enabled again shows that the window has left its transfer state, after a
    // good run here and after a failed one at the end.
    QVERIFY(button("cmbRxData")->isEnabled());

    // Only the window's side changes and nothing is written, so the receiver still holds the old
    // row 2. Verify must then name the field and show the new 433.125.
    const int slot = SlotOfRow(image, ViewPriority, 2);
    testing::SetChannel(image, slot, 433.125, 0, 1);
    m_messages.clear();
    m_window->toolVerify();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    auto *report = m_window->findChild<ReportDialog *>(QStringLiteral("dlgVerify"));
    QVERIFY(report && report->isVisible());
    QVERIFY2(report->text().contains(QStringLiteral("Frequency")), qPrintable(report->text()));
    QVERIFY(report->text().contains(QStringLiteral("433.125")));
    QVERIFY(!report->text().contains(QStringLiteral("All blocks match")));

    // A silent receiver: the error once, through the observer; no result box.
    m_messages.clear();
    // The dialog still holds the lines of the previous Verify. Emptied first, it can show that the
    // failed run put nothing into it.
    report->setLines({});
    m_receiver->injectFault(VirtualReceiver::Fault::NoReply, 0x00C0, 10);
    m_window->toolVerify();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    // One error and one box in total: the failure is neither told twice nor followed by a notice
    // about the result.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(report->text().isEmpty());
    QVERIFY(button("cmbRxData")->isEnabled());
}

void TestExtras::compareAndJump()
{
    // The window holds a file; the other file differs in one channel of a bank.
    const QString first = m_dir->path() + QStringLiteral("/a.QM4");
    const QString second = m_dir->path() + QStringLiteral("/b.QM4");
    CloneImage a = testing::FullImage();
    QCOMPARE(SaveCloneFile(a, first), FileResult::Ok);
    QVERIFY(m_window->openFileByPath(first));
    // Copied from the window after it has loaded the first file, not from the image that was
    // saved. Whatever saving and loading may do to values is then on both sides, and only the
    // edits below differ.
    CloneImage b = DocumentFixture::image(m_window->document());
    const int slot = 210;
    testing::SetChannel(b, slot, 146.52, 0, 1);
    // The image keeps a band's value and its text apart, so both are set to describe the same
    // frequency.
    b.VfoValue[6][FieldFrequency] = 0.5;
    b.VfoText[6][FieldFrequency] = QStringLiteral("0.500000");
    QCOMPARE(SaveCloneFile(b, second), FileResult::Ok);
    // The place must be in a particular view and not in ViewAll; otherwise the jump could pass
    // without choosing the channel's own view.
    const SlotPlace place = PlaceOfSlot(DocumentFixture::image(m_window->document()), slot);
    QVERIFY(place.view >= 0 && place.view != ViewAll);

    // The chooser stands in for the file dialog and gives an empty path when asked for a file to
    // save. It captures the path by value, because the window keeps the chooser after this
    // statement.
    m_window->setPathChooser([second](bool save) { return save ? QString() : second; });
    // Leaves the Memory page, so that being on it later can only come from the jump.
    m_window->tabs()->setCurrentIndex(0);
    m_window->action(QStringLiteral("mnuFileCompare"))->trigger();
    QVERIFY(m_messages.shown.isEmpty());
    auto *dialog = m_window->findChild<CompareDialog *>(QStringLiteral("dlgCompare"));
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QList<ImageDifference> &diffs = dialog->differenceModel()->differences();
    // Both slot and field are matched, since one slot can differ in several fields. The row stays
    // -1 if nothing matches, which the check after the loop catches.
    int row = -1;
    for (int i = 0; i < diffs.size(); ++i)
        if (diffs.at(i).slot == slot && diffs.at(i).field == QStringLiteral("Frequency"))
            row = i;
    QVERIFY(row >= 0);
    QTableView *table = dialog->table();
    QCOMPARE(table->model()->index(row, DifferenceModel::OtherColumn).data().toString(),
             diffs.at(row).valueB);
    QVERIFY(diffs.at(row).valueB.startsWith(QStringLiteral("146.52")));

    const QModelIndex cell = table->model()->index(row, DifferenceModel::FieldColumn);
    // The click position is taken in viewport coordinates, so the row has to be scrolled into view
    // before its rectangle is asked for.
    table->scrollTo(cell);
    const QPoint at = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);   // the press a double-click needs
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // currentTab() counts from 1: tab index 2, the Memory page, is 3 here, and the first tab is 1
    // further down.
    QCOMPARE(m_window->currentTab(), 3);
    QCOMPARE(m_window->memoryPage()->selectedView(), place.view);
    QCOMPARE(m_window->memoryPage()->grid()->currentRow(), place.row);
    // Maps the view and row back through the current image, which shows that the row jumped to
    // really holds slot 210.
    QCOMPARE(SlotOfRow(DocumentFixture::image(m_window->document()), place.view, place.row), slot);

    // A VFO band row shows the band in the VFO grid of "Settings 1".
    int bandRow = -1;
    for (int i = 0; i < diffs.size(); ++i)
        if (diffs.at(i).band == 6)
            bandRow = i;
    QVERIFY(bandRow >= 0);
    const QModelIndex bandCell = table->model()->index(bandRow, DifferenceModel::FieldColumn);
    table->scrollTo(bandCell);
    const QPoint bandAt = table->visualRect(bandCell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, bandAt);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, bandAt);
    QCOMPARE(m_window->currentTab(), 1);
    // The grid's rows count from 0 like the bands, so band 6 is row 6.
    QCOMPARE(m_window->settings1()->vfoGrid()->currentIndex().row(), 6);

    // The same file again: a box says so.
    m_window->setPathChooser([first](bool) { return first; });
    m_window->fileCompare();
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Notice), 1);
    // A damaged file is not compared.
    const QString bad = m_dir->path() + QStringLiteral("/bad.QM4");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a clone file\r\n");
    f.close();
    m_window->setPathChooser([bad](bool) { return bad; });
    m_window->fileCompare();
    // The records are not cleared between the two calls, but notices and errors are counted apart,
    // so each count is 1.
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
}

void TestExtras::copyPasteRoundTrip()
{
    CloneImage &image = DocumentFixture::image(m_window->document());
    image = testing::FullImage();
    // The image replaced by the test: announced, shown from row 1 of the view.
    m_window->document().announce(Document::Everything);
    m_window->memoryPage()->showSlotRow(ViewAll, 1);
    m_window->setCaption();
    showMemory(ViewAll);
    MemoryGrid *grid = m_window->memoryPage()->grid();
    // Emptied first, so the text read later must come from Ctrl+C.
    QGuiApplication::clipboard()->clear();

    // Row 3 clicked, row 4 Shift-clicked (the selection stays), Ctrl+C.
    grid->setFocus();
    grid->scrollToTop();
    // Takes rows counted from 1, as SlotOfRow() does, while the model counts from 0: row 3 becomes
    // model row 2. The result is a viewport position, so it holds only until the grid scrolls.
    const auto rowCentre = [grid](int row) { return grid->visualRect(grid->model()->index(row - 1, 1)).center(); };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(4));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 2);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    // Each copied row ends with CR LF, the last one too, so two rows give two line ends.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 2);
    const int s3 = SlotOfRow(image, ViewAll, 3), s4 = SlotOfRow(image, ViewAll, 4);
    QVERIFY(text.contains(image.MemText[s3][FieldFrequency]));

    // Row 20 current, Ctrl+V: rows 20 and 21 take the copied values.
    const int s20 = SlotOfRow(image, ViewAll, 20), s21 = SlotOfRow(image, ViewAll, 21);
    // The slot numbered just after that of row 21; it would show a paste that ran one slot too
    // far.
    const auto untouched = image.MemValue[s21 + 1];
    DocumentFixture::setModified(m_window->document(), false);
    // selectRow() counts from 1. Row 20 is the one read back below as model row 19.
    grid->selectRow(20);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(m_window->document().isModified());
    QCOMPARE(image.MemValue[s20], image.MemValue[s3]);
    QCOMPARE(image.MemValue[s21], image.MemValue[s4]);
    QCOMPARE(image.MemEnable[s20], image.MemEnable[s3]);
    QCOMPARE(image.MemValue[s21 + 1], untouched);
    QCOMPARE(grid->model()->index(19, 0).data().toString(), image.MemText[s3][FieldFrequency]);
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("2 rows pasted"));
    // Undone (Ctrl+Z on the grid), the paste's word goes with it; redone, nothing says it again.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // Undo works on the same image the reference names, so the values can be compared without
    // fetching it again.
    QVERIFY(image.MemValue[s20] != image.MemValue[s3]);
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(image.MemValue[s20], image.MemValue[s3]);
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());

    // The entries act only on the Memory page.
    m_window->tabs()->setCurrentIndex(0);
    QVERIFY(!m_window->action(QStringLiteral("mnuEditPaste"))->isEnabled());
}

void TestExtras::cutAsksFirst()
{
    CloneImage &image = DocumentFixture::image(m_window->document());
    image = testing::FullImage();
    // The image replaced by the test: announced, shown from row 1 of the view.
    m_window->document().announce(Document::Everything);
    m_window->memoryPage()->showSlotRow(ViewAll, 1);
    m_window->setCaption();
    showMemory(ViewAll);
    MemoryGrid *grid = m_window->memoryPage()->grid();
    const int slot = SlotOfRow(image, ViewAll, 5);
    QVERIFY(IsSlotFilled(image, slot));
    const auto before = image.MemValue[slot];
    // A marker: as long as it is on the clipboard, nothing has been copied. Cut may touch the
    // clipboard only after the question has been accepted.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    grid->selectRow(5);

    // Cancel keeps the slot and the clipboard.
    m_window->action(QStringLiteral("mnuEditCut"))->trigger();
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Confirm), 1);
    QCOMPARE(m_messages.shown.last().title, ClearTitle);
    // Its own first line, not Clear's.
    QCOMPARE(m_messages.lastText(), QStringLiteral("Cut can be undone with Edit > Undo.\r\nCut the 1 selected channel?"));
    QCOMPARE(image.MemValue[slot], before);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // OK: copied, then cleared.
    m_messages.answers = {MessageBoxes::Answer::Ok};
    m_window->action(QStringLiteral("mnuEditCut"))->trigger();
    QVERIFY(!IsSlotFilled(image, slot));
    QVERIFY(!image.MemEnable[slot]);
    // The line end at the tail shows that rows have replaced the marker, which has none.
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("\r\n")));
    QCOMPARE(grid->model()->index(4, 0).data().toString(), QString());

    // Rows 7 and 9 Ctrl-clicked: the question says how many, and exactly those two go.
    grid->setFocus();
    grid->scrollToTop();
    const auto rowCentre = [grid](int row) { return grid->visualRect(grid->model()->index(row - 1, 1)).center(); };
    // Row 8 lies between the two picked rows. It is filled before the cut and must be filled after
    // it, which tells picking two single rows from cutting the range 7 to 9.
    const int s7 = SlotOfRow(image, ViewAll, 7), s8 = SlotOfRow(image, ViewAll, 8), s9 = SlotOfRow(image, ViewAll, 9);
    QVERIFY(IsSlotFilled(image, s7) && IsSlotFilled(image, s8) && IsSlotFilled(image, s9));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(7));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(9));
    m_messages.answers = {MessageBoxes::Answer::Ok};
    m_window->action(QStringLiteral("mnuEditCut"))->trigger();
    QCOMPARE(m_messages.lastText(), QStringLiteral("Cut can be undone with Edit > Undo.\r\nCut the 2 selected channels?"));
    QVERIFY(!IsSlotFilled(image, s7) && !IsSlotFilled(image, s9));
    QVERIFY(IsSlotFilled(image, s8));
    QCOMPARE(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), 2);
}

void TestExtras::importSummary()
{
    // The report is put together by hand, without reading a CSV file. The first record sets no
    // drop reason and so counts as stored; the second is a copy with its own line number and a
    // reason, for the same slot.
    CsvImportReport report;
    CsvRecordReport stored;
    stored.line = 2;
    stored.section = QStringLiteral("MEMORY");
    stored.label = QStringLiteral("0A");
    stored.target = CsvTarget::Slot;
    stored.index = 1000;
    CsvRecordReport dropped = stored;
    dropped.line = 3;
    dropped.reason = CsvDropReason::ZeroFrequency;
    report.records = {stored, dropped};

    // OK: only the box, an information box offering the report.
    ShowImportSummary(m_window.get(), m_messages, report, &DocumentFixture::image(m_window->document()));
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Information), 1);
    QCOMPARE(m_messages.shown.last().detail, QStringLiteral("Show &Report"));
    QVERIFY2(m_messages.lastText().startsWith(QStringLiteral("1 record imported, 1 dropped.")),
             qPrintable(m_messages.lastText()));
    QVERIFY(!m_window->findChild<ReportDialog *>(QStringLiteral("dlgImportReport")));

    // "Show Report": the whole report.
    m_messages.answers = {MessageBoxes::Answer::Ok};
    ShowImportSummary(m_window.get(), m_messages, report, &DocumentFixture::image(m_window->document()));
    auto *dialog = m_window->findChild<ReportDialog *>(QStringLiteral("dlgImportReport"));
    QVERIFY(dialog && dialog->isVisible());
    const QStringList lines = dialog->text().split(QLatin1Char('\n'));
    // One line per record with no line end after the last, since a trailing one would give a
    // third, empty part.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("Line 2  MEMORY 0A  stored in ")), qPrintable(lines.at(0)));
    // A dropped record names the channel it was for, as a stored one does.
    QCOMPARE(lines.at(1), QStringLiteral("Line 3  MEMORY 0A  dropped: zero frequency (for %1)")
                              .arg(SlotPlaceText(m_window->image(), 1000)));
    QVERIFY(lines.at(0).endsWith(SlotPlaceText(m_window->image(), 1000)));
}

void TestExtras::checkFromTheMenu()
{
    CloneImage &image = DocumentFixture::image(m_window->document());
    m_messages.clear();
    m_window->action(QStringLiteral("mnuToolsCheck"))->trigger();
    // The image the window starts with has to pass the check, or the problem found below could not
    // be put down to the two edits.
    QCOMPARE(m_messages.lastText(), QStringLiteral("No problems found."));

    // Index 1000 carries the label 0A in importSummary(), and the channels go in pairs: 1006 and
    // 1007 are (1006 - 1000) / 2 = pair 3. The first gets 440 and the second 430, so the pair runs
    // downwards, and the report must name it.
    testing::SetChannel(image, 1006, 440.0);
    testing::SetChannel(image, 1007, 430.0);
    m_messages.clear();
    // The edits were not announced to the document, so the check has to read the image as it
    // stands when triggered.
    m_window->action(QStringLiteral("mnuToolsCheck"))->trigger();
    QVERIFY(m_messages.shown.isEmpty());
    auto *report = m_window->findChild<ReportDialog *>(QStringLiteral("dlgCheck"));
    QVERIFY(report && report->isVisible());
    QVERIFY2(report->text().contains(QStringLiteral("Program Scan pair 3")), qPrintable(report->text()));
    report->hide();
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestExtras)
#include "tst_extras.moc"
