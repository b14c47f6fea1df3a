// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory grid MSFlexGrid1: a table view over MemoryGridModel that keeps the grid's
// current row across redraws, reduces a mouse selection to one row on release, and
// knows its top row for the Up/Down scrolling rule. Rows are counted from 1 (the first
// data row), 0 meaning no data row.

#include "editor/ui/memorygridmodel.h"
#include <QTableView>

namespace tqm4 {

class MemoryGrid : public QTableView {
    Q_OBJECT
public:
    explicit MemoryGrid(const CloneImage &image, QWidget *parent = nullptr);

    MemoryGridModel *gridModel() const { return m_model; }
    // BuildRowLabels: rows and labels of the view; the row stays as it is.
    void buildRowLabels(int view);
    // UpDateMemData: draws every row of the view from the tables again, then selects the
    // remembered row (row 1 when it is no longer a data row).
    void updateMemData(int view);
    int view() const { return m_model->view(); }
    int currentRow() const { return m_row; }
    // Makes `row` current and selects it whole.
    void selectRow(int row);
    int topRow() const;
    void setTopRow(int row);
    int dataRowCount() const { return m_model->rowCount(); }
    // The note column's least width (2055 twips); it takes the rest of the grid's width
    // up to the scroll bar when there is more.
    static int NoteColumnMinimumWidth();

signals:
    // A double-click on data row `row`, or Enter or F2 on the current row.
    void rowDoubleClicked(int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Enter and F2 open the current row as a double-click does.
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;

private:
    void fitNoteColumn();

    MemoryGridModel *m_model;
    int m_row = 1;
    bool m_resetting = false;
    bool m_fitting = false;
};

} // namespace tqm4
