// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of tqm4 read and write on a terminal: what is being done, the count, the
// percentage and the time left, on one line redrawn in place that ends before any message
// (Ctrl+C's too); plain lines with TERM=dumb; no control character where no bar was drawn.
// The terminal is a pseudo-terminal of script(1) (util-linux), skipped where it is missing.

#include "cli/progress.h"
#include "cli_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;

namespace {

// Runs the shell command under script(1), so that its standard error is a terminal; what
// the terminal got (standard output and error together, with CR LF line ends).
QByteArray onTerminal(const QString &command, const QString &term)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TERM"), term);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("script"), {QStringLiteral("-qfec"), command, QStringLiteral("/dev/null")});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lineText_data();
    void lineText();
    void barOnTerminal();
    void stopMessageOnItsOwnLine();
    void dumbTerminalGetsPlainLines();
    void failedOpenDrawsNothing();

private:
    QString tqm4() const { return test::Tqm4Program(); }
    QTemporaryDir m_dir;
};

void TestProgress::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestProgress::lineText_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("line");

    QTest::newRow("start") << 0 << 1210 << qint64(0)
                           << "Reading channels [..............................]    0/1210   0%";
    // No pace to go by in the first half second.
    QTest::newRow("too soon for a time") << 12 << 1210 << qint64(499)
                                         << "Reading channels [..............................]   12/1210   0%";
    QTest::newRow("first time") << 12 << 1210 << qint64(500)
                                << "Reading channels [..............................]   12/1210   0%  0:50 left";
    QTest::newRow("halfway") << 605 << 1210 << qint64(8000)
                             << "Reading channels [###############...............]  605/1210  50%  0:08 left";
    QTest::newRow("last step") << 1209 << 1210 << qint64(16000)
                               << "Reading channels [#############################.] 1209/1210  99%  0:01 left";
    QTest::newRow("done") << 1210 << 1210 << qint64(65000)
                          << "Reading channels [##############################] 1210/1210 100%  1:05 in all";
    QTest::newRow("one step") << 0 << 1 << qint64(0) << "Reading channels [..............................] 0/1   0%";
}

void TestProgress::lineText()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, line);
    QCOMPARE(cli::ProgressBar::lineText(QStringLiteral("Reading channels"), done, total, elapsedMs), line);
}

void TestProgress::barOnTerminal()
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script (util-linux) is not installed");
    test::Tqm4Emulator receiver;
    QVERIFY(!receiver.device().isEmpty());
    const QString out = m_dir.filePath(QStringLiteral("read.QM4"));
    const QByteArray screen = onTerminal(QStringLiteral("%1 read --no-backup --device %2 -o %3")
                                             .arg(quoted(tqm4()), quoted(receiver.device()), quoted(out)),
                                         QStringLiteral("xterm"));
    QVERIFY2(QFile::exists(out), screen.right(2000).constData());
    // Redrawn in place, each drawing clearing what is left of the line.
    QVERIFY2(screen.startsWith("\rReading channels ["), screen.left(200).constData());
    QVERIFY2(screen.contains("\033[K\rReading channels ["), screen.left(400).constData());
    // The last drawing stays, and its line is ended.
    QVERIFY2(screen.contains("\rReading channels [##############################] 1210/1210 100%"),
             screen.right(400).constData());
    QVERIFY2(screen.endsWith(" in all\033[K\r\n"), screen.right(200).constData());
}

void TestProgress::stopMessageOnItsOwnLine()
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script (util-linux) is not installed");
    test::Tqm4Emulator receiver({QStringLiteral("--baud"), QStringLiteral("9600")});
    QVERIFY(!receiver.device().isEmpty());
    // Ctrl+C six seconds into the read (of some sixteen), with the bar on the screen.
    const QString command = QStringLiteral("%1 read --no-backup --device %2 -o %3 & pid=$!; sleep 6; kill -INT $pid; wait $pid")
                                .arg(quoted(tqm4()), quoted(receiver.device()),
                                     quoted(m_dir.filePath(QStringLiteral("stopped.QM4"))));
    const QByteArray screen = onTerminal(command, QStringLiteral("xterm"));
    QVERIFY2(screen.contains("\033[K\r\ntqm4: stopping\r\n"), screen.right(600).constData());
    QVERIFY2(screen.endsWith("\r\ntqm4: stopped; nothing was saved\r\n"), screen.right(600).constData());
    // The bar stays where the read stopped.
    QVERIFY2(!screen.contains("100%"), screen.right(600).constData());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("stopped.QM4"))));
}

void TestProgress::dumbTerminalGetsPlainLines()
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script (util-linux) is not installed");
    test::Tqm4Emulator receiver;
    QVERIFY(!receiver.device().isEmpty());
    const QByteArray screen = onTerminal(QStringLiteral("%1 read --no-backup --device %2 -o %3")
                                             .arg(quoted(tqm4()), quoted(receiver.device()),
                                                  quoted(m_dir.filePath(QStringLiteral("dumb.QM4")))),
                                         QStringLiteral("dumb"));
    QVERIFY2(!screen.contains('\033'), screen.constData());
    const QList<QByteArray> lines = screen.split('\n');
    QCOMPARE(lines.size(), 6); // the start, three quarters, the end, and after the last line end
    QVERIFY2(lines.first().startsWith("Reading channels [....") && lines.first().endsWith("0/1210   0%\r"), lines.first().constData());
    QVERIFY2(lines.at(2).contains(" 605/1210  50%"), lines.at(2).constData());
    QVERIFY2(lines.at(4).contains(" 1210/1210 100%") && lines.at(4).endsWith(" in all\r"), lines.at(4).constData());
    for (const QByteArray &line : lines)
        QVERIFY2(line.indexOf('\r') < 0 || line.indexOf('\r') == line.size() - 1, line.constData());
}

void TestProgress::failedOpenDrawsNothing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script (util-linux) is not installed");
    const QString missing = m_dir.filePath(QStringLiteral("no-such-device"));
    for (const char *term : {"xterm", "dumb"}) {
        const QByteArray screen = onTerminal(QStringLiteral("%1 read --no-backup --device %2 -o %3")
                                                 .arg(quoted(tqm4()), quoted(missing),
                                                      quoted(m_dir.filePath(QStringLiteral("none.QM4")))),
                                             QLatin1String(term));
        QVERIFY2(screen.startsWith("tqm4: "), screen.constData());
        QVERIFY2(!screen.contains('\033') && !screen.contains("Reading"), screen.constData());
    }
}

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
