// SPDX-License-Identifier: GPL-3.0-or-later
// The tqm4 command line as a Unix tool: every command refuses an unknown or misspelt option
// (exit status 2, naming the option, with that command's usage) and answers --help; the
// exit statuses come from one list that --help and the README both show.

#include "cli_support.h"
#include "files/clonefile.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;

namespace {

// The result of a finished program, with its output as text. An exitCode of -1 means that no
// normal exit was seen, which matches none of the expected statuses.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

QString tqm4Path()
{
    return test::Tqm4Program();
}

// Under LANG=ja_JP.UTF-8, whatever language the one running the tests has chosen.
test::Tqm4RunOptions japanese(const QString &workDir)
{
    test::Tqm4RunOptions options;
    options.workDir = workDir;
    options.timeoutMs = 60000;
    for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE", "TQM4_LANG"})
        options.environment.remove(QLatin1String(name));
    options.environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    return options;
}

// Relative file names in args are resolved in workDir, so a command's output lands there. The
// output is decoded as UTF-8; a test that compares bytes has to convert it back.
Run runIn(const QString &workDir, const QStringList &args)
{
    test::Tqm4RunOptions options;
    options.workDir = workDir;
    options.timeoutMs = 60000;
    const test::Tqm4Run r = test::RunTqm4(args, options);
    return {r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

// "Usage: tqm4 COMMAND" as a whole word at the start of a line (a command without options
// has nothing after its name).
QRegularExpression usageLine(const QString &command)
{
    // The group (^|\n) is needed because ^ alone matches only at the very start of the text, while
    // in an error the usage comes after the message. The end group keeps a command from matching a
    // longer name that begins with it.
    return QRegularExpression(QStringLiteral("(^|\\n)Usage: tqm4 %1( |\\n)").arg(QRegularExpression::escape(command)));
}

// The lines of a text from the line `heading` up to the next blank line.
QStringList section(const QString &text, const QString &heading)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The heading has to be a whole line, without indentation. If it is missing the result is
    // empty, and the caller's comparison with the expected lines fails.
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    QStringList result;
    // The heading itself is left out. A line of blanks ends the section like an empty one, and so
    // does the end of the text; the lines kept have their indentation, which the README comparison
    // needs.
    for (qsizetype i = start + 1; i < lines.size() && !lines.at(i).trimmed().isEmpty(); ++i)
        result << lines.at(i);
    return result;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unknownOptionIsRefused_data();
    void unknownOptionIsRefused();
    void missingValueOrArgument_data();
    void missingValueOrArgument();
    void wrongInvocations_data();
    void wrongInvocations();
    void emptyInputSaysWhy();
    void speaksTheUsersLanguage();
    void commandsSpeakJapanese_data();
    void commandsSpeakJapanese();
    void linkStopSpeaksJapanese();
    void commandHelp_data();
    void commandHelp();
    void topLevel();
    void exitStatusesAreOneList();
    void optionFormsKept();
    void manPageAndCompletionKnowEveryOption();
    void desktopManPageKnowsEveryOption();
    void completionKeepsNamesWhole_data();
    void completionKeepsNamesWhole();
    void anyDisplayOrNone_data();
    void anyDisplayOrNone();
    void runScriptWithoutDisplay();
    void desktopOptionsNeedNoDisplay_data();
    void desktopOptionsNeedNoDisplay();

private:
    // Working in m_dir lets the tests pass bare output names such as "out.QM4" and look for them
    // there afterwards.
    Run run(const QStringList &args) { return runIn(m_dir.path(), args); }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestCli::initTestCase()
{
    // A skip here skips all the tests of the class, so a build without the program does not count
    // as failed.
    if (!QFile::exists(tqm4Path()))
        QSKIP("tqm4 not built (TQM4_BIN_DIR)");
    QVERIFY(m_dir.isValid());
    // Two clone files: in.QM4 holds the filled fixture image and other.QM4 the start-up image.
    CloneImage image = testing::FullImage();
    QCOMPARE(SaveCloneFile(image, path("in.QM4")), FileResult::Ok);
    CloneImage startup = StartupImage();
    QCOMPARE(SaveCloneFile(startup, path("other.QM4")), FileResult::Ok);
    QFile csv(path("in.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // A bare heading is enough: the runs that name in.csv are to be refused for their options,
    // before its content matters.
    csv.write("\"MODEL\"\r\n");
}

// The option column has no dashes, because the message quotes the bare name, as in 'repot'. In a
// row like "--repot r.txt" the value is left over as a stray argument once the option is unknown;
// the error must still name the option.
void TestCli::unknownOptionIsRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output"); // a file the command must not have written

    const QString in = path("in.QM4");
    QTest::newRow("import --repot") << QStringList{"import", "-i", path("in.csv"), "--repot", "r.txt", "-o", "out.QM4"}
                                    << "repot" << "out.QM4";
    QTest::newRow("print --sectons") << QStringList{"print", "-i", in, "--sectons", "vfo", "-o", "out.txt"} << "sectons"
                                     << "out.txt";
    QTest::newRow("export --ouput") << QStringList{"export", "-i", in, "--ouput", "out.csv"} << "ouput" << "out.csv";
    // The one short option among the rows; its name in the message is the single letter.
    QTest::newRow("convert -x") << QStringList{"convert", "-i", in, "-o", "out.QM4", "-x"} << "x" << "out.QM4";
    QTest::newRow("check --verbose") << QStringList{"check", "-i", in, "--verbose"} << "verbose" << "";
    QTest::newRow("diff --brief") << QStringList{"diff", "--brief", in, path("other.QM4")} << "brief" << "";
    // The rows that give a device name /dev/null, so a command that wrongly got past its options
    // would open no serial port.
    QTest::newRow("verify --devcie") << QStringList{"verify", "--devcie", "/dev/null", "-i", in} << "devcie" << "";
    QTest::newRow("read --no-backpu") << QStringList{"read", "--device", "/dev/null", "--no-backpu", "-o", "out.QM4"}
                                      << "no-backpu" << "out.QM4";
    QTest::newRow("write --vew") << QStringList{"write", "--device", "/dev/null", "--vew", "all", "-i", in} << "vew" << "";
    QTest::newRow("emulate --bod") << QStringList{"emulate", "--bod", "0"} << "bod" << "";
    QTest::newRow("write --changes-snce") << QStringList{"write", "--changes-snce", in, "-i", in} << "changes-snce" << "";
    QTest::newRow("ports --all") << QStringList{"ports", "--all"} << "all" << "";
    QTest::newRow("detect --timeout") << QStringList{"detect", "--timeout", "1", "/dev/null"} << "timeout" << "";
}

void TestCli::unknownOptionIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, option);
    QFETCH(QString, output);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 2);
    const QString dashes = option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
    QVERIFY2(r.err.startsWith(QStringLiteral("tqm4 %1: unknown option '%2%3'\n").arg(args.first(), dashes, option)),
             qPrintable(r.err));
    QVERIFY2(usageLine(args.first()).match(r.err).hasMatch(), qPrintable(r.err));
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    if (!output.isEmpty())
        QVERIFY(!QFile::exists(m_dir.filePath(output)));
}

void TestCli::missingValueOrArgument_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("inError");

