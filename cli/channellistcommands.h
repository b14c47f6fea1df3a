// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tqm4 export and tqm4 import with --format: frequency lists (channel lists of other
// radios, gqrx bookmarks, SDR# and SDR++ frequency managers, PortaPack Freqman lists)
// beside the program's own CSV.

#include "files/freqlist.h"

#include <QCommandLineParser>

namespace tqm4::cli {

// The value of --format: import's default is auto, export's csv; Unknown for a name
// no format has.
FreqListFormat importFormat(const QCommandLineParser &parser);
FreqListFormat exportFormat(const QCommandLineParser &parser);
// The --format option of either command, import's --first-slot and --banks-from-groups,
// export's --view and --report.
QCommandLineOption formatOption(bool import);
QCommandLineOption firstSlotOption();
QCommandLineOption banksFromGroupsOption();
QCommandLineOption viewOption();
QCommandLineOption exportReportOption();
// "--format takes auto, csv, channel-list, gqrx, sdrsharp, sdrpp or freqman".
QString formatUsage(bool import);

// Export to a list format (not csv), and import of any format but csv itself (auto may
// find the program's own CSV and import it as such).
int runFreqListExport(const QCommandLineParser &parser, FreqListFormat format);
int runFreqListImport(const QCommandLineParser &parser, FreqListFormat format);

} // namespace tqm4::cli
