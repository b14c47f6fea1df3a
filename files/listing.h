// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed listing of the clone image: the title, the settings, the 14 VFO bands and
// the enabled channels, as text lines whose fields are joined by TAB characters.
// The lines are what the settings pages and the VFO grid show: the model item and
// option captions follow image.Settings, the VFO cells follow the grid's display rule
// ("-" where the model lacks a feature).

#include "model/cloneimage.h"

#include <QStringList>

namespace tqm4 {

// The sections of the print selection ("Settings", "VFO Data", "Memory").
struct ListingSelection {
    bool settings = true;
    bool vfo = true;
    bool memory = true;
    bool any() const { return settings || vfo || memory; }
};

inline const QString ListingTitle = QStringLiteral("Quorix TQ-M4 Clone Utility");

// text right-aligned in a field of width characters, padded on the left with spaces;
// a longer text stays whole.
QString RightAligned(const QString &text, int width);

// The whole listing: the title and two blank lines, then each selected section (the
// settings and the VFO data each followed by a blank line). Empty when no section is
// selected (nothing is printed then).
QStringList ListingLines(const CloneImage &image, const ListingSelection &selection);

// The sections on their own, as the print command puts them one after the other.
QStringList PrintSettingsLines(const CloneImage &image);
QStringList PrintVFODataLines(const CloneImage &image);
QStringList PrintMemoryLines(const CloneImage &image);

} // namespace tqm4
