// SPDX-License-Identifier: GPL-3.0-or-later
// tqm4clone: the desktop program.
#include "app/aboutdialog.h"
#include "app/artwork.h"
#include "app/demoimage.h"
#include "app/mainwindow.h"
#include "editor/ui/messageboxes.h"
#include "app/stringtable.h"
#include "app/translations.h"
#include "jobs/jobrunner.h"
#include "link/seriallink.h"
#include "receiver/virtualreceiverdevice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

using namespace tqm4;

namespace {
// The clone file named on the command line: arguments joined by blanks (a path with
// blanks may arrive split), surrounding double quotes removed only when both are there.
QString startupArgument(const QStringList &positional)
{
    QString arg = positional.join(QLatin1Char(' '));
    if (arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')))
        arg = arg.mid(1, arg.size() - 2);
    return arg;
}

void printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The options QApplication takes for itself (and removes before the program sees them);
// those marked take a value.
struct QtOption {
    const char *name;
    bool value;
};
constexpr QtOption QtOwnOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true}, {"qwindowicon", true}, {"icon", true},
    {"qwindowtitle", true}, {"title", true}, {"name", true}, {"display", true}, {"style", true},
    {"stylesheet", true}, {"session", true}, {"reverse", false}, {"widgetcount", false},
    {"nograb", false}, {"dograb", false}, {"sync", false}, {"visual", true}, {"ncols", true},
    {"cmap", false}, {"qdevicepixelratio", true}, {"fontengine", true},
};