    const QString in = path("in.QM4");
    QTest::newRow("-o without value") << QStringList{"export", "-i", in, "-o"} << "option '-o' needs a value";
    QTest::newRow("--report without value") << QStringList{"import", "-i", path("in.csv"), "-o", "x.QM4", "--report"}
                                            << "option '--report' needs a value";
    QTest::newRow("stray argument") << QStringList{"print", "-i", in, "extra"} << "unexpected argument 'extra'";
    QTest::newRow("third file") << QStringList{"diff", in, in, in} << "unexpected argument";
    QTest::newRow("no input") << QStringList{"check"} << "needs -i IN.QM4";
    QTest::newRow("bad view") << QStringList{"write", "--device", "/dev/null", "--what", "memory", "--view", "bank:50",
                                             "-i", in}
                              << "--view is bank:N";
    QTest::newRow("changes of settings") << QStringList{"write", "--changes-since", in, "--what", "settings", "-i", in}
                                         << "--changes-since writes memory changes only";
    QTest::newRow("changes of a view") << QStringList{"write", "--changes-since", in, "--what", "memory", "--view",
                                                      "bank:1", "-i", in}
                                       << "it takes no --view";
    QTest::newRow("ports takes no device") << QStringList{"ports", "/dev/ttyS0"} << "unexpected argument '/dev/ttyS0'";
    QTest::newRow("bad sections") << QStringList{"print", "-i", in, "--sections", "banks"} << "--sections takes";
}

void TestCli::missingValueOrArgument()
{
    QFETCH(QStringList, args);
    QFETCH(QString, inError);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(inError), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("Usage: tqm4 ") + args.first()), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestCli::wrongInvocations_data()
{
    // Every usage error in the program's own form: "tqm4 COMMAND: what is wrong", then the
    // command's usage line (optional parts in brackets) and where its help is.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // the first line of standard error

    const QString in = path("in.QM4");
    QTest::newRow("unknown long option") << QStringList{"convert", "--inp", "x"} << "tqm4 convert: unknown option '--inp'";
    QTest::newRow("unknown long option with =") << QStringList{"convert", "--inp=x"} << "tqm4 convert: unknown option '--inp'";
    QTest::newRow("unknown short option") << QStringList{"convert", "-x"} << "tqm4 convert: unknown option '-x'";
    QTest::newRow("unknown letter among flags") << QStringList{"read", "-o", "x.QM4", "-hz"} << "tqm4 read: unknown option '-z'";
    QTest::newRow("short option at the end") << QStringList{"convert", "-o", "x.QM4", "-i"}
                                             << "tqm4 convert: option '-i' needs a value";
    QTest::newRow("long option at the end") << QStringList{"print", "-i", in, "--sections"}
                                            << "tqm4 print: option '--sections' needs a value";
    QTest::newRow("empty value after =") << QStringList{"import", "-i", path("in.csv"), "--base=", "-o", "x.QM4"}
                                         << "tqm4 import: option '--base' needs a value";
    QTest::newRow("empty value") << QStringList{"convert", "-i", "", "-o", "x.QM4"} << "tqm4 convert: option '-i' needs a value";
    QTest::newRow("flag with a value") << QStringList{"read", "--no-backup=yes", "-o", "x.QM4"}
                                       << "tqm4 read: option '--no-backup' takes no value";
    QTest::newRow("single dash long option") << QStringList{"convert", "-input", in, "-o", "x.QM4"}
                                             << "tqm4 convert: unknown option '-input' (did you mean '--input'?)";
    QTest::newRow("single dash, shortened") << QStringList{"import", "-bas", in, "-i", path("in.csv"), "-o", "x.QM4"}
                                            << "tqm4 import: unknown option '-bas' (did you mean '--base'?)";
    QTest::newRow("single dash with =") << QStringList{"print", "-sections=vfo", "-i", in}
                                        << "tqm4 print: unknown option '-sections' (did you mean '--sections'?)";
    QTest::newRow("missing options") << QStringList{"import"} << "tqm4 import: needs -i IN and -o OUT.QM4";
    QTest::newRow("missing output") << QStringList{"convert", "-i", in} << "tqm4 convert: needs -i IN.QM4 and -o OUT.QM4";
    QTest::newRow("missing file") << QStringList{"diff", in} << "tqm4 diff: needs two clone files A.QM4 B.QM4";
    QTest::newRow("extra argument") << QStringList{"check", "-i", in, "x"} << "tqm4 check: unexpected argument 'x'";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "tqm4: unknown command 'frobnicate'";
    QTest::newRow("unknown top option") << QStringList{"--verison"} << "tqm4: unknown option '--verison'";
    QTest::newRow("help of nothing") << QStringList{"help", "frobnicate"} << "tqm4: unknown command 'frobnicate'";
    QTest::newRow("help with a stray option") << QStringList{"help", "--all"} << "tqm4: unknown option '--all'";
    QTest::newRow("help of two") << QStringList{"help", "check", "diff"} << "tqm4: unexpected argument 'diff'";
}

