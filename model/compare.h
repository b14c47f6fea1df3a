// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Differences between two clone images, field by field, grouped as the window shows
// them: settings, VFO bands, banks and links, channels, enable flags and notes.
//
// The list is what File > Compare puts in its table (one row per difference, with the
// slot or band to jump to on a double-click) and what `tqm4 diff` prints. Verify against
// the receiver lists its differences in the same form.

#include "model/cloneimage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tqm4 {

enum class DiffGroup { Settings, VfoBands, BanksAndLinks, Channels, EnableFlags, Notes, ReceiverBlocks };

// "Settings", "VFO bands", "Banks and links", "Channels", "Enable flags", "Notes",
// "Receiver blocks" (verify only: order table, search-pass count, raw block contents).
QString DiffGroupName(DiffGroup group);

struct ImageDifference {
    DiffGroup group = DiffGroup::Settings;
    QString where;   // "Settings 2", "Band 6", "Bank 3", "Bank 3 row 5", "Program Scan row 0A", ...
    QString field;   // the caption or grid column: "Volume", "Frequency", "Size", "Link", ...
    QString valueA;  // as shown; "(empty)" for an empty text
    QString valueB;
    int slot = -1;   // channel slot 0..1239 to jump to, else -1
    int band = -1;   // VFO band 0..13 to jump to, else -1
    bool operator==(const ImageDifference &) const = default;
};

// Every difference of b against a, in group order (settings, VFO bands, banks and links,
// channels, enable flags, notes) and within a group by place. Places of channels follow
// a's bank layout; when b's layout puts the slot elsewhere, where ends in "; B: ...".
// Link states 0..49 are the bank page's check boxes (what a save writes), 50..55 the
// carried link flags. Empty when the images hold the same data.
QList<ImageDifference> CompareImages(const CloneImage &a, const CloneImage &b);

// The text form for the command line: a heading line per group, then one line per
// difference ("  Bank 3 row 5  Frequency: 145.500000 -> 146.000000"); "" for none.
QStringList DifferenceLines(const QList<ImageDifference> &differences);

// Where a channel slot is, as the memory grid shows it: "Bank 3 row 5" (the row label of
// the bank view), "All row 950 (no bank)" for a memory channel in no bank,
// "Program Scan row 0A", "Seach Pass row 12", "Priority row 3", "Spare slot 1215".
QString SlotPlaceText(const CloneImage &image, int slot);

// Where to jump for a slot: the selector entry and the 1-based grid row of that view; view
// -1 for a spare slot that no view shows.
struct SlotPlace {
    int view = -1;
    int row = 0;
};
SlotPlace PlaceOfSlot(const CloneImage &image, int slot);

// The grid's names of a slot's fields: "Frequency", "Mode", "Step", "Option", "Skip",
// "Scrt", "Carrier", "Tone", "Shift", "ShiftFreq." (the skip bit of the option value as a
// field of its own, as the grid shows it). Appends the differences of fields 0..8 of slot
// sa of a and slot sb of b (the note is not among them).
void CompareChannelFields(const CloneImage &a, int sa, const CloneImage &b, int sb, DiffGroup group,
                          const QString &where, int jumpSlot, QList<ImageDifference> &out);

} // namespace tqm4
