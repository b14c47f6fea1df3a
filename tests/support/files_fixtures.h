// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Images and CSV texts for the CSV and listing tests.

#include "model/cloneimage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tqm4::testing {

// A full image (every band and slot filled, varied values, enable flags, banks) whose
// every value a CSV file can carry: steps among the CSV's choices, ASCII notes without
// double quotes (mixed case, commas, leading spaces).
CloneImage CsvReadyImage();

// One CSV record: the fields quoted, then SKIP and ENABLE unquoted, ended by CR LF.
// fields: model, section, label and the ten data texts (missing ones are empty).
QByteArray CsvRecord(const QStringList &fields, const QByteArray &skip = "#FALSE#",
                     const QByteArray &enable = "#TRUE#");
// A usable MEMORY record for a slot label with the given frequency text.
QByteArray CsvMemoryRecord(const QString &label, const QString &frequency = QStringLiteral("145.500000"),
                           const QString &note = QString());

// A whole file's bytes (empty when it cannot be read), and a whole file written (false
// when it could not be).
QByteArray ReadFileBytes(const QString &path);
bool WriteFileBytes(const QString &path, const QByteArray &data);

// Runs the tqm4 program of the build (TQM4_BIN_DIR) with the arguments; returns its exit
// status (-1 when it did not run or crashed) and what it printed.
struct Tqm4Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
Tqm4Run RunTqm4(const QStringList &args);

} // namespace tqm4::testing
