// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/memorygridmodel.h"
#include "editor/ui/notefont.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace tqm4 {

// Presents a range of slots of the clone image as table rows, with cell text read when the view
// asks for it. setView fixes the range and the row labels, data turns a row into a slot by adding
// the range's start, and refresh chooses between a repaint and a full reset. The image is held by
// reference and must outlive the model. Nothing here watches it, so a change to it has to be
// followed by refresh or modelIndexChanged.
MemoryGridModel::MemoryGridModel(const CloneImage &image, QObject *parent)
    : QAbstractTableModel(parent), m_image(image)
{
    setBaseFont(QApplication::font());
    const QPalette palette = QApplication::palette();
    m_text = palette.color(QPalette::Active, QPalette::Text);
    m_background = palette.color(QPalette::Active, QPalette::Base);
    // Mixed from the two colours above, which must therefore be set first.
    m_grey = ReadableGrey(palette.color(QPalette::Disabled, QPalette::Text), m_text, m_background);
    setView(0);
}

double MemoryGridModel::ContrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance of sRGB colours, and (lighter + 0.05) / (darker + 0.05).
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB transfer curve, as luminance is a weighted sum of linear light: a
        // straight line near black, a power curve above.
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = c.toRgb();
        return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Black against white gives 1.05 / 0.05 = 21, two equal colours give 1, and the order of the
    // arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor MemoryGridModel::ReadableGrey(const QColor &grey, const QColor &text, const QColor &background)
{
    // The style's grey where it reads well enough; else moved towards the text colour
    // until it does, so that it stays lighter than the text on a light background (and
    // darker on a dark one).
    QColor start = grey;
    // A grey equal to the text would leave disabled rows without a colour of their own, so mid
    // grey is the start instead.
    if (!start.isValid() || start == text)
        start = QColor(0x80, 0x80, 0x80);
    // Steps of 5%, the first being the start colour itself. For black text on white, 0x80 grey has
    // a contrast of about 3.9, the next step 4.3 and the third 4.7, which is returned.
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(float(start.redF() + (text.redF() - start.redF()) * t),
                                              float(start.greenF() + (text.greenF() - start.greenF()) * t),
                                              float(start.blueF() + (text.blueF() - start.blueF()) * t));
        if (ContrastRatio(mixed, background) >= MinimumGreyContrast)
            return mixed;
    }
    // Reached when even the text colour misses the minimum; the strike-out alone then marks a
    // disabled row.
    return text;
}

// Emits no signal, so a caller has to have the cells drawn again afterwards.
void MemoryGridModel::setBaseFont(const QFont &font)
{
    m_font = font;
    m_disabledFont = font;
    m_disabledFont.setStrikeOut(true);
    m_noteFont = NoteFont(font);
    m_disabledNoteFont = m_noteFont;
    m_disabledNoteFont.setStrikeOut(true);
}

QString MemoryGridModel::HeaderText(int column, int modelIndex)
{
    static const char *texts[] = {"", "Frequency", "Mode", "Step", "Option", "Skip",
                                  "Carrier", "Tone", "Shift", "ShiftFreq.", "Note"};
    if (column < 0 || column > 10)
        return {};
    // Columns 5 and 6 change meaning with the model index; these cases must agree with those in
    // cellText.
    if (modelIndex == 1 && column == 5)
        return QStringLiteral("Scrt");
    if (modelIndex == 1 && column == 6)
        return QStringLiteral("Skip");
    return QString::fromLatin1(texts[column]);
}

int MemoryGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_range.count;
}

int MemoryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString MemoryGridModel::cellText(int slot, int column) const
{
    if (slot < 0 || slot >= SlotCount || column < 1 || column > 10)
        return {};
    const int option = int(m_image.MemValue[slot][FieldOption]);
    // The remainder by 16 decides: option 32 shows nothing, 35 leaves 3 and shows the star.
    const QString skip = option % 16 != 0 ? QStringLiteral("*") : QString();
    const int group = m_image.ModelIndex;
    if (column == 5) {
        if (group == 1)
            return m_image.MemText[slot][FieldScrt];
        return skip;
    }
    if (column == 6) {
        if (group == 0)
            return m_image.MemText[slot][FieldCarrier];
        if (group == 1)
            return skip;
        return QStringLiteral("-");
    }
    // The other columns lie in MemText one below their grid number: column 1 at index 0, the note
    // in column 10 at index 9.
    return m_image.MemText[slot][column - 1];
}

QVariant MemoryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_range.count)
        return {};
    // In a range starting at slot 100, row 3 is slot 103.
    const int slot = m_range.first + index.row();
    const int column = index.column() + 1;
    const bool enabled = m_image.MemEnable[slot];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(slot, column);
    case Qt::ForegroundRole:
        return enabled ? m_text : m_grey;
    case Qt::BackgroundRole:
        return m_background;
    case Qt::ToolTipRole:
        // The note in full, however narrow its column.
        if (column == 10 && !m_image.MemText[slot][FieldNote].isEmpty())
            return m_image.MemText[slot][FieldNote];
        return {};
    case Qt::TextAlignmentRole:
        // The two frequencies right-aligned, as numbers are.
        return (column == 1 || column == 9) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                            : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (column == 10)
            return enabled ? m_noteFont : m_disabledNoteFont;
        return enabled ? m_font : m_disabledFont;
    default:
        return {};
    }
}

QVariant MemoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return HeaderText(section + 1, m_image.ModelIndex);
    if (section >= 0 && section < m_labels.size())
        return m_labels.at(section);
    return {};
}

void MemoryGridModel::setView(int view)
{
    // Range and labels change inside one reset, so the view never pairs new rows with old labels;
    // the reset also clears its selection.
    beginResetModel();
    m_view = view;
    m_range = ViewRange(m_image, view);
    m_labels = RowLabels(m_image, view);
    endResetModel();
}

void MemoryGridModel::refresh(int view)
{
    const SlotRange range = ViewRange(m_image, view);
    // Resetting just when the rows differ lets the selection survive an ordinary edit.
    if (view != m_view || range.first != m_range.first || range.count != m_range.count) {
        setView(view);
        return;
    }
    // An empty view has no last row to build an index from.
    if (m_range.count > 0)
        emit dataChanged(index(0, 0), index(m_range.count - 1, ColumnCount - 1));
}

void MemoryGridModel::modelIndexChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (m_range.count > 0)
        emit dataChanged(index(0, 0), index(m_range.count - 1, ColumnCount - 1));
}

} // namespace tqm4
