// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 convert: open a clone file and save it again, exactly as the desktop program's
// File > Open followed by File > Save As would.

#include "cli/command.h"
#include "cli/output.h"
#include "settings/defaults.h"
#include "files/clonefile.h"

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// Reads a clone file into a start-up image and writes that image out again, with no change made in
// between. The output is therefore rebuilt from the decoded image and is not a byte copy of the
// input.
void setupConvert(QCommandLineParser &parser)
{
    parser.addOptions({
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file to open (\"-\": standard input)."), QStringLiteral("IN.QM4")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QCoreApplication::translate("tqm4::cli", "The clone file to save (\"-\": standard output)."), QStringLiteral("OUT.QM4")},
    });
}

int runConvert(const QCommandLineParser &parser)
{
    const QString in = parser.value(QStringLiteral("input"));
    const QString out = parser.value(QStringLiteral("output"));
    // Both paths are required: standard input and output have to be asked for with "-" and are not
    // assumed.
    if (in.isEmpty() || out.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4 and -o OUT.QM4"));
    CloneImage image = StartupImage();
    const FileResult opened = openCloneInput(image, in);
    if (opened != FileResult::Ok)
        return inputError(in, opened);
    // Saving starts only after the input opened without error, so an unreadable input does not
    // replace an existing output file.
    const FileResult saved = saveCloneOutput(image, out);
    return saved == FileResult::Ok ? ExitOk : fileError(out, saved);
}

} // namespace

TQM4_REGISTER_COMMAND(convert, "convert", "convert -i IN.QM4 -o OUT.QM4",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Open a clone file and save it again as the desktop program would."), setupConvert,
                      runConvert);
