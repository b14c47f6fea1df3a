// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package as tools/package.sh builds it with dpkg-buildpackage from debian/: its
// file list, control fields, hardened programs, the installed files' checkers, lintian
// (nothing at all, with every tag shown), the autopkgtest scripts on the built programs and
// a second build that gives the same package byte for byte. Skipped where the packaging tools are missing
// (a fresh machine has no debhelper or lintian) and with TQM4_SKIP_PACKAGE=1: the package
// build takes a minute or two.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the Debian package once and then inspects the resulting .deb with command-line tools,
// each run through runTool(), which hands back a Result. initTestCase() leaves the package path in
// m_deb and its file list in m_files; the test functions read these and build nothing themselves.
// Qt Test runs the slots in declaration order, and that order matters: hardenedPrograms() unpacks
// the package into "root" under m_dir, and contents() reads the files from there. A skip or
// failure in initTestCase() keeps the other tests from running.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and collects its output. A program that cannot start, crashes or
// outlasts the timeout (540000 ms is nine minutes) gives exitCode -1 and an empty out, so a caller
// that compares exitCode with 0 catches all three. An empty env means the child inherits this
// process's environment.
Result runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env = {},
               int timeoutMs = 540000)
{
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(program, args);
    Result result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed child to end, so that the QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        result.err = process.readAllStandardError();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Goes two folders up from TQM4_TEST_DATA, so "/src/tests/data" gives "/src". cleanPath() works on
// the text alone and does not follow links.
QString sourceDir()
{
    return QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../.."));
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileList();
    void controlFields();
    void hardenedPrograms();
    void lintianFindsNothing();
    void contents();
    void autopkgtests();
    void reproducible();

private:
    QString field(const char *name) const;
    QTemporaryDir m_dir;
    QString m_deb;
    QStringList m_files;
};

// Skips before any work when a tool is missing, then builds the package and fills m_deb and
// m_files for the other tests.
void TestPackage::initTestCase()
{
    if (qEnvironmentVariable("TQM4_SKIP_PACKAGE") == QLatin1String("1"))
        QSKIP("TQM4_SKIP_PACKAGE=1");
    for (const char *tool : {"dpkg-buildpackage", "dpkg-deb", "dh", "lintian"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (the package check needs dpkg-dev, debhelper "
                                            "and lintian)").arg(QLatin1String(tool))));
    }
    QVERIFY(m_dir.isValid());
    // The package as tools/package.sh builds it, into a folder of the test's own; nothing is
    // installed on the way.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TQM4_NO_INSTALL"), QStringLiteral("1"));
    env.insert(QStringLiteral("TQM4_JOBS"), QStringLiteral("8"));
    const Result built = runTool(QStringLiteral("bash"),
                                 {QDir(sourceDir()).filePath(QStringLiteral("tools/package.sh")), m_dir.path()}, env);
    // Shows just the last 4000 bytes of each stream: a build log is long and its error is normally
    // near the end.
    QVERIFY2(built.exitCode == 0, (built.out.right(4000) + built.err.right(4000)).constData());
    // The underscore right after the name keeps out packages such as tqm4-dbgsym_*.deb, so exactly
    // one file must match.
    const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("tqm4_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = m_dir.filePath(debs.first());

    const Result listed = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
    QCOMPARE(listed.exitCode, 0);
    // The path is the last space-separated field of a listing line. Folders keep their trailing
    // slash, which fileList() relies on to tell them from files.
    for (const QString &line : QString::fromUtf8(listed.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        m_files << line.section(QLatin1Char(' '), -1).mid(1); // "./usr/bin/tqm4" -> "/usr/bin/tqm4"
}

// Reads one control field. The result is empty if dpkg-deb fails, so comparisons with a real value
// then fail too. Trimming takes off the final newline but keeps those inside, which the
// Description check needs.
QString TestPackage::field(const char *name) const
{
    const Result r = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, QLatin1String(name)});
    return QString::fromUtf8(r.out).trimmed();
}

void TestPackage::fileList()
{
    const QStringList expected = {
        "/usr/bin/tqm4",
        "/usr/bin/tqm4clone",
        "/usr/share/applications/tqm4clone.desktop",
        "/usr/share/icons/hicolor/scalable/apps/tqm4clone.svg",
        "/usr/share/icons/hicolor/scalable/mimetypes/application-x-tqm4-clone.svg",
        "/usr/share/mime/packages/tqm4-clone.xml",
        "/usr/share/man/man1/tqm4.1.gz",
        "/usr/share/man/man1/tqm4clone.1.gz",
        "/usr/share/bash-completion/completions/tqm4",
        "/usr/share/metainfo/io.github.tqm4.tqm4clone.metainfo.xml",
        "/usr/share/doc/tqm4/copyright",
        "/usr/share/doc/tqm4/changelog.gz",
        "/usr/share/doc/tqm4/README.md.gz",
        "/usr/share/doc/tqm4/examples/60-tqm4-cable.rules",
        "/usr/share/lintian/overrides/tqm4",
    };
    for (const QString &file : expected)
        QVERIFY2(m_files.contains(file), qPrintable(file + QStringLiteral(" is missing from\n") + m_files.join('\n')));
    // Only those files and their folders: no /usr/local, no caches built at packaging time
    // (dpkg's triggers build them on the target), no active udev rule.
    for (const QString &file : m_files) {
        if (file.endsWith(QLatin1Char('/')))
            continue;
        QVERIFY2(expected.contains(file), qPrintable(file + QStringLiteral(" should not be in the package")));
    }
}

void TestPackage::controlFields()
{
    QCOMPARE(field("Package"), QStringLiteral("tqm4"));
    // Prints just the version of the newest changelog entry.
    const Result changelog = runTool(QStringLiteral("dpkg-parsechangelog"),
                                     {QStringLiteral("-l"), QDir(sourceDir()).filePath(QStringLiteral("debian/changelog")),
                                      QStringLiteral("-S"), QStringLiteral("Version")});
    QCOMPARE(field("Version"), QString::fromUtf8(changelog.out).trimmed());
    // The package's version is the programs' own.
    const QRegularExpression projectVersion(QStringLiteral("project\\(tqm4 VERSION ([0-9.]+)"));
    QFile cmake(QDir(sourceDir()).filePath(QStringLiteral("CMakeLists.txt")));
    QVERIFY(cmake.open(QIODevice::ReadOnly));
    // The pattern captures digits and dots alone, and the whole Version field must equal it: a
    // Debian revision, as in "1.2-1" against "1.2", would fail here. If the project line does not
    // match, captured(1) is empty and the comparison fails as well.
    QCOMPARE(field("Version"), projectVersion.match(QString::fromUtf8(cmake.readAll())).captured(1));
    const Result arch = runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    // Without an answer from dpkg there is nothing to compare with, so the architecture goes
    // unchecked.
    if (arch.exitCode == 0)
        QCOMPARE(field("Architecture"), QString::fromUtf8(arch.out).trimmed());
    QVERIFY(field("Maintainer").contains(QLatin1Char('@')));
    QCOMPARE(field("Section"), QStringLiteral("hamradio"));
    // The newline and space after the synopsis show that an extended description follows.
    QVERIFY(field("Description").startsWith(QStringLiteral("clone utility for the Quorix TQ-M4 receiver\n ")));

    // Dependencies as dpkg-shlibdeps finds them in the programs: the C library and each Qt
    // module they link, with versions.
    const QString depends = field("Depends");
    for (const char *package : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6",
                                "libqt6printsupport6", "libstdc++6"}) {
        // The entry must fill the whole space between commas, so "libc6 (>= 2.34)" matches but
        // "libc6-dev" does not. The name is escaped because the plus signs of libstdc++6 are
        // regular expression operators.
        const QRegularExpression entry(QStringLiteral("(^|, )%1( \\(>= [^)]+\\))?(,|$)").arg(QRegularExpression::escape(QLatin1String(package))));
        QVERIFY2(entry.match(depends).hasMatch(), qPrintable(QLatin1String(package) + QStringLiteral(" in ") + depends));
    }
    // The pattern above leaves the version optional; here one is required for Qt Core.
    QVERIFY2(depends.contains(QStringLiteral("libqt6core6 (>= ")), qPrintable(depends));
}

