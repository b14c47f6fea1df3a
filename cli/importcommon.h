// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tqm4 import does the same for every file format: the paths it takes, the base
// image, saving the result and writing the report.

#include "files/clonefile.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>

namespace tqm4::cli {

struct ImportPaths {
    QString in;      // -i
    QString out;     // -o
    QString base;    // --base (empty: the start-up image)
    QString report;  // --report (empty: no report)
};

// Reads -i, -o, --base and --report; false when -i or -o is missing or --base or
// --report is given with an empty value.
bool readImportPaths(const QCommandLineParser &parser, ImportPaths &paths);

// Opens --base into the image when it is given: ExitOk, or the status of the input error
// (already printed).
int openImportBase(CloneImage &image, const ImportPaths &paths);

// After the import: saves the image to -o when the import went through and writes the
// report when --report asks for one. The report is written after the clone file, so that
// it can say when that could not be written: it holds reportLines(), then either that
// line or summaryLines(). Returns the exit status.
int saveImportAndReport(CloneImage &image, const ImportPaths &paths, FileResult imported,
                        const std::function<QStringList()> &reportLines,
                        const std::function<QStringList()> &summaryLines);

} // namespace tqm4::cli
