// SPDX-License-Identifier: GPL-3.0-or-later
// The window's file commands with scripted file dialogs and message boxes: save and open,
// the save question before New, Open and closing, damaged files, CSV export and import,
// printing to a PDF file through the print selection dialog, Print Setup.
#include "demo_window.h"
#include "document_fixture.h"
#include "document/document.h"
#include "app/mainwindow.h"
#include "scriptedmessageboxes.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "files/print/listingprinter.h"
#include "files/ui/printdialog.h"
#include "files_fixtures.h"
#include "model_fixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tqm4;


class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveThenOpen();
    void saveQuestion_data();
    void saveQuestion();
    void damagedFile_data();
    void damagedFile();
    void csvExportImport();
    void csvImportFailure();
    void printToPdf_data();
    void printToPdf();
    void printSelectionKeptAndCancelled();
    void printToFileArrivesWholeOrFails();
    void pageSetup();

private:
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    void trigger(const char *name) { m_window->action(QString::fromLatin1(name))->trigger(); }
    // The memory grid's text in data row 1.. and field column 0..
    QString cell(int row, int column) const { return testing::MemoryGridCell(*m_window, row, column); }
    void useImage(const CloneImage &image)
    {
        DocumentFixture::image(m_window->document()) = image;
        // The image replaced by the test: announced, shown from row 1 of the view.
        m_window->document().announce(Document::Everything);
        m_window->memoryPage()->showSlotRow(m_window->memoryPage()->selectedView(), 1);
        m_window->setCaption();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_pathAnswers;          // answers of the clone file dialog, in order
    QList<bool> m_pathAsked;            // true for each save dialog, false for each open dialog
    QStringList m_csvAnswers;
    QList<bool> m_csvAsked;
};

void TestFileCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_pathAnswers.clear();
    m_pathAsked.clear();
    m_csvAnswers.clear();
    m_csvAsked.clear();
    MainWindowOptions options;
    options.configFolder = m_dir->path();
    m_window = std::make_unique<MainWindow>(m_messages, options);
    m_window->setDialogsModeless(true);
    m_window->setPathChooser(testing::ScriptedPathChooser(m_pathAnswers, m_pathAsked));
    m_window->setCsvPathChooser(testing::ScriptedPathChooser(m_csvAnswers, m_csvAsked));
    // No real dialog may ever show: a test that forgets its script fails instead.
    m_window->setPrintSelectionRunner([](DlgPrint &) { QFAIL("print selection not scripted"); });
    m_window->setPrinterDialog([](QPrinter &) { return false; });
    m_window->setPageSetupDialog([](QPrinter &) {});
    m_window->load();
    m_window->finishLoad(QString());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFileCommands::cleanup()
{
    if (m_window)
        DocumentFixture::setModified(m_window->document(), false);
    m_window.reset();
}

void TestFileCommands::saveThenOpen()
{
    const CloneImage full = testing::FullImage();
    useImage(full);
    DocumentFixture::setModified(m_window->document(), true);
    CloneImage expected = full;
    const QStringList lines = CloneFileLines(expected);

    // Save with no file yet asks for a name (the toolbar's button as the menu entry).
    m_pathAnswers = {path("list.QM4")};
    m_window->findChild<QAction *>(QStringLiteral("tbSave"))->trigger();
    QCOMPARE(m_pathAsked, QList<bool>{true});
    QVERIFY(QFile::exists(path("list.QM4")));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("list.QM4 - Quorix TQ-M4 Clone Utility"));
    QCOMPARE(m_window->document().filePath(), path("list.QM4"));
    QVERIFY(!m_window->document().isModified());

    // Save with a file writes it without asking; Save As always asks.
    QFile::remove(path("list.QM4"));
    trigger("mnuFileSave");
    QCOMPARE(m_pathAsked.size(), 1);
    QVERIFY(QFile::exists(path("list.QM4")));
    m_pathAnswers = {path("other.QM4")};
    trigger("mnuFileSaveAs");
    QCOMPARE(m_pathAsked.size(), 2);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("other.QM4 - Quorix TQ-M4 Clone Utility"));

    // New (nothing modified: no question) clears everything and redraws on "All".
    m_window->findChild<QAction *>(QStringLiteral("tbNew"))->trigger();
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::SaveQuestion), 0);
    QCOMPARE(m_window->windowTitle(), AppTitle);
    QVERIFY(m_window->document().filePath().isEmpty());
    QVERIFY(!DocumentFixture::image(m_window->document()).MemEnable[5]);
    QCOMPARE(cell(1, 0), QString());

    // Open reproduces every block and note of the saved image, and the window shows it.
    m_pathAnswers = {path("list.QM4")};
    m_window->findChild<QAction *>(QStringLiteral("tbOpen"))->trigger();
    QCOMPARE(m_pathAsked.last(), false);
    QCOMPARE(CloneFileLines(DocumentFixture::image(m_window->document())), lines);
    QCOMPARE(DocumentFixture::image(m_window->document()).MemText, expected.MemText);
    QCOMPARE(DocumentFixture::image(m_window->document()).MemEnable, expected.MemEnable);
    QCOMPARE(DocumentFixture::image(m_window->document()).BankSizes, expected.BankSizes);
    QCOMPARE(DocumentFixture::image(m_window->document()).LinkFlags, expected.LinkFlags);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("list.QM4 - Quorix TQ-M4 Clone Utility"));
    QVERIFY(!m_window->document().isModified());
    QCOMPARE(cell(1, 0), expected.MemText[0][0]);   // the grid shows the opened image ("All")
    QVERIFY(!cell(1, 0).isEmpty());
    QCOMPARE(m_messages.shown.size(), 0);
}

