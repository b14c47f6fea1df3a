// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's window: start-up to the shown main window (no splash pause),
// the memory grid switched to "All" and drawn, the redraw after a read, and the
// resident memory with a full image. Budgets: 300 ms, 20 ms, 20 ms, 80 MB.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "app/demoimage.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "scriptedmessageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "bench_image.h"
#include "bench_support.h"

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

using namespace tqm4::bench;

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
    ok &= ReportGuiBudget("startup", startupMs, 300, "ms");
    ok &= ReportGuiBudget("all_view_switch_and_draw", Median(switches), 20, "ms");
    ok &= ReportGuiBudget("redraw_after_read", Median(redraws), 20, "ms");
    ok &= ReportGuiBudget("resident_memory_full_image", ResidentMb(), 80, "MB");
    return ok ? 0 : 1;
}
