#include "editor/ui/memorygridmodel.h"
#include "editor/ui/notefont.h"

#include <QApplication>
#include <QPalette>

namespace tqm4 {

MemoryGridModel::MemoryGridModel(const CloneImage &image, QObject *parent)
    : QAbstractTableModel(parent), m_image(image)
{
    setBaseFont(QApplication::font());
    const QPalette palette = QApplication::palette();
    m_text = palette.color(QPalette::Active, QPalette::WindowText);
    m_grey = palette.color(QPalette::Disabled, QPalette::WindowText);
    if (m_grey == m_text)
        m_grey = QColor(0x80, 0x80, 0x80);
    setView(0);
}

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
    return m_image.MemText[slot][column - 1];
}

QVariant MemoryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_range.count)
        return {};
    const int slot = m_range.first + index.row();
    const int column = index.column() + 1;
    const bool enabled = m_image.MemEnable[slot];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(slot, column);
    case Qt::ForegroundRole:
        return enabled ? m_text : m_grey;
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
    beginResetModel();
    m_view = view;
    m_range = ViewRange(m_image, view);
    m_labels = RowLabels(m_image, view);
    endResetModel();
}

void MemoryGridModel::refresh(int view)
{
    const SlotRange range = ViewRange(m_image, view);
    if (view != m_view || range.first != m_range.first || range.count != m_range.count) {
        setView(view);
        return;
    }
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
