// tqm4 diff: the differences of two clone files, field by field, as File > Compare lists
// them.

#include "cli/command.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "model/compare.h"

#include <QTextStream>

namespace {

int runDiff(const QStringList &args)
{
    using namespace tqm4;
    using namespace tqm4::cli;
    QStringList files;
    for (const QString &a : args) {
        if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-"))
            return usageError(QStringLiteral("diff: unknown option %1").arg(a));
        files << a;
    }
    if (files.size() != 2)
        return usageError(QStringLiteral("diff needs two clone files: diff A.QM4 B.QM4"));

    CloneImage images[2] = {StartupImage(), StartupImage()};
    for (int i = 0; i < 2; ++i) {
        const FileResult result = OpenCloneFile(images[i], files.at(i));
        if (result != FileResult::Ok) {
            printError(QStringLiteral("tqm4: %1: %2").arg(files.at(i), FileResultMessage(result)));
            return ExitFileError;
        }
    }
    const QList<ImageDifference> differences = CompareImages(images[0], images[1]);
    QTextStream out(stdout);
    if (differences.isEmpty()) {
        out << "The files hold the same data.\n";
        return ExitOk;
    }
    out << "--- " << files.at(0) << "\n+++ " << files.at(1) << "\n";
    for (const QString &line : DifferenceLines(differences))
        out << line << '\n';
    out << (differences.size() == 1 ? QStringLiteral("1 difference") : QStringLiteral("%1 differences").arg(differences.size()))
        << '\n';
    return ExitDiffers;
}

} // namespace

TQM4_REGISTER_COMMAND(diff, "diff", "diff A.QM4 B.QM4",
                      "List the differences of two clone files field by field (exit status 0 when they "
                      "hold the same data, 4 when they differ).",
                      runDiff);