void TestFileCommands::saveQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs");     // the save dialog's answer after Yes ("" = cancelled)
    QTest::addColumn<bool>("goesOn");
    using A = MessageBoxes::Answer;
    for (const char *command : {"new", "open", "close"}) {
        const QByteArray c(command);
        QTest::newRow(c + "-cancel") << QString::fromLatin1(command) << int(A::Cancel) << "" << false;
        QTest::newRow(c + "-no") << QString::fromLatin1(command) << int(A::No) << "" << true;
        QTest::newRow(c + "-yes-saved") << QString::fromLatin1(command) << int(A::Yes) << "saved.QM4" << true;
        QTest::newRow(c + "-yes-save-cancelled") << QString::fromLatin1(command) << int(A::Yes) << "" << true;
    }
}

void TestFileCommands::saveQuestion()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, goesOn);
    useImage(testing::FullImage());
    DocumentFixture::setModified(m_window->document(), true);
    QVERIFY(DocumentFixture::image(m_window->document()).MemEnable[5]);
    const QString openPath = path("open.QM4");
    CloneImage blank;
    InitialiseCloneImage(blank);
    NewCloneImage(blank);
    QCOMPARE(SaveCloneFile(blank, openPath), FileResult::Ok);

    m_messages.answers = {MessageBoxes::Answer(answer)};
    if (!saveAs.isEmpty())
        m_pathAnswers.append(m_dir->filePath(saveAs));
    if (command == QLatin1String("open"))
        m_pathAnswers.append(openPath);
    if (answer == int(MessageBoxes::Answer::Yes) && saveAs.isEmpty())
        m_pathAnswers.prepend(QString());   // the save dialog cancelled
    if (command == QLatin1String("new"))
        trigger("mnuFileNew");
    else if (command == QLatin1String("open"))
        trigger("mnuFileOpen");
    else
        m_window->close();

    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::SaveQuestion), 1);
    QCOMPARE(m_messages.shown.first().title, QStringLiteral("Save Changes"));
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("Save changes to settings?"));
    const bool yes = answer == int(MessageBoxes::Answer::Yes);
    // Yes asks for a file name first (no file yet); the open dialog follows when the
    // command goes on.
    QList<bool> asked;
    if (yes)
        asked << true;
    if (goesOn && command == QLatin1String("open"))
        asked << false;
    QCOMPARE(m_pathAsked, asked);
    QCOMPARE(QFile::exists(m_dir->filePath(QStringLiteral("saved.QM4"))), !saveAs.isEmpty());
    if (command == QLatin1String("close")) {
        QCOMPARE(m_window->isVisible(), !goesOn);
    } else {
        // The command went on exactly when the image was replaced (slot 5 is enabled only
        // in the full image).
        QCOMPARE(DocumentFixture::image(m_window->document()).MemEnable[5], !goesOn);
        QCOMPARE(m_window->document().isModified(), !goesOn);
        QCOMPARE(m_window->windowTitle(), goesOn && command == QLatin1String("open")
                                              ? QStringLiteral("open.QM4 - ") + AppTitle : AppTitle);
    }
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 0);
}

