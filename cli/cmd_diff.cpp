// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 diff: the differences of two clone files, field by field, as File > Compare lists
// them.

#include "cli/command.h"
#include "cli/output.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "model/compare.h"

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// Loads two clone files into separate images, compares them field by field, and prints the result
// in the style of a unified diff: a header with both names, the differences, then their count. The
// whole text is built before anything is printed, so a file that fails to open leaves standard
// output empty. The exit status tells equal from different files.
void setupDiff(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("A.QM4"), QCoreApplication::translate("tqm4::cli", "The first clone file (\"-\": standard input)."));
    parser.addPositionalArgument(QStringLiteral("B.QM4"), QCoreApplication::translate("tqm4::cli", "The second clone file (\"-\": standard input)."));
}

int runDiff(const QCommandLineParser &parser)
{
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return usageError(QCoreApplication::translate("tqm4::cli", "needs two clone files A.QM4 B.QM4"));

    // Both images start from the same start-up state, so anything a file does not set is equal on
    // both sides and does not show up as a difference.
    CloneImage images[2] = {StartupImage(), StartupImage()};
    for (int i = 0; i < 2; ++i) {
        const FileResult result = openCloneInput(images[i], files.at(i));
        if (result != FileResult::Ok)
            return inputError(files.at(i), result);
    }
    const QList<ImageDifference> differences = CompareImages(images[0], images[1]);
    QString text;
    // Equal files get a sentence of their own in place of the header and a count of zero.
    if (differences.isEmpty()) {
        text = QCoreApplication::translate("tqm4::cli", "The files hold the same data.\n");
    } else {
        text = QStringLiteral("--- %1\n+++ %2\n").arg(files.at(0), files.at(1));
        for (const QString &line : DifferenceLines(differences))
            text += line + QLatin1Char('\n');
        text += (differences.size() == 1 ? QCoreApplication::translate("tqm4::cli", "1 difference")
                                         : QCoreApplication::translate("tqm4::cli", "%1 differences").arg(differences.size()))
            + QLatin1Char('\n');
    }
    if (!writeStandardOutput(text.toUtf8()))
        return ExitFileError;
    // A difference is a result, not an error, so it has its own status 4 beside 0 for equal files.
    return differences.isEmpty() ? ExitOk : ExitDiffers;
}

} // namespace

TQM4_REGISTER_COMMAND(diff, "diff", "diff A.QM4 B.QM4",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "List the differences of two clone files field by field (exit status 0 when they "
                      "hold the same data, 4 when they differ)."),
                      setupDiff, runDiff, statusSet({ExitOk, ExitUsage, ExitFileError, ExitDiffers}), 2);
