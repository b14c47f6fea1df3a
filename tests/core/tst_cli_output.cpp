// SPDX-License-Identifier: GPL-3.0-or-later
// Where tqm4 writes: "-" is standard output; a failed write or flush of standard output is
// an error with its own message and exit status 3; a file that cannot be read or written
// is named in the message; a FIFO is written in place.

#include "cli_support.h"
#include "files/clonefile.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace tqm4;

namespace {

// Outcome of one finished tqm4 process, filled by runIn. Standard output stays raw bytes because
// the tests compare it byte for byte with files; standard error is decoded as UTF-8 because it is
// only searched for message text.
struct Run {
    // No test expects -1, so a Run that was never filled in cannot pass for a success (0), a
    // reported result (4) or a file error (3).
    int exitCode = -1;
    QByteArray out;
    QString err;
};

QString tqm4Path()
{
    return test::Tqm4Program();
}

// The program's temporary files (the PDF before it is whole) go to a folder of the test's
// own, away from other tests that watch the system's.
QProcessEnvironment childEnvironment(const QString &workDir)
{
    // Starts from the full system environment so that the child still finds its libraries and
    // locale; only TMPDIR is replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString temp = QDir(workDir).filePath(QStringLiteral("tmp"));
    // mkpath also succeeds when the folder is already there, so each run can call this.
    // pdfOnFullDisk later lists this same folder to see that nothing was left in it.
    QDir().mkpath(temp);
    env.insert(QStringLiteral("TMPDIR"), temp);
    return env;
}

// Runs tqm4 in the folder; standard output goes to `stdoutFile`, standard input comes from
// `stdinFile` when given.
Run runIn(const QString &workDir, const QStringList &args, const QString &stdoutFile = {},
          const QString &stdinFile = {})
{
    test::Tqm4RunOptions options;
    options.workDir = workDir;
    options.environment = childEnvironment(workDir);
    options.stdoutFile = stdoutFile;
    options.stdinFile = stdinFile;
    // One minute for each command, so a child that hangs ends in a failed test and not in a stuck
    // one.
    options.timeoutMs = 60000;
    const test::Tqm4Run r = test::RunTqm4(args, options);
    return {r.exitCode, r.out, QString::fromUtf8(r.err)};
}

// Whole content of a file. An unreadable file gives the marker "<missing>" and not an empty array,
// so a comparison can tell it from an empty file and shows it in the failure text.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Every test method with a _data partner runs once for each row the partner adds, and reads the
// row's columns with QFETCH by name and type. The rows rely on the input files that initTestCase
// leaves in m_dir, so those files must not be changed by a test.
class TestCliOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dashIsStandardOutput_data();
    void dashIsStandardOutput();
    void dashIsStandardInput_data();
    void dashIsStandardInput();
    void standardOutputErrors_data();
    void standardOutputErrors();
    void failingFileIsNamed_data();
    void failingFileIsNamed();
    void fifoWrittenInPlace_data();
    void fifoWrittenInPlace();
    void pdfOnFullDisk();

private:
    // Runs tqm4 with m_dir as its working folder. That is why rows can give bare output names such
    // as "f.csv" and the tests then look for them with m_dir.filePath().
    Run run(const QStringList &args, const QString &stdoutFile = {}, const QString &stdinFile = {})
    {
        return runIn(m_dir.path(), args, stdoutFile, stdinFile);
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Holds all inputs and outputs of the class, and is removed with its content when the test
    // object goes.
    QTemporaryDir m_dir;
};

// Qt Test calls this once before the other tests. A skip or a failure here keeps them all from
// running, so they can take the input files for granted.
void TestCliOutput::initTestCase()
{
    if (!QFile::exists(tqm4Path()))
        QSKIP("tqm4 not built (TQM4_BIN_DIR)");
    QVERIFY(m_dir.isValid());
    CloneImage full = testing::FullImage();
    // in.QM4 is the main input of nearly all rows, and has to exist before the three exports below
    // read it.
    QCOMPARE(SaveCloneFile(full, path("in.QM4")), FileResult::Ok);
    // Two search-pass channels on one frequency: "tqm4 check" has something to say.
    CloneImage twice = StartupImage();
    // Both channels get 145.5, so the image holds a duplicate. As it also differs from in.QM4, it
    // serves as the other side of the diff rows.
    testing::SetChannel(twice, 1100, 145.5);
    testing::SetChannel(twice, 1101, 145.5);
    QCOMPARE(SaveCloneFile(twice, path("twice.QM4")), FileResult::Ok);
    QFile damaged(path("damaged.QM4"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The first line looks like the start of a clone file, but the data after it is far too short.
    // The file therefore opens well and fails while it is parsed, which gives "Data Error" and not
    // "File Open Error" in failingFileIsNamed.
    damaged.write("Quorix  TQ-M4  Clone  File Start\r\nshort\r\n");
    damaged.close();
    // The import inputs are made by the program itself, one in each format, so that every import
    // row has a file in the format it names.
    QCOMPARE(run({"export", "-i", path("in.QM4"), "-o", path("in.csv")}).exitCode, 0);
    QCOMPARE(run({"export", "--format", "channel-list", "-i", path("in.QM4"), "-o", path("in-list.csv")}).exitCode, 0);
    QCOMPARE(run({"export", "--format", "gqrx", "-i", path("in.QM4"), "-o", path("in-gqrx.csv")}).exitCode, 0);
}

// Each row gives one command twice, once writing to standard output and once to a file, and the
// name of the file whose content must equal that output.
void TestCliOutput::dashIsStandardOutput_data()
{
    QTest::addColumn<QStringList>("toStdout");
    QTest::addColumn<QStringList>("toFile");
    QTest::addColumn<QString>("file");

    const QString in = path("in.QM4");
    QTest::newRow("export") << QStringList{"export", "-i", in, "-o", "-"} << QStringList{"export", "-i", in, "-o", "f.csv"}
                            << "f.csv";
    QTest::newRow("convert") << QStringList{"convert", "-i", in, "-o", "-"}
                             << QStringList{"convert", "-i", in, "-o", "f.QM4"} << "f.QM4";
    QTest::newRow("print -o -") << QStringList{"print", "-i", in, "-o", "-"} << QStringList{"print", "-i", in, "-o", "f.txt"}
                                << "f.txt";
    // Without -o, print writes to standard output, so this row needs no "-".
    QTest::newRow("print") << QStringList{"print", "-i", in, "--sections", "memory"}
                           << QStringList{"print", "-i", in, "--sections", "memory", "-o", "m.txt"} << "m.txt";
    QTest::newRow("import -o -") << QStringList{"import", "-i", path("in.csv"), "-o", "-"}
                                 << QStringList{"import", "-i", path("in.csv"), "-o", "i.QM4"} << "i.QM4";
    // Only the report goes to standard output here; the image goes to a file, or the two would be
    // mixed in one stream.
    QTest::newRow("import --report -")
        << QStringList{"import", "-i", path("in.csv"), "--report", "-", "-o", "a.QM4"}
        << QStringList{"import", "-i", path("in.csv"), "--report", "r.txt", "-o", "b.QM4"} << "r.txt";
}

void TestCliOutput::dashIsStandardOutput()
{
    QFETCH(QStringList, toStdout);
    QFETCH(QStringList, toFile);
    QFETCH(QString, file);
    const Run piped = run(toStdout);
    QCOMPARE(piped.exitCode, 0);
    // Messages belong on standard error, and a successful run must have none, so nothing but the
    // data can reach a pipe.
    QVERIFY2(piped.err.isEmpty(), qPrintable(piped.err));
    QCOMPARE(run(toFile).exitCode, 0);
    const QByteArray written = readAll(m_dir.filePath(file));
    // More than 100 bytes rules out two empty outputs that would compare equal, and also the
    // 9-byte "<missing>" marker of readAll.
    QVERIFY(written.size() > 100);
    QCOMPARE(piped.out, written);
    QVERIFY(!QFileInfo::exists(path("-"))); // no file named "-"
}

// Each row pairs a command that reads "-" with the same command given the file by name. Exit
// status 4 is what check and diff return here when they have something to report; the converting
// commands return 0.
void TestCliOutput::dashIsStandardInput_data()
{
    QTest::addColumn<QStringList>("fromStdin");
    QTest::addColumn<QString>("stdinFile");
    QTest::addColumn<QStringList>("fromFile");
    QTest::addColumn<int>("exitCode");

    const QString in = path("in.QM4");
    const QString twice = path("twice.QM4");
    QTest::newRow("check") << QStringList{"check", "-i", "-"} << twice << QStringList{"check", "-i", twice} << 4;
    QTest::newRow("check --input=-") << QStringList{"check", "--input=-"} << in << QStringList{"check", "-i", in} << 4;
    QTest::newRow("convert") << QStringList{"convert", "-i", "-", "-o", "-"} << in
                             << QStringList{"convert", "-i", in, "-o", "-"} << 0;
    QTest::newRow("export") << QStringList{"export", "-i", "-", "-o", "-"} << in
                            << QStringList{"export", "-i", in, "-o", "-"} << 0;
    QTest::newRow("print") << QStringList{"print", "-i", "-"} << in << QStringList{"print", "-i", in} << 0;
    // The two diff rows put "-" on either side. In both, the direct run compares twice with in, so
    // their expected text differs only in which path is replaced by "-".
    QTest::newRow("diff first") << QStringList{"diff", "-", in} << twice << QStringList{"diff", twice, in} << 4;
    QTest::newRow("diff second") << QStringList{"diff", twice, "-"} << in << QStringList{"diff", twice, in} << 4;
    // (An empty CSV file imports nothing, from a file as from standard input.)
    QTest::newRow("import") << QStringList{"import", "-i", "-", "-o", "-"} << path("in.csv")
                            << QStringList{"import", "-i", path("in.csv"), "-o", "-"} << 0;
    // The CSV comes from its file, and only the base image is read from standard input.
    QTest::newRow("import --base") << QStringList{"import", "-i", path("in.csv"), "--base", "-", "-o", "-"} << twice
                                   << QStringList{"import", "-i", path("in.csv"), "--base", twice, "-o", "-"} << 0;
    QTest::newRow("import a channel list")
        << QStringList{"import", "--format", "channel-list", "-i", "-", "-o", "-"} << path("in-list.csv")
        << QStringList{"import", "--format", "channel-list", "-i", path("in-list.csv"), "-o", "-"} << 0;
    QTest::newRow("import gqrx bookmarks")
        << QStringList{"import", "--format", "gqrx", "-i", "-", "-o", "-"} << path("in-gqrx.csv")
        << QStringList{"import", "--format", "gqrx", "-i", path("in-gqrx.csv"), "-o", "-"} << 0;
}

// "-" as an input is standard input: the same output as from the file itself (a diff
// names "-" for that side), and no file named "-" is looked for.
void TestCliOutput::dashIsStandardInput()
{
    QFETCH(QStringList, fromStdin);
    QFETCH(QString, stdinFile);
    QFETCH(QStringList, fromFile);
    QFETCH(int, exitCode);
    const Run piped = run(fromStdin, {}, stdinFile);
    QVERIFY2(piped.err.isEmpty(), qPrintable(piped.err));
    QCOMPARE(piped.exitCode, exitCode);
    const Run direct = run(fromFile);
    QCOMPARE(direct.exitCode, exitCode);
    // A diff prints the names of its two sides, so the path of the piped file has to become "-"
    // before the texts can match. In "diff first" the path of twice.QM4 is replaced and that of
    // in.QM4 stays. The other commands must print the same bytes without any change.
    QByteArray expected = direct.out;
    if (fromStdin.first() == QLatin1String("diff"))
        expected.replace(QFile::encodeName(stdinFile), "-");
    QCOMPARE(piped.out, expected);
    // Keeps two nearly empty outputs from passing as equal.
    QVERIFY(piped.out.size() > 10);

    // Nothing on standard input: the clone file ends before it has begun, and the message
    // names standard input. (An empty CSV file or bookmarks file is an empty list.)
    if (QTest::currentDataTag() == QLatin1String("import") || QTest::currentDataTag() == QLatin1String("import gqrx bookmarks"))
        return;
    // The tags are compared whole, so "import --base" and "import a channel list" do get here, and
    // must fail on empty input like the clone file readers.
    const Run empty = run(fromStdin, {}, QStringLiteral("/dev/null"));
    QCOMPARE(empty.exitCode, 3);
    QVERIFY2(empty.err.startsWith(QStringLiteral("tqm4: standard input: ")), qPrintable(empty.err));
    // Many of these rows also write to "-"; a failed read must not be blamed on the output side.
    QVERIFY2(!empty.err.contains(QStringLiteral("standard output")), qPrintable(empty.err));
}

// Every row must print at least something, since without a byte to write there would be no error
// to see. This includes the diff of two identical files and the help and version texts.
void TestCliOutput::standardOutputErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("alsoWritten"); // an output file the command still writes

    const QString in = path("in.QM4");
    QTest::newRow("print") << QStringList{"print", "-i", in} << "";
    QTest::newRow("print -o -") << QStringList{"print", "-i", in, "-o", "-"} << "";
    QTest::newRow("export -o -") << QStringList{"export", "-i", in, "-o", "-"} << "";
    QTest::newRow("convert -o -") << QStringList{"convert", "-i", in, "-o", "-"} << "";
    QTest::newRow("check") << QStringList{"check", "-i", path("twice.QM4")} << "";
    QTest::newRow("diff same") << QStringList{"diff", in, in} << "";
    QTest::newRow("diff differ") << QStringList{"diff", in, path("twice.QM4")} << "";
    // The image goes to a file of its own, so a report that cannot be written must not stop it
    // from being saved.
    QTest::newRow("import --report -") << QStringList{"import", "-i", path("in.csv"), "--report", "-", "-o", "rep.QM4"}
                                       << "rep.QM4";
    QTest::newRow("--help") << QStringList{"--help"} << "";
    QTest::newRow("--version") << QStringList{"--version"} << "";
    QTest::newRow("diff --help") << QStringList{"diff", "--help"} << "";
}

void TestCliOutput::standardOutputErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, alsoWritten);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    // Opening /dev/full works, but each write to it fails with "No space left on device", as on a
    // full disk.
    const Run r = run(args, QStringLiteral("/dev/full"));
    // The write error outranks the command's own result: check on twice.QM4 returns 4 when its
    // output can be written, and 3 here.
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(QStringLiteral("tqm4: standard output: write error: ")), qPrintable(r.err));
    // Exactly one mention, so that a failed write followed by a failed flush is not reported
    // twice.
    QCOMPARE(r.err.count(QStringLiteral("standard output")), 1);
    if (!alsoWritten.isEmpty())
        QVERIFY(QFileInfo::exists(m_dir.filePath(alsoWritten)));
}

