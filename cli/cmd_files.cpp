// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 export, tqm4 import, tqm4 print: the File menu's Export, Import and Print on the
// command line, through the same core as the desktop program.

#include "cli/channellistcommands.h"
#include "cli/command.h"
#include "cli/importcommon.h"
#include "cli/output.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "files/importreport.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// Connects export, import and print to the file code. Each run function checks its options before
// it opens anything, loads a start-up image, and then writes the result to a file or standard
// output. Export and import first settle the format and pass everything but an explicit or default
// CSV on to the frequency list functions, which read the same parser again. Print turns the image
// into lines of text that end up as plain text or as a PDF.
void setupExport(QCommandLineParser &parser)
{
    parser.addOptions({
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file to export (\"-\": standard input)."), QStringLiteral("IN.QM4")},
        {{QStringLiteral("o"), QStringLiteral("output")}, QCoreApplication::translate("tqm4::cli", "The CSV file to write (\"-\": standard output)."),
         QStringLiteral("OUT.csv")},
    });
    parser.addOptions({formatOption(false), viewOption(), exportReportOption()});
}

int runExport(const QCommandLineParser &parser)
{
    // CSV is the default for an export, so without --format the rest of this function does the
    // work.
    const FreqListFormat format = exportFormat(parser);
    if (format == FreqListFormat::Unknown)
        return usageError(formatUsage(false));
    if (format != FreqListFormat::Csv)
        return runFreqListExport(parser, format);
    // Refused and not ignored: a CSV export covers the VFO bands and all channels, and a user who
    // gave --view bank:3 would otherwise get more than was asked for.
    if (parser.isSet(QStringLiteral("view")) || parser.isSet(QStringLiteral("report")))
        return usageError(QCoreApplication::translate("tqm4::cli", "--view and --report go with the list formats, not csv"));
    const QString in = parser.value(QStringLiteral("input"));
    const QString out = parser.value(QStringLiteral("output"));
    if (in.isEmpty() || out.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4 and -o OUT.csv"));
    CloneImage image = StartupImage();
    const FileResult opened = openCloneInput(image, in);
    if (opened != FileResult::Ok)
        return inputError(in, opened);
    // Standard output gets the CSV as finished bytes, while a named file goes through ExportCsv,
    // which takes the path itself.
    const FileResult written = isStandardOutput(out) ? writeOutput(out, CsvExportData(image)) : ExportCsv(image, out);
    return written == FileResult::Ok ? ExitOk : fileError(out, written);
}

void setupImport(QCommandLineParser &parser)
{
    parser.addOptions({
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The CSV file or list to import (\"-\": standard input)."), QStringLiteral("IN")},
        {QStringLiteral("base"), QCoreApplication::translate("tqm4::cli", "The clone file to merge into (default: the start-up image; \"-\": standard input)."),
         QStringLiteral("BASE.QM4")},
        {QStringLiteral("report"),
         QCoreApplication::translate("tqm4::cli", "Write what became of every record to FILE (\"-\": standard output)."), QStringLiteral("FILE")},
        {{QStringLiteral("o"), QStringLiteral("output")}, QCoreApplication::translate("tqm4::cli", "The clone file to save (\"-\": standard output)."),
         QStringLiteral("OUT.QM4")},
    });
    parser.addOptions({formatOption(true), firstSlotOption(), banksFromGroupsOption()});
}

int runImport(const QCommandLineParser &parser)
{
    const FreqListFormat format = importFormat(parser);
    if (format == FreqListFormat::Unknown)
        return usageError(formatUsage(true));
    // Import defaults to Auto, so a plain "import -i a.csv -o b.qm4" goes this way too and is
    // recognised as CSV over there. The code below runs only for an explicit --format csv.
    if (format != FreqListFormat::Csv)
        return runFreqListImport(parser, format);
    if (parser.isSet(QStringLiteral("first-slot")) || parser.isSet(QStringLiteral("banks-from-groups")))
        return usageError(QCoreApplication::translate("tqm4::cli", "--first-slot and --banks-from-groups go with the list formats, not csv"));
    ImportPaths paths;
    if (!readImportPaths(parser, paths))
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.csv and -o OUT.QM4"));
    CloneImage image = StartupImage();
    // Loads the file given with --base over the start-up image; this has to come before the
    // import, which merges its records into what the image holds.
    if (const int status = openImportBase(image, paths); status != ExitOk)
        return status;
    CsvImportReport report;
    const FileResult imported = importCsvInput(image, paths.in, &report);
    // The report tells what became of every record, also (and most of all) when the
    // import failed part-way.
    return saveImportAndReport(
        image, paths, imported, [&] { return ImportReportLines(report, &image); },
        [&] { return QStringList{ImportSummaryText(report)}; });
}

