// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/importcommon.h"

#include "cli/command.h"
#include "cli/output.h"

namespace tqm4::cli {

// Takes an import from its command-line paths to an exit status. The paths gathered first steer
// both later steps: a named base file is loaded into the image before the format's own import, and
// the outcome of that import then decides whether the image is saved. Callers go on only after
// true here and ExitOk from the base, because saving writes the image as it stands.
bool readImportPaths(const QCommandLineParser &parser, ImportPaths &paths)
{
    paths.in = parser.value(QStringLiteral("input"));
    paths.out = parser.value(QStringLiteral("output"));
    paths.base = parser.value(QStringLiteral("base"));
    paths.report = parser.value(QStringLiteral("report"));
    // isSet() tells an option left out, which is fine, from one given empty, which is refused.
    return !(paths.in.isEmpty() || paths.out.isEmpty()
             || (parser.isSet(QStringLiteral("base")) && paths.base.isEmpty())
             || (parser.isSet(QStringLiteral("report")) && paths.report.isEmpty()));
}

int openImportBase(CloneImage &image, const ImportPaths &paths)
{
    if (paths.base.isEmpty())
        return ExitOk;
    const FileResult opened = openCloneInput(image, paths.base);
    return opened == FileResult::Ok ? ExitOk : inputError(paths.base, opened);
}

int saveImportAndReport(CloneImage &image, const ImportPaths &paths, FileResult imported,
                        const std::function<QStringList()> &reportLines,
                        const std::function<QStringList()> &summaryLines)
{
    // A failed import leaves the output file alone and passes its own result on.
    const FileResult saved = imported == FileResult::Ok ? saveCloneOutput(image, paths.out) : imported;
    int status = ExitOk;
    if (imported != FileResult::Ok)
        status = inputError(paths.in, imported);
    else if (saved != FileResult::Ok)
        status = fileError(paths.out, saved);
    if (!paths.report.isEmpty()) {
        QStringList lines = reportLines();
        // Testing the import as well keeps a failed import, whose result was copied into saved,
        // from being reported as a write failure.
        if (imported == FileResult::Ok && saved != FileResult::Ok)
            lines << QCoreApplication::translate("tqm4::cli", "Nothing was imported: %1 could not be written (%2).").arg(paths.out, FileResultMessage(saved));
        else
            lines << summaryLines();
        const FileResult written = writeOutput(paths.report, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        if (written != FileResult::Ok) {
            fileError(paths.report, written);
            // A lost report replaces whatever status came before, even success with the clone file
            // already saved.
            status = ExitFileError;
        }
    }
    return status;
}

} // namespace tqm4::cli
