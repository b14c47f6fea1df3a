// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4: the command-line side of the clone utility. Every sub-command works on the same
// core as the desktop program.

#include "cli/command.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "model/cloneimage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <memory>

#ifndef TQM4_VERSION
// Finds the sub-command named by the first argument, parses the remaining arguments against that
// command's own options and makes its return value the exit status of the process. Commands enter
// a registry during static initialisation, and main(), the lookup and the help texts all work from
// that list. runCommand notes the running command in a global, which lets usageError name it when
// called from inside a command. At the end standard output is flushed and checked, because lost
// output can turn a success into a file error.
#define TQM4_VERSION "0.0"
#endif

namespace tqm4::cli {

static QList<Command> &registry()
{
    // Built on first use. The registering statics sit in other source files, whose initialisation
    // order is not fixed, so a plain global list might not be constructed yet when the first of
    // them appends to it.
    static QList<Command> list;
    return list;
}

bool registerCommand(const Command &command)
{
    registry().append(command);
    // The value only gives the macro's static bool something to be initialised with; that
    // initialisation is what makes the call happen before main().
    return true;
}

const QList<Command> &commands()
{
    return registry();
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
        // The text was lowercased above, so "Bank:7" leaves "7" and returns 7. "bank:" and
        // "bank:x" fail the conversion and fall through to -1, as does a number outside the range.
        if (ok && bank >= 0 && bank < BankCount)
            return bank;
    }
    return -1;
}

void printError(const QString &message)
{
    endProgressLine();
    const QByteArray line = message.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// The command being run, for the usage line of its errors.
static const Command *g_current = nullptr;

const char *currentCommand()
{
    return g_current ? g_current->name : "";
}

// The short usage of the program, for a usage error outside any command.
static QString shortUsage()
{
    return QCoreApplication::translate("tqm4::cli", "Usage: tqm4 COMMAND [OPTIONS]");
}

int usageError(const QString &message)
{
    if (!g_current) {
        if (!message.isEmpty())
            printError(QStringLiteral("tqm4: ") + message);
        printError(shortUsage());
        printError(QCoreApplication::translate("tqm4::cli", "Try 'tqm4 --help'."));
        return ExitUsage;
    }
    printError(QStringLiteral("tqm4 %1: %2").arg(QLatin1String(g_current->name), message));
    printError(QCoreApplication::translate("tqm4::cli", "Usage: tqm4 %1").arg(QLatin1String(g_current->usage)));
    printError(QCoreApplication::translate("tqm4::cli", "Try 'tqm4 %1 --help'.").arg(QLatin1String(g_current->name)));
    return ExitUsage;
}

static QString exitStatusLines(unsigned statuses)
{
    QString text = QCoreApplication::translate("tqm4::cli", "Exit status:") + QLatin1Char('\n');
    for (const ExitStatusText &status : ExitStatuses) {
        if (statuses & statusBit(status.code))
            text += QStringLiteral("  %1  %2\n").arg(int(status.code)).arg(QCoreApplication::translate("tqm4::cli", status.text));
    }
    return text;
}

static QList<Command> sortedCommands()
{
    // Sorts a copy, since registration order depends on how the source files are initialised and
    // the registry itself should keep its elements where they are.
    QList<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command &a, const Command &b) { return qstrcmp(a.name, b.name) < 0; });
    return list;
}