bool parseSections(const QString &text, ListingSelection &selection)
{
    // Cleared first, since without --sections everything is printed and a list must name just what
    // is wanted. "vfo, Memory" is trimmed and lowered to vfo and memory, and settings stays off.
    // After a false return the selection may be half filled and must not be used.
    selection = {false, false, false};
    // Empty parts are dropped, so "vfo,,memory" is accepted. A part made of spaces is not empty at
    // this point; it is trimmed to nothing afterwards and refused as an unknown name.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (name == QLatin1String("settings"))
            selection.settings = true;
        else if (name == QLatin1String("vfo"))
            selection.vfo = true;
        else if (name == QLatin1String("memory"))
            selection.memory = true;
        else
            return false;
    }
    // A list without a single name, such as "," or an empty value, would print nothing and is
    // refused here.
    return selection.any();
}

// Every line ends in a newline, the last one included, and no lines give no bytes at all.
QByteArray textOf(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines) {
        data += line.toUtf8();
        data += '\n';
    }
    return data;
}

void setupPrint(QCommandLineParser &parser)
{
    parser.addOptions({
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file to print (\"-\": standard input)."), QStringLiteral("IN.QM4")},
        {QStringLiteral("sections"), QCoreApplication::translate("tqm4::cli", "The sections to print, a list of settings, vfo, memory (default: all)."),
         QStringLiteral("LIST")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QCoreApplication::translate("tqm4::cli", "A text file, or a PDF when the name ends in .pdf (default and \"-\": standard output)."),
         QStringLiteral("OUT")},
    });
}

int runPrint(const QCommandLineParser &parser)
{
    const QString in = parser.value(QStringLiteral("input"));
    const QString out = parser.value(QStringLiteral("output"));
    ListingSelection selection;
    // The output may be left out, but not given empty: further down an empty name stands for
    // standard output, so a script with an unset variable would print to the terminal without a
    // word.
    if (in.isEmpty() || (parser.isSet(QStringLiteral("output")) && out.isEmpty()))
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4"));
    // Without --sections the selection keeps its default state; parseSections runs only when a
    // list was given.
    if (parser.isSet(QStringLiteral("sections")) && !parseSections(parser.value(QStringLiteral("sections")), selection))
        return usageError(QCoreApplication::translate("tqm4::cli", "--sections takes a list of settings, vfo, memory"));

    CloneImage image = StartupImage();
    const FileResult opened = openCloneInput(image, in);
    if (opened != FileResult::Ok)
        return inputError(in, opened);
    const QStringList lines = ListingLines(image, selection);

    // The name alone decides, in upper or lower case, so "LIST.PDF" gives a PDF and any other name
    // gets plain text. An empty name and "-" do not match and fall through to the text output.
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // Printed whole first, then written as any other output: a failed or unfinished
        // PDF leaves the file that was there.
        const FileResult written = WritePdfListing(out, lines);
        return written == FileResult::Ok ? ExitOk : fileError(out, written);
    }
    const QString target = out.isEmpty() ? QStringLiteral("-") : out;
    const FileResult written = writeOutput(target, textOf(lines));
    return written == FileResult::Ok ? ExitOk : fileError(target, written);
}

} // namespace

TQM4_REGISTER_COMMAND(export, "export", "export [--format F] [--view bank:N] [--report F] -i IN.QM4 -o OUT",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Write the VFO bands and channels of a clone file to a CSV file; --format channel-list, gqrx, "
                      "sdrsharp, sdrpp or freqman writes the memory channels as that frequency list."),
                      setupExport, runExport);
TQM4_REGISTER_COMMAND(import, "import",
                      "import [--format F] [--base B] [--first-slot N] [--banks-from-groups] [--report F] "
                      "-i IN -o O",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Merge a CSV file or a frequency list (a channel list, gqrx bookmarks, an SDR# or SDR++ "
                      "frequency manager file, a PortaPack Freqman list; the format told from the content) into "
                      "the start-up image (or BASE) and save it as a clone file; --report writes what became of "
                      "every record."),
                      setupImport, runImport);
TQM4_REGISTER_COMMAND(print, "print", "print -i IN.QM4 [--sections settings,vfo,memory] [-o OUT.txt|OUT.pdf]",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Print the listing of a clone file to standard output, a text file or a PDF."), setupPrint,
                      runPrint, FileStatuses, 0, true);
