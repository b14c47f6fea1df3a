#pragma once
// The sub-commands of the tqm4 program register themselves here; each lives in a file
// of its own under cli/.

#include <QStringList>

namespace tqm4::cli {

enum ExitCode { ExitOk = 0, ExitTransferFailed = 1, ExitUsage = 2, ExitFileError = 3, ExitDiffers = 4 };

struct Command {
    const char *name;
    const char *usage;    // one line: "convert -i IN.QM4 -o OUT.QM4"
    const char *summary;  // what it does
    int (*run)(const QStringList &args); // args after the command name
    bool needsGui = false; // runs under a QGuiApplication (offscreen when there is no display)
};

bool registerCommand(const Command &command);
const QList<Command> &commands();

// Small argument helpers: the value after an option ("-i", "--device"), or empty.
QString optionValue(const QStringList &args, const QString &shortName, const QString &longName = {});
bool hasFlag(const QStringList &args, const QString &name);
// A view of the bank selector as the link commands take it: bank:N (0..49), scan, search,
// priority, all (the default when empty); -1 for anything else.
int parseView(const QString &text);
// Prints to standard error; returns ExitUsage.
int usageError(const QString &message);
void printError(const QString &message);

} // namespace tqm4::cli

#define TQM4_REGISTER_COMMAND(id, ...) \
    static const bool tqm4_cli_registered_##id = ::tqm4::cli::registerCommand(::tqm4::cli::Command{__VA_ARGS__})
