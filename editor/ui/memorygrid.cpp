#include "editor/ui/memorygrid.h"
#include "editor/ui/notefont.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace tqm4 {

MemoryGrid::MemoryGrid(const CloneImage &image, QWidget *parent)
    : QTableView(parent), m_model(new MemoryGridModel(image, this))
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(false);
    setTextElideMode(Qt::ElideNone);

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
    buildRowLabels(view);
    const int count = m_model->rowCount();
    m_row = (r0 >= 1 && r0 <= count) ? r0 : 1;
    if (count > 0) {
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
    // The selection shrinks to the one row where the drag ended.
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.isValid() ? at.row() + 1 : m_row;
    if (row >= 1 && row <= m_model->rowCount())
        selectRow(row);
}

} // namespace tqm4
