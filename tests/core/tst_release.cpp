// SPDX-License-Identifier: GPL-3.0-or-later
// What a packager checks before a release, without building the package: one version
// everywhere (both programs' --version, the manual pages, the AppStream release, the Debian
// changelog, all from CMake's), manual pages with an ISO date that mandoc reads without a
// warning, and a menu entry and clone file type that speak Japanese and name a main
// category. The checkers (mandoc, desktop-file-validate) run where they are installed.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// TQM4_TEST_DATA names a folder two levels below the source root, so two steps up lead back to it:
// with /src/tests/data, "debian/changelog" becomes /src/debian/changelog. The path is folded as
// text, without a look at the disk, so a missing file only shows when it is opened.
QString sourceFile(const QString &relative)
{
    return QDir::cleanPath(qEnvironmentVariable("TQM4_TEST_DATA") + QStringLiteral("/../../") + relative);
}

// A file that cannot be opened gives an empty string, not an error. The patterns in oneVersion()
// then capture nothing, and the comparison with the version fails there.
QString readText(const QString &relative)
{
    QFile file(sourceFile(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The exit code stays -1 until the program is known to have finished, so a check for 0 also fails
// for one that never started.
struct Output {
    int exitCode = -1;
    QString out;
    QString err;
};

Output runProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets a windowed program start on a build machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    Output o;
    // False means a failed start as well as a minute gone by. The second wait lets the killed
    // process end before the QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return o;
    }
    o.exitCode = process.exitCode();
    o.out = QString::fromUtf8(process.readAllStandardOutput());
    o.err = QString::fromUtf8(process.readAllStandardError());
    return o;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row.
class TestRelease : public QObject {
    Q_OBJECT
private slots:
    void oneVersion();
    void programsSayTheVersion_data();
    void programsSayTheVersion();
    void manPages_data();
    void manPages();
    void desktopEntry();
    void cloneFileType();
};

void TestRelease::oneVersion()
{
    const QString version = QStringLiteral(TQM4_VERSION);
    const QRegularExpression project(QStringLiteral("project\\(tqm4 VERSION ([0-9.]+)"));
    QCOMPARE(project.match(readText(QStringLiteral("CMakeLists.txt"))).captured(1), version);
    // Without the multiline option ^ matches only at the start of the text, so this is the top
    // entry. Everything between the parentheses is captured: a packaging revision, as in 1.2.3-1,
    // would differ from a version 1.2.3.
    const QRegularExpression changelog(QStringLiteral("^tqm4 \\(([^)]+)\\) "));
    QCOMPARE(changelog.match(readText(QStringLiteral("debian/changelog"))).captured(1), version);
    // The newest release of the AppStream description comes first.
    const QRegularExpression release(QStringLiteral("<release version=\"([^\"]+)\""));
    QCOMPARE(release.match(readText(QStringLiteral("packaging/io.github.tqm4.tqm4clone.metainfo.xml"))).captured(1),
             version);
    // Nothing typed by hand in the programs' sources.
    for (const char *file : {"app/main.cpp", "app/aboutdialog.h", "cli/main.cpp"})
        QVERIFY2(!readText(QLatin1String(file)).contains(version), file);
}

void TestRelease::programsSayTheVersion_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("tqm4") << "tqm4";
    QTest::newRow("tqm4clone") << "tqm4clone";
}

void TestRelease::programsSayTheVersion()
{
    QFETCH(QString, program);
    const QString path = QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(program);
    if (!QFile::exists(path))
        QSKIP("program not built");
    const Output o = runProgram(path, {QStringLiteral("--version")});
    QCOMPARE(o.exitCode, 0);
    // The whole output must match, line end included: for version 1.2.3, "tqm4 1.2.3" and one
    // newline.
    QCOMPARE(o.out, program + QStringLiteral(" " TQM4_VERSION "\n"));
}

void TestRelease::manPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("program");
    QTest::newRow("tqm4") << "packaging/man/tqm4.1" << "tqm4";
    QTest::newRow("tqm4clone") << "packaging/man/tqm4clone.1" << "tqm4clone";
}

