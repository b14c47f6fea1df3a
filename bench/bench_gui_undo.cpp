// SPDX-License-Identifier: GPL-3.0-or-later
// The edit history in the desktop program: the resident memory with a full image and a
// full history of 200 steps, each holding a whole view "All" of channels (Clear All of a
// full image, and the refill before each, every refill with notes of its own so that no
// step shares its texts with another), and one undo and one redo of Clear All on "All",
// drawn. Budgets: 80 MB, 20 ms, 20 ms.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "app/mainwindow.h"
#include "bench_image.h"
#include "bench_support.h"
#include "editor/channelcommands.h"
#include "document/document.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "model/memoryview.h"
#include "scriptedmessageboxes.h"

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
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ScriptedMessageBoxes messages;
    MainWindowOptions options;
    options.configFolder = dir.path();
    options.backupFolder = dir.filePath(QStringLiteral("backups"));
    MainWindow window(messages, options);
    window.load();
    window.finishLoad(QString());
    window.show();
    window.tabs()->setCurrentIndex(2);
    MemoryPage *page = window.memoryPage();
    MemoryGrid *grid = page->grid();
    page->showView(ViewAll);
    Document &document = window.document();

    CloneImage full = document.image();
    bench::FillBenchImage(full);
    document.replaceImage(full);
    app.processEvents();

    // 200 steps: a refill of "All" (notes of its own each time), then Clear All of it.
    QList<SlotContent> contents(RadioSlotCount);
    for (int round = 0; document.historyCount() < Document::HistoryLimit || round < 101; ++round) {
        for (int s = 0; s < RadioSlotCount; ++s) {
            contents[s].texts = full.MemText[s];
            contents[s].texts[FieldNote] = QStringLiteral("Round %1 note of channel %2").arg(round).arg(s);
            contents[s].values = full.MemValue[s];
            contents[s].enabled = full.MemEnable[s];
        }
        document.replaceSlots(0, contents, QStringLiteral("Fill"));
        document.runChannelCommand(ChannelCommand::ClearAll, ViewAll, 1);
    }
    contents.clear();
    // The image full again, on top of the full history.
    document.undo();
    app.processEvents();
    grid->viewport()->repaint();
    const double memoryMb = ResidentMb();

    const double historyMb = double(document.historyBytes()) / (1024.0 * 1024.0);

    std::vector<double> undos, redos;
    for (int run = 0; run < 15; ++run) {
        grid->selectRow(600);
        QElapsedTimer t;
        t.start();
        document.redo();   // Clear All again
        grid->viewport()->repaint();
        grid->verticalHeader()->viewport()->repaint();
        redos.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        document.undo();   // the full image back
        grid->viewport()->repaint();
        grid->verticalHeader()->viewport()->repaint();
        undos.push_back(t.nsecsElapsed() / 1e6);
    }

    bool ok = true;
    std::printf("gui.undo_history steps=%d held=%.2fMB\n", document.historyCount(), historyMb);
    ok &= ReportGuiBudget("resident_memory_full_image_200_steps", memoryMb, 80, "MB");
    ok &= ReportGuiBudget("undo_clear_all_of_all_drawn", Median(undos), 20, "ms");
    ok &= ReportGuiBudget("redo_clear_all_of_all_drawn", Median(redos), 20, "ms");
    document.markClean();
    return ok ? 0 : 1;
}
