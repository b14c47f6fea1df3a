// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Undo and Edit > Redo in the window: beside Edit > Modify, with the standard
// shortcuts, captions naming the step, disabled when there is nothing to do and while a
// transfer runs; the pages follow what they put back. The caption and the save question
// after a CSV export or import; undoing an import gives the clone file's name back; OK in
// Modify without a change makes no step.
#include "app/mainwindow.h"
#include "app/transfercontroller.h"
#include "demo_window.h"
#include "document/document.h"
#include "editor/ui/bankpagewidget.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/modifydialog.h"
#include "files/csv.h"
#include "model_fixtures.h"
#include "settings/defaults.h"
#include "scriptedmessageboxes.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tqm4;
using Answer = MessageBoxes::Answer;
using Kind = ScriptedMessageBoxes::Kind;

class TestUndoMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesBesideModify();
    void undoAndRedoClearAll();
    void shortcutOnTheGrid();
    void waitsDuringATransfer();
    void bankPageFollows();
    void captionAfterExportAndImport();
    void saveQuestionAfterExportAndImport_data();
    void saveQuestionAfterExportAndImport();
    void undoOfAnImportGivesTheFileNameBack();
    void modifyWithoutAChangeMakesNoStep_data();
    void modifyWithoutAChangeMakesNoStep();

private:
    // Undo and Redo have names ending in "Step" because "mnuEditUndo" is the Modify entry. They
    // are looked up at each call, as every test has its own window.
    QAction *undo() const { return m_parts.window->action(QStringLiteral("mnuEditUndoStep")); }
    QAction *redo() const { return m_parts.window->action(QStringLiteral("mnuEditRedoStep")); }
    // Valid only between init and cleanup, while m_parts holds a window.
    MainWindow &window() const { return *m_parts.window; }
    QPushButton *button(const char *name) const
    {
        return m_parts.window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Rows count from 1 and columns from 0: cell(1, 0) shows MemText[0][FieldFrequency],
    // cell(1210, 0) shows MemText[1209].
    QString cell(int row, int column) const { return testing::MemoryGridCell(window(), row, column); }
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    // File names handed out from the front, one for each time the window asks for a CSV path.
    QStringList m_csvAnswers;
};

void TestUndoMenu::init()
{
    // The folder comes first, since the window's options are made from it. The one from the test
    // before is removed here, after cleanup has ended its window.
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    testing::StartDemoWindow(m_parts, m_messages, testing::DemoWindowOptions(*m_dir));
    // The same queue serves export and import, so the flag is ignored. With nothing queued the
    // chooser returns an empty path.
    window().setCsvPathChooser([this](bool) { return m_csvAnswers.isEmpty() ? QString() : m_csvAnswers.takeFirst(); });
    // This must leave no undo step behind: entriesBesideModify expects both entries disabled right
    // after init.
    window().document().replaceImage(testing::FullImage());
    window().tabs()->setCurrentIndex(2);
    window().memoryPage()->showView(ViewAll);
}

void TestUndoMenu::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

void TestUndoMenu::entriesBesideModify()
{
    const QMenu *edit = window().findChild<QMenu *>(QStringLiteral("mnuEdit"));
    QVERIFY(edit);
    const QList<QAction *> entries = edit->actions();
    const qsizetype modify = entries.indexOf(window().action(QStringLiteral("mnuEditUndo")));
    QVERIFY(modify >= 0);
    QCOMPARE(entries.value(modify + 1), undo());
    QCOMPARE(entries.value(modify + 2), redo());
    QCOMPARE(undo()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    QVERIFY(undo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(redo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    QVERIFY(redo()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo))
        QVERIFY(redo()->shortcuts().contains(key));
    // Nothing to undo or redo yet.
    QVERIFY(!undo()->isEnabled());
    QVERIFY(!redo()->isEnabled());
    QCOMPARE(undo()->text(), QStringLiteral("&Undo"));
    QCOMPARE(redo()->text(), QStringLiteral("&Redo"));
}

void TestUndoMenu::undoAndRedoClearAll()
{
    const CloneImage full = window().document().image();
    m_messages.answers = {Answer::Ok};
    QTest::mouseClick(button("cmbClAll"), Qt::LeftButton);
    // The confirmation says the truth now.
    QVERIFY(m_messages.shown.first().text.startsWith(QStringLiteral("Clear can be undone with Edit > Undo.\r\n")));
    QCOMPARE(cell(1, 0), QString());
    QVERIFY(undo()->isEnabled());
    QCOMPARE(undo()->text(), QStringLiteral("&Undo Clear All"));
    QVERIFY(window().document().isModified());

    undo()->trigger();
    QCOMPARE(window().document().image().MemText, full.MemText);
    QCOMPARE(cell(1, 0), full.MemText[0][FieldFrequency]);
    QCOMPARE(cell(1210, 0), full.MemText[1209][FieldFrequency]);
    QVERIFY(!window().document().isModified());
    QVERIFY(!undo()->isEnabled());
    QVERIFY(redo()->isEnabled());
    QCOMPARE(redo()->text(), QStringLiteral("&Redo Clear All"));

    redo()->trigger();
    QCOMPARE(cell(1, 0), QString());
    QVERIFY(window().document().isModified());
    QCOMPARE(undo()->text(), QStringLiteral("&Undo Clear All"));
    QVERIFY(!redo()->isEnabled());
}

void TestUndoMenu::shortcutOnTheGrid()
{
    const QString first = cell(1, 0);
    m_messages.answers = {Answer::Ok};
    // Clears the selected channels. Row 1 has to be among them, as its cell is expected to be
    // empty next.
    QTest::mouseClick(button("cmbClear"), Qt::LeftButton);
    QCOMPARE(cell(1, 0), QString());
    MemoryGrid *grid = window().memoryPage()->grid();
    grid->setFocus();
    // Focus may arrive only after some events, so the check is repeated until it does; the keys
    // below are meant for a focused grid.
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(1, 0), first);
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(1, 0), QString());
    // Undo and then the other Redo shortcut, which must end at the cleared row just as Ctrl+Y did.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cell(1, 0), QString());
}