void TestCli::wrongInvocations()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    const QStringList lines = r.err.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), message);
    const bool inCommand = message.startsWith(QStringLiteral("tqm4 ") + args.first() + QLatin1Char(':'));
    const QString usage = inCommand ? QStringLiteral("Usage: tqm4 ") + args.first() : QStringLiteral("Usage: tqm4 COMMAND [OPTIONS]");
    QVERIFY2(lines.value(1).startsWith(usage), qPrintable(r.err));
    QCOMPARE(lines.value(2), inCommand ? QStringLiteral("Try 'tqm4 %1 --help'.").arg(args.first()) : QStringLiteral("Try 'tqm4 --help'."));
    QCOMPARE(lines.size(), 4); // three lines and the last newline
    QVERIFY(!QFile::exists(path("x.QM4")));
}

void TestCli::emptyInputSaysWhy()
{
    // A file error always gives its reason: an empty file or standard input too.
    QFile empty(path("empty.QM4"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    Run r = run({"check", "-i", path("empty.QM4")});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.err, QStringLiteral("tqm4: %1: File Open Error (the file is empty)\n").arg(path("empty.QM4")));
    test::Tqm4RunOptions options;
    options.workDir = m_dir.path();
    options.stdinFile = path("empty.QM4");
    const test::Tqm4Run piped = test::RunTqm4({"convert", "-i", "-", "-o", "x.QM4"}, options);
    QCOMPARE(piped.exitCode, 3);
    QCOMPARE(QString::fromUtf8(piped.err), QStringLiteral("tqm4: standard input: File Open Error (the file is empty)\n"));
    // A file cut short says where it ends.
    QFile full(path("in.QM4"));
    QVERIFY(full.open(QIODevice::ReadOnly));
    QFile cut(path("cut.QM4"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    const QList<QByteArray> lines = full.readAll().split('\n');
    cut.write(lines.mid(0, 2000).join('\n') + '\n');
    cut.close();
    r = run({"check", "-i", path("cut.QM4")});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.endsWith(QStringLiteral(": File Open Error (the file ends after line 2000 of 2530)\n")), qPrintable(r.err));
}

void TestCli::speaksTheUsersLanguage()
{
    // Japanese under a Japanese locale, through the window's translation files; TQM4_LANG
    // chooses as it does for the window. The receiver's own texts stay as they are.
    QFile nothing(path("nothing.QM4"));
    QVERIFY(nothing.open(QIODevice::WriteOnly));
    nothing.close();
    auto runWith = [&](const QStringList &args, const QString &lang, const QString &choice = {}) {
        test::Tqm4RunOptions options;
        options.workDir = m_dir.path();
        options.stdinFile = path("nothing.QM4");
        options.timeoutMs = 60000;
        for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE", "TQM4_LANG"})
            options.environment.remove(QLatin1String(name));
        options.environment.insert(QStringLiteral("LANG"), lang);
        if (!choice.isEmpty())
            options.environment.insert(QStringLiteral("TQM4_LANG"), choice);
        const test::Tqm4Run r = test::RunTqm4(args, options);
        return Run{r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
    };
    Run r = runWith({"convert", "--inp", "x"}, QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("tqm4 convert: 不明なｵﾌﾟｼｮﾝ '--inp'\n使い方: tqm4 convert -i IN.QM4 -o OUT.QM4\n"
                                   "'tqm4 convert --help' で使い方を表示します。\n"));
    r = runWith({"--help"}, QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("\n終了ｽﾃｰﾀｽ:\n  0  成功\n")), qPrintable(r.out));
    r = runWith({"check", "-i", path("missing.QM4")}, QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(QStringLiteral(": File Open Error (")), qPrintable(r.err));
    r = runWith({"convert", "-i", "-", "-o", "x.QM4"}, QStringLiteral("ja_JP.UTF-8"));
    QVERIFY2(r.err.startsWith(QStringLiteral("tqm4: 標準入力: File Open Error")), qPrintable(r.err));
    // English elsewhere, and where TQM4_LANG says so.
    for (const auto &[lang, choice] : {std::pair<QString, QString>{"C.UTF-8", ""}, {"de_DE.UTF-8", ""}, {"ja_JP.UTF-8", "en"}}) {
        r = runWith({"convert", "--inp", "x"}, lang, choice);
        QVERIFY2(r.err.startsWith(QStringLiteral("tqm4 convert: unknown option '--inp'\n")), qPrintable(lang + r.err));
    }
    r = runWith({"convert", "--inp", "x"}, QStringLiteral("C.UTF-8"), QStringLiteral("ja"));
    QVERIFY2(r.err.startsWith(QStringLiteral("tqm4 convert: 不明なｵﾌﾟｼｮﾝ")), qPrintable(r.err));
}

void TestCli::commandsSpeakJapanese_data()
{
    // What each command says, in Japanese; option names, metavariables, the receiver's labels
    // and the messages the system fixes stay as they are.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");

    QTest::newRow("convert --help")
        << QStringList{"convert", "--help"} << 0
        << QStringList{"使い方: tqm4 convert -i IN.QM4 -o OUT.QM4\nｸﾛｰﾝ ﾌｧｲﾙを開き、ﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑと同じように保存し直します。\n",
                       "  -i, --input <IN.QM4>    開くｸﾛｰﾝ ﾌｧｲﾙ (\"-\": 標準入力)。\n"}
        << QStringList{};
    QTest::newRow("read --help") << QStringList{"read", "--help"} << 0
                                 << QStringList{"  --no-backup", "ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞにｲﾒｰｼﾞのｺﾋﾟｰを残しません。\n",
                                                "<WHAT>", "all (既定)、settings、memory"}
                                 << QStringList{};
    // A summary too long for a line is broken between Japanese characters, within 79 columns
    // (half-width katakana take one, kanji two).
    QTest::newRow("--help")
        << QStringList{"--help"} << 0
        << QStringList{"  tqm4 diff A.QM4 B.QM4\n      2 つのｸﾛｰﾝ ﾌｧｲﾙの違いを項目ごとに示します (同じﾃﾞｰﾀなら終了ｽﾃｰﾀｽ 0、違え\n      ば 4)。\n",
                       "\"No serial devices.\""}
        << QStringList{};
    QTest::newRow("convert needs") << QStringList{"convert"} << 2 << QStringList{}
                                   << QStringList{"tqm4 convert: -i IN.QM4 と -o OUT.QM4 が必要です\n"};
    QTest::newRow("diff needs") << QStringList{"diff", "in.QM4"} << 2 << QStringList{}
                                << QStringList{"tqm4 diff: 2 つのｸﾛｰﾝ ﾌｧｲﾙ A.QM4 B.QM4 が必要です\n"};
    QTest::newRow("emulate --latency") << QStringList{"emulate", "--latency", "soon"} << 2 << QStringList{}
                                       << QStringList{"tqm4 emulate: --latency はﾐﾘ秒単位の時間です\n"};
    // The group headings and the count in Japanese, the receiver's field names as it shows them.
    QTest::newRow("diff") << QStringList{"diff", "in.QM4", "other.QM4"} << 4
                          << QStringList{"--- in.QM4\n+++ other.QM4\n設定\n  Settings 1  Volume: 17 -> 30\n", " 件\n"} << QStringList{};
    QTest::newRow("diff same") << QStringList{"diff", "in.QM4", "in.QM4"} << 0
                               << QStringList{"2 つのﾌｧｲﾙのﾃﾞｰﾀは同じです。\n"} << QStringList{};
}

void TestCli::commandsSpeakJapanese()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    const test::Tqm4Run r = test::RunTqm4(args, japanese(m_dir.path()));
    const QString output = QString::fromUtf8(r.out);
    const QString errors = QString::fromUtf8(r.err);
    QCOMPARE(r.exitCode, exitCode);
    for (const QString &text : out)
        QVERIFY2(output.contains(text), qPrintable(text + QStringLiteral("\n---\n") + output));
    for (const QString &text : err)
        QVERIFY2(errors.contains(text), qPrintable(text + QStringLiteral("\n---\n") + errors));
}

void TestCli::linkStopSpeaksJapanese()
{
    // A read stopped with SIGTERM says so in Japanese, and saves nothing.
    test::Tqm4Emulator receiver({QStringLiteral("--baud"), QStringLiteral("9600")});
    if (receiver.device().isEmpty())
        QSKIP("no pseudo-terminal for the virtual receiver");
    const test::Tqm4RunOptions options = japanese(m_dir.path());
    QProcess read;
    read.setWorkingDirectory(options.workDir);
    read.setProcessEnvironment(options.environment);
    read.start(tqm4Path(), {QStringLiteral("read"), QStringLiteral("--no-backup"), QStringLiteral("--device"),
                            receiver.device(), QStringLiteral("-o"), path("stopped.QM4")});
    QVERIFY(read.waitForStarted());
    // Well inside the read of some sixteen seconds at 9600 bit/s.
    QTest::qWait(3000);
    QCOMPARE(read.state(), QProcess::Running);
    read.terminate();
    QVERIFY(read.waitForFinished(20000));
    const QString errors = QString::fromUtf8(read.readAllStandardError());
    QCOMPARE(read.exitCode(), 130);
    QVERIFY2(errors.contains(QStringLiteral("tqm4: 止めています\n")), qPrintable(errors));
    QVERIFY2(errors.endsWith(QStringLiteral("tqm4: 止めました。何も保存していません\n")), qPrintable(errors));
    QVERIFY(!QFile::exists(path("stopped.QM4")));
}

void TestCli::commandHelp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("statuses");

    QTest::newRow("check") << "check" << QStringList{"--input"} << QList<int>{0, 2, 3, 4};
    QTest::newRow("convert") << "convert" << QStringList{"--input", "--output"} << QList<int>{0, 2, 3};
    QTest::newRow("detect") << "detect" << QStringList{"[DEVICE...]"} << QList<int>{0, 1, 2, 3};
    QTest::newRow("diff") << "diff" << QStringList{"A.QM4", "B.QM4"} << QList<int>{0, 2, 3, 4};
    QTest::newRow("emulate") << "emulate"
                             << QStringList{"--input", "--baud", "--link", "--dump", "--latency", "--one-behind",
                                            "--answer-prefix", "--no-echo"}
                             << QList<int>{0, 2, 3};
    QTest::newRow("export") << "export" << QStringList{"--input", "--output"} << QList<int>{0, 2, 3};
    QTest::newRow("import") << "import" << QStringList{"--input", "--base", "--report", "--output"} << QList<int>{0, 2, 3};
    QTest::newRow("ports") << "ports" << QStringList{} << QList<int>{0, 2, 3};
    QTest::newRow("print") << "print" << QStringList{"--input", "--sections", "--output"} << QList<int>{0, 2, 3};
    QTest::newRow("read") << "read" << QStringList{"--device", "--what", "--view", "--base", "--no-backup", "--output"}
                          << QList<int>{0, 1, 2, 3, 130};
    QTest::newRow("verify") << "verify" << QStringList{"--device", "--input", "--view"} << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("write") << "write"
                           << QStringList{"--device", "--what", "--view", "--changes-since", "--no-backup", "--input"}
                           << QList<int>{0, 1, 2, 3, 4, 130};
}

