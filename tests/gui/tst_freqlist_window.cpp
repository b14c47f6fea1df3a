// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Frequency List... and File > Export Frequency List... in the window, with
// scripted file dialogs, previews and message boxes: the preview's rows and choices, the
// import as one step of the history, a cancelled preview, a damaged list, a list dropped
// on the window, the export's format from the file type.
#include "app/freqlistcommands.h"
#include "app/mainwindow.h"
#include "document_fixture.h"
#include "document/document.h"
#include "editor/ui/memorypage.h"
#include "files/freqlist.h"
#include "files/ui/freqlistpreview.h"
#include "files_fixtures.h"
#include "model_fixtures.h"
#include "scriptedmessageboxes.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace tqm4;
using Kind = ScriptedMessageBoxes::Kind;

namespace {
// gqrx bookmarks: two groups, one row of a mode the receiver lacks.
const QByteArray Bookmarks = "# Tag name          ;  color\n"
                             "Marine              ; #0080ff\n"
                             "\n"
                             "# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags\n"
                             "   156800000; Channel 16               ; Narrow FM           ;      10000; Marine\n"
                             "   118100000; Tower                    ; AM                  ;       8000; Air\n"
                             "    14230000; SSTV                     ; USB                 ;       2800; Untagged\n"
                             "   156300000; Channel 6                ; Narrow FM           ;      10000; Marine\n";
} // namespace

// Runs a real main window through its menu actions and drag events, with scripts in place of the
// file dialogs, the preview and the message boxes. A test sets m_answer, and where needed
// m_answerFormat and m_onPreview, then triggers an action. The callbacks installed by init() hand
// these values back, and the test reads the image, the messages and m_previews. Window and folder
// are new for each test, but m_answer and m_answerFormat carry over, so a test that depends on
// them sets them before its trigger.
class TestFreqListWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuEntries();
    void previewThenImportIsOneStep();
    void channelListByLocation();
    void cancelledPreviewChangesNothing();
    void damagedList();
    void droppedFile();
    void exportTakesTheFileType();

private:
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    // Runs the command as choosing its menu entry would. The action is used unchecked, so the name
    // must be one the window knows.
    void trigger(const char *name) { m_window->action(QString::fromLatin1(name))->trigger(); }

    // Declared before m_window, as are the messages: members are destroyed in reverse order, so
    // the window goes before what it was given.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    std::unique_ptr<MainWindow> m_window;
    // The path the scripted file dialog returns; empty stands for a dialog closed without a
    // choice.
    QString m_answer;
    // Handed back for imports too, yet the gqrx bookmarks are recognised while this still says
    // ChannelList: an import does not depend on it.
    FreqListFormat m_answerFormat = FreqListFormat::ChannelList;
    int m_previews = 0;
    // Stands for the user at the preview: true accepts it, false cancels it.
    std::function<bool(DlgFreqListPreview &)> m_onPreview;
};

void TestFreqListWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_previews = 0;
    // Accepts by default, so a test without an interest in the preview gets its import.
    m_onPreview = [](DlgFreqListPreview &) { return true; };
    MainWindowOptions options;
    options.configFolder = m_dir->path();
    m_window = std::make_unique<MainWindow>(m_messages, options);
    m_window->setDialogsModeless(true);
    m_window->setPathChooser([](bool) { return QString(); });
    FreqListCommands &lists = m_window->freqListCommands();
    lists.setPathChooser([this](bool, FreqListFormat &format) {
        format = m_answerFormat;
        return m_answer;
    });
    // Looks m_onPreview up at each call, so a test can replace it after init() has run.
    lists.setPreviewRunner([this](DlgFreqListPreview &dialog) {
        ++m_previews;
        return m_onPreview(dialog);
    });
    m_window->load();
    m_window->finishLoad(QString());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(testing::WriteFileBytes(path("bookmarks.csv"), Bookmarks));
    // The current slot is where a list without locations starts: the bookmarks go to channels 0, 1
    // and so on.
    m_window->memoryPage()->showSlot(0);
}

void TestFreqListWindow::cleanup()
{
    if (m_window)
        DocumentFixture::settle(m_window->document());
    // Closed here, while m_dir still exists; the next init() replaces the folder.
    m_window.reset();
}

