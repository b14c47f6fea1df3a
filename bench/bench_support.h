// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measuring and reporting shared by the benchmarks: the median of timed runs, the
// resident memory, a budget line, and the best of 50 export-then-import round trips of a
// file format.

#include "files/clonefile.h"
#include "settings/defaults.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace tqm4::bench {

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The process's resident memory in MB (0 where /proc is not there).
inline double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Prints one desktop-window measurement with its budget; true when within it.
inline bool ReportGuiBudget(const char *name, double value, double budget, const char *unit)
{
    const bool ok = value <= budget;
    std::printf("gui.%s %s=%.2f (budget <= %.0f) %s\n", name, unit, value, budget, ok ? "OK" : "OVER");
    return ok;
}

struct RoundTripTimes {
    double bestExport = 1e9;
    double bestImport = 1e9;
    int stored = 0;   // rows the last import stored
};

// The best of 50 runs of exportOnce() and of importOnce(image, report) into a fresh
// start-up image, each timed alone. False when a run does not give FileResult::Ok.
template <typename Report, typename Export, typename Import>
bool BestRoundTrip(Export exportOnce, Import importOnce, RoundTripTimes &times)
{
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer t;
        t.start();
        if (exportOnce() != FileResult::Ok)
            return false;
        times.bestExport = std::min(times.bestExport, t.nsecsElapsed() / 1e6);
        CloneImage loaded = StartupImage();
        Report report;
        t.restart();
        if (importOnce(loaded, report) != FileResult::Ok)
            return false;
        times.bestImport = std::min(times.bestImport, t.nsecsElapsed() / 1e6);
        times.stored = report.storedCount();
    }
    return true;
}

} // namespace tqm4::bench
