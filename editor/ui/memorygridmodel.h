// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table model of the memory grid: one row per slot of the selected view, read from
// the clone image at drawing time (text, colour, font; row labels as vertical header).

#include "model/memoryview.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

namespace tqm4 {

class MemoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MemoryGridModel(const CloneImage &image, QObject *parent = nullptr);

    // The grid's data columns: grid column c (1..10) is model column c - 1.
    static constexpr int ColumnCount = 10;
    static QString HeaderText(int column, int modelIndex); // column 1..10
    // Disabled rows are grey and struck through, with at least this contrast against the
    // grid's background so that they can be read.
    static constexpr double MinimumGreyContrast = 4.5;
    static double ContrastRatio(const QColor &a, const QColor &b);
    // `grey`, or a mix of it with `text` that has MinimumGreyContrast on `background`.
    static QColor ReadableGrey(const QColor &grey, const QColor &text, const QColor &background);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows and labels for a view (one model reset).
    void setView(int view);
    int view() const { return m_view; }
    SlotRange range() const { return m_range; }
    // The text of column c (1..10) of a slot as the grid shows it.
    QString cellText(int slot, int column) const;
    // Every cell drawn again from the tables; the rows are rebuilt only when the view's
    // slots are not the ones shown.
    void refresh(int view);
    // Headers 5 and 6 follow ModelIndex; every cell is drawn again.
    void modelIndexChanged();
    void setBaseFont(const QFont &font);

private:
    const CloneImage &m_image;
    int m_view = 0;
    SlotRange m_range;
    QStringList m_labels;
    QFont m_font, m_disabledFont, m_noteFont, m_disabledNoteFont;
    QColor m_text, m_grey, m_background;
};

} // namespace tqm4
