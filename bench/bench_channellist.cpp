// SPDX-License-Identifier: GPL-3.0-or-later
// Channel-list export of a full image (1000 memory channels) and import of that list
// (budget: 5 ms each, as for the CSV), best of 50 runs.

#include "files/channellist.h"
#include "settings/defaults.h"
#include "bench_image.h"
#include "bench_support.h"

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
    bench::RoundTripTimes times;
    const bool ran = bench::BestRoundTrip<ChannelListReport>(
        [&] { return ExportChannelList(image, path); },
        [&](CloneImage &loaded, ChannelListReport &report) { return ImportChannelList(loaded, path, NoFirstSlot, &report); }, times);
    if (!ran || times.stored != MemoryChannelCount)
        return 1;
    std::printf("channellist.export ms=%.2f (budget <= 5) %s\n", times.bestExport, times.bestExport <= 5 ? "OK" : "OVER");
    std::printf("channellist.import ms=%.2f (budget <= 5) %s\n", times.bestImport, times.bestImport <= 5 ? "OK" : "OVER");
    return 0;
}