// The message column leaves out the "tqm4: " prefix, which the test adds. notWritten names an
// output that must not appear after the failure; it is empty where the row makes no such claim.
void TestCliOutput::failingFileIsNamed_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notWritten");

    const QString in = path("in.QM4");
    const QString missing = path("missing.QM4");
    const QString damaged = path("damaged.QM4");
    // The parent folders do not exist, so creating the output fails. Each row appends its own
    // extension, as in "out.pdf", to reach the writer of that format.
    const QString nowhere = path("no/such/folder/out");
    QTest::newRow("convert: missing input") << QStringList{"convert", "-i", missing, "-o", "c1.QM4"}
                                            << missing + ": File Open Error (No such file or directory)" << "c1.QM4";
    QTest::newRow("convert: damaged input") << QStringList{"convert", "-i", damaged, "-o", "c2.QM4"}
                                            << damaged + ": Data Error" << "c2.QM4";
    QTest::newRow("convert: output") << QStringList{"convert", "-i", in, "-o", nowhere + ".QM4"}
                                     << nowhere + ".QM4: File Open Error (No such file or directory)" << "";
    QTest::newRow("export: missing input") << QStringList{"export", "-i", missing, "-o", "e1.csv"}
                                           << missing + ": File Open Error (No such file or directory)" << "e1.csv";
    QTest::newRow("export: damaged input") << QStringList{"export", "-i", damaged, "-o", "e2.csv"}
                                           << damaged + ": Data Error" << "e2.csv";
    QTest::newRow("export: output") << QStringList{"export", "-i", in, "-o", nowhere + ".csv"}
                                    << nowhere + ".csv: File Open Error (No such file or directory)" << "";
    QTest::newRow("print: damaged input") << QStringList{"print", "-i", damaged, "-o", "p1.txt"}
                                          << damaged + ": Data Error" << "p1.txt";
    QTest::newRow("print: text output") << QStringList{"print", "-i", in, "-o", nowhere + ".txt"}
                                        << nowhere + ".txt: File Open Error (No such file or directory)" << "";
    QTest::newRow("print: PDF output") << QStringList{"print", "-i", in, "-o", nowhere + ".pdf"}
                                       << nowhere + ".pdf: File Open Error (No such file or directory)" << "";
    QTest::newRow("import: base") << QStringList{"import", "-i", path("in.csv"), "--base", damaged, "-o", "i1.QM4"}
                                  << damaged + ": Data Error" << "i1.QM4";
    QTest::newRow("import: report") << QStringList{"import", "-i", path("in.csv"), "--report", nowhere + ".txt", "-o", "i2.QM4"}
                                    << nowhere + ".txt: File Open Error (No such file or directory)" << "";
    // The system's reason follows the message, for reads and writes alike.
    QTest::newRow("export: full disk") << QStringList{"export", "-i", in, "-o", "/dev/full"}
                                       << "/dev/full: File Open Error (No space left on device)" << "";
    QTest::newRow("print: full disk") << QStringList{"print", "-i", in, "-o", "/dev/full"}
                                      << "/dev/full: File Open Error (No space left on device)" << "";
    QTest::newRow("import: missing input") << QStringList{"import", "-i", path("missing.csv"), "-o", "i3.QM4"}
                                           << path("missing.csv") + ": File Open Error (No such file or directory)"
                                           << "i3.QM4";
    // The expected text stops at the opening bracket, so this row accepts whatever reason the
    // system gives for a folder.
    QTest::newRow("check: a folder") << QStringList{"check", "-i", m_dir.path()} << m_dir.path() + ": File Open Error (" << "";
}