// The entries wait while a transfer runs; the read is a step of its own afterwards.
void TestUndoMenu::waitsDuringATransfer()
{
    window().document().setSetting(&RadioSettings::volume, 3);
    QVERIFY(undo()->isEnabled());
    bool disabledMeanwhile = false;
    bool checked = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (window().isTransferRunning() && !checked) {
            checked = true;
            disabledMeanwhile = !undo()->isEnabled() && !redo()->isEnabled();
            undo()->trigger();   // refused: the image is the transfer's
        }
    });
    probe.start(2);
    QTest::mouseClick(button("cmbRxData"), Qt::LeftButton);
    QVERIFY(testing::WaitForJob(window()));
    probe.stop();
    QVERIFY(checked);
    QVERIFY(disabledMeanwhile);
    QVERIFY(undo()->isEnabled());
    QCOMPARE(undo()->text(), QStringLiteral("&Undo Read Memory"));
    window().document().undo();
    QCOMPARE(undo()->text(), QStringLiteral("&Undo Settings"));
    QCOMPARE(window().document().image().Settings.volume, 3);
}

// The bank page shows what Undo put back.
void TestUndoMenu::bankPageFollows()
{
    window().tabs()->setCurrentIndex(3);
    auto *box = window().findChild<QLineEdit *>(QStringLiteral("txtBank_0"));
    QVERIFY(box);
    const QString was = box->text();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, QString::number(was.toInt() - 2));
    window().findChild<QLineEdit *>(QStringLiteral("txtBank_1"))->setFocus();
    QTRY_COMPARE(undo()->text(), QStringLiteral("&Undo Bank Size"));
    undo()->trigger();
    QCOMPARE(box->text(), was);
    QCOMPARE(window().document().image().BankText[0], was);
}

// An import ends with the caption AppTitle alone, also when an export put the CSV file's
// name there and no clone file was open.
void TestUndoMenu::captionAfterExportAndImport()
{
    // No clone file is open after this, so the title has no file name in front.
    window().document().newImage();
    window().setCaption();
    QCOMPARE(window().windowTitle(), AppTitle);
    m_csvAnswers = {m_dir->filePath(QStringLiteral("list.csv"))};
    window().action(QStringLiteral("mnuExport"))->trigger();
    QCOMPARE(window().windowTitle(), QStringLiteral("list.csv - ") + AppTitle);
    m_messages.answers = {Answer::Cancel};   // the import summary's report
    // The file just exported is read back, so the import finds the values the image already has
    // and makes no undo step.
    m_csvAnswers = {m_dir->filePath(QStringLiteral("list.csv"))};
    window().action(QStringLiteral("mnuImport"))->trigger();
    QVERIFY(window().document().filePath().isEmpty());
    QCOMPARE(window().windowTitle(), AppTitle);
    QVERIFY(!undo()->isEnabled());   // the file held what the image held: nothing changed
}

// Edits that are in no clone file are asked about when closing, after an export and after
// an import alike.
void TestUndoMenu::saveQuestionAfterExportAndImport_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("export after a bank size") << "mnuExport";
    QTest::newRow("import") << "mnuImport";
}

