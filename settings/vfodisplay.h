// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The VFO grid's display rule: the text of every cell of the VFO grid for the receiver
// model in the settings, shared by the desktop program's VFO grid and the printed
// listing (which prints the grid's cells, "-" cells included).
//
// Cells are addressed by band (grid row - 1, 0..13) and field (grid column - 1, 0..9);
// the grid's first column (the row label) is VfoRowLabel(band).

#include "model/cloneimage.h"

namespace tqm4 {

// The text of a cell for a feature the model lacks.
inline const QString VfoDashText = QStringLiteral("-");

// Bands the grid shows with their contents: 14 for "TQ-M4 J" and "TQ-M4 E", 8 for every
// other model; the rows beyond show "-" in every cell.
int VisibleBandCount(int model);

// Whether cell (band, field) shows the band's text for the model (false: it shows "-").
// "TQ-M4 J" lacks the secret code, "TQ-M4 E" the carrier, the 8-band models both, and
// bands 8..13 of the 8-band models show nothing at all.
bool VfoCellShown(int model, int band, int field);

// The text of cell (band, field): VfoText of the band, or "-" by the rule above for the
// model field of image.Settings (not ModelIndex). Empty outside the grid.
QString VfoCellText(const CloneImage &image, int band, int field);

// The row label of a band: its number "0".."13".
QString VfoRowLabel(int band);

// The column header of a field: "Frequency", "Mode", "Step", "Option", "Scrt", "Carrier",
// "Tone", "Shift", "ShiftFreq.", "Note".
QString VfoColumnHeader(int field);

} // namespace tqm4
