// tqm4 verify: reads the receiver's blocks that a memory write of a view would send and
// compares them with what a clone file encodes, as Tool > Verify does.

#include "cli/command.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "link/verify.h"

#include <QTextStream>

namespace {

using namespace tqm4;
using namespace tqm4::cli;


class ErrorObserver : public TransferObserver {
public:
    void transferError(const QString &message, const QString &detail) override
    {
        QString text = QStringLiteral("tqm4: ") + message;
        if (!detail.isEmpty())
            text += QStringLiteral(" (") + detail + QLatin1Char(')');
        printError(text);
    }
};

int runVerify(const QStringList &args)
{
    static const QStringList withValue = {QStringLiteral("--device"), QStringLiteral("-i"), QStringLiteral("--view")};
    for (int i = 0; i < args.size(); ++i) {
        const QString name = args.at(i).section(QLatin1Char('='), 0, 0);
        if (!withValue.contains(name) || (!args.at(i).contains(QLatin1Char('=')) && i + 1 >= args.size()))
            return usageError(QStringLiteral("verify: unknown option or missing value: %1").arg(args.at(i)));
        if (!args.at(i).contains(QLatin1Char('=')))
            ++i;
    }
    const QString device = optionValue(args, QStringLiteral("--device"));
    const QString in = optionValue(args, QStringLiteral("-i"));
    if (device.isEmpty() || in.isEmpty())
        return usageError(QStringLiteral("verify needs --device DEV and -i IN.QM4"));
    const int view = parseView(optionValue(args, QStringLiteral("--view")));
    if (view < 0)
        return usageError(QStringLiteral("--view is bank:N (0..49), scan, search, priority or all"));

    CloneImage image = StartupImage();
    const FileResult result = OpenCloneFile(image, in);
    if (result != FileResult::Ok) {
        printError(QStringLiteral("tqm4: %1: %2").arg(in, FileResultMessage(result)));
        return ExitFileError;
    }

    SerialLink link;
    link.setPortName(device);
    ErrorObserver observer;
    const VerifyResult verified = VerifyView(image, view, link, observer);
    link.close();
    QTextStream out(stdout);
    for (const QString &line : VerifyResultLines(verified))
        out << line << '\n';
    switch (verified.status) {
    case VerifyResult::Status::Match: return ExitOk;
    case VerifyResult::Status::Differ: return ExitDiffers;
    case VerifyResult::Status::TransferFailed: break;
    }
    return ExitTransferFailed;
}

} // namespace

TQM4_REGISTER_COMMAND(verify, "verify", "verify --device DEV -i IN.QM4 [--view VIEW]",
                      "Compare the receiver's memory with what a write of the view (bank:N, scan, search, "
                      "priority, all) would send (exit status 0 all match, 4 they differ, 1 the transfer failed).",
                      runVerify);