void TestCliOutput::failingFileIsNamed()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(QString, notWritten);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(QStringLiteral("tqm4: ") + message), qPrintable(r.err));
    if (!notWritten.isEmpty())
        QVERIFY(!QFileInfo::exists(m_dir.filePath(notWritten)));
}

// "FIFO" in the arguments is a placeholder for the real path. sameAs is the file whose bytes must
// arrive through the pipe; when it is empty, the test compares with a run on standard output. The
// convert row expects in.QM4 itself back, byte for byte.
void TestCliOutput::fifoWrittenInPlace_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sameAs");

    const QString in = path("in.QM4");
    QTest::newRow("export") << QStringList{"export", "-i", in, "-o", "FIFO"} << path("in.csv");
    QTest::newRow("print") << QStringList{"print", "-i", in, "--sections", "vfo", "-o", "FIFO"} << "";
    QTest::newRow("convert") << QStringList{"convert", "-i", in, "-o", "FIFO"} << in;
}

void TestCliOutput::fifoWrittenInPlace()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are a Unix thing");
#else
    QFETCH(QStringList, args);
    QFETCH(QString, sameAs);
    const QString fifo = path("out.fifo");
    // Each row uses the same path, and mkfifo fails if the name is taken, so the one from the row
    // before has to go first.
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    args.replace(args.indexOf(QStringLiteral("FIFO")), fifo);

    QProcess reader; // takes what arrives through the FIFO
    // The reader must start before tqm4: opening a FIFO for writing waits until someone opens it
    // for reading. cat does that waiting in a process of its own, and ends when the writer closes
    // its side.
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());
    const Run r = run(args);
    // tqm4 has already ended here, so a reader that did get its data needs only moments.
    const bool readerDone = reader.waitForFinished(5000);
    if (!readerDone) {
        // Nobody opened the FIFO: the writer replaced it. Let the reader go.
        reader.kill();
        reader.waitForFinished();
    }
    struct stat info {};
    // These checks come before the exit status and the reader, so that a replaced FIFO is reported
    // as such. lstat looks at the name itself and does not follow a link.
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY2(S_ISFIFO(info.st_mode), "the FIFO is still a FIFO");
    QCOMPARE(r.exitCode, 0);
    QVERIFY(readerDone);
    const QByteArray got = reader.readAllStandardOutput();
    // Cutting the last two arguments removes "-o" and the path, which leaves "print -i in.QM4
    // --sections vfo" and so standard output.
    if (sameAs.isEmpty())
        QCOMPARE(got, run(args.mid(0, args.size() - 2)).out); // the same on standard output
    else
        QCOMPARE(got, readAll(sameAs));