void TestPackage::hardenedPrograms()
{
    // The flags of dpkg-buildflags: immediate binding, position independence, the stack
    // protector and the fortified functions.
    const Result extracted = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_dir.filePath(QStringLiteral("root"))});
    QCOMPARE(extracted.exitCode, 0);
    if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
        QSKIP("readelf is not installed (binutils)");
    for (const char *program : {"tqm4", "tqm4clone"}) {
        const QString path = m_dir.filePath(QStringLiteral("root/usr/bin/") + QLatin1String(program));
        const QString dynamic = QString::fromUtf8(runTool(QStringLiteral("readelf"), {QStringLiteral("-d"), path}).out);
        QVERIFY2(dynamic.contains(QStringLiteral("BIND_NOW")), program);
        QVERIFY2(dynamic.contains(QStringLiteral("PIE")), program);
        // -W stops readelf from shortening long symbol names, which could cut off the text
        // searched for below.
        QString symbols = QString::fromUtf8(runTool(QStringLiteral("readelf"), {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), path}).out);
        QVERIFY2(symbols.contains(QStringLiteral("__stack_chk_fail")), program);
        QVERIFY2(QRegularExpression(QStringLiteral("__[a-z]+_chk@")).match(symbols.remove(QStringLiteral("__stack_chk_fail"))).hasMatch(), program);
    }
}

