// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/memorygrid.h"
#include "editor/ui/notefont.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScrollBar>

namespace tqm4 {

namespace {
// Draws a cell's text, colour and font as the model gives them, without the general
// delegate's layout work: the grid redraws whole views at once.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Highlight));
        } else {
            const QVariant background = index.data(Qt::BackgroundRole);
            if (background.isValid())
                painter->fillRect(option.rect, background.value<QColor>());
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        const QVariant font = index.data(Qt::FontRole);
        painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
        if (selected) {
            painter->setPen(option.palette.color(QPalette::Active, QPalette::HighlightedText));
        } else {
            const QVariant colour = index.data(Qt::ForegroundRole);
            painter->setPen(colour.isValid() ? colour.value<QColor>() : option.palette.color(QPalette::Text));
        }
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const int flags = (align.isValid() ? align.toInt() : int(Qt::AlignLeft)) | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), flags, text);
    }
};
} // namespace

MemoryGrid::MemoryGrid(const CloneImage &image, QWidget *parent)
    : QTableView(parent), m_model(new MemoryGridModel(image, this))
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(false);
    setTextElideMode(Qt::ElideNone);
    // Tab and Shift+Tab go on to the next control; the arrow keys move between cells.
    setTabKeyNavigation(false);

    static const int widths[] = {1035, 480, 705, 555, 390, 675, 705, 540, 870, 2055};
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(Twips(300));
    for (int c = 0; c < MemoryGridModel::ColumnCount; ++c)
        setColumnWidth(c, Twips(widths[c]));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QFont cells = GridFont(font());
    setFont(cells);
    horizontalHeader()->setFont(cells);
    verticalHeader()->setFont(cells);
    m_model->setBaseFont(cells);
    verticalHeader()->setMinimumSectionSize(QFontMetrics(cells).height() + 1);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(cells).height() + 5);
    verticalHeader()->setFixedWidth(Twips(400));
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row() + 1);
    });
    // The row numbers are part of the grid: a double-click there opens the row too.
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (section >= 0 && section < m_model->rowCount())
            emit rowDoubleClicked(section + 1);
    });
    // The note column takes the rest of the width, up to the scroll bar (updateGeometries).
    fitNoteColumn();
}

void MemoryGrid::keyPressEvent(QKeyEvent *event)
{
    const bool open = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2;
    if (open && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (m_row >= 1 && m_row <= m_model->rowCount())
            emit rowDoubleClicked(m_row);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int MemoryGrid::NoteColumnMinimumWidth()
{
    return Twips(2055);
}

void MemoryGrid::fitNoteColumn()
{
    const int note = MemoryGridModel::ColumnCount - 1;
    int others = 0;
    for (int c = 0; c < note; ++c)
        others += columnWidth(c);
    const int width = std::max(NoteColumnMinimumWidth(), viewport()->width() - others);
    if (columnWidth(note) != width)
        setColumnWidth(note, width);
}

void MemoryGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Run on every change of the grid's size, the scroll bars shown or hidden included:
    // the note column takes the rest of the viewport's width.
    if (!m_fitting) {
        m_fitting = true;
        fitNoteColumn();
        m_fitting = false;
    }
}

void MemoryGrid::buildRowLabels(int view)
{
    m_resetting = true;
    m_model->setView(view);
    m_resetting = false;
}

void MemoryGrid::updateMemData(int view)
{
    const int r0 = m_row;
    const int top = topRow();
    const int viewBefore = m_model->view();
    const SlotRange rowsBefore = m_model->range();
    m_resetting = true;
    m_model->refresh(view);
    m_resetting = false;
    const int count = m_model->rowCount();
    m_row = (r0 >= 1 && r0 <= count) ? r0 : 1;
    // A selection of several rows stays while the rows stay (a command on the selection
    // can be followed by another); otherwise the current row alone is selected again.
    const bool sameRows = viewBefore == view && rowsBefore.first == m_model->range().first
                          && rowsBefore.count == count;
    const bool keepSelection = sameRows && selectionModel()->selectedRows().size() > 1;
    if (count > 0) {
        if (!keepSelection)
            selectRow(m_row);
        setTopRow(std::min(top, count));
        scrollTo(currentIndex());
    }
}

void MemoryGrid::selectRow(int row)
{
    const int count = m_model->rowCount();
    if (row < 1 || row > count)
        return;
    m_resetting = true;
    const QModelIndex index = m_model->index(row - 1, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_resetting = false;
    m_row = row;
}

int MemoryGrid::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

void MemoryGrid::setTopRow(int row)
{
    verticalScrollBar()->setValue(std::max(row, 1) - 1);
}

void MemoryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_resetting && current.isValid())
        m_row = current.row() + 1;
}

void MemoryGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // A Ctrl click adds or takes away one row, a Shift click extends the selection to a
    // range, as in any table: the commands on rows act on exactly the rows selected.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    // The selection shrinks to the one row where the drag ended.
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.isValid() ? at.row() + 1 : m_row;
    if (row >= 1 && row <= m_model->rowCount())
        selectRow(row);
}

} // namespace tqm4
