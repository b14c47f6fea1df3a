// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 verify: reads the receiver's blocks that a memory write of a view would send and
// compares them with what a clone file encodes, as Tool > Verify does.

#include "cli/command.h"
#include "cli/linkcommon.h"
#include "cli/output.h"
#include "settings/defaults.h"
#include "files/clonefile.h"
#include "link/transfers.h"
#include "link/verify.h"

namespace {

using namespace tqm4;
using namespace tqm4::cli;


// There is no --what and no --no-backup here: the job is always Verify, and runVerify keeps no
// copy of any image.
void setupVerify(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("device"),
         QCoreApplication::translate("tqm4::cli", "The serial device of the receiver (default: the COM port the desktop program uses)."),
         QStringLiteral("DEV")},
        {{QStringLiteral("i"), QStringLiteral("input")}, QCoreApplication::translate("tqm4::cli", "The clone file to compare with."),
         QStringLiteral("IN.QM4")},
        {QStringLiteral("view"), QCoreApplication::translate("tqm4::cli", "bank:N (0..49), scan, search, priority or all (default)."),
         QStringLiteral("VIEW")},
    });
}

// The arguments and the clone file are checked before the device is chosen, so a mistake in them
// is reported without using the line.
int runVerify(const QCommandLineParser &parser)
{
    const QString in = parser.value(QStringLiteral("input"));
    if (in.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4"));
    const int view = parseView(parser.value(QStringLiteral("view")));
    if (view < 0)
        return usageError(QCoreApplication::translate("tqm4::cli", "--view is bank:N (0..49), scan, search, priority or all"));

    CloneImage image = StartupImage();
    const FileResult result = openCloneInput(image, in);
    if (result != FileResult::Ok)
        return inputError(in, result);

    const DeviceChoice device = chooseDevice(parser.value(QStringLiteral("device")));
    TerminalObserver observer;
    JobRequest request;
    request.kind = JobKind::Verify;
    request.view = view;
    request.image = image;
    // The false leaves out the reading twice that the read command offers, and the null pointer
    // means this command does not ask whether the user interrupted the job.
    const JobResult job = runJob(std::move(request), device.path, false, observer, nullptr);
    const VerifyResult &verified = job.verify;
    // The result lines are printed whatever the outcome, a failed transfer included, before the
    // status is chosen. If they cannot be written, ExitFileError takes the place of the
    // comparison's own status.
    QByteArray text;
    for (const QString &line : VerifyResultLines(verified))
        text += line.toUtf8() + '\n';
    if (!writeStandardOutput(text))
        return ExitFileError;
    // A result that neither matches nor differs means the comparison was not completed, so it
    // counts as a failed transfer and gets the device hints.
    if (verified.matches())
        return ExitOk;
    if (verified.differs())
        return ExitDiffers;
    explainDevice(device);
    return ExitTransferFailed;
}

} // namespace

// ExitInterrupted is not in this set, in line with runVerify passing no interrupt flag to runJob.
TQM4_REGISTER_COMMAND(verify, "verify", "verify [--device DEV] -i IN.QM4 [--view VIEW]",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Compare the receiver's memory with what a write of the view (bank:N, scan, search, "
                      "priority, all) would send, on DEV or the COM port the desktop program uses (exit status "
                      "0 all match, 4 they differ, 1 the transfer failed)."),
                      setupVerify, runVerify,
                      statusSet({ExitOk, ExitTransferFailed, ExitUsage, ExitFileError, ExitDiffers}));
