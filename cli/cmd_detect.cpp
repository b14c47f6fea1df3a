// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4 ports / detect: the serial devices of this machine, and which of them has the
// receiver on it (one harmless read of the first settings block on each).

#include "cli/command.h"
#include "cli/linkcommon.h"
#include "cli/output.h"
#include "link/detect.h"

#include <QFile>

#include <cstdio>

namespace {

using namespace tqm4;
using namespace tqm4::cli;

// About one second on each device.
constexpr int ProbeBudgetMs = 1000;
// Handed to the registration of detect as its last argument, in the place where diff gives 2 for
// its two files.
constexpr int MaxDevices = 256;

int commandPorts(const QCommandLineParser &)
{
    const QList<SerialDevice> devices = ListSerialDevices();
    // Having no devices is a valid answer here and gives status 0. The message goes to standard
    // error, so a script that reads the list gets empty output and not a line that looks like a
    // device.
    if (devices.isEmpty()) {
        printError(QStringLiteral("No serial devices."));
        return ExitOk;
    }
    QByteArray text;
    for (const SerialDevice &device : devices)
        text += SerialDeviceLine(device).toLocal8Bit() + '\n';
    return writeStandardOutput(text) ? ExitOk : ExitFileError;
}

void setupDetect(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("DEVICE"),
                                 QCoreApplication::translate("tqm4::cli", "A device to try (default: every device 'tqm4 ports' lists)."),
                                 QStringLiteral("[DEVICE...]"));
}

QString probeOutcome(const ProbeResult &result)
{
    switch (result.status) {
    case ProbeResult::Status::Answered: return QCoreApplication::translate("tqm4::cli", "answered");
    case ProbeResult::Status::NoAnswer: return QCoreApplication::translate("tqm4::cli", "no answer");
    case ProbeResult::Status::Garbled: return QCoreApplication::translate("tqm4::cli", "a garbled reply");
    // Leaves the switch because its text depends on whether the probe gave a detail, such as the
    // system's reason for refusing the device.
    case ProbeResult::Status::CannotOpen: break;
    }
    return result.detail.isEmpty() ? QCoreApplication::translate("tqm4::cli", "cannot be opened")
                                   : QCoreApplication::translate("tqm4::cli", "cannot be opened (%1)").arg(result.detail);
}

// Tries the candidates one after another and stops at the first that answers, so with two
// receivers attached the order decides which is printed. Standard output carries nothing but that
// device's path; progress and failures go to standard error, which lets a script use the output
// directly.
int commandDetect(const QCommandLineParser &parser)
{
    QStringList candidates = parser.positionalArguments();
    // Remembered before the list is filled in, because afterwards named devices and listed ones
    // look the same, and they are reported differently.
    const bool named = !candidates.isEmpty();
    if (!named) {
        for (const SerialDevice &device : ListSerialDevices())
            candidates << device.path;
    }
    if (candidates.isEmpty()) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "No serial devices to try."));
        // Unlike the ports command, an empty list is a failure here, since no receiver was found.
        return ExitTransferFailed;
    }
    // On a terminal each device gets a line as it is tried; elsewhere only the devices
    // named on the command line are reported, and only when they do not answer.
    const bool tty = standardErrorIsTerminal();
    for (int i = 0; i < candidates.size(); ++i) {
        const QString &path = candidates.at(i);
        if (tty) {
            // No newline is printed, so the outcome that follows the probe lands on the same line.
            // The flush shows the text during the wait, which can last about a second.
            std::fprintf(stderr, "tqm4: trying %s (%d of %d) ... ", QFile::encodeName(path).constData(), i + 1,
                         int(candidates.size()));
            std::fflush(stderr);
        }
        // The time limit holds for each device, so ten silent devices take about ten seconds in
        // all.
        const ProbeResult result = ProbeDevice(path, ProbeBudgetMs);
        const QString outcome = probeOutcome(result);
        if (tty)
            printError(outcome);
        // The path is encoded as a file name and not as UTF-8 text, so the printed bytes can be
        // used to open the device.
        if (result.status == ProbeResult::Status::Answered)
            return writeStandardOutput(QFile::encodeName(path) + '\n') ? ExitOk : ExitFileError;
        // On a terminal the outcome is already on the progress line. Devices the user did not name
        // stay silent elsewhere, because most serial ports have no receiver and would only add
        // noise.
        if (named && !tty)
            printError(QStringLiteral("tqm4: %1: %2").arg(path, outcome));
    }
    printError(candidates.size() == 1 ? QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "No receiver answered.")
                                      : QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "No receiver answered on any of the %1 devices.")
                                            .arg(candidates.size()));
    return ExitTransferFailed;
}

} // namespace

TQM4_REGISTER_COMMAND(ports, "ports", "ports",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "List the serial devices of this machine, one a line: the device, its /dev/serial/by-id "
                      "name and USB vendor:product where known, and how the system describes it. With none, "
                      "\"No serial devices.\" goes to standard error and the exit status is still 0."),
                      nullptr, commandPorts);
TQM4_REGISTER_COMMAND(detect, "detect", "detect [DEVICE...]",
                      QT_TRANSLATE_NOOP("tqm4::cli",
                      "Find the receiver: try each DEVICE, or every device 'tqm4 ports' lists, with one harmless "
                      "read (about 1 s a device) and print the first that answers (exit status 0); exit status 1 "
                      "when none did."),
                      setupDetect, commandDetect, statusSet({ExitOk, ExitTransferFailed, ExitUsage, ExitFileError}),
                      MaxDevices);
