// SPDX-License-Identifier: GPL-3.0-or-later
// Channel-list export of a full image (1000 memory channels) and import of that list
// (budget: 5 ms each, as for the CSV), best of 50 runs.

#include "files/channellist.h"
#include "settings/defaults.h"
#include "bench_image.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace tqm4;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CloneImage image = StartupImage();
    bench::FillBenchImage(image);
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    double bestExport = 1e9, bestImport = 1e9;
    int stored = 0;
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer t;
        t.start();
        if (ExportChannelList(image, path) != FileResult::Ok)
            return 1;
        bestExport = std::min(bestExport, t.nsecsElapsed() / 1e6);
        CloneImage loaded = StartupImage();
        ChannelListReport report;
        t.restart();
        if (ImportChannelList(loaded, path, NoFirstSlot, &report) != FileResult::Ok)
            return 1;
        bestImport = std::min(bestImport, t.nsecsElapsed() / 1e6);
        stored = report.storedCount();
    }
    if (stored != MemoryChannelCount)
        return 1;
    std::printf("channellist.export ms=%.2f (budget <= 5) %s\n", bestExport, bestExport <= 5 ? "OK" : "OVER");
    std::printf("channellist.import ms=%.2f (budget <= 5) %s\n", bestImport, bestImport <= 5 ? "OK" : "OVER");
    return 0;
}
