#include "files/print/listingprinter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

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

} // namespace tqm4
