// tqm4 convert: open a clone file and save it again, exactly as the desktop program's
// File > Open followed by File > Save As would.

#include "cli/command.h"
#include "settings/defaults.h"
#include "files/clonefile.h"

namespace {

int runConvert(const QStringList &args)
{
    using namespace tqm4;
    using namespace tqm4::cli;
    const QString in = optionValue(args, QStringLiteral("-i"), QStringLiteral("--input"));
    const QString out = optionValue(args, QStringLiteral("-o"), QStringLiteral("--output"));
    if (in.isEmpty() || out.isEmpty())
        return usageError(QStringLiteral("convert needs -i IN.QM4 and -o OUT.QM4"));
    CloneImage image = StartupImage();
    FileResult result = OpenCloneFile(image, in);
    if (result == FileResult::Ok)
        result = SaveCloneFile(image, out);
    if (result != FileResult::Ok) {
        printError(FileResultMessage(result));
        return ExitFileError;
    }
    return ExitOk;
}

} // namespace

TQM4_REGISTER_COMMAND(convert, "convert", "convert -i IN.QM4 -o OUT.QM4",
                      "Open a clone file and save it again as the desktop program would.", runConvert);
