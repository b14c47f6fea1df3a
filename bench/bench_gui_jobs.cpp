// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window while a transfer job runs: a memory read of the view "All" from the
// demo's virtual receiver at 9600 bit/s, and meanwhile, every 20 ms, a key press posted to
// the memory grid and a repaint of the window asked for. Measured: how long each waits
// before the window's thread handles it. Budget: 20 ms at most, for every event. The read
// is stopped after a few seconds (the window's behaviour does not change after that).
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "app/mainwindow.h"
#include "bench_support.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "jobs/jobrunner.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/memoryview.h"
#include "scriptedmessageboxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <vector>

using namespace tqm4;
using namespace tqm4::bench;

namespace {
// Notes when each posted key press and each asked-for repaint is handled.
class Delays : public QObject {
public:
    QElapsedTimer clock;
    std::deque<qint64> keysPosted;
    std::deque<qint64> paintsAsked;
    std::vector<double> keyDelays;
    std::vector<double> paintDelays;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !keysPosted.empty()) {
            keyDelays.push_back((clock.nsecsElapsed() - keysPosted.front()) / 1e6);
            keysPosted.pop_front();
            return true;   // the grid need not move
        }
        if (event->type() == QEvent::Paint && !paintsAsked.empty()) {
            paintDelays.push_back((clock.nsecsElapsed() - paintsAsked.front()) / 1e6);
            paintsAsked.clear();   // one paint answers every request before it
        }
        return QObject::eventFilter(watched, event);
    }
};

double Worst(const std::vector<double> &v)
{
    double worst = 0;
    for (double d : v)
        worst = std::max(worst, d);
    return worst;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ScriptedMessageBoxes messages;
    MainWindowOptions options;
    options.configFolder = dir.path();
    options.backupFolder = dir.filePath(QStringLiteral("backups"));
    QString error;
    auto *demo = StartDemoReceiver(&app, 9600, &error);
    if (!demo) {
        std::printf("gui.jobs no pseudo-terminal: %s\n", qPrintable(error));
        return 1;
    }
    options.deviceOverride = demo->devicePath();
    MainWindow window(messages, options);
    window.load();
    window.finishLoad(QString());
    window.show();
    window.tabs()->setCurrentIndex(2);
    window.memoryPage()->setSelectedView(ViewAll);
    MemoryGrid *grid = window.memoryPage()->grid();
    app.processEvents();

    Delays delays;
    delays.clock.start();
    grid->installEventFilter(&delays);
    window.installEventFilter(&delays);

    QTimer poke;
    poke.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poke, &QTimer::timeout, &delays, [&] {
        delays.keysPosted.push_back(delays.clock.nsecsElapsed());
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        delays.paintsAsked.push_back(delays.clock.nsecsElapsed());
        window.update();
    });

    window.memoryRead();
    if (!window.isTransferRunning()) {
        std::printf("gui.jobs the read did not start\n");
        return 1;
    }
    poke.start(20);
    QElapsedTimer running;
    running.start();
    int progressSeen = 0;
    QObject::connect(&window.jobs(), &JobRunner::progressMoved, &delays, [&] { ++progressSeen; });
    while (window.isTransferRunning() && running.elapsed() < 8000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    window.jobs().stop();
    while (window.isTransferRunning())
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    poke.stop();

    bool ok = progressSeen > 0;
    std::printf("gui.jobs_read_all keys=%zu paints=%zu progress_updates=%d\n", delays.keyDelays.size(),
                delays.paintDelays.size(), progressSeen);
    ok &= ReportGuiBudget("key_press_delay_during_read_worst", Worst(delays.keyDelays), 20, "ms");
    ok &= ReportGuiBudget("repaint_delay_during_read_worst", Worst(delays.paintDelays), 20, "ms");
    ok &= ReportGuiBudget("key_press_delay_during_read_median", delays.keyDelays.empty() ? 1e9 : Median(delays.keyDelays), 20, "ms");
    window.document().markClean();
    return ok ? 0 : 1;
}
