// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the listing's lines on a printer, page after page: one fixed-pitch font
// ("Courier New" when the printer has it, else the printer's current font), 8 points,
// bold; no headers, footers or page numbers; lines run on to the next page when a page
// is full. TAB characters are laid out on tab stops eight characters apart.
// Used by the desktop program's File > Print and by "tqm4 print -o OUT.pdf".

#include "files/clonefile.h"

#include <QFont>
#include <QStringList>

class QPrinter;

namespace tqm4 {

inline const QString PreferredPrintFamily = QStringLiteral("Courier New");

// SetPrintFont: "Courier New" when families (the printer's font list) holds it, otherwise
// the current font; either way 8 points and bold.
QFont PrintFont(const QFont &current, const QStringList &families);
// The same with the fonts the system offers the printer.
QFont PrintFont(const QFont &current);

// How many lines fit one page of the printer in the print font.
int ListingLinesPerPage(QPrinter &printer);

// Prints the lines and ends the document. Errors while printing are ignored, as on
// paper; false only when the printer could not be started at all.
bool PrintListing(QPrinter &printer, const QStringList &lines);

// Sets up a printer that writes a PDF file (A4 portrait), as "tqm4 print" uses it.
void PreparePdfPrinter(QPrinter &printer, const QString &path);

// Whether data is a whole PDF file: its header, and at its end "%%EOF" after a
// "startxref" whose offset points at the cross-reference table inside the file.
bool IsCompletePdf(const QByteArray &data);

// The listing as a PDF (A4 portrait, as PreparePdfPrinter sets it up), printed to a
// temporary file first; false unless the printer finished without error and the file is
// whole.
bool PdfListingData(const QStringList &lines, QByteArray &pdf);

// Prints the listing to a PDF and puts it at path through WriteWholeFile (a symbolic link
// keeps pointing at its target, a device or FIFO is written in place). FileOpenError
// when the PDF could not be made whole or written; the previous file then stays whole.
FileResult WritePdfListing(const QString &path, const QStringList &lines);

// Prints the listing with a printer the user set up: on paper as PrintListing does; when
// the printer prints to a file, the file arrives whole or not at all, as WritePdfListing
// writes it (FileOpenError when it could not be made whole or written; the previous file
// stays whole).
FileResult PrintListingOrPdf(QPrinter &printer, const QStringList &lines);

} // namespace tqm4