void TestCli::commandHelp()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, statuses);
    const Run r = run({command, "--help"});
    QCOMPARE(r.exitCode, 0);
    // Help that was asked for goes to standard output and begins with the usage line, without a
    // message before it.
    QVERIFY2(usageLine(command).match(r.out).hasMatch() && r.out.startsWith(QStringLiteral("Usage: ")), qPrintable(r.out));
    for (const QString &option : options)
        QVERIFY2(r.out.contains(option), qPrintable(option));
    QVERIFY(r.out.contains(QStringLiteral("--help")));
    QList<int> listed;
    // The first word of each line is the number: "  4  differences" gives 4. A continuation line
    // that begins with a word would give 0, because toInt() returns 0 for text, and the comparison
    // would fail; each status therefore has to fit on one line.
    for (const QString &line : section(r.out, QStringLiteral("Exit status:")))
        listed << line.trimmed().section(QLatin1Char(' '), 0, 0).toInt();
    QCOMPARE(listed, statuses);
    // "tqm4 help COMMAND" says the same, and the usage line matches the overview's.
    QCOMPARE(run({"help", command}).out, r.out);
    // The first line without "Usage: " must appear in the overview as a full line indented by two
    // blanks, so a change to a command's usage has to reach both texts.
    const QString usage = r.out.section(QLatin1Char('\n'), 0, 0).mid(QStringLiteral("Usage: ").size());
    QVERIFY2(run({"--help"}).out.contains(QStringLiteral("  ") + usage + QLatin1Char('\n')), qPrintable(usage));
}

