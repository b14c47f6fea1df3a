// tqm4 check: a consistency check of a clone file, as Tool > Check does.

#include "cli/command.h"
#include "settings/defaults.h"
#include "editor/consistency.h"
#include "files/clonefile.h"

#include <QTextStream>

namespace {

int runCheck(const QStringList &args)
{
    using namespace tqm4;
    using namespace tqm4::cli;
    const QString in = optionValue(args, QStringLiteral("-i"), QStringLiteral("--input"));
    if (in.isEmpty())
        return usageError(QStringLiteral("check needs -i IN.QM4"));
    CloneImage image = StartupImage();
    const FileResult result = OpenCloneFile(image, in);
    if (result != FileResult::Ok) {
        printError(QStringLiteral("tqm4: %1: %2").arg(in, FileResultMessage(result)));
        return ExitFileError;
    }
    const QList<ConsistencyFinding> findings = CheckConsistency(image);
    QTextStream out(stdout);
    for (const QString &line : ConsistencyLines(findings))
        out << line << '\n';
    return findings.isEmpty() ? ExitOk : ExitDiffers;
}

} // namespace

TQM4_REGISTER_COMMAND(check, "check", "check -i IN.QM4",
                      "Check a clone file: search-pass duplicates, channels outside the model's bands or in "
                      "refused ranges, steps the model lacks, reversed scan edges, overfull banks, links on "
                      "empty banks (exit 4 when something is found).",
                      runCheck);