#endif
}

// A full disk while the PDF is written: "File Open Error", exit status 3, and the PDF that
// was there stays as it was.
void TestCliOutput::pdfOnFullDisk()
{
#ifndef Q_OS_UNIX
    QSKIP("RLIMIT_FSIZE is a Unix thing");
#else
    const QString pdf = path("listing.pdf");
    // A first run without a limit makes the PDF that has to survive, and its size sets the limit
    // for the second run.
    QCOMPARE(run({"print", "-i", path("in.QM4"), "-o", pdf}).exitCode, 0);
    const QByteArray previous = readAll(pdf);
    // Also makes sure that previous is a real PDF and not the "<missing>" marker, which would make
    // the later comparison worthless.
    QVERIFY(previous.startsWith("%PDF-"));
    // Hidden files are listed too, so that a leftover temporary file with a leading dot is
    // noticed. The tmp folder is not in this list, as only files are; it is looked at separately
    // below.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);

    // Started directly and not through runIn, which has no parameter for code to run in the child.
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessEnvironment(childEnvironment(m_dir.path()));
    // A third of the finished size makes the write fail partway: for a PDF of 30000 bytes, at
    // 10000. Other files the program writes must stay below this limit too.
    const qint64 limit = previous.size() / 3;
    // Runs in the child between fork and exec, so the test process keeps its own limit. Only
    // simple system calls belong here, which is why the limit is worked out beforehand and
    // captured by value.
    process.setChildProcessModifier([limit] {
        // Going over the limit raises SIGXFSZ, which kills the process by default. Ignored, a
        // state that exec keeps, it lets the write fail with an error that the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit l{};
        // Reads the current values first, so that the hard limit is passed back unchanged and only
        // the soft one is lowered.
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &l);
    });
    process.start(tqm4Path(), {"print", "-i", path("in.QM4"), "-o", pdf});
    QVERIFY(process.waitForFinished(60000));
    // Tells a reported error from a child killed by a signal, whose exit code would mean nothing.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 3);
    QVERIFY2(process.readAllStandardError().contains(": File Open Error"), "the message");
    QCOMPARE(readAll(pdf), previous);
    // The failed run may neither leave a partial file beside the PDF nor remove anything.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    // The temporary folder must be empty as well, after this run and all those before it that
    // shared it.
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden), QStringList());
#endif
}

// Runs the tests with a QCoreApplication, so the test program itself needs no display.
QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