void TestCli::topLevel()
{
    Run r = run({"--version"});
    QCOMPARE(r.exitCode, 0);
    // Two or three numbers and one line end, nothing else. The number itself is left open, so a
    // new version does not need a change here.
    QVERIFY2(QRegularExpression(QStringLiteral("^tqm4 \\d+\\.\\d+(\\.\\d+)?\\n$")).match(r.out).hasMatch(), qPrintable(r.out));

    r = run({"--help"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Usage: tqm4 COMMAND")));
    // Keeps the overview readable in a terminal of 100 columns.
    for (const QString &line : r.out.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 100, qPrintable(line));

    // Without arguments: the short usage and where the help is, on standard error.
    r = run({});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("Usage: tqm4 COMMAND [OPTIONS]\nTry 'tqm4 --help'.\n"));

    r = run({"frobnicate"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("unknown command 'frobnicate'")), qPrintable(r.err));
    // The leading line end in the expected text means that the message stands on a line of its own
    // before the short usage.
    QVERIFY2(r.err.endsWith(QStringLiteral("\nUsage: tqm4 COMMAND [OPTIONS]\nTry 'tqm4 --help'.\n")), qPrintable(r.err));
    r = run({"--frobnicate"});
    QCOMPARE(r.exitCode, 2);
    // In the place of a command the word is quoted as it was typed, dashes included, unlike an
    // unknown option after a command, which is quoted without them.
    QVERIFY2(r.err.contains(QStringLiteral("'--frobnicate'")), qPrintable(r.err));
    QVERIFY2(r.err.endsWith(QStringLiteral("\nUsage: tqm4 COMMAND [OPTIONS]\nTry 'tqm4 --help'.\n")), qPrintable(r.err));
    // Asking for help on a command that does not exist is a usage error too, not a reason to show
    // the overview.
    QCOMPARE(run({"help", "frobnicate"}).exitCode, 2);
}

void TestCli::exitStatusesAreOneList()
{
    // The overview lists every status once, in order, and the README shows the same lines.
    const Run r = run({"--help"});
    const QStringList statuses = section(r.out, QStringLiteral("Exit status:"));
    QStringList numbers;
    for (const QString &line : statuses)
        numbers << line.trimmed().section(QLatin1Char(' '), 0, 0);
    // This is the union of the statuses in commandHelp_data(). A status added to a command must be
    // added here and in the README as well.
    QCOMPARE(numbers, QStringList({"0", "1", "2", "3", "4", "130"}));
    // Exactly one line explains status 4 and names the commands that use it.
    QVERIFY(statuses.filter(QStringLiteral("differences found (check, diff, verify; write --changes-since")).size() == 1);

    // TQM4_TEST_DATA points to a folder two levels below the top of the source tree, where the
    // README is.
    QFile readme(QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../../README.md")));
    QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.fileName()));
    const QString text = QString::fromUtf8(readme.readAll());
    // The lines are compared with their indentation and spacing, as one block directly under the
    // heading. The final line end makes sure that the last line is matched whole and not just its
    // beginning.
    QVERIFY2(text.contains(QStringLiteral("Exit status:\n") + statuses.join(QLatin1Char('\n')) + QLatin1Char('\n')),
             "README.md shows the exit statuses of tqm4 --help");
}

