// SPDX-License-Identifier: GPL-3.0-or-later
// The window under Wayland: a headless Weston compositor (its headless backend, drawn with
// pixman) is started for the test, the window runs on Qt's wayland platform, reads the
// memory of the virtual receiver and saves it, and the compositor's screenshot shows it;
// tqm4clone --demo itself starts there too. Skipped where weston or the Qt Wayland plugin
// (qt6-wayland) is missing. With TQM4_WAYLAND_SCREENSHOT=FILE the screenshot of the window
// after the read is kept there (tools/wayland-screenshot.sh makes the guide's from it).

#include "app/mainwindow.h"
#include "demo_window.h"
#include "document_fixture.h"
#include "editor/ui/memorypage.h"
#include "model/memoryview.h"
#include "files/clonefile.h"
#include "model_fixtures.h"
#include "scriptedmessageboxes.h"
#include "settings/defaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace tqm4;

namespace {

// A headless Weston for the length of the test run, on a socket of its own.
class Compositor {
public:
    Compositor()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
        if (weston.isEmpty()) {
            reason = QStringLiteral("weston is not installed");
            return;
        }
        if (!QFile::exists(plugin)) {
            reason = QStringLiteral("the Qt Wayland platform plugin is not installed (qt6-wayland)");
            return;
        }
        QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            reason = QStringLiteral("XDG_RUNTIME_DIR is not set");
            return;
        }
        socket = QStringLiteral("tqm4-test-%1").arg(QCoreApplication::applicationPid());
        // --debug lets weston-screenshooter take the screen.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                                 QStringLiteral("--socket=") + socket, QStringLiteral("--width=1280"),
                                 QStringLiteral("--height=800"), QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
        if (!m_process.waitForStarted()) {
            reason = QStringLiteral("weston did not start");
            return;
        }
        const QString path = QDir(runtime).filePath(socket);
        for (int i = 0; i < 100 && !QFile::exists(path); ++i)
            QThread::msleep(50);
        if (!QFile::exists(path)) {
            m_process.kill();
            m_process.waitForFinished();
            reason = QStringLiteral("weston did not open its socket: ") + QString::fromLocal8Bit(m_process.readAll().right(1000));
            return;
        }
        qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "wayland");
        qunsetenv("DISPLAY");
        running = true;
    }
    ~Compositor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    // The whole screen as the compositor shows it, or a null image.
    QImage screenshot(const QString &folder) const
    {
        const QString shooter = QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter"));
        if (shooter.isEmpty())
            return {};
        QProcess process;
        process.setWorkingDirectory(folder);
        process.start(shooter, {});
        // The compositor answers from its own process; keep this one's windows served.
        for (int i = 0; i < 200 && !process.waitForFinished(50); ++i)
            QCoreApplication::processEvents();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        const QStringList pictures = QDir(folder).entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files, QDir::Time);
        if (pictures.isEmpty())
            return {};
        const QString file = QDir(folder).filePath(pictures.first());
        QImage image(file);
        QFile::remove(file);
        return image;
    }

    bool running = false;
    QString reason;
    QString socket;

private:
    QProcess m_process;
};

Compositor *g_compositor = nullptr;

// The colours of a picture: a blank screen has one or two.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 50; y += 7)
        for (int x = 0; x < image.width() && colours.size() < 50; x += 7)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowReadsAndSaves();
    void programStartsOnWayland();
};

void TestWayland::initTestCase()
{
    if (!g_compositor->running)
        QSKIP(qPrintable(g_compositor->reason));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

void TestWayland::windowReadsAndSaves()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedMessageBoxes messages;
    testing::DemoWindowParts parts;
    testing::StartDemoWindow(parts, messages, testing::DemoWindowOptions(dir));
    MainWindow &window = *parts.window;
    QVERIFY(window.windowHandle() && window.windowHandle()->isExposed());

    // Memory > Read, from the virtual receiver.
    window.tabs()->setCurrentIndex(2);
    window.memoryPage()->setSelectedView(ViewAll);
    auto *read = window.findChild<QAbstractButton *>(QStringLiteral("cmbRxData"));
    QVERIFY(read);
    QTest::mouseClick(read, Qt::LeftButton);
    QVERIFY(testing::WaitForJob(window));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.isEmpty() ? QString() : messages.shown.first().text));

    // File > Save, to a new clone file.
    QStringList answers{dir.filePath(QStringLiteral("wayland.QM4"))};
    QList<bool> asked;
    window.setPathChooser(testing::ScriptedPathChooser(answers, asked));
    window.action(QStringLiteral("mnuFileSave"))->trigger();
    QCOMPARE(asked, QList<bool>{true});
    CloneImage saved = StartupImage();
    QCOMPARE(OpenCloneFile(saved, dir.filePath(QStringLiteral("wayland.QM4"))), FileResult::Ok);
    const CloneImage source = testing::FullImage();
    for (int s : {0, 1, 999, 1209})
        QCOMPARE(saved.MemText[s][FieldFrequency], source.MemText[s][FieldFrequency]);

    // What the compositor shows: the window, drawn.
    QTest::qWait(300);
    const QImage screen = g_compositor->screenshot(dir.path());
    if (screen.isNull())
        QSKIP("no screenshot (weston-screenshooter)");
    QCOMPARE(screen.size(), QSize(1280, 800));
    QVERIFY2(colourCount(screen) > 10, "the screen is blank");
    const QString keep = qEnvironmentVariable("TQM4_WAYLAND_SCREENSHOT");
    if (!keep.isEmpty())
        QVERIFY(screen.save(keep));
    testing::EndDemoWindow(parts);
}

void TestWayland::programStartsOnWayland()
{
    // tqm4clone --demo on the wayland platform: it starts, shows its window and keeps
    // running until ended.
    const QString program = QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(QStringLiteral("tqm4clone"));
    if (!QFile::exists(program))
        QSKIP("tqm4clone not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage before = g_compositor->screenshot(dir.path());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), g_compositor->socket);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--demo"), QStringLiteral("--splash-ms"), QStringLiteral("0"),
                            QStringLiteral("--config-dir"), dir.filePath(QStringLiteral("config"))});
    QVERIFY(process.waitForStarted());
    QTest::qWait(4000);
    QCOMPARE(process.state(), QProcess::Running);
    const QImage after = g_compositor->screenshot(dir.path());
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("platform plugin")) && !errors.contains(QStringLiteral("wayland"), Qt::CaseInsensitive),
             qPrintable(errors));
    if (before.isNull() || after.isNull())
        QSKIP("no screenshot (weston-screenshooter)");
    QVERIFY2(before != after, "the program's window did not appear");
}

int main(int argc, char **argv)
{
    Compositor compositor;
    g_compositor = &compositor;
    QApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