// The columns a character takes on a terminal: two for the wide ones of Chinese, Japanese
// and Korean (half-width katakana take one).
static int columns(QChar c)
{
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
        || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
        || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

static int columns(const QString &text)
{
    int n = 0;
    for (QChar c : text)
        n += columns(c);
    return n;
}

// The text in lines of at most `width` columns, each after `indent` spaces. Lines break at
// spaces and, in Japanese, after any character of the script (not before a closing mark).
static QString wrapped(const QString &text, int indent, int width = 79)
{
    struct Piece {
        QString text;
        bool afterSpace;
    };
    QList<Piece> pieces;
    QString piece;
    bool spaceBefore = false;
    auto endPiece = [&](bool spaceFollows) {
        if (!piece.isEmpty())
            pieces.append({piece, spaceBefore});
        if (!piece.isEmpty() || spaceFollows)
            spaceBefore = spaceFollows;
        piece.clear();
    };
    // Nor before the voiced marks and long vowel mark of half-width katakana.
    static const QString closing = QStringLiteral("、。，．）」』ー､｡ｰﾞﾟ");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) {
            endPiece(true);
            continue;
        }
        piece += c;
        const bool nextCloses = i + 1 < text.size() && closing.contains(text.at(i + 1));
        if (c.unicode() >= 0x3000 && !nextCloses)
            endPiece(false);
    }
    endPiece(false);

    QString result;
    QString line;
    for (const Piece &p : pieces) {
        const int gap = p.afterSpace ? 1 : 0;
        if (!line.isEmpty() && indent + columns(line) + gap + columns(p.text) > width) {
            result += QString(indent, QLatin1Char(' ')) + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() || !p.afterSpace ? QString() : QStringLiteral(" ")) + p.text;
    }
    if (!line.isEmpty())
        result += QString(indent, QLatin1Char(' ')) + line + QLatin1Char('\n');
    return result;
}

static int printHelp()
{
    QString text = shortUsage()
        + QStringLiteral("\n       tqm4 COMMAND --help | tqm4 help COMMAND | tqm4 --help | tqm4 --version\n")
        + QCoreApplication::translate("tqm4::cli", "Clone utility for the Quorix TQ-M4 receiver: clone files, CSV, listings and the\n"
                                                   "serial link.")
        + QStringLiteral("\n\n") + QCoreApplication::translate("tqm4::cli", "Commands:") + QLatin1Char('\n');
    for (const Command &c : sortedCommands())
        text += QStringLiteral("  tqm4 %1\n").arg(QLatin1String(c.usage)) + wrapped(QCoreApplication::translate("tqm4::cli", c.summary), 6);
    text += QLatin1Char('\n')
        + QCoreApplication::translate("tqm4::cli", "An output of \"-\" is standard output, an input of \"-\" standard input.")
        + QStringLiteral("\n\n");
    text += exitStatusLines(~0u);
    return writeStandardOutput(text.toUtf8()) ? ExitOk : ExitFileError;
}

static const QCommandLineOption &helpOption()
{
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           QCoreApplication::translate("tqm4::cli", "Show this help and exit."));
    return option;
}

static void setUp(const Command &command, QCommandLineParser &parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setApplicationDescription(wrapped(QCoreApplication::translate("tqm4::cli", command.summary), 0).trimmed());
    parser.addOption(helpOption());
    if (command.setup)
        command.setup(parser);
}

static int printCommandHelp(const Command &command)
{
    QCommandLineParser parser;
    setUp(command, parser);
    QString text = parser.helpText();
    // The parser's first line names the program's path; the command's usage says more.
    text = QCoreApplication::translate("tqm4::cli", "Usage: tqm4 %1").arg(QLatin1String(command.usage))
        + text.mid(text.indexOf(QLatin1Char('\n')));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += QLatin1Char('\n') + exitStatusLines(command.statuses);
    return writeStandardOutput(text.toUtf8()) ? ExitOk : ExitFileError;
}

// An option of a command as its parser knows it.
struct OptionForm {
    QStringList shortNames; // "i"
    QStringList longNames;  // "input"
    bool takesValue = false;
};

// The options of a parser, read from its own help text: one line each, "  -i, --input <IN>".
static QList<OptionForm> optionForms(const QCommandLineParser &parser)
{
    static const QRegularExpression line(QStringLiteral("^  (-[^ ,<]+(?:, -[^ ,<]+)*)( <[^>]+>)?(?:  |$)"));
    QList<OptionForm> forms;
    for (const QString &text : parser.helpText().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        OptionForm form;
        form.takesValue = m.capturedLength(2) > 0;
        for (const QString &name : m.captured(1).split(QStringLiteral(", "))) {
            if (name.startsWith(QLatin1String("--")))
                form.longNames << name.mid(2);
            else
                form.shortNames << name.mid(1);
        }
        forms << form;
    }
    return forms;
}

