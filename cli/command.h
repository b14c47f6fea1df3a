// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sub-commands of the tqm4 program register themselves here; each lives in a file
// of its own under cli/. Every command has its own option parser: main() builds it from
// the command's setup function, refuses unknown options and missing values (exit status 2,
// with the command's usage), answers --help, and only then runs the command.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <initializer_list>

namespace tqm4::cli {

enum ExitCode {
    ExitOk = 0,
    ExitTransferFailed = 1,
    ExitUsage = 2,
    ExitFileError = 3,
    ExitDiffers = 4,
    ExitInterrupted = 130 // 128 + SIGINT, as shells report it
};

// Every exit status of tqm4 with its meaning: "tqm4 --help" and each command's --help list
// them from here, in the user's language (the README repeats the same list; a test keeps
// the two alike).
struct ExitStatusText {
    ExitCode code;
    const char *text;
};
inline constexpr ExitStatusText ExitStatuses[] = {
    {ExitOk, QT_TRANSLATE_NOOP("tqm4::cli", "success")},
    {ExitTransferFailed, QT_TRANSLATE_NOOP("tqm4::cli", "the transfer with the receiver failed (detect: no receiver answered)")},
    {ExitUsage, QT_TRANSLATE_NOOP("tqm4::cli", "usage error: unknown option, missing or bad value")},
    {ExitFileError, QT_TRANSLATE_NOOP("tqm4::cli", "a file could not be read or written (standard output too)")},
    {ExitDiffers, QT_TRANSLATE_NOOP("tqm4::cli", "differences found (check, diff, verify; write --changes-since: in the read-back)")},
    {ExitInterrupted, QT_TRANSLATE_NOOP("tqm4::cli", "stopped with Ctrl+C or SIGTERM (read, write)")},
};

// The set of exit statuses a command can end with, for its --help: one bit a status.
constexpr unsigned statusBit(ExitCode code)
{
    return code == ExitInterrupted ? 1u << 31 : 1u << code;
}
constexpr unsigned statusSet(std::initializer_list<ExitCode> codes)
{
    unsigned bits = 0;
    for (ExitCode code : codes)
        bits |= statusBit(code);
    return bits;
}
inline constexpr unsigned FileStatuses = statusSet({ExitOk, ExitUsage, ExitFileError});

struct Command {
    const char *name;
    const char *usage;    // one line: "convert -i IN.QM4 -o OUT.QM4"
    const char *summary;  // what it does
    void (*setup)(QCommandLineParser &parser); // adds the command's options and arguments
    int (*run)(const QCommandLineParser &parser); // after a successful parse
    unsigned statuses = FileStatuses; // the exit statuses it can end with
    int maxPositional = 0; // positional arguments it takes (more are a usage error)
    bool needsGui = false; // runs under a QGuiApplication (offscreen when there is no display)
};

bool registerCommand(const Command &command);
const QList<Command> &commands();

// A view of the bank selector as the link commands take it: bank:N (0..49), scan, search,
// priority, all (the default when empty); -1 for anything else.
int parseView(const QString &text);
// Prints "tqm4 COMMAND: message", the running command's usage line and where to find its
// help to standard error; returns ExitUsage.
int usageError(const QString &message);
// One line to standard error (after the line of a progress bar, when one is drawn).
void printError(const QString &message);
// The name of the command being run ("read"); "" before one runs.
const char *currentCommand();

} // namespace tqm4::cli

#define TQM4_REGISTER_COMMAND(id, ...) \
    static const bool tqm4_cli_registered_##id = ::tqm4::cli::registerCommand(::tqm4::cli::Command{__VA_ARGS__})
