// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's window: start-up to the shown main window (no splash pause),
// the memory grid switched to "All" and drawn, the redraw after a read, and the
// resident memory with a full image. Budgets: 300 ms, 20 ms, 20 ms, 80 MB.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "app/demoimage.h"
#include "app/mainwindow.h"
#include "editor/document.h"
#include "scriptedmessageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "bench_image.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tqm4;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

bool report(const char *name, double value, double budget, const char *unit)
{
    const bool ok = value <= budget;
    std::printf("gui.%s %s=%.2f (budget <= %.0f) %s\n", name, unit, value, budget, ok ? "OK" : "OVER");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer startup;
    startup.start();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ScriptedMessageBoxes messages;
    MainWindowOptions options;
    options.configFolder = dir.path();
    MainWindow window(messages, options);
    window.load();
    window.finishLoad(QString());
    window.show();
    app.processEvents();
    const double startupMs = startup.nsecsElapsed() / 1e6;

    window.tabs()->setCurrentIndex(2);
    MemoryPage *page = window.memoryPage();
    MemoryGrid *grid = page->grid();
    CloneImage full = window.document().image();
    bench::FillBenchImage(full);
    window.document().replaceImage(full);
    app.processEvents();

    std::vector<double> switches, redraws;
    for (int run = 0; run < 25; ++run) {
        page->setSelectedView(0);
        page->applyView();
        grid->viewport()->repaint();
        QElapsedTimer t;
        t.start();
        page->setSelectedView(ViewAll);
        page->applyView();
        grid->viewport()->repaint();
        grid->verticalHeader()->viewport()->repaint();
        switches.push_back(t.nsecsElapsed() / 1e6);

        // What a read ends with: the banks and every channel announced, the grid drawn
        // again by itself, the row kept.
        grid->selectRow(600);
        t.restart();
        window.document().announce(Document::Banks | Document::Slots);
        grid->viewport()->repaint();
        redraws.push_back(t.nsecsElapsed() / 1e6);
    }
    bool ok = true;
    ok &= report("startup", startupMs, 300, "ms");
    ok &= report("all_view_switch_and_draw", median(switches), 20, "ms");
    ok &= report("redraw_after_read", median(redraws), 20, "ms");
    ok &= report("resident_memory_full_image", residentMb(), 80, "MB");
    return ok ? 0 : 1;
}
