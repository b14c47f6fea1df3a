// SPDX-License-Identifier: GPL-3.0-or-later
// The window's finish: Edit > Find, the half-width katakana of the added Japanese menu
// entries, the CSV import summary as an information message, and the "File Open Error"
// of a file named on the command line shown on the window once it is on screen.
#include "document_fixture.h"
#include "app/mainwindow.h"
#include "app/extras.h"
#include "app/stringtable.h"
#include "document/document.h"
#include "editor/ui/findbar.h"
#include "editor/ui/memorypage.h"
#include "files/csv.h"
#include "model_fixtures.h"
#include "scriptedmessageboxes.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tqm4;

class TestWindowPolish : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findFromTheEditMenu();
    void addedJapaneseEntriesUseHalfWidthKatakana();
    void importSummaryIsAnInformation();
    void startupFileErrorWaitsForTheWindow();

private:
    std::unique_ptr<MainWindow> makeWindow()
    {
        MainWindowOptions options;
        options.configFolder = m_dir->path();
        options.backupFolder = m_dir->filePath(QStringLiteral("backups"));
        auto window = std::make_unique<MainWindow>(m_messages, options);
        window->setDialogsModeless(true);
        window->setPathChooser([](bool) { return QString(); });
        window->setCsvPathChooser([this](bool) { return m_csvPath; });
        return window;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    std::unique_ptr<MainWindow> m_window;
    QString m_csvPath;
};

void TestWindowPolish::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_csvPath.clear();
    m_window = makeWindow();
    m_window->load();
    m_window->finishLoad(QString());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowPolish::cleanup()
{
    if (m_window)
        DocumentFixture::setModified(m_window->document(), false);
    m_window.reset();
}

void TestWindowPolish::findFromTheEditMenu()
{
    QAction *find = m_window->action(QStringLiteral("mnuEditFind"));
    QVERIFY(find);
    QCOMPARE(find->shortcut(), QKeySequence(QKeySequence::Find));
    QCOMPARE(find->text(), QStringLiteral("Find(&F)..."));
    QCOMPARE(StringText(1310, Language::Japanese), QString::fromUtf16(u"検索(&F)..."));
    FindBar *bar = m_window->memoryPage()->findBar();
    // Only the Memory page has a grid to search.
    m_window->pageSwitch(1);
    QVERIFY(!find->isEnabled());
    m_window->pageSwitch(3);
    QVERIFY(find->isEnabled());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->queryBox()->hasFocus());
    // The demo of the user's guide: a note found in another view.
    CloneImage &image = DocumentFixture::image(m_window->document());
    image = testing::FullImage();
    image.MemText[1042][FieldNote] = QStringLiteral("Harbour edge");
    m_window->document().announce(Document::Everything);
    QTest::keyClicks(bar->queryBox(), QStringLiteral("harbour edge"));
    QTest::keyClick(bar->queryBox(), Qt::Key_Return);
    QCOMPARE(m_window->memoryPage()->currentSlot(), 1042);
}

void TestWindowPolish::addedJapaneseEntriesUseHalfWidthKatakana()
{
    // The entries beyond the table of the menus' own captions (1300 on) write katakana
    // half-width, as "ﾌｧｲﾙ(&F)" and "ﾂｰﾙ ﾊﾞｰ(&T)" do.
    int entries = 0;
    for (int id = 1300; id < 1400; ++id) {
        if (!HasString(id))
            continue;
        ++entries;
        const QString text = StringText(id, Language::Japanese);
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x30A1 || c.unicode() > 0x30FE,
                     qPrintable(QStringLiteral("%1: %2").arg(id).arg(text)));
    }
    QVERIFY(entries >= 8);
    QCOMPARE(StringText(1302, Language::Japanese), QString::fromUtf16(u"ｺﾋﾟｰ(&C)"));
    QCOMPARE(StringText(1305, Language::Japanese), QString::fromUtf16(u"ﾁｪｯｸ(&K)"));
    QCOMPARE(StringText(1306, Language::Japanese), QString::fromUtf16(u"ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞを開く(&B)"));
}

void TestWindowPolish::importSummaryIsAnInformation()
{
    CloneImage full = testing::FullImage();
    m_csvPath = m_dir->filePath(QStringLiteral("list.csv"));
    QFile file(m_csvPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(CsvExportData(full));
    file.close();

    // An information message with OK as its default: nothing more unless asked.
    m_window->action(QStringLiteral("mnuImport"))->trigger();
    QCOMPARE(m_messages.shown.size(), 1);
    const ScriptedMessageBoxes::Shown summary = m_messages.shown.first();
    QCOMPARE(summary.kind, ScriptedMessageBoxes::Kind::Information);
    QCOMPARE(summary.title, QStringLiteral("Import Report"));
    QCOMPARE(summary.detail, QStringLiteral("Show &Report"));   // the second button
    QVERIFY2(summary.text.contains(QStringLiteral("records imported")), qPrintable(summary.text));
    QVERIFY(!summary.text.contains(QLatin1Char('?')));   // no question to answer
    QCOMPARE(summary.parent.data(), m_window.get());
    QVERIFY(!m_window->findChild<ReportDialog *>(QStringLiteral("dlgImportReport")));

    // "Show Report": the report of every record.
    m_messages.clear();
    m_messages.answers = {MessageBoxes::Answer::Yes};
    m_window->action(QStringLiteral("mnuImport"))->trigger();
    auto *report = m_window->findChild<ReportDialog *>(QStringLiteral("dlgImportReport"));
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->text().split(QLatin1Char('\n')).size(), CsvRecordCount - 1);   // every record but the header

    // A file with no record: the message alone, without the button.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    m_messages.clear();
    m_window->action(QStringLiteral("mnuImport"))->trigger();
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Information), 1);
    QCOMPARE(m_messages.shown.last().detail, QString());
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Confirm), 0);
}

void TestWindowPolish::startupFileErrorWaitsForTheWindow()
{
    m_window.reset();
    m_messages.clear();
    auto window = makeWindow();
    window->load();
    window->finishLoad(m_dir->filePath(QStringLiteral("missing.QM4")));
    // Not yet on screen: the message waits (a box now would sit in a screen corner).
    QCoreApplication::processEvents();
    QCOMPARE(m_messages.shown.size(), 0);
    QVERIFY(!window->document().isModified());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(m_messages.shown.size(), 1);
    const ScriptedMessageBoxes::Shown error = m_messages.shown.first();
    QCOMPARE(error.kind, ScriptedMessageBoxes::Kind::Error);
    QCOMPARE(error.text, QStringLiteral("File Open Error"));
    QCOMPARE(error.parent.data(), window.get());
    QVERIFY(error.parentVisible);
    // Shown once only, whatever shows the window again.
    window->hide();
    window->show();
    QTest::qWait(20);
    QCOMPARE(m_messages.shown.size(), 1);
    // Once the window is up, a file opened by path reports at once.
    QVERIFY(!window->openFileByPath(m_dir->filePath(QStringLiteral("gone.QM4"))));
    QCOMPARE(m_messages.shown.size(), 2);
    DocumentFixture::setModified(window->document(), false);
}

QTEST_MAIN(TestWindowPolish)
#include "tst_windowpolish.moc"
