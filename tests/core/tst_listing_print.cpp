// SPDX-License-Identifier: GPL-3.0-or-later
// Putting the listing on paper (the print font, page after page) and "tqm4 print".

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"
#include "files_fixtures.h"
#include "model_fixtures.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace tqm4;
using namespace tqm4::testing;

namespace {

// A full image whose texts a PDF's text layer gives back (ASCII notes).
CloneImage listingImage()
{
    CloneImage image = FullImage();
    // The slot number makes each note different, so a channel line missing from the PDF cannot be
    // hidden by another one that looks the same.
    for (int s = 0; s < SlotCount; ++s)
        image.MemText[s][FieldNote] = QStringLiteral("note %1").arg(s);
    for (int b = 0; b < BandCount; ++b)
        image.VfoText[b][FieldNote] = QStringLiteral("band %1").arg(b);
    return image;
}

int pdfPageCount(const QByteArray &pdf)
{
    // The lookahead rejects /Type /Pages, the node of the page tree, which would otherwise be
    // counted as one page too many.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    for (QRegularExpressionMatchIterator it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

QString collapsed(const QString &line)
{
    // Column gaps come back from pdftotext as runs of spaces of some other width than the TABs and
    // padding in the listing. Reducing each run to one space on both sides makes the lines
    // comparable.
    return line.simplified();
}

QByteArray textOf(const QStringList &lines)
{
    QByteArray data;
    // Each line ends with a newline, the last one included, just as the command writes its text.
    for (const QString &line : lines)
        data += line.toUtf8() + '\n';
    return data;
}

} // namespace

// Compares what the print command produces with what the listing functions return in this process
// for the same clone file. initTestCase() prepares m_clone and m_image, and the tests only read
// them, so they do not depend on each other's order.
class TestListingPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printFont();
    void printToPdf();
    void cliPdf();
    void cliText();
    void cliErrors();

private:
    QTemporaryDir m_dir;
    QString m_clone;
    CloneImage m_image;
};

void TestListingPrint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_image = listingImage();
    m_clone = m_dir.filePath(QStringLiteral("full.QM4"));
    QCOMPARE(SaveCloneFile(m_image, m_clone), FileResult::Ok);
    // The listing is built from the file as it reads back.
    m_image = StartupImage();
    QCOMPARE(OpenCloneFile(m_image, m_clone), FileResult::Ok);
}

void TestListingPrint::printFont()
{
    QFont current(QStringLiteral("Some Printer Font"), 12);
    // Courier New is taken when the printer offers it; otherwise the current family stays. Size 8
    // and bold apply in both cases, whatever size the font had before.
    QFont font = PrintFont(current, {QStringLiteral("Arial"), QStringLiteral("Courier New")});
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
    QCOMPARE(font.pointSize(), 8);
    QVERIFY(font.bold());
    font = PrintFont(current, {QStringLiteral("Arial")});
    QCOMPARE(font.family(), QStringLiteral("Some Printer Font"));
    QCOMPARE(font.pointSize(), 8);
    QVERIFY(font.bold());
}

void TestListingPrint::printToPdf()
{
    // Lines run on to following pages when a page is full.
    const QString path = m_dir.filePath(QStringLiteral("direct.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PreparePdfPrinter(printer, path);
    // Asked after PreparePdfPrinter(), because the number of lines that fit depends on how the
    // printer is set up.
    const int perPage = ListingLinesPerPage(printer);
    QVERIFY(perPage > 20);
    QStringList lines;
    // One line more than two full pages forces a third. With 60 lines a page, for example, 121
    // lines need three pages where 120 would fill exactly two.
    for (int i = 0; i < 2 * perPage + 1; ++i)
        lines << QStringLiteral("line\t%1").arg(i);
    QVERIFY(PrintListing(printer, lines));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdfPageCount(pdf), 3);
}

void TestListingPrint::cliPdf()
{
    const QString pdfPath = m_dir.filePath(QStringLiteral("listing.pdf"));
    const Tqm4Run run = RunTqm4({QStringLiteral("print"), QStringLiteral("-i"), m_clone, QStringLiteral("-o"), pdfPath});
    QCOMPARE(run.exitCode, 0);
    // With -o the listing goes to the file, and standard output stays empty.
    QVERIFY(run.out.isEmpty());
    QFile file(pdfPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));

    const QStringList lines = ListingLines(m_image, ListingSelection{});
    // This printer prints nothing; it is prepared in the same way so that it yields the page
    // capacity on which the expected page count rests.
    QPrinter printer(QPrinter::HighResolution);
    PreparePdfPrinter(printer, m_dir.filePath(QStringLiteral("unused.pdf")));
    // Divided as doubles and rounded up, so that a partly filled last page counts: 130 lines at 60
    // a page make 3, where integer division would give 2.
    const int pages = int(std::ceil(double(lines.size()) / ListingLinesPerPage(printer)));
    QVERIFY(pages > 1);
    QCOMPARE(pdfPageCount(pdf), pages);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Comes after the page checks, so these are made even on a machine without the tool.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: the PDF's text is not checked");
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // A set answers whether each line was printed somewhere, but not in which order. The text
    // after the last newline adds an empty entry, which the blank lines of the listing match.
    QSet<QString> printed;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        printed.insert(collapsed(line));
    for (const QString &line : lines)
        QVERIFY2(printed.contains(collapsed(line)), qPrintable(line));
}

void TestListingPrint::cliText()
{
    const Tqm4Run all = RunTqm4({QStringLiteral("print"), QStringLiteral("-i"), m_clone});
    QCOMPARE(all.exitCode, 0);
    QCOMPARE(all.out, textOf(ListingLines(m_image, ListingSelection{})));

    const QString txt = m_dir.filePath(QStringLiteral("vfo.txt"));
    // The sections are named in reverse on purpose of the check: the output still has the settings
    // before the VFO data.
    const Tqm4Run vfo = RunTqm4({QStringLiteral("print"), QStringLiteral("-i"), m_clone, QStringLiteral("--sections"),
                                 QStringLiteral("vfo,settings"), QStringLiteral("-o"), txt});
    QCOMPARE(vfo.exitCode, 0);
    QFile file(txt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), textOf(ListingLines(m_image, ListingSelection{true, true, false})));
}

void TestListingPrint::cliErrors()
{
    const QString out = m_dir.filePath(QStringLiteral("never.pdf"));
    const QString missing = m_dir.filePath(QStringLiteral("missing.QM4"));
    Tqm4Run run = RunTqm4({QStringLiteral("print"), QStringLiteral("-i"), missing, QStringLiteral("-o"), out});
    // Status 3 stands for a file that cannot be opened, be it the input here or the output in the
    // next run.
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains("File Open Error"));
    QVERIFY(!QFile::exists(out));

    run = RunTqm4({QStringLiteral("print"), QStringLiteral("-i"), m_clone, QStringLiteral("-o"),
                   m_dir.filePath(QStringLiteral("no/such/dir.pdf"))});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains("File Open Error"));

    // An unknown section name and a missing input option are both mistakes in the arguments and
    // give status 2.
    run = RunTqm4({QStringLiteral("print"), QStringLiteral("-i"), m_clone, QStringLiteral("--sections"), QStringLiteral("banks")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    run = RunTqm4({QStringLiteral("print")});
    QCOMPARE(run.exitCode, 2);
}

// Fonts and QPrinter need a GUI application object, so the guiless variant would not do here.
QTEST_MAIN(TestListingPrint)
#include "tst_listing_print.moc"