void TestFileCommands::damagedFile_data()
{
    QTest::addColumn<int>("line");           // line changed, -1: the file cut to 2000 lines
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("line 1000 short") << 1000 << QByteArray("0123456789012345678901234567890")
                                     << "Data Error";
    QTest::newRow("header") << 0 << QByteArray("Quorix  TQ-M4  Clone  File start") << "Data Error";
    QTest::newRow("footer") << 2529 << QByteArray("Quorix  TQ-M4  Clone  File   end") << "Data Error";
    QTest::newRow("2000 lines") << -1 << QByteArray() << "File Open Error";
}

void TestFileCommands::damagedFile()
{
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    CloneImage other = testing::FullImage();
    other.MemText[3][9] = QStringLiteral("from the damaged file");
    QList<QByteArray> lines = testing::ReadFileBytes([&] {
        const QString p = path("good.QM4");
        SaveCloneFile(other, p);
        return p;
    }()).split('\n');
    lines.removeLast();   // after the last line break
    if (line >= 0)
        lines[line] = text + '\r';
    else
        lines = lines.mid(0, 2000);
    QVERIFY(testing::WriteFileBytes(path("bad.QM4"), lines.join('\n') + '\n'));

    // The window holds an image of its own, from a file of its own, with changes.
    useImage(testing::CsvReadyImage());
    DocumentFixture::setFilePath(m_window->document(), path("mine.QM4"));
    m_window->setCaption();
    DocumentFixture::setModified(m_window->document(), true);
    CloneImage before = DocumentFixture::image(m_window->document());
    const QStringList beforeLines = CloneFileLines(before);
    const QString caption = m_window->windowTitle();

    m_messages.answers = {MessageBoxes::Answer::No};
    m_pathAnswers = {path("bad.QM4")};
    trigger("mnuFileOpen");
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.shown.last().title, QStringLiteral("ERROR"));
    QCOMPARE(m_messages.lastText(), message);
    QCOMPARE(CloneFileLines(DocumentFixture::image(m_window->document())), beforeLines);
    QCOMPARE(DocumentFixture::image(m_window->document()).MemText, before.MemText);
    QCOMPARE(m_window->document().filePath(), path("mine.QM4"));
    QCOMPARE(m_window->windowTitle(), caption);
    QVERIFY(m_window->document().isModified());

    // Opened by path (the command line) the same: the message, nothing changed.
    m_messages.clear();
    QVERIFY(!m_window->openFileByPath(path("bad.QM4")));
    QCOMPARE(m_messages.lastText(), message);
    QCOMPARE(CloneFileLines(DocumentFixture::image(m_window->document())), beforeLines);
    QVERIFY(!m_window->openFileByPath(path("missing.QM4")));
    QCOMPARE(m_messages.lastText(), QStringLiteral("File Open Error"));
    QCOMPARE(m_window->document().filePath(), path("mine.QM4"));
}

