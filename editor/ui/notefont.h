// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font of the "Note" column of both grids: the Part's Japanese gothic face where it is
// installed, else the first gothic or sans face of the fallback list that is.

#include <QFont>

namespace tqm4 {

// U+FF2D U+FF33 U+0020 U+30B4 U+30B7 U+30C3 U+30AF
QString NoteFontName();
// The note font, based on `base` (size and style), with the fallback families.
QFont NoteFont(const QFont &base);
// Whether the named face is installed here.
bool NoteFontInstalled();

// The font of the grids' cells and headers: `base` in a narrow face where one is
// installed, made smaller where needed so that the widest frequency text fits the
// frequency column (1035 twips).
QFont GridFont(const QFont &base);

// Twips (1/1440 inch) to pixels at 15 twips a pixel.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

} // namespace tqm4
