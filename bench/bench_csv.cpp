// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export of a full image and import of the full 1225-record file (budget: 5 ms each),
// best of 50 runs.

#include "files/csv.h"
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
        if (ExportCsv(image, path) != FileResult::Ok)
            return 1;
        bestExport = std::min(bestExport, t.nsecsElapsed() / 1e6);
        CloneImage loaded = StartupImage();
        CsvImportReport report;
        t.restart();
        if (ImportCsv(loaded, path, &report) != FileResult::Ok)
            return 1;
        bestImport = std::min(bestImport, t.nsecsElapsed() / 1e6);
        stored = report.storedCount();
    }
    if (stored != BandCount + RadioSlotCount)
        return 1;
    std::printf("csv.export ms=%.2f (budget <= 5) %s\n", bestExport, bestExport <= 5 ? "OK" : "OVER");
    std::printf("csv.import ms=%.2f (budget <= 5) %s\n", bestImport, bestImport <= 5 ? "OK" : "OVER");
    return 0;
}