void TestFileCommands::csvExportImport()
{
    const CloneImage ready = testing::CsvReadyImage();
    useImage(ready);
    DocumentFixture::setFilePath(m_window->document(), path("mine.QM4"));
    DocumentFixture::setModified(m_window->document(), true);

    // Export: the caption names the CSV file, Save still goes to the clone file.
    m_csvAnswers = {path("list.csv")};
    trigger("mnuExport");
    QCOMPARE(m_csvAsked, QList<bool>{true});
    QCOMPARE(testing::ReadFileBytes(path("list.csv")), CsvExportData(ready));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("list.csv - Quorix TQ-M4 Clone Utility"));
    QCOMPARE(m_window->document().filePath(), path("mine.QM4"));
    // The CSV file holds no bank table and no settings: the image is still unsaved.
    QVERIFY(m_window->document().isModified());
    trigger("mnuFileSave");
    QVERIFY(m_pathAsked.isEmpty());
    QVERIFY(QFile::exists(path("mine.QM4")));
    QCOMPARE(testing::ReadFileBytes(path("list.csv")), CsvExportData(ready));

    // Import into a cleared image: the grids show the channels again, no file name.
    DocumentFixture::setModified(m_window->document(), false);
    trigger("mnuFileNew");
    DocumentFixture::setFilePath(m_window->document(), path("mine.QM4"));
    DocumentFixture::setModified(m_window->document(), true);
    m_messages.answers = {MessageBoxes::Answer::No};
    m_csvAnswers = {path("list.csv")};
    trigger("mnuImport");
    QCOMPARE(m_csvAsked.last(), false);
    // Only the import summary, which offers the report (answered Cancel).
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.lastText().startsWith(QStringLiteral("%1 records imported, 0 dropped.").arg(CsvRecordCount - 1)));
    QCOMPARE(DocumentFixture::image(m_window->document()).MemValue[0][0], ready.MemValue[0][0]);
    for (int slot = 0; slot < RadioSlotCount; ++slot)
        QCOMPARE(DocumentFixture::image(m_window->document()).MemEnable[slot], ready.MemEnable[slot]);
    QCOMPARE(cell(1, 0), ready.MemText[0][0]);
    QVERIFY(m_window->document().filePath().isEmpty());
    QCOMPARE(m_window->windowTitle(), AppTitle);
    // The merged image is in no clone file: the save question will ask.
    QVERIFY(m_window->document().isModified());
    QCOMPARE(m_window->lastImportReport().storedCount(), CsvRecordCount - 1);

    // A cancelled dialog does nothing.
    m_window->setWindowTitle(QStringLiteral("kept"));
    m_messages.clear();
    trigger("mnuImport");
    trigger("mnuExport");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("kept"));
    QCOMPARE(m_messages.shown.size(), 0);
}

void TestFileCommands::csvImportFailure()
{
    // One usable record, then a record the file ends inside.
    QByteArray data = testing::CsvMemoryRecord(QStringLiteral("0"), QStringLiteral("145.500000"));
    data += "\"TQ-M4\",\"MEMORY\",\"1\",\"146.000000\",\"FM\"";
    QVERIFY(testing::WriteFileBytes(path("cut.csv"), data));
    trigger("mnuFileNew");
    DocumentFixture::setFilePath(m_window->document(), path("mine.QM4"));
    m_window->setCaption();
    const QString caption = m_window->windowTitle();
    QCOMPARE(cell(1, 0), QString());

    QAbstractItemModel *grid = m_window->memoryPage()->grid()->model();
    QSignalSpy changed(grid, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(grid, &QAbstractItemModel::modelReset);
    m_csvAnswers = {path("cut.csv")};
    trigger("mnuImport");
    QVERIFY(changed.count() + reset.count() > 0);   // the grid was redrawn all the same
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    // The error first, then the summary of what was stored before it.
    QCOMPARE(m_messages.shown.size(), 2);
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("File Open Error"));
    QCOMPARE(m_messages.shown.first().title, QStringLiteral("ERROR"));
    QVERIFY2(m_messages.lastText().contains(QStringLiteral("1 record read before it, 0 dropped.")),
             qPrintable(m_messages.lastText()));
    QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(m_window->document().filePath(), path("mine.QM4"));
    // The record stored before the error is in the image and on the grid, and the save
    // question will ask about it.
    QCOMPARE(DocumentFixture::image(m_window->document()).MemText[0][0], QStringLiteral("145.500000"));
    QCOMPARE(cell(1, 0), QStringLiteral("145.500000"));
    QVERIFY(m_window->document().isModified());
}

void TestFileCommands::printToPdf_data()
{
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("vfo");
    QTest::addColumn<bool>("memory");
    QTest::newRow("all") << true << true << true;
    QTest::newRow("settings") << true << false << false;
    QTest::newRow("vfo") << false << true << false;
    QTest::newRow("memory") << false << false << true;
    QTest::newRow("none") << false << false << false;
}

