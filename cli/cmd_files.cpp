// tqm4 export, tqm4 import, tqm4 print: the File menu's Export, Import and Print on the
// command line, through the same core as the desktop program.

#include "cli/command.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "files/importreport.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
#include <filesystem>

namespace {

using namespace tqm4;
using namespace tqm4::cli;

int fileError(FileResult result)
{
    printError(FileResultMessage(result));
    return ExitFileError;
}

int runExport(const QStringList &args)
{
    const QString in = optionValue(args, QStringLiteral("-i"), QStringLiteral("--input"));
    const QString out = optionValue(args, QStringLiteral("-o"), QStringLiteral("--output"));
    if (in.isEmpty() || out.isEmpty())
        return usageError(QStringLiteral("export needs -i IN.QM4 and -o OUT.csv"));
    CloneImage image = StartupImage();
    FileResult result = OpenCloneFile(image, in);
    if (result == FileResult::Ok)
        result = ExportCsv(image, out);
    return result == FileResult::Ok ? ExitOk : fileError(result);
}

int runImport(const QStringList &args)
{
    const QString in = optionValue(args, QStringLiteral("-i"), QStringLiteral("--input"));
    const QString out = optionValue(args, QStringLiteral("-o"), QStringLiteral("--output"));
    const QString base = optionValue(args, QStringLiteral("--base"));
    const QString reportPath = optionValue(args, QStringLiteral("--report"));
    if (in.isEmpty() || out.isEmpty() || (args.contains(QStringLiteral("--base")) && base.isEmpty())
        || (args.contains(QStringLiteral("--report")) && reportPath.isEmpty()))
        return usageError(QStringLiteral("import needs -i IN.csv and -o OUT.QM4 (and --base BASE.QM4, --report FILE)"));
    CloneImage image = StartupImage();
    FileResult result = base.isEmpty() ? FileResult::Ok : OpenCloneFile(image, base);
    if (result == FileResult::Ok) {
        CsvImportReport report;
        result = ImportCsv(image, in, &report);
        // The report tells what became of every record, also (and most of all) when the
        // import failed part-way.
        if (!reportPath.isEmpty()) {
            const QStringList lines = ImportReportLines(report, &image) << ImportSummaryText(report);
            if (WriteWholeFile(reportPath, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) != FileResult::Ok)
                printError(QStringLiteral("tqm4: %1: File Open Error").arg(reportPath));
        }
    }
    if (result == FileResult::Ok)
        result = SaveCloneFile(image, out);
    return result == FileResult::Ok ? ExitOk : fileError(result);
}

bool parseSections(const QString &text, ListingSelection &selection)
{
    selection = {false, false, false};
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
    return selection.any();
}

QByteArray textOf(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines) {
        data += line.toUtf8();
        data += '\n';
    }
    return data;
}

// The PDF goes to a temporary file beside the target and replaces it only when whole.
FileResult writePdf(const QString &path, const QStringList &lines)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists() || target.isDir())
        return FileResult::FileOpenError;
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        return FileResult::FileOpenError;
    temp.close();
    {
        QPrinter printer(QPrinter::HighResolution);
        PreparePdfPrinter(printer, temp.fileName());
        if (!PrintListing(printer, lines))
            return FileResult::FileOpenError;
    }
    if (QFileInfo(temp.fileName()).size() == 0)
        return FileResult::FileOpenError;
    // The new file gets the permissions of the one it replaces, or the usual ones.
    const QFileDevice::Permissions permissions = target.exists()
        ? QFile::permissions(target.absoluteFilePath())
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
            | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temp.fileName(), permissions);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        return FileResult::FileOpenError;
    temp.setAutoRemove(false);
    return FileResult::Ok;
}

int runPrint(const QStringList &args)
{
    const QString in = optionValue(args, QStringLiteral("-i"), QStringLiteral("--input"));
    const QString out = optionValue(args, QStringLiteral("-o"), QStringLiteral("--output"));
    ListingSelection selection;
    if (in.isEmpty() || (args.contains(QStringLiteral("-o")) && out.isEmpty()))
        return usageError(QStringLiteral("print needs -i IN.QM4 [--sections settings,vfo,memory] [-o OUT.txt|OUT.pdf]"));
    const bool sectionsGiven = args.contains(QStringLiteral("--sections"))
        || std::any_of(args.begin(), args.end(), [](const QString &a) { return a.startsWith(QStringLiteral("--sections=")); });
    if (sectionsGiven && !parseSections(optionValue(args, QStringLiteral("--sections"), QStringLiteral("--sections")), selection))
        return usageError(QStringLiteral("--sections takes a list of settings, vfo, memory"));

    CloneImage image = StartupImage();
    const FileResult opened = OpenCloneFile(image, in);
    if (opened != FileResult::Ok)
        return fileError(opened);
    const QStringList lines = ListingLines(image, selection);

    if (out.isEmpty()) {
        const QByteArray data = textOf(lines);
        fwrite(data.constData(), 1, size_t(data.size()), stdout);
        fflush(stdout);
        return ExitOk;
    }
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        const FileResult written = writePdf(out, lines);
        return written == FileResult::Ok ? ExitOk : fileError(written);
    }
    QSaveFile file(out);
    const QByteArray data = textOf(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fileError(FileResult::FileOpenError);
    return ExitOk;
}

} // namespace

TQM4_REGISTER_COMMAND(export, "export", "export -i IN.QM4 -o OUT.csv",
                      "Write the VFO bands and channels of a clone file to a CSV file.", runExport);
TQM4_REGISTER_COMMAND(import, "import", "import -i IN.csv [--base BASE.QM4] [--report FILE] -o OUT.QM4",
                      "Merge a CSV file into the start-up image (or BASE) and save it as a clone file; "
                      "--report writes what became of every record.",
                      runImport);
TQM4_REGISTER_COMMAND(print, "print", "print -i IN.QM4 [--sections settings,vfo,memory] [-o OUT.txt|OUT.pdf]",
                      "Print the listing of a clone file to standard output, a text file or a PDF.",
                      runPrint, true);
