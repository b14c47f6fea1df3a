// tqm4: the command-line side of the clone utility. Every sub-command works on the same
// core as the desktop program.

#include "cli/command.h"
#include "model/cloneimage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace tqm4::cli {

static QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}

bool registerCommand(const Command &command)
{
    registry().append(command);
    return true;
}

const QList<Command> &commands()
{
    return registry();
}

QString optionValue(const QStringList &args, const QString &shortName, const QString &longName)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if ((a == shortName || (!longName.isEmpty() && a == longName)) && i + 1 < args.size())
            return args.at(i + 1);
        if (!longName.isEmpty() && a.startsWith(longName + QLatin1Char('=')))
            return a.mid(longName.size() + 1);
    }
    return {};
}

bool hasFlag(const QStringList &args, const QString &name)
{
    return args.contains(name);
}

int parseView(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("all"))
        return ViewAll;
    if (t == QLatin1String("scan"))
        return ViewProgramScan;
    if (t == QLatin1String("search"))
        return ViewSearchPass;
    if (t == QLatin1String("priority"))
        return ViewPriority;
    if (t.startsWith(QLatin1String("bank:"))) {
        bool ok = false;
        const int bank = t.mid(5).toInt(&ok);
        if (ok && bank >= 0 && bank < BankCount)
            return bank;
    }
    return -1;
}

void printError(const QString &message)
{
    QTextStream err(stderr);
    err << message << Qt::endl;
}

int usageError(const QString &message)
{
    printError(QStringLiteral("tqm4: ") + message);
    printError(QStringLiteral("Try 'tqm4 --help'."));
    return ExitUsage;
}

static void printHelp()
{
    QTextStream out(stdout);
    out << "Usage: tqm4 COMMAND [OPTIONS]\n"
           "Clone utility for the Quorix TQ-M4 receiver: clone files, CSV, listings and the\n"
           "serial link.\n\nCommands:\n";
    QList<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command &a, const Command &b) {
        return qstrcmp(a.name, b.name) < 0;
    });
    for (const Command &c : list)
        out << "  tqm4 " << c.usage << "\n      " << c.summary << "\n";
    out << "\nExit status: 0 success, 1 a transfer failed, 2 usage error, 3 file error.\n";
}

} // namespace tqm4::cli

int main(int argc, char **argv)
{
    // A command that paints (the PDF listing) needs a QGuiApplication; without a display
    // it runs on the offscreen platform.
    bool gui = false;
    for (const tqm4::cli::Command &c : tqm4::cli::commands())
        gui = gui || (argc > 1 && c.needsGui && qstrcmp(argv[1], c.name) == 0);
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(gui ? new QGuiApplication(argc, argv)
                                                      : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("tqm4"));
    QCoreApplication::setOrganizationName(QStringLiteral("tqm4"));
    QStringList args = app.arguments().mid(1);
    using namespace tqm4::cli;
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printHelp();
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString name = args.takeFirst();
    for (const Command &c : commands()) {
        if (name == QLatin1String(c.name)) {
            if (args.contains(QLatin1String("--help"))) {
                QTextStream(stdout) << "Usage: tqm4 " << c.usage << "\n" << c.summary << "\n";
                return ExitOk;
            }
            return c.run(args);
        }
    }
    return usageError(QStringLiteral("unknown command '%1'").arg(name));
}