void TestFileCommands::printToPdf()
{
    QFETCH(bool, settings);
    QFETCH(bool, vfo);
    QFETCH(bool, memory);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    CloneImage image = testing::FullImage();
    image.MemText[0][9] = QStringLiteral("PRINTED NOTE");
    image.MemEnable[0] = true;
    useImage(image);

    const QString pdf = path("listing.pdf");
    bool printerAsked = false;
    m_window->setPrintSelectionRunner([&](DlgPrint &dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Selection"));
        const bool wanted[3] = {settings, vfo, memory};
        for (int i = 0; i < 3; ++i) {
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("chkSelect_%1").arg(i));
            QVERIFY(box);
            QVERIFY(box->isChecked());   // all checked at first
            box->setChecked(wanted[i]);
        }
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    m_window->setPrinterDialog([&](QPrinter &printer) {
        printerAsked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);   // "Print to File"
        printer.setOutputFileName(pdf);
        return true;
    });
    m_window->findChild<QAction *>(QStringLiteral("tbPrint"))->trigger();
    QCOMPARE(printerAsked, settings || vfo || memory);
    QCOMPARE(QFile::exists(pdf), settings || vfo || memory);
    if (!QFile::exists(pdf))
        return;

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(out.startsWith(QStringLiteral("Quorix TQ-M4 Clone Utility")), qPrintable(out.left(200)));
    QCOMPARE(out.contains(QStringLiteral("Write Protect = ")), settings);
    QCOMPARE(out.contains(QStringLiteral("VFO Data")), vfo);
    QCOMPARE(out.contains(QStringLiteral("ShiftFreq.")), vfo || memory);
    QCOMPARE(out.contains(QStringLiteral("Memory Bank")), memory);
    QCOMPARE(out.contains(QStringLiteral("PRINTED NOTE")), memory);
}

// Print to File: a file that cannot be written whole is "File Open Error", never a
// silent success, and a file that was there stays as it was.
void TestFileCommands::printToFileArrivesWholeOrFails()
{
    QString target;
    m_window->setPrintSelectionRunner([](DlgPrint &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    m_window->setPrinterDialog([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    });
    QAction *print = m_window->findChild<QAction *>(QStringLiteral("tbPrint"));

    target = path("missing-folder/listing.pdf");
    print->trigger();
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QCOMPARE(m_messages.lastText(), QStringLiteral("File Open Error"));
    QVERIFY(!QFile::exists(target));

    target = path("listing.pdf");
    print->trigger();
    QCOMPARE(m_messages.count(ScriptedMessageBoxes::Kind::Error), 1);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(IsCompletePdf(written.readAll()));
}

void TestFileCommands::printSelectionKeptAndCancelled()
{
    int printed = 0;
    m_window->setPrinterDialog([&](QPrinter &printer) {
        ++printed;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("p.pdf"));
        return true;
    });
    // Closed without OK: nothing printed.
    m_window->setPrintSelectionRunner([](DlgPrint &dialog) { dialog.reject(); });
    trigger("mnuFilePrint");
    QCOMPARE(printed, 0);

    // The choice of one print is there at the next.
    m_window->setPrintSelectionRunner([](DlgPrint &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("chkSelect_0"))->setChecked(false);
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    trigger("mnuFilePrint");
    QCOMPARE(printed, 1);
    QVERIFY(!m_window->printDialog()->isVisible());
    DlgPrint *first = m_window->printDialog();
    m_window->setPrintSelectionRunner([&](DlgPrint &dialog) {
        QCOMPARE(&dialog, first);
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("chkSelect_0"))->isChecked());
        QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("chkSelect_1"))->isChecked());
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    trigger("mnuFilePrint");
    QCOMPARE(printed, 2);

    // The printer dialog cancelled: nothing printed, no message.
    QFile::remove(path("p.pdf"));
    m_window->setPrinterDialog([](QPrinter &) { return false; });
    trigger("mnuFilePrint");
    QVERIFY(!QFile::exists(path("p.pdf")));
    QCOMPARE(m_messages.shown.size(), 0);
}

void TestFileCommands::pageSetup()
{
    QAction *entry = m_window->action(QStringLiteral("mnuFilePageSetup"));
    QVERIFY(entry->isEnabled());
    QPrinter *seen = nullptr;
    m_window->setPageSetupDialog([&](QPrinter &printer) {
        seen = &printer;
        printer.setPageOrientation(QPageLayout::Landscape);
    });
    entry->trigger();
    QCOMPARE(seen, &m_window->printer());   // the printer File > Print uses
    QCOMPARE(m_window->printer().pageLayout().orientation(), QPageLayout::Landscape);
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
