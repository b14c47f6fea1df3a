// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What became of every record of a CSV import, as text for the window and tqm4 import.

#include "files/channellist.h"
#include "files/csv.h"
#include <QStringList>

namespace tqm4 {

// "zero frequency", "unknown mode", ... ("" for a stored record).
QString CsvDropReasonText(CsvDropReason reason);
// One line per recognised record of an import: "Line 12  MEMORY 0A  stored in Bank 3
// row 5" or "Line 14  MEMORY 7  dropped: zero frequency (for Bank 0 row 8)": a dropped
// record names the channel or band it was for when its label named one. The image
// (optional) names the places of slots as the memory grid does.
QStringList ImportReportLines(const CsvImportReport &report, const CloneImage *image = nullptr);
// "5 records imported, 2 dropped." (no records: "No records of this model were found.");
// after a failed import "The import failed at line 12 (File Open Error): 5 records read
// before it, 2 dropped."
QString ImportSummaryText(const CsvImportReport &report);

// The same for a channel-list import: one line per row, "Line 3  Location 12  \"Club\"
// stored in channel 12 (Bank 0 row 13); step 2.5 kHz: 5KHz" or "Line 4  Location 13
// \"HF net\"  dropped: mode USB is not one the receiver has".
QString ChannelListDropText(const ChannelListRow &row, int modelIndex);
QString ChannelListErrorText(ChannelListError error);
QStringList ChannelListReportLines(const ChannelListReport &report, const CloneImage *image = nullptr);
// "5 channels imported (2 changed on the way), 2 dropped." (no rows: "No channels were
// found."); after a failed import "The import failed at line 3 (File Open Error): a
// quoted field runs to the end of the file. Nothing was imported."
QString ChannelListSummaryText(const ChannelListReport &report);

} // namespace tqm4