void TestUndoMenu::saveQuestionAfterExportAndImport()
{
    QFETCH(QString, command);
    const QString csv = m_dir->filePath(QStringLiteral("other.csv"));
    // Differs from the window's image in channel index 4, so importing it is a real change. The
    // frequency is set as number and as text, because the image holds both.
    CloneImage other = testing::FullImage();
    other.MemText[4][FieldNote] = QStringLiteral("OTHER");
    other.MemValue[4][FieldFrequency] = 433.0;
    other.MemText[4][FieldFrequency] = FormatMHz(433.0);
    QCOMPARE(ExportCsv(other, csv), FileResult::Ok);
    // An export changes nothing in the image, so this row needs an edit first: bank 0 made smaller
    // by one, handed over as if its box had been left. The call takes the texts of all banks, so
    // the others are filled in unchanged.
    if (command == "mnuExport") {
        auto texts = std::array<QString, BankCount>();
        for (int i = 0; i < BankCount; ++i)
            texts[i] = window().document().image().BankText[i];
        texts[0] = QString::number(window().document().image().BankSizes[0] - 1);
        window().document().leaveBankBox(0, texts[0], texts, true);
    }
    m_messages.answers = {Answer::Cancel};   // the import summary's report, if any
    m_csvAnswers = {command == "mnuExport" ? m_dir->filePath(QStringLiteral("out.csv")) : csv};
    window().action(command)->trigger();
    // Writing a CSV file does not count as saving; the edit is still in no clone file.
    QVERIFY(window().document().isModified());
    // Drops the boxes shown so far, so that the count below covers closing alone.
    m_messages.clear();
    m_messages.answers = {Answer::Cancel};
    window().close();
    QCOMPARE(m_messages.count(Kind::SaveQuestion), 1);
    // Cancel in the save question must keep the window open.
    QVERIFY(window().isVisible());
}

void TestUndoMenu::undoOfAnImportGivesTheFileNameBack()
{
    const QString clone = m_dir->filePath(QStringLiteral("mine.QM4"));
    int asked = 0;
    window().setPathChooser([&](bool) { ++asked; return clone; });
    QVERIFY(window().fileSaveAs());
    QCOMPARE(asked, 1);
    const QString named = QStringLiteral("mine.QM4 - ") + AppTitle;
    QCOMPARE(window().windowTitle(), named);
    CloneImage other = testing::FullImage();
    other.MemText[4][FieldNote] = QStringLiteral("OTHER");
    const QString csv = m_dir->filePath(QStringLiteral("other.csv"));
    QCOMPARE(ExportCsv(other, csv), FileResult::Ok);
    m_messages.answers = {Answer::Cancel};   // the import summary's report
    m_csvAnswers = {csv};
    window().action(QStringLiteral("mnuImport"))->trigger();
    QCOMPARE(window().image().MemText[4][FieldNote], QStringLiteral("OTHER"));
    QCOMPARE(window().document().filePath(), QString());
    QCOMPARE(window().windowTitle(), AppTitle);
    // Undone: the clone file's image, its name in the caption, and Save writes to it.
    undo()->trigger();
    QCOMPARE(window().document().filePath(), clone);
    QCOMPARE(window().windowTitle(), named);
    QVERIFY(!window().document().isModified());
    // Redone: the import's state again.
    redo()->trigger();
    QCOMPARE(window().document().filePath(), QString());
    QCOMPARE(window().windowTitle(), AppTitle);
    undo()->trigger();
    QVERIFY(window().fileSave());
    QCOMPARE(asked, 1);   // no Save As
    // A file saved after the import keeps its name when the import is undone.
    redo()->trigger();
    const QString later = m_dir->filePath(QStringLiteral("later.QM4"));
    window().setPathChooser([&](bool) { return later; });
    QVERIFY(window().fileSave());
    undo()->trigger();
    QCOMPARE(window().document().filePath(), later);
}

void TestUndoMenu::modifyWithoutAChangeMakesNoStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("memory channel") << int(EditMemory);
    QTest::newRow("VFO band") << int(EditVfo);
}

void TestUndoMenu::modifyWithoutAChangeMakesNoStep()
{
    QFETCH(int, kind);
    // Channels as a read gives them (secret ones among them), bands as the defaults hold them.
    if (kind == EditVfo)
        window().document().replaceImage(StartupImage());
    // A step to redo, which a step that changes nothing would drop.
    window().document().setSetting(&RadioSettings::volume, window().image().Settings.volume == 11 ? 12 : 11);
    undo()->trigger();
    QVERIFY(redo()->isEnabled());
    const int steps = window().document().historyCount();
    ModifyDialog *modify = window().modifyDialog();
    for (int row : {1, 5, 12}) {
        if (kind == EditMemory)
            QVERIFY(modify->openMemory(ViewAll, row));
        else
            QVERIFY(modify->openVfo(row, window().image().ModelIndex));
        QVERIFY(modify->commit());
        QCOMPARE(window().document().historyCount(), steps);
        QVERIFY(redo()->isEnabled());
    }
}

QTEST_MAIN(TestUndoMenu)
#include "tst_undomenu.moc"
