// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The VFO grid (MSFlexGrid2): 14 band rows over the clone image's VFO tables, the cell
// texts following the display rule of the selected model ("-" where a model lacks a
// feature, bands 8..13 all "-" on the 8-band models).

#include "model/cloneimage.h"
#include <QAbstractTableModel>
#include <QFont>
#include <array>

namespace tqm4 {

// Column widths of the VFO grid in twips: column 0 (the band labels) then columns 1..10.
inline constexpr std::array<int, 11> VfoGridWidthsTwips = {300, 1035, 480, 705, 555, 390,
                                                           675, 705, 540, 870, 2055};
// Twips (1/1440 inch) to pixels at the given dots per inch.
int TwipsToPixels(int twips, qreal dpi);
// The widest texts a VFO grid column (field 0..9) can show, its caption included; the
// grid makes a column at least this wide so that no text is cut with a larger font.
QStringList VfoGridWidestTexts(int field);

// Model columns 0..9 are grid columns 1..10 (fields 0..9); the band numbers "0".."13" are
// the vertical header (grid column 0); the column captions the horizontal header.
class VfoGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VfoGridModel(const CloneImage &image, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // UpdateVFOData: every row is drawn again from the tables and the model field.
    void refresh();
    // One band's row drawn again (after the edit dialog committed it).
    void refreshBand(int band);
    // The font of the "Note" cells (ChangeFont).
    void setNoteFont(const QFont &font);
    QFont noteFont() const { return m_noteFont; }

private:
    const CloneImage &m_image;
    QFont m_noteFont;
    bool m_hasNoteFont = false;
};

} // namespace tqm4
