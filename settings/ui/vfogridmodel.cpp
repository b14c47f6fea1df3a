// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/vfogridmodel.h"

#include "settings/vfodisplay.h"

#include <QtMath>

namespace tqm4 {

// Presents the clone image's VFO tables to Qt views as a read-only table, one row per band and one
// column per field. Cell texts come from VfoCellText at each data() call and nothing is cached, so
// after the image or its model field changes, refresh() or refreshBand() must be called for views
// to repaint. The image is held by reference and must outlive the model. The two free functions
// help a view size its columns.
int TwipsToPixels(int twips, qreal dpi)
{
    // The floating-point dpi keeps the fraction until rounding: 1035 twips at 96 dpi give 1035 *
    // 96 / 1440 = 69 pixels.
    return qRound(twips * dpi / 1440.0);
}

QStringList VfoGridWidestTexts(int field)
{
    QStringList texts;
    if (field < 0 || field >= FieldCount)
        return texts;
    texts << VfoColumnHeader(field) << VfoDashText;
    switch (field) {
    case FieldFrequency:
        texts << QStringLiteral("0000.000000");
        break;
    case FieldMode:
        for (int m = 0; m < 3; ++m)
            texts << ModeText(m);
        break;
    case FieldStep:
        texts << StepLabels();
        break;
    case FieldOption:
        texts << OptionLabels();
        break;
    case FieldScrt:
        texts << QStringLiteral("16");
        break;
    case FieldCarrier:
        for (int c = 0; c <= 28; ++c)
            texts << CarrierText(c);
        break;
    case FieldTone:
        texts << ToneLabels();
        break;
    case FieldShift:
        for (int h : {0, 16, 32})
            texts << ShiftText(h);
        break;
    case FieldShiftFreq:
        texts << QStringLiteral("00.000000");
        break;
    default:
        break;  // the note: its own width, the rest of the row
    }
    return texts;
}

VfoGridModel::VfoGridModel(const CloneImage &image, QObject *parent)
    : QAbstractTableModel(parent), m_image(image)
{
}

int VfoGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : BandCount;
}

int VfoGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FieldCount;
}

QVariant VfoGridModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, foreign or out-of-range indexes, so band and field below are within the
    // grid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int band = index.row();
    const int field = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return VfoCellText(m_image, band, field);
    case Qt::ToolTipRole: {
        // The note in full, however narrow its column.
        const QString text = VfoCellText(m_image, band, field);
        if (field == FieldNote && !text.isEmpty())
            return text;
        return {};
    }
    case Qt::FontRole:
        // Until setNoteFont() has run, an empty variant leaves the view's own font in use.
        if (field == FieldNote && m_hasNoteFont)
            return m_noteFont;
        return {};
    case Qt::TextAlignmentRole: {
        // Numbers to the right, words (and "-") to the left.
        bool number = false;
        // Alignment follows the text, not the column: "16" parses and goes right, "-" fails and
        // goes left, and a note made only of digits also goes right.
        VfoCellText(m_image, band, field).toDouble(&number);
        return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant VfoGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= FieldCount)
            return {};
        return VfoColumnHeader(section);
    }
    if (section < 0 || section >= BandCount)
        return {};
    return VfoRowLabel(section);
}

void VfoGridModel::refresh()
{
    // The shape never changes, so the current cell and the selection survive a redraw.
    emit dataChanged(index(0, 0), index(BandCount - 1, FieldCount - 1));
}

void VfoGridModel::refreshBand(int band)
{
    if (band < 0 || band >= BandCount)
        return;
    emit dataChanged(index(band, 0), index(band, FieldCount - 1));
}

void VfoGridModel::setNoteFont(const QFont &font)
{
    m_noteFont = font;
    // Set before the signal, because a directly connected view may ask for the font while it is
    // being emitted.
    m_hasNoteFont = true;
    emit dataChanged(index(0, FieldNote), index(BandCount - 1, FieldNote), {Qt::FontRole});
}

} // namespace tqm4
