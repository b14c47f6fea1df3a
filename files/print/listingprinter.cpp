// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/print/listingprinter.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cmath>

namespace tqm4 {

namespace {
int linesPerPage(const QFontMetricsF &metrics, qreal pageHeight)
{
    const qreal spacing = metrics.lineSpacing();
    if (spacing <= 0)
        return 1;
    return std::max(1, int(std::floor(pageHeight / spacing)));
}
} // namespace

QFont PrintFont(const QFont &current, const QStringList &families)
{
    QFont font = current;
    if (families.contains(PreferredPrintFamily))
        font.setFamily(PreferredPrintFamily);
    font.setPointSize(8);
    font.setBold(true);
    // Letters stay letters ("ff" is not joined), so the printed text reads as it is.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont PrintFont(const QFont &current)
{
    return PrintFont(current, QFontDatabase::families());
}

int ListingLinesPerPage(QPrinter &printer)
{
    // A painter on the printer starts with the default font.
    const QFont font = PrintFont(QFont());
    return linesPerPage(QFontMetricsF(font, &printer), printer.height());
}

bool PrintListing(QPrinter &printer, const QStringList &lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QFont font = PrintFont(painter.font());
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const qreal spacing = metrics.lineSpacing();
    const int perPage = linesPerPage(metrics, printer.height());

    // Tab stops every eight character widths, measured on the printer itself.
    const qreal tabWidth = 8 * metrics.horizontalAdvance(QLatin1Char('0'));

    int onPage = 0;
    for (const QString &line : lines) {
        if (onPage == perPage) {
            printer.newPage();   // an error here is ignored; the next lines still go out
            onPage = 0;
        }
        const qreal baseline = onPage * spacing + metrics.ascent();
        qreal x = 0;
        const QStringList segments = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (i > 0 && tabWidth > 0)
                x = (std::floor(x / tabWidth) + 1) * tabWidth;
            if (!segments[i].isEmpty()) {
                painter.drawText(QPointF(x, baseline), segments[i]);
                x += metrics.horizontalAdvance(segments[i]);
            }
        }
        ++onPage;
    }
    painter.end();
    return true;
}

void PreparePdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
}

bool IsCompletePdf(const QByteArray &data)
{
    if (!data.startsWith("%PDF-"))
        return false;
    QByteArray tail = data.right(1024);
    while (!tail.isEmpty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.chop(1);
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    const qint64 offset = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= data.size())
        return false;
    return data.mid(offset, 4) == "xref";
}

namespace {
// Prints the lines with the printer into a temporary PDF file and takes the file back,
// only when the printer finished without error and the file is whole. The printer's own
// output file name is restored.
bool printPdfData(QPrinter &printer, const QStringList &lines, QByteArray &pdf)
{
    pdf.clear();
    QTemporaryFile temp(QDir(QDir::tempPath()).filePath(QStringLiteral("tqm4-listing-XXXXXX.pdf")));
    if (!temp.open())
        return false;
    temp.close();   // the printer writes the file by its name; the object removes it
    const QString target = printer.outputFileName();
    printer.setOutputFileName(temp.fileName());
    const bool printed = PrintListing(printer, lines) && printer.printerState() != QPrinter::Error;
    printer.setOutputFileName(target);
    if (!printed)
        return false;
    QFile file(temp.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || !IsCompletePdf(data))
        return false;
    pdf = std::move(data);
    return true;
}
} // namespace

bool PdfListingData(const QStringList &lines, QByteArray &pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePdfPrinter(printer, QStringLiteral("listing.pdf")); // a temporary file in its place
    return printPdfData(printer, lines, pdf);
}

FileResult PrintListingOrPdf(QPrinter &printer, const QStringList &lines)
{
    const QString path = printer.outputFileName();
    if (path.isEmpty()) {
        PrintListing(printer, lines);   // on paper errors while printing are ignored
        return FileResult::Ok;
    }
    QByteArray pdf;
    if (!printPdfData(printer, lines, pdf))
        return FileResult::FileOpenError;
    return WriteWholeFile(path, pdf);
}

FileResult WritePdfListing(const QString &path, const QStringList &lines)
{
    if (path.isEmpty())
        return FileResult::FileOpenError;
    QByteArray pdf;
    if (!PdfListingData(lines, pdf))
        return FileResult::FileOpenError;
    return WriteWholeFile(path, pdf);
}

} // namespace tqm4