// The first wrong option of the arguments in the program's own words, or nothing. The same
// reading as the parser's: "--name=value" or "--name value", short options compacted
// ("-i IN", "-iIN"); "--" ends the options. A single-dash word that names a long option
// ("-input") is refused with the long form as a hint, not read as "-i nput".
static QString wrongOption(const QList<OptionForm> &forms, const QStringList &args)
{
    auto byLong = [&](const QString &name) -> const OptionForm * {
        for (const OptionForm &f : forms)
            if (f.longNames.contains(name))
                return &f;
        return nullptr;
    };
    auto byShort = [&](const QString &name) -> const OptionForm * {
        for (const OptionForm &f : forms)
            if (f.shortNames.contains(name))
                return &f;
        return nullptr;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (arg.startsWith(QLatin1String("--"))) {
            const QString name = arg.mid(2).section(QLatin1Char('='), 0, 0);
            const OptionForm *form = byLong(name);
            if (!form)
                return QCoreApplication::translate("tqm4::cli", "unknown option '%1'").arg(QStringLiteral("--") + name);
            const qsizetype equals = arg.indexOf(QLatin1Char('='));
            if (!form->takesValue) {
                if (equals >= 0)
                    return QCoreApplication::translate("tqm4::cli", "option '%1' takes no value").arg(QStringLiteral("--") + name);
                continue;
            }
            // An empty value ("--base=", "--base ''") is no value either.
            const QString value = equals >= 0 ? arg.mid(equals + 1) : (++i < args.size() ? args.at(i) : QString());
            if (value.isEmpty())
                return QCoreApplication::translate("tqm4::cli", "option '%1' needs a value").arg(QStringLiteral("--") + name);
            continue;
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() == 1)
            continue; // a file name, or "-" for standard input or output
        const QString word = arg.mid(1);
        const QString key = word.section(QLatin1Char('='), 0, 0);
        if (key.size() > 1) {
            for (const OptionForm &f : forms) {
                for (const QString &name : f.longNames) {
                    if (name.startsWith(key))
                        return QCoreApplication::translate("tqm4::cli", "unknown option '%1' (did you mean '%2'?)")
                            .arg(QLatin1Char('-') + key, QStringLiteral("--") + name);
                }
            }
        }
        for (qsizetype j = 0; j < word.size(); ++j) {
            const QString letter = word.mid(j, 1);
            const OptionForm *form = byShort(letter);
            if (!form)
                return QCoreApplication::translate("tqm4::cli", "unknown option '%1'").arg(QLatin1Char('-') + letter);
            if (form->takesValue) {
                if (j + 1 == word.size() && (++i >= args.size() || args.at(i).isEmpty()))
                    return QCoreApplication::translate("tqm4::cli", "option '%1' needs a value").arg(QLatin1Char('-') + letter);
                break; // the rest of the word, or the next argument, is the value
            }
        }
    }
    return {};
}

static int runCommand(const Command &command, const QStringList &args)
{
    g_current = &command;
    QCommandLineParser parser;
    setUp(command, parser);
    if (const QString wrong = wrongOption(optionForms(parser), args); !wrong.isEmpty())
        return usageError(wrong);
    if (!parser.parse(QStringList{QStringLiteral("tqm4")} + args)) {
        // Anything the check above let through, in the same form: no capital, no full stop.
        QString text = parser.errorText();
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        if (!text.isEmpty())
            text[0] = text.at(0).toLower();
        return usageError(text);
    }
    if (parser.isSet(helpOption()))
        return printCommandHelp(command);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > command.maxPositional)
        return usageError(QCoreApplication::translate("tqm4::cli", "unexpected argument '%1'").arg(positional.at(command.maxPositional)));
    return command.run(parser);
}

