// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package: built by CPack from the programs of this build with the project's
// package settings and install rules; its file list and control fields.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result runTool(const QString &program, const QStringList &args, const QString &workDir = {}, int timeoutMs = 300000)
{
    QProcess process;
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(program, args);
    Result result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = process.readAllStandardError();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileList();
    void controlFields();
    void contents();

private:
    QString m_bin;
    QTemporaryDir m_dir;
    QString m_deb;
    QStringList m_files;
};

void TestPackage::initTestCase()
{
    m_bin = qEnvironmentVariable("TQM4_BIN_DIR");
    const QString cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
        QSKIP("dpkg-deb is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
        QSKIP("dpkg-shlibdeps is not installed (package dpkg-dev)");
    if (cpack.isEmpty())
        QSKIP("cpack is not installed");
    if (!QFile::exists(QDir(m_bin).filePath(QStringLiteral("tqm4clone"))))
        QSKIP("the build (TQM4_BIN_DIR) holds no desktop program");
    QVERIFY2(QFile::exists(QDir(m_bin).filePath(QStringLiteral("CPackConfig.cmake"))), "the build has package settings");
    QVERIFY(m_dir.isValid());

    // The project's package settings and install rules; the programs as this build made them
    // (the install script is run directly, so packaging builds nothing), compressed fast.
    QFile config(m_dir.filePath(QStringLiteral("CPackTest.cmake")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    const QByteArray bin = QDir(m_bin).absolutePath().toUtf8();
    config.write("include(\"" + bin + "/CPackConfig.cmake\")\n"
                 "set(CPACK_INSTALL_CMAKE_PROJECTS \"\")\n"
                 "set(CPACK_INSTALL_SCRIPTS \"" + bin + "/cmake_install.cmake\")\n"
                 "set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)\n"
                 "set(CPACK_STRIP_FILES OFF)\n"
                 "set(CPACK_PACKAGE_DIRECTORY \"" + m_dir.path().toUtf8() + "\")\n");
    config.close();
    const Result built = runTool(cpack, {QStringLiteral("--config"), config.fileName(), QStringLiteral("-G"), QStringLiteral("DEB")},
                                 m_dir.path());
    QVERIFY2(built.exitCode == 0, (built.out + built.err).constData());
    const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = m_dir.filePath(debs.first());

    const Result listed = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
    QCOMPARE(listed.exitCode, 0);
    for (const QString &line : QString::fromUtf8(listed.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        m_files << line.section(QLatin1Char(' '), -1).mid(1); // "./usr/bin/tqm4" -> "/usr/bin/tqm4"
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
    };
    for (const QString &file : expected)
        QVERIFY2(m_files.contains(file), qPrintable(file + QStringLiteral(" is missing from\n") + m_files.join('\n')));
    // Only those files and their folders: no /usr/local, no caches built at packaging time
    // (dpkg's triggers build them on the target).
    for (const QString &file : m_files) {
        if (file.endsWith(QLatin1Char('/')))
            continue;
        QVERIFY2(expected.contains(file), qPrintable(file + QStringLiteral(" should not be in the package")));
    }
}

void TestPackage::controlFields()
{
    auto field = [this](const char *name) {
        const Result r = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, QLatin1String(name)});
        return QString::fromUtf8(r.out).trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral("tqm4"));
    const Result version = runTool(QDir(m_bin).filePath(QStringLiteral("tqm4")), {QStringLiteral("--version")});
    QCOMPARE(QStringLiteral("tqm4 ") + field("Version"), QString::fromUtf8(version.out).trimmed());
    const Result arch = runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    if (arch.exitCode == 0)
        QCOMPARE(field("Architecture"), QString::fromUtf8(arch.out).trimmed());
    QVERIFY(field("Maintainer").contains(QLatin1Char('@')));
    QCOMPARE(field("Section"), QStringLiteral("hamradio"));
    QVERIFY(field("Description").startsWith(QStringLiteral("clone utility for the Quorix TQ-M4 receiver\n ")));

    // Dependencies as dpkg-shlibdeps finds them in the programs: the C library and each Qt
    // module they link, with versions.
    const QString depends = field("Depends");
    for (const char *package : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6",
                                "libqt6printsupport6", "libstdc++6"}) {
        const QRegularExpression entry(QStringLiteral("(^|, )%1( \\(>= [^)]+\\))?(,|$)").arg(QRegularExpression::escape(QLatin1String(package))));
        QVERIFY2(entry.match(depends).hasMatch(), qPrintable(QLatin1String(package) + QStringLiteral(" in ") + depends));
    }
    QVERIFY2(depends.contains(QStringLiteral("libqt6core6 (>= ")), qPrintable(depends));
}

void TestPackage::contents()
{
    // The files as installed: the AppStream description and the desktop entry pass their
    // checkers (when installed), the manual pages are gzip files that man reads.
    const Result extracted = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_dir.filePath(QStringLiteral("root"))});
    QCOMPARE(extracted.exitCode, 0);
    const QDir root(m_dir.filePath(QStringLiteral("root")));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (!appstream.isEmpty()) {
        const Result valid = runTool(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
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
        QVERIFY(file.read(2) == QByteArray("\x1f\x8b", 2));
    }
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (!bash.isEmpty()) {
        const Result syntax = runTool(bash, {QStringLiteral("-n"), root.filePath(QStringLiteral("usr/share/bash-completion/completions/tqm4"))});
        QVERIFY2(syntax.exitCode == 0, syntax.err.constData());
    }
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
