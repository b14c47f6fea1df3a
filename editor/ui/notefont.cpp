// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/notefont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace tqm4 {

// Chooses the grids' fonts by putting preferred families ahead of the base font's own, and shrinks
// the cell font until a frequency fits its column.
QString NoteFontName()
{
    static const char16_t name[] = {0xFF2D, 0xFF33, 0x0020, 0x30B4, 0x30B7, 0x30C3, 0x30AF, 0};
    return QString::fromUtf16(name);
}

bool NoteFontInstalled()
{
    return QFontDatabase::families().contains(NoteFontName());
}

QFont NoteFont(const QFont &base)
{
    QFont font = base;
    QStringList families{NoteFontName(), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                         QStringLiteral("IPAexGothic"), QStringLiteral("VL Gothic"),
                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Droid Sans Fallback")};
    // Families are tried in order, so the base font's own come last.
    families << base.families();
    font.setFamilies(families);
    return font;
}

QFont GridFont(const QFont &base)
{
    QFont font = base;
    QStringList families{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                         QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial Narrow")};
    families << base.families() << base.family();
    font.setFamilies(families);
    // Twips(1035) is 1042 / 15 = 69, leaving 63 pixels for the text.
    const int room = Twips(1035) - 6;
    // A font sized in pixels reports -1 points, so 9 is the starting size then.
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    // Starting from 9, at most six steps lead to 6, where shrinking stops even if the text is
    // still too wide.
    while (size > 6.0 && QFontMetrics(font).horizontalAdvance(QStringLiteral("1299.995000")) > room) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    return font;
}

} // namespace tqm4
