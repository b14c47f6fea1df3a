// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 check: a consistency check of a clone file, as Tool > Check does.

#include "cli/command.h"
#include "cli/output.h"
#include "settings/defaults.h"
#include "editor/consistency.h"
#include "files/clonefile.h"

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// Loads one clone file over a start-up image, runs the consistency rules on it, and prints the
// findings one to a line on standard output. The image is only read after loading; nothing is
// saved. The exit status separates a file without findings from one with findings, so a script
// need not parse the text.
void setupCheck(QCommandLineParser &parser)
{
    parser.addOption({{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file to check (\"-\": standard input)."),
                      QStringLiteral("IN.QM4")});
}

int runCheck(const QCommandLineParser &parser)
{
    const QString in = parser.value(QStringLiteral("input"));
    if (in.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4"));
    CloneImage image = StartupImage();
    const FileResult result = openCloneInput(image, in);
    if (result != FileResult::Ok)
        return inputError(in, result);
    const QList<ConsistencyFinding> findings = CheckConsistency(image);
    QByteArray text;
    // With no findings the lines come from ConsistencyLines alone, so whatever it returns for an
    // empty list is still printed.
    for (const QString &line : ConsistencyLines(findings))
        text += line.toUtf8() + '\n';
    if (!writeStandardOutput(text))
        return ExitFileError;
    // Findings are a result and not a failure, hence a status of their own; a failed write has
    // already returned and takes precedence over it.
    return findings.isEmpty() ? ExitOk : ExitDiffers;
}

} // namespace

TQM4_REGISTER_COMMAND(check, "check", "check -i IN.QM4",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Check a clone file: search-pass duplicates, channels outside the model's bands or in "
                      "refused ranges, steps the model lacks, reversed scan edges, overfull banks, links on "
                      "empty banks (exit 4 when something is found)."),
                      setupCheck, runCheck, statusSet({ExitOk, ExitUsage, ExitFileError, ExitDiffers}));