void TestPackage::lintianFindsNothing()
{
    // Every tag lintian knows, down to the pedantic and experimental ones, on the package and
    // on its source: nothing. The one override is the receiver's own "Seach Pass" caption,
    // with the reason beside it.
    const QStringList dsc = QDir(m_dir.path()).entryList({QStringLiteral("tqm4_*.dsc")}, QDir::Files);
    QCOMPARE(dsc.size(), 1);
    const Result lintian = runTool(QStringLiteral("lintian"), {QStringLiteral("-I"), QStringLiteral("-E"), QStringLiteral("--pedantic"),
                                                               m_deb, m_dir.filePath(dsc.first())});
    QVERIFY2(lintian.exitCode == 0 && lintian.out.trimmed().isEmpty(), (lintian.out + lintian.err).constData());

    QFile overrides(QDir(sourceDir()).filePath(QStringLiteral("debian/tqm4.lintian-overrides")));
    QVERIFY(overrides.open(QIODevice::ReadOnly));
    bool explained = false;
    for (const QByteArray &line : overrides.readAll().split('\n')) {
        if (line.startsWith('#')) {
            explained = explained || line.contains("Seach Pass");
        } else if (!line.trimmed().isEmpty()) {
            QVERIFY2(explained, line.constData());
            QVERIFY2(line.startsWith("tqm4: spelling-error-in-binary Seach Search "), line.constData());
        }
    }
}

void TestPackage::contents()
{
    // The files as installed: the AppStream description and the desktop entry pass their
    // checkers (when installed), the manual pages are gzip files that man reads.
    const QDir root(m_dir.filePath(QStringLiteral("root")));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (!appstream.isEmpty()) {
        // --no-net keeps the result independent of a network connection.
        const Result valid = runTool(appstream, {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                                                 root.filePath(QStringLiteral("usr/share/metainfo/io.github.tqm4.tqm4clone.metainfo.xml"))});
        QVERIFY2(valid.exitCode == 0, (valid.out + valid.err).constData());
    }
    const QString desktop = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!desktop.isEmpty()) {
        const Result valid = runTool(desktop, {root.filePath(QStringLiteral("usr/share/applications/tqm4clone.desktop"))});
        QVERIFY2(valid.exitCode == 0, (valid.out + valid.err).constData());
    }
    for (const char *page : {"tqm4.1.gz", "tqm4clone.1.gz"}) {
        QFile file(root.filePath(QStringLiteral("usr/share/man/man1/") + QLatin1String(page)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The two bytes that open every gzip file. The explicit length of 2 makes a shorter file
        // fail.
        QVERIFY(file.read(2) == QByteArray("\x1f\x8b", 2));
    }
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (!bash.isEmpty()) {
        // -n makes bash parse the script without executing it.
        const Result syntax = runTool(bash, {QStringLiteral("-n"), root.filePath(QStringLiteral("usr/share/bash-completion/completions/tqm4"))});
        QVERIFY2(syntax.exitCode == 0, syntax.err.constData());
    }
    QFile copyright(root.filePath(QStringLiteral("usr/share/doc/tqm4/copyright")));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QByteArray text = copyright.readAll();
    QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    QVERIFY(text.contains("License: GPL-3+\n"));
}

void TestPackage::autopkgtests()
{
    // Each test of debian/tests/control on the programs of the package, as autopkgtest runs
    // them once the package is installed (here from the unpacked package, installing nothing).
    const QString root = m_dir.filePath(QStringLiteral("root"));
    QVERIFY(QFile::exists(root + QStringLiteral("/usr/bin/tqm4")));
    QFile control(QDir(sourceDir()).filePath(QStringLiteral("debian/tests/control")));
    QVERIFY(control.open(QIODevice::ReadOnly));
    QStringList tests;
    QStringList commands;
    for (const QString &line : QString::fromUtf8(control.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Tests:")))
            tests << line.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (line.startsWith(QStringLiteral("Test-Command:")))
            commands << line.mid(13).trimmed();
    }
    QVERIFY2(tests.contains(QStringLiteral("smoke")) && tests.contains(QStringLiteral("serial")), qPrintable(tests.join(' ')));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), root + QStringLiteral("/usr/bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("TQM4_EXPECTED_VERSION"), field("Version"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    auto runOne = [&](const QString &name, const QStringList &args) {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        env.insert(QStringLiteral("AUTOPKGTEST_TMP"), tmp.path());
        const Result r = runTool(QStringLiteral("sh"), args, env, 120000);
        // autopkgtest fails a test that writes to standard error.
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(r.out + r.err)));
    };
    for (const QString &test : tests)
        runOne(test, {QDir(sourceDir()).filePath(QStringLiteral("debian/tests/") + test)});
    for (const QString &command : commands)
        runOne(command, {QStringLiteral("-c"), command});
}

void TestPackage::reproducible()
{
    // A second build from the source package of the first, in another path, time zone,
    // locale and umask, minutes later: the same .deb, byte for byte.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TQM4_NO_INSTALL"), QStringLiteral("1"));
    env.insert(QStringLiteral("TQM4_JOBS"), QStringLiteral("8"));
    const Result r = runTool(QStringLiteral("bash"), {QDir(sourceDir()).filePath(QStringLiteral("tools/reproducible.sh")), m_deb}, env);
    QVERIFY2(r.exitCode == 0, (r.out.right(4000) + r.err.right(8000)).constData());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
