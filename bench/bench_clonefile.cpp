// SPDX-License-Identifier: GPL-3.0-or-later
// Open plus save of a full clone file (budget: 3 ms together), best of 50 runs.

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "bench_image.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace tqm4;

// Saves the filled image once so that there is a file to open, then times an open and a save to
// the same path in each run. A file operation that fails ends the program with 1; going over the
// budget only changes the printed word.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CloneImage image = StartupImage();
    bench::FillBenchImage(image);
    const QString path = dir.filePath("bench.QM4");
    if (SaveCloneFile(image, path) != FileResult::Ok)
        return 1;
    double bestOpen = 1e9, bestSave = 1e9;
    for (int run = 0; run < 50; ++run) {
        // A fresh image for each run, built before the timer starts so that its cost is not
        // counted.
        CloneImage loaded = StartupImage();
        QElapsedTimer t;
        t.start();
        if (OpenCloneFile(loaded, path) != FileResult::Ok)
            return 1;
        // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
        bestOpen = std::min(bestOpen, t.nsecsElapsed() / 1e6);
        t.restart();
        if (SaveCloneFile(loaded, path) != FileResult::Ok)
            return 1;
        bestSave = std::min(bestSave, t.nsecsElapsed() / 1e6);
    }
    std::printf("clonefile.open ms=%.2f\n", bestOpen);
    std::printf("clonefile.save ms=%.2f\n", bestSave);
    // The two minima are taken separately, so the sum may join the open of one run with the save
    // of another.
    std::printf("clonefile.open+save ms=%.2f (budget <= 3) %s\n", bestOpen + bestSave,
                bestOpen + bestSave <= 3 ? "OK" : "OVER");
    return 0;
}
