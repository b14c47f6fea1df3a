// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the commands' output goes: files through the whole-file writer, and standard
// output ("-" as an output path) with every write and flush checked, so that a full disk
// or a closed pipe behind standard output ends the command with a message and exit
// status 3 rather than a silent success. "-" as an input path is standard input.

#include "files/channellist.h"
#include "files/clonefile.h"
#include "files/csv.h"

#include <QByteArray>
#include <QString>

namespace tqm4::cli {

// "-" as an output path stands for standard output.
bool isStandardOutput(const QString &path);

// Writes the bytes to standard output and flushes it. On failure prints
// "tqm4: standard output: write error: REASON" (once per run) and returns false.
bool writeStandardOutput(const QByteArray &data);
// True when a write to standard output has failed in this run.
bool standardOutputFailed();

// Writes a whole output: to standard output for "-", else through the whole-file writer
// (a failed write leaves any previous file whole). FileOpenError on failure; the caller
// names the file in its message (nothing is printed here for a file).
FileResult writeOutput(const QString &path, const QByteArray &data);

// Saves the image as a clone file: to standard output for "-", else as File > Save does.
FileResult saveCloneOutput(CloneImage &image, const QString &path);

// "-" as an input path stands for standard input.
bool isStandardInput(const QString &path);
// Opens a clone file, or reads one from standard input for "-" (then with no file path).
FileResult openCloneInput(CloneImage &image, const QString &path);
// Imports a CSV file, or one from standard input for "-".
FileResult importCsvInput(CloneImage &image, const QString &path, CsvImportReport *report);
// Imports a channel list, or one from standard input for "-".
FileResult importChannelListInput(CloneImage &image, const QString &path, int firstSlot, ChannelListReport *report);

// "tqm4: FILE: MESSAGE (REASON)" (FILE "standard output" for "-"; REASON the system's,
// when it gave one) to standard error; returns ExitFileError.
int fileError(const QString &path, FileResult result);
// The same for a file read: "-" is "standard input".
int inputError(const QString &path, FileResult result);

} // namespace tqm4::cli