void TestFreqListWindow::menuEntries()
{
    for (const char *name : {"mnuImportFreqList", "mnuExportFreqList"}) {
        QAction *action = m_window->action(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QVERIFY(action->isEnabled());
        // Compared with the access key marks left in, so no "&" may stand inside these two words.
        QVERIFY(action->text().contains(QStringLiteral("Frequency List")));
    }
}

void TestFreqListWindow::previewThenImportIsOneStep()
{
    Document &document = m_window->document();
    const CloneImage before = m_window->image();
    m_answer = path("bookmarks.csv");
    // QCOMPARE cannot be used in a lambda that returns bool. A failed check returns false instead,
    // which cancels the preview and shows up below as an import that did not happen.
    m_onPreview = [](DlgFreqListPreview &dialog) {
        // Lives until the lambda returns, so it also watches the model while the check box below
        // changes the rows.
        QAbstractItemModelTester tester(dialog.table()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModel *model = dialog.table()->model();
        auto *format = dialog.findChild<QLabel *>(QStringLiteral("lblFormat"));
        if (!format || !format->text().contains(QStringLiteral("bookmarks.csv: gqrx bookmarks, 4 rows")))
            return false;
        // Every row of the file, a dropped one with its reason; from channel 0 on.
        if (model->rowCount() != 4)
            return false;
        if (model->index(2, FreqListPreviewModel::ColResult).data().toString()
            != QStringLiteral("dropped: mode USB is not one the receiver has"))
            return false;
        // Row 0 takes channel 0, so row 1, the Tower, takes channel 1.
        if (model->index(1, FreqListPreviewModel::ColChannel).data().toString() != QStringLiteral("1"))
            return false;
        if (!model->index(1, FreqListPreviewModel::ColBecomes).data().toString().startsWith(QStringLiteral("118.100000  AM  25KHz")))
            return false;
        // Banks from groups: Marine and Air become banks after the last one in use.
        dialog.banksFromGroups()->setChecked(true);
        // With banks made from groups the banks decide the channels, so a first channel cannot be
        // chosen.
        if (dialog.firstSlot()->isEnabled())
            return false;
        // Marine holds two of the kept rows and Air one, so the second bank has size 1.
        if (dialog.import().banks.size() < 2 || dialog.import().banks.at(1).size != 1)
            return false;
        return model->index(3, FreqListPreviewModel::ColChannel).data().toString().contains(QStringLiteral("(Bank"));
    };
    // Set up before the trigger, or the signal of the import would be missed.
    QSignalSpy banks(&document, &Document::banksChanged);
    trigger("mnuImportFreqList");
    QCOMPARE(m_previews, 1);
    QCOMPARE(m_messages.shown.size(), 0);
    const CloneImage &image = m_window->image();
    const ChannelListImport &import = m_window->freqListCommands().preview()->import();
    // Four rows less the dropped USB one.
    QCOMPARE(import.channels.size(), 3);
    const int marine = import.banks.at(0).bank;
    QCOMPARE(image.BankSizes[marine], 2);
    QCOMPARE(image.BankSizes[marine + 1], 1);
    const int first = import.channels.first().slot;
    QCOMPARE(image.MemText[first][FieldNote], QStringLiteral("Channel 16"));
    // Rows 0 and 3 of the file become neighbours: the group decides the order, and the Tower
    // between them goes to the next bank.
    QCOMPARE(image.MemText[first + 1][FieldNote], QStringLiteral("Channel 6"));
    QVERIFY(m_window->document().isModified());
    QVERIFY(banks.size() >= 1);
    QCOMPARE(document.undoText(), QStringLiteral("Import Frequency List"));

    // One undo takes back the channels and the banks together.
    document.undo();
    QCOMPARE(m_window->image().MemText, before.MemText);
    QCOMPARE(m_window->image().BankSizes, before.BankSizes);
    QCOMPARE(m_window->image().MemEnable, before.MemEnable);
}

void TestFreqListWindow::channelListByLocation()
{
    // A channel list keeps each row at its Location unless a first channel is chosen.
    QVERIFY(testing::WriteFileBytes(path("club.csv"), "Location,Name,Frequency,Mode\r\n7,Club,145.500000,FM\r\n"));
    // A current slot other than 7 shows that the row's Location wins over the place of the cursor.
    m_window->memoryPage()->showSlot(3);
    m_answer = path("club.csv");
    // Neither a slot nor the box's -1, so a preview that never ran fails the comparisons below.
    int byLocation = -2;
    int fromThree = -2;
    m_onPreview = [&](DlgFreqListPreview &dialog) {
        // A spin box shows its special text at its minimum, here -1.
        if (dialog.firstSlot()->specialValueText() != QStringLiteral("By Location") || dialog.firstSlot()->value() != -1)
            return false;
        byLocation = dialog.import().channels.value(0).slot;
        dialog.firstSlot()->setValue(3);
        fromThree = dialog.import().channels.value(0).slot;
        // Back to "By Location" before accepting, so the import lands in slot 7 and not in 3.
        dialog.firstSlot()->setValue(-1);
        return true;
    };
    trigger("mnuImportFreqList");
    QCOMPARE(byLocation, 7);
    QCOMPARE(fromThree, 3);
    QCOMPARE(m_window->image().MemText[7][FieldNote], QStringLiteral("Club"));
}

void TestFreqListWindow::cancelledPreviewChangesNothing()
{
    const CloneImage before = m_window->image();
    m_answer = path("bookmarks.csv");
    m_onPreview = [](DlgFreqListPreview &) { return false; };
    trigger("mnuImportFreqList");
    // The preview did open, so the unchanged image comes from the refusal.
    QCOMPARE(m_previews, 1);
    QCOMPARE(m_window->image().MemText, before.MemText);
    QVERIFY(!m_window->document().isModified());

    // No file chosen: no preview at all.
    m_answer.clear();
    trigger("mnuImportFreqList");
    QCOMPARE(m_previews, 1);
}

void TestFreqListWindow::damagedList()
{
    // JSON that breaks off inside an object: reading fails before there is anything to preview.
    QVERIFY(testing::WriteFileBytes(path("cut.json"), "{\"lists\": {\"A\": {\"bookmarks\": {"));
    m_answer = path("cut.json");
    trigger("mnuImportFreqList");
    QCOMPARE(m_previews, 0);
    QCOMPARE(m_messages.count(Kind::Error), 1);
    QCOMPARE(m_messages.shown.first().title, QStringLiteral("Import Frequency List"));
    QVERIFY2(m_messages.shown.first().detail.contains(QStringLiteral("the file is damaged")),
             qPrintable(m_messages.shown.first().detail));
    QVERIFY(!m_window->document().isModified());
}

void TestFreqListWindow::droppedFile()
{
    // The events only borrow the data, so it has to outlive both and is deleted at the end.
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path("bookmarks.csv"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &drop);
    // Waits, as the import may start only after the drop event has returned.
    QTRY_COMPARE(m_previews, 1);
    QCOMPARE(m_window->image().MemText[0][FieldNote], QStringLiteral("Channel 16"));
    delete mime;
}

void TestFreqListWindow::exportTakesTheFileType()
{
    // Fills the image first: the export's count of 3 is that of the bookmarks kept.
    m_answer = path("bookmarks.csv");
    trigger("mnuImportFreqList");
    QCOMPARE(m_previews, 1);
    m_answer = path("out.xml");
    m_answerFormat = FreqListFormat::SdrSharp;
    trigger("mnuExportFreqList");
    QFile file(path("out.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must hold byte for byte what the exporter gives for the same image and format.
    QCOMPARE(file.readAll(), ExportFreqListData(m_window->image(), FreqListFormat::SdrSharp).data);
    // What the format cannot carry is said.
    QCOMPARE(m_messages.count(Kind::Information), 1);
    QVERIFY2(m_messages.lastText().startsWith(QStringLiteral("3 channels written as SDR# frequency manager.")),
             qPrintable(m_messages.lastText()));
    QVERIFY2(m_messages.lastText().contains(QStringLiteral("the step is not carried by SDR# frequency manager")),
             qPrintable(m_messages.lastText()));

    // The dialog's file types name every format, and each gives its own.
    for (FreqListFormat f : FreqListFormats()) {
        // Built as a file dialog shows it, title and pattern. It must occur in the save filter and
        // lead back to its own format, so no two formats may share both.
        const QString filter = QStringLiteral("%1 (%2)").arg(FreqListFormatTitle(f), FreqListFormatPattern(f));
        QVERIFY(FreqListCommands::saveFilter().contains(filter));
        QCOMPARE(FreqListCommands::formatOfFilter(filter), f);
    }
}

QTEST_MAIN(TestFreqListWindow)
#include "tst_freqlist_window.moc"