static const Command *findCommand(const QString &name)
{
    for (const Command &c : commands()) {
        // The match is exact, with no abbreviations and case respected. The pointer refers into
        // the registry, so it holds only as long as nothing more is appended.
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

} // namespace tqm4::cli

namespace {
// Qt's own notes (about the platform, the runtime folder, fonts) are no business of a
// command's user: only its critical errors reach standard error.
void qtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        tqm4::cli::printError(QStringLiteral("tqm4: ") + message);
}
} // namespace

namespace {
// The messages, help and reports in the user's language, as the window's: TQM4_LANG (ja or
// en) or else the system's (LANG, LC_ALL, LC_MESSAGES), through the window's translation
// files. English has one too, for the plural forms. The texts that the receiver and the file
// formats fix stay as they are.
void installTranslations(QCoreApplication &app)
{
    const QString chosen = qEnvironmentVariable("TQM4_LANG").trimmed().toLower();
    const bool japanese = chosen.isEmpty() ? QLocale::system().language() == QLocale::Japanese
                                           : chosen.startsWith(QLatin1String("ja"));
    auto install = [&app](const QString &file, const QString &folder) {
        auto *translator = new QTranslator(&app);
        if (translator->load(file, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    install(QStringLiteral(":/i18n/tqm4clone_en.qm"), QString());
    if (japanese) {
        install(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        install(QStringLiteral(":/i18n/tqm4clone_ja.qm"), QString());
    }
}
} // namespace

int main(int argc, char **argv)
{
    using namespace tqm4::cli;
    qInstallMessageHandler(qtMessages);
    // A command that paints (the PDF listing) needs a QGuiApplication. tqm4 never shows a
    // window, so it paints on the offscreen platform whatever display there is or is not:
    // a display that cannot be reached (a stale ssh or tmux session) would end the run.
    bool gui = false;
    for (const Command &c : commands())
        gui = gui || (argc > 1 && c.needsGui && qstrcmp(argv[1], c.name) == 0);
    if (gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(gui ? new QGuiApplication(argc, argv)
                                                      : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("tqm4"));
    QCoreApplication::setOrganizationName(QStringLiteral("tqm4"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TQM4_VERSION));
    installTranslations(app);
    QStringList args = app.arguments().mid(1);

    int status = ExitUsage;
    if (args.isEmpty()) {
        status = usageError(QString());
    } else if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        status = printHelp();
    } else if (args.first() == QLatin1String("--version")) {
        status = writeStandardOutput("tqm4 " TQM4_VERSION "\n") ? ExitOk : ExitFileError;
    } else if (args.first() == QLatin1String("help")) {
        // "tqm4 help COMMAND" is "tqm4 COMMAND --help"; "tqm4 help" and "tqm4 help --help"
        // the overview.
        const QString topic = args.value(1);
        const Command *command = findCommand(topic);
        if (args.size() > 2)
            status = usageError(QCoreApplication::translate("tqm4::cli", "unexpected argument '%1'").arg(args.at(2)));
        else if (args.size() == 1 || topic == QLatin1String("--help") || topic == QLatin1String("-h"))
            status = printHelp();
        else if (command)
            status = printCommandHelp(*command);
        else if (topic.startsWith(QLatin1Char('-')))
            status = usageError(QCoreApplication::translate("tqm4::cli", "unknown option '%1'").arg(topic));
        else
            status = usageError(QCoreApplication::translate("tqm4::cli", "unknown command '%1'").arg(topic));
    } else if (args.first().startsWith(QLatin1Char('-'))) {
        status = usageError(QCoreApplication::translate("tqm4::cli", "unknown option '%1'").arg(args.first()));
    } else if (const Command *command = findCommand(args.first())) {
        status = runCommand(*command, args.mid(1));
    } else {
        status = usageError(QCoreApplication::translate("tqm4::cli", "unknown command '%1'").arg(args.first()));
    }

    // Whatever went to standard output must have arrived: a failed last flush is an error too.
    if (!standardOutputFailed() && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        writeStandardOutput(QByteArray()); // reports the failure
        if (status == ExitOk || status == ExitDiffers)
            status = ExitFileError;
    }
    return status;
}