void TestRelease::manPages()
{
    QFETCH(QString, page);
    QFETCH(QString, program);
    const QString text = readText(page);
    QVERIFY(!text.isEmpty());
    // .TH NAME 1 YYYY-MM-DD "program VERSION" "User Commands"
    const QRegularExpression th(QStringLiteral("\\n\\.TH %1 1 (\\S+) \"%2 ([^\"]+)\" \"User Commands\"\\n")
                                    .arg(program.toUpper(), program));
    const QRegularExpressionMatch m = th.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text.left(200)));
    // The pattern for the header takes any run of non-blanks as the date, so its form is checked
    // here: 5/1/2024 gets this far and fails.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(m.captured(1)).hasMatch(),
             qPrintable(m.captured(1)));
    QCOMPARE(m.captured(2), QStringLiteral(TQM4_VERSION));

    // The header checks come first, so a machine without mandoc still makes them and skips only
    // the lint.
    const QString mandoc = QStandardPaths::findExecutable(QStringLiteral("mandoc"));
    if (mandoc.isEmpty())
        QSKIP("mandoc is not installed");
    // Warnings and worse; style notes (long source lines) are no fault of the page.
    const Output lint = runProgram(mandoc, {QStringLiteral("-T"), QStringLiteral("lint"), QStringLiteral("-W"),
                                            QStringLiteral("warning"), sourceFile(page)});
    QVERIFY2(lint.exitCode == 0 && lint.out.isEmpty() && lint.err.isEmpty(), qPrintable(lint.out + lint.err));
}

void TestRelease::desktopEntry()
{
    const QString text = readText(QStringLiteral("packaging/tqm4clone.desktop"));
    // The key is escaped because [ja] would otherwise be a character class matching a single j or
    // a. The \S after it refuses an entry with nothing behind the equals sign.
    for (const char *key : {"Name[ja]=", "GenericName[ja]=", "Comment[ja]=", "Keywords[ja]="})
        QVERIFY2(QRegularExpression(QStringLiteral("\\n%1\\S").arg(QRegularExpression::escape(QLatin1String(key))))
                     .match(text)
                     .hasMatch(),
                 key);
    // HamRadio goes with a main category, as the freedesktop menu standard asks.
    const QRegularExpression categories(QStringLiteral("\\nCategories=([^\\n]*)"));
    // The list may end in a semicolon, so empty parts are dropped: "Network;HamRadio;" gives two
    // entries. Each is compared whole, not as a substring.
    const QStringList list = categories.match(text).captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVERIFY2(list.contains(QStringLiteral("HamRadio")), qPrintable(list.join(';')));
    QVERIFY2(list.contains(QStringLiteral("Network")) || list.contains(QStringLiteral("Audio")), qPrintable(list.join(';')));

    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
    const Output o = runProgram(validate, {sourceFile(QStringLiteral("packaging/tqm4clone.desktop"))});
    // Hints too: none is left.
    QVERIFY2(o.exitCode == 0 && o.out.isEmpty() && o.err.isEmpty(), qPrintable(o.out + o.err));
}

void TestRelease::cloneFileType()
{
    QFile file(sourceFile(QStringLiteral("packaging/tqm4-clone.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QMap<QString, QString> comments; // language ("" for English) -> text
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("comment")) {
            // A comment without xml:lang gives an empty string here, which is the key the English
            // text is looked up by below.
            const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            comments.insert(lang, xml.readElementText());
        }
    }
    // The loop also ends at a parse error, so only this check tells a complete document from a
    // broken one.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(comments.value(QString()), QStringLiteral("TQ-M4 clone file"));
    QVERIFY2(comments.value(QStringLiteral("ja")).contains(QStringLiteral("クローン")), qPrintable(comments.value("ja")));
}

// The tests need no window system themselves, as the programs run as separate processes.
QTEST_GUILESS_MAIN(TestRelease)
#include "tst_release.moc"