void TestCli::optionFormsKept()
{
    // Long forms with "=", short forms, and the options after the file names.
    Run r = run({"print", "--input=" + path("in.QM4"), "--sections=vfo", "--output=vfo.txt"});
    QCOMPARE(r.exitCode, 0);
    QFile vfo(path("vfo.txt"));
    QVERIFY(vfo.open(QIODevice::ReadOnly));
    const QByteArray listing = vfo.readAll();
    QVERIFY(!listing.isEmpty());
    // Without an output option the listing goes to standard output, and it must be the same as the
    // one in the file.
    r = run({"print", "-i", path("in.QM4"), "--sections", "vfo"});
    QCOMPARE(r.exitCode, 0);
    // run() has decoded the output, so it is turned back into UTF-8 to compare it with the bytes
    // of the file.
    QCOMPARE(r.out.toUtf8(), listing);

    // A file compared with itself has no differences, so the status is 0 and not 4.
    r = run({"diff", path("in.QM4"), path("in.QM4")});
    QCOMPARE(r.exitCode, 0);
    // The output option comes before the input here; the order must not matter.
    r = run({"convert", "-o", "copy.QM4", "-i", path("in.QM4")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFile::exists(path("copy.QM4")));
}

void TestCli::manPageAndCompletionKnowEveryOption()
{
    // Every command and every option its --help shows is in the manual page, and the bash
    // completion offers it for that command.
    const QString source = QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../.."));
    QFile manFile(source + QStringLiteral("/packaging/man/tqm4.1"));
    QFile completionFile(source + QStringLiteral("/packaging/completion/tqm4"));
    QVERIFY(manFile.open(QIODevice::ReadOnly));
    QVERIFY(completionFile.open(QIODevice::ReadOnly));
    // In roff a minus is written "\-".
    const QString man = QString::fromUtf8(manFile.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QString completion = QString::fromUtf8(completionFile.readAll());

    // Finds the command lines of the overview by their two blanks of indentation. "Usage: tqm4
    // COMMAND" does not match, as it starts differently and the name must be in small letters.
    const QRegularExpression overviewLine(QStringLiteral("^  tqm4 ([a-z]+)( |$)"));
    QStringList names;
    for (const QString &line : run({"--help"}).out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = overviewLine.match(line);
        if (m.hasMatch())
            names << m.captured(1);
    }
    // The same twelve commands that commandHelp_data() lists. The count also makes sure that the
    // loop below has something to check: if the layout of the overview changed and no line
    // matched, the test would otherwise pass without testing anything. A new command needs a new
    // number here.
    QCOMPARE(names.size(), 12);
    // This reads the completion script as text, so the script must keep the form local
    // commands="..." with single blanks between the names. In another form the capture is empty
    // and the first command fails.
    const QRegularExpression commandsLine(QStringLiteral("local commands=\"([^\"]*)\""));
    const QStringList completedCommands = commandsLine.match(completion).captured(1).split(QLatin1Char(' '));
    // The lookbehind refuses a match that starts inside a word or after another dash, so
    // --changes-since is found once and whole. At least two characters must follow the dashes.
    const QRegularExpression longOption(QStringLiteral("(?<![\\w-])--[a-z][a-z-]+"));
    for (const QString &name : names) {
        QVERIFY2(completedCommands.contains(name), qPrintable(name));
        // The three ways an entry may begin in the roff source: bold by \fB, or by the macros .BI
        // and .B. Each stands directly under .TP, so a mere mention of the command in running text
        // does not count.
        QVERIFY2(man.contains(QStringLiteral(".TP\n\\fB") + name) || man.contains(QStringLiteral(".TP\n.BI \"") + name)
                     || man.contains(QStringLiteral(".TP\n.B ") + name),
                 qPrintable(name + QStringLiteral(" in the manual page")));
        // Picks the branch of the script for this command, written as check) options="...". The \b
        // keeps the name from matching the end of a longer word.
        const QRegularExpression optionsLine(QStringLiteral("\\b%1\\) options=\"([^\"]*)\"").arg(name));
        const QStringList completed = optionsLine.match(completion).captured(1).split(QLatin1Char(' '));
        const QString help = run({name, "--help"}).out;
        // Only the block from "Options:" to the next blank line is searched, so options mentioned
        // in the usage line or in the notes below are not taken up.
        const QString optionsPart = help.section(QStringLiteral("Options:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        QRegularExpressionMatchIterator it = longOption.globalMatch(optionsPart);
        while (it.hasNext()) {
            const QString option = it.next().captured(0);
            // --help is common to all commands and need not be listed for each of them.
            if (option == QLatin1String("--help"))
                continue;
            // The completion must offer the option for this very command, whereas the manual page
            // is searched as a whole.
            QVERIFY2(completed.contains(option), qPrintable(name + QLatin1Char(' ') + option + QStringLiteral(" in the completion")));
            QVERIFY2(man.contains(option), qPrintable(option + QStringLiteral(" in the manual page")));
        }
    }
}

void TestCli::desktopManPageKnowsEveryOption()
{
    const QString program = QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(QStringLiteral("tqm4clone"));
    if (!QFile::exists(program))
        QSKIP("tqm4clone not built");
    QFile manFile(QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../../packaging/man/tqm4clone.1")));
    QVERIFY(manFile.open(QIODevice::ReadOnly));
    const QString man = QString::fromUtf8(manFile.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform plugin draws to memory, so the program can print its help on a
    // machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(60000));
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    // Guards the loop below: if the program failed to start, its output would be empty, no option
    // would be found and the test would pass for nothing.
    QVERIFY2(help.contains(QStringLiteral("--device")), qPrintable(help));
    const QRegularExpression longOption(QStringLiteral("(?<![\\w-])--[a-z][a-z-]+"));
    QRegularExpressionMatchIterator it = longOption.globalMatch(help);
    while (it.hasNext()) {
        const QString option = it.next().captured(0);
        if (option != QLatin1String("--help-all")) // Qt's own
            QVERIFY2(man.contains(option), qPrintable(option + QStringLiteral(" in tqm4clone.1")));
    }
}

namespace {
// The environment of a shell where the display is `display` (empty: none), with neither
// a runtime folder nor a platform chosen.
QProcessEnvironment displayEnvironment(const QString &display, const QString &platform = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment, such as PATH, stays. QT_LOGGING_RULES goes as well because
    // rules set by the user could hide or add Qt messages, and the tests expect standard error to
    // be empty.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "QT_LOGGING_RULES"})
        env.remove(QLatin1String(name));
    // An empty argument leaves the variable unset, which is not the same as setting it to an empty
    // text.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return env;
}
} // namespace

void TestCli::completionKeepsNamesWhole_data()
{
    QTest::addColumn<bool>("library");    // with the bash-completion package's helpers
    QTest::addColumn<QString>("line");     // what was typed
    QTest::addColumn<QStringList>("words"); // as bash splits it (at blanks and "=")
    QTest::addColumn<QStringList>("expected");

    for (const bool library : {false, true}) {
        const QString with = library ? QStringLiteral(" (bash-completion)") : QString();
        auto row = [&](const char *name) { return (QLatin1String(name) + with).toUtf8(); };
        QTest::newRow(row("file with a blank").constData()) << library << "tqm4 check -i my"
                                                << QStringList{"tqm4", "check", "-i", "my"}
                                                << QStringList{"my list.QM4"};
        QTest::newRow(row("escaped blank").constData()) << library << "tqm4 convert -i my\\ l"
                                            << QStringList{"tqm4", "convert", "-i", "my\\ l"}
                                            << QStringList{"my list.QM4"};
        QTest::newRow(row("--input=").constData()) << library << "tqm4 print --input=my"
                                       << QStringList{"tqm4", "print", "--input", "=", "my"}
                                       << QStringList{"my list.QM4"};
        QTest::newRow(row("--input= nothing yet").constData()) << library << "tqm4 import --input="
                                                   << QStringList{"tqm4", "import", "--input", "="}
                                                   << QStringList{"my sheet.csv", "sub folder"};
        QTest::newRow(row("--what=").constData()) << library << "tqm4 read --what=se"
                                      << QStringList{"tqm4", "read", "--what", "=", "se"} << QStringList{"settings"};
        QTest::newRow(row("--sections= list").constData()) << library << "tqm4 print --sections=settings,v"
                                               << QStringList{"tqm4", "print", "--sections", "=", "settings,v"}
                                               << QStringList{"settings,vfo"};
        QTest::newRow(row("diff").constData()) << library << "tqm4 diff my" << QStringList{"tqm4", "diff", "my"}
                                   << QStringList{"my list.QM4"};
        QTest::newRow(row("options").constData()) << library << "tqm4 check --in" << QStringList{"tqm4", "check", "--in"}
                                      << QStringList{"--input"};
        // Nothing chosen is offered again.
        QTest::newRow(row("--sections= after one").constData())
            << library << "tqm4 print --sections=settings," << QStringList{"tqm4", "print", "--sections", "=", "settings,"}
            << QStringList{"settings,vfo", "settings,memory"};
        QTest::newRow(row("--sections after two").constData())
            << library << "tqm4 print --sections vfo,memory," << QStringList{"tqm4", "print", "--sections", "vfo,memory,"}
            << QStringList{"vfo,memory,settings"};
        QTest::newRow(row("--sections all chosen").constData())
            << library << "tqm4 print --sections vfo,memory,settings,"
            << QStringList{"tqm4", "print", "--sections", "vfo,memory,settings,"} << QStringList{};
        QTest::newRow(row("options given").constData())
            << library << "tqm4 convert -i my\\ list.QM4 -" << QStringList{"tqm4", "convert", "-i", "my\\ list.QM4", "-"}
            << QStringList{"-o", "--output", "-h", "--help"};
        QTest::newRow(row("long option given with =").constData())
            << library << "tqm4 print --input=my\\ list.QM4 --sections=vfo --"
            << QStringList{"tqm4", "print", "--input", "=", "my\\ list.QM4", "--sections", "=", "vfo", "--"}
            << QStringList{"--output", "--help"};
        // The devices of a device folder of the test's own ("@DEV@").
        QTest::newRow(row("stable device name").constData())
            << library << "tqm4 read --device @DEV@/t" << QStringList{"tqm4", "read", "--device", "@DEV@/t"}
            << QStringList{"@DEV@/tqm4", "@DEV@/ttyUSB0"};
        QTest::newRow(row("device named once").constData())
            << library << "tqm4 detect @DEV@/tqm4 @DEV@/" << QStringList{"tqm4", "detect", "@DEV@/tqm4", "@DEV@/"}
            << QStringList{"@DEV@/ttyUSB0"};
    }
}

// Bash completion keeps names with blanks as one name, and completes the values of
// "--option=value" as those of "--option value".
void TestCli::completionKeepsNamesWhole()
{
    QFETCH(bool, library);
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("no bash");
    if (library && !QFile::exists(QStringLiteral("/usr/share/bash-completion/bash_completion")))
        QSKIP("the bash-completion package is not installed");
    const QString completion = QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../../packaging/completion/tqm4"));
    QTemporaryDir dir;
    for (const char *name : {"my list.QM4", "my sheet.csv", "other.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub folder")));
    // A device folder with the stable name of the udev rule and a USB cable.
    QTemporaryDir devices;
    const QString dev = devices.path();
    for (const char *name : {"tqm4", "ttyUSB0"}) {
        QFile f(dev + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    line.replace(QStringLiteral("@DEV@"), dev);
    for (QString &word : words)
        word.replace(QStringLiteral("@DEV@"), dev);
    for (QString &word : expected)
        word.replace(QStringLiteral("@DEV@"), dev);
    const QString script = QStringLiteral(
        "library=$1; completion=$2; COMP_LINE=$3; _tqm4_dev=$4; shift 4\n"
        "[ \"$library\" = 1 ] && . /usr/share/bash-completion/bash_completion\n"
        ". \"$completion\"\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_POINT=${#COMP_LINE}\n"
        "_tqm4 tqm4 \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\" 2>/dev/null\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(bash, QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                                    library ? QStringLiteral("1") : QStringLiteral("0"), completion, line, dev} + words);
    QVERIFY(process.waitForFinished(30000));
    QStringList replies = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    replies.sort();
    expected.sort();
    QCOMPARE(replies, expected);
}

void TestCli::anyDisplayOrNone_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    // An X display nobody answers on, as in a stale ssh or tmux session.
    QTest::newRow("unreachable display") << ":4711" << "";
    // With xcb asked for by name Qt would have to reach the X server, so a command that loaded the
    // platform as the user set it would fail here.
    QTest::newRow("unreachable display, X platform chosen") << ":4711" << "xcb";
    QTest::newRow("no display") << "" << "";
}

// Every command runs whatever the display, and Qt says nothing about the platform or the
// runtime folder: the PDF listing (which paints) as much as the text commands.
void TestCli::anyDisplayOrNone()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    // The runs are chosen to end with 0: the files exist, and diff compares a file with itself.
    // Any other status is then due to the display.
    const QList<QStringList> commands = {
        {"print", "-i", path("in.QM4"), "-o", "list.pdf"},
        {"print", "-i", path("in.QM4"), "--sections", "vfo"},
        {"export", "-i", path("in.QM4"), "-o", "list.csv"},
        {"check", "-i", path("other.QM4")},
        {"diff", path("in.QM4"), path("in.QM4")},
        {"--version"},
    };
    for (const QStringList &args : commands) {
        test::Tqm4RunOptions options;
        options.workDir = m_dir.path();
        // A fresh environment for each run, so nothing set in the shell that started the tests
        // gets through.
        options.environment = displayEnvironment(display, platform);
        options.timeoutMs = 60000;
        const test::Tqm4Run r = test::RunTqm4(args, options);
        QVERIFY2(r.exitCode == 0, qPrintable(args.join(' ') + QStringLiteral(": exit %1\n").arg(r.exitCode) + r.err));
        // Status 0 is not enough: a warning from Qt on standard error fails the row as well.
        QVERIFY2(r.err.isEmpty(), qPrintable(args.join(' ') + QStringLiteral(": ") + r.err));
    }
    QFile pdf(path("list.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so the painting really produced a document and not
    // just an empty file.
    QVERIFY(pdf.read(5) == "%PDF-");
}

// tools/run.sh without a display does the main job on the command line against the virtual
// receiver, end to end, and ends (rather than starting a window nobody can see).
void TestCli::runScriptWithoutDisplay()
{
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("no bash");
    const QString bin = qEnvironmentVariable("TQM4_BIN_DIR");
    const QString script = QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../../tools/run.sh"));
    QProcess process;
    // An empty display and no platform: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are all unset
    // for the script.
    QProcessEnvironment env = displayEnvironment(QString());
    env.insert(QStringLiteral("TQM4_NO_BUILD"), QStringLiteral("1"));
    // The script is pointed at the folder with the tested programs. It also puts its results
    // there, as the path of receiver.QM4 below shows, and not in m_dir.
    env.insert(QStringLiteral("TQM4_BUILD_DIR"), QDir(bin).absolutePath());
    env.insert(QStringLiteral("TQM4_DEMO_BAUD"), QStringLiteral("0"));
    process.setProcessEnvironment(env);
    process.start(bash, {script});
    QVERIFY(process.waitForFinished(120000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Checked before the exit code, which QProcess gives a meaning only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, qPrintable(out + err));
    const QString file = QDir(bin).absoluteFilePath(QStringLiteral("run/receiver.QM4"));
    // The script prints the absolute path, so the expected text is built from an absolute one too.
    QVERIFY2(out.contains(QStringLiteral("The whole memory of the virtual receiver is in %1.").arg(file)), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("tqm4clone ") + file), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Settings\n")), qPrintable(out));   // the listing's start
    QVERIFY2(out.contains(QStringLiteral("No problems found.")), qPrintable(out)); // the check
    // The messages alone do not prove the transfer; the file must also open as a clone file.
    CloneImage read = StartupImage();
    QCOMPARE(OpenCloneFile(read, file), FileResult::Ok);
}

void TestCli::desktopOptionsNeedNoDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("unreachable display") << ":4711";
    QTest::newRow("no display") << "";
}

// The desktop program reads its options before it needs a display: --help and --version
// print and end with 0, a wrong option ends with 2 and its message on standard error.
void TestCli::desktopOptionsNeedNoDisplay()
{
    QFETCH(QString, display);
    const QString program = QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(QStringLiteral("tqm4clone"));
    if (!QFile::exists(program))
        QSKIP("tqm4clone not built");
    auto runDesktop = [&](const QStringList &args) {
        QProcess process;
        process.setProcessEnvironment(displayEnvironment(display));
        process.start(program, args);
        Run r;
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            r.exitCode = process.exitCode();
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    };
    Run r = runDesktop({"--version"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("tqm4clone " TQM4_VERSION "\n"));
    QCOMPARE(r.err, QString());
    r = runDesktop({"--help"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("Usage: tqm4clone ")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("--demo")), qPrintable(r.out));
    QCOMPARE(r.err, QString());
    r = runDesktop({"--frobnicate"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(QStringLiteral("frobnicate")), qPrintable(r.err));
    QVERIFY2(r.err.endsWith(QStringLiteral("Try 'tqm4clone --help'.\n")), qPrintable(r.err));
    // Qt's own options are Qt's: not refused as unknown.
    r = runDesktop({"-style", "fusion", "--version"});
    QCOMPARE(r.exitCode, 0);
}

// The test itself needs no display: the programs run as separate processes with environments of
// their own.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