// The arguments without the options QApplication takes for itself ("-style fusion",
// "-platform=offscreen", "--reverse").
QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (i == 0 || arg == QLatin1String("--")) {
            result << arguments.mid(i, i == 0 ? 1 : -1);
            if (i == 0)
                continue;
            break;
        }
        bool qtOwn = false;
        if (arg.startsWith(QLatin1Char('-'))) {
            QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
            const bool inline_ = name.contains(QLatin1Char('='));
            name = name.section(QLatin1Char('='), 0, 0);
            for (const QtOption &option : QtOwnOptions) {
                if (name == QLatin1String(option.name)) {
                    qtOwn = true;
                    if (option.value && !inline_)
                        ++i;
                    break;
                }
            }
        }
        if (!qtOwn)
            result << arg;
    }
    return result;
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Clone utility for the TQ-M4 receiver."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption deviceOption(QStringLiteral("device"),
        QStringLiteral("Use the serial device <path> for this run, whatever COM port is chosen."),
        QStringLiteral("path"));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
        QStringLiteral("Start the built-in virtual receiver and use it as the port."));
    const QCommandLineOption langOption(QStringLiteral("lang"),
        QStringLiteral("Menu language: en or ja (default: TQM4_LANG, else the system's)."),
        QStringLiteral("language"));
    const QCommandLineOption splashOption(QStringLiteral("splash-ms"),
        QStringLiteral("How long the splash window stays, in ms (default 2000)."),
        QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption configOption(QStringLiteral("config-dir"),
        QStringLiteral("Folder of TQ-M4.ini and the port choices (default: the user's configuration folder)."),
        QStringLiteral("folder"));
    const QCommandLineOption startupTimeOption(QStringLiteral("print-startup-ms"),
        QStringLiteral("Print the start-up time less the splash pause, then run as usual."));
    const QCommandLineOption demoBaudOption(QStringLiteral("demo-baud"),
        QStringLiteral("Line speed of the virtual receiver in bit/s (default 9600; 0: as fast as it goes)."),
        QStringLiteral("bits"), QStringLiteral("9600"));
    parser.addOptions({deviceOption, demoOption, demoBaudOption, langOption, splashOption, configOption,
                       startupTimeOption});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A clone file (.QM4) to open."));

    // The options are read before the application object is built: --help, --version and
    // a wrong option need no display (and a missing one would end the run before them).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(withoutQtOptions(arguments))) {
        printTo(stderr, QStringLiteral("tqm4clone: %1\nTry 'tqm4clone --help'.\n").arg(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        printTo(stdout, QStringLiteral("tqm4clone " TQM4_VERSION "\n"));
        return 0;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QString help = parser.helpText();
        // The parser's first line names whatever path started the program.
        help = QStringLiteral("Usage: tqm4clone [options] [file]") + help.mid(help.indexOf(QLatin1Char('\n')));
        printTo(stdout, help);
        return 0;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !arguments.contains(QStringLiteral("-platform"))) {
        printTo(stderr, QStringLiteral("tqm4clone: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                                       "the command-line program tqm4 does the same work without one.\n"));
        return 1;
    }
#endif

    QApplication app(argc, argv);
    // The same names as tqm4, so both programs keep their backups in one folder.
    QApplication::setApplicationName(QStringLiteral("tqm4"));
    QApplication::setOrganizationName(QStringLiteral("tqm4"));
    QApplication::setApplicationVersion(QStringLiteral(TQM4_VERSION));
    QApplication::setWindowIcon(ProgramIcon());

    MainWindowOptions options;
    options.language = ChooseLanguage(parser.value(langOption));
    // The window's texts and Qt's own (message box buttons, file and printer dialogs)
    // follow the language.
    InstallTranslations(options.language);
    options.configFolder = parser.isSet(configOption)
        ? parser.value(configOption)
        : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    options.deviceOverride = parser.value(deviceOption);
    if (!options.deviceOverride.isEmpty())
        options.overrideNote = QCoreApplication::translate("Startup", "This run uses %1 (--device) whatever port is chosen.")
                                   .arg(options.deviceOverride);

    // 1. The splash window, painted at once.
    QSplashScreen splash(SplashPicture(AppTitle, VersionText));
    splash.setObjectName(QStringLiteral("frmSplash"));
    splash.show();
    app.processEvents();

    StandardMessageBoxes messages;
    QString demoError;
    VirtualReceiverDevice *inProcessDemo = nullptr;
    if (parser.isSet(demoOption)) {
        const int demoBaud = std::max(0, parser.value(demoBaudOption).toInt());
        if (ThreadedReceiverPty *demo = StartDemoReceiver(&app, demoBaud, &demoError)) {
            demo->onReceiver([](VirtualReceiver &receiver) { receiver.loadImage(DemoImage()); });
            options.deviceOverride = demo->devicePath();
            options.overrideNote = QCoreApplication::translate("Startup", "Demo: this run talks to the built-in virtual "
                                                                          "receiver on %1.")
                                       .arg(demo->devicePath());
        } else {
            // No pseudo-terminal here (not Linux): the receiver runs inside the program.
            inProcessDemo = StartInProcessDemoReceiver(&app, demoBaud);
            inProcessDemo->receiver()->loadImage(DemoImage());
            options.overrideNote = QCoreApplication::translate("Startup", "Demo: this run talks to the built-in virtual receiver.");
            demoError.clear();
        }
    }

    // 2..4. The start-up argument, the window and its loading.
    const QString argument = startupArgument(parser.positionalArguments());
    MainWindow window(messages, options);
    if (inProcessDemo)
        window.jobs().setDevice(inProcessDemo);
    window.load();

    // The start-up pause with the splash window showing; the rest of the start follows in
    // the program's event loop.
    const int pause = std::max(0, parser.value(splashOption).toInt());
    QElapsedTimer p;
    p.start();
    const auto finishStartup = [&, pause] {
        const qint64 paused = pause > 0 ? p.elapsed() : 0;
        window.finishLoad(argument);

        // 5..7. Splash gone, the main window shown (the edit dialog exists already, hidden).
        splash.finish(&window);
        window.show();
        if (parser.isSet(startupTimeOption)) {
            app.processEvents();
            printf("startup_ms %lld\n", static_cast<long long>(started.elapsed() - paused));
            fflush(stdout);
        }
        if (!demoError.isEmpty())
            messages.error(&window, QStringLiteral("ERROR"), QStringLiteral("COM Port Error"),
                           QCoreApplication::translate("Startup", "The virtual receiver could not start: %1").arg(demoError));
    };
    if (pause > 0)
        QTimer::singleShot(pause, &window, finishStartup);
    else
        finishStartup();
    return app.exec();
}
