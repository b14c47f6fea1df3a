// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tqm4 export and tqm4 import with --format channel-list: channel lists shared with other
// radios, beside the program's own CSV.

#include <QCommandLineParser>

namespace tqm4::cli {

enum class FileFormat { Csv, ChannelList, Unknown };

// The value of --format: "csv" (the default) or "channel-list".
FileFormat fileFormat(const QCommandLineParser &parser);
// The --format option, and import's --first-slot.
QCommandLineOption formatOption();
QCommandLineOption firstSlotOption();

int runChannelListExport(const QCommandLineParser &parser);
int runChannelListImport(const QCommandLineParser &parser);

} // namespace tqm4::cli
