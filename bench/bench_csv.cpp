// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export of a full image and import of the full 1225-record file (budget: 5 ms each),
// best of 50 runs.

#include "files/csv.h"
#include "settings/defaults.h"
#include "bench_image.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace tqm4;

// Times the CSV round trip through BestRoundTrip: the first function writes the file that the
// second reads back into a fresh image. The exit code is 1 for a failed or incomplete round trip,
// while a missed budget is only printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CloneImage image = StartupImage();
    bench::FillBenchImage(image);
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    bench::RoundTripTimes times;
    // The report type is named here because it cannot be deduced from the two lambdas.
    const bool ran = bench::BestRoundTrip<CsvImportReport>(
        [&] { return ExportCsv(image, path); },
        [&](CloneImage &loaded, CsvImportReport &report) { return ImportCsv(loaded, path, &report); }, times);
    // The count comes from the last import; a file that lost rows would make the times
    // meaningless.
    if (!ran || times.stored != BandCount + RadioSlotCount)
        return 1;
    std::printf("csv.export ms=%.2f (budget <= 5) %s\n", times.bestExport, times.bestExport <= 5 ? "OK" : "OVER");
    std::printf("csv.import ms=%.2f (budget <= 5) %s\n", times.bestImport, times.bestImport <= 5 ? "OK" : "OVER");
    return 0;
}
