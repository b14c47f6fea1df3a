// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel commands of the memory page: clear, enable and disable one slot or every
// slot of a view, and the Up/Down row moves with their scrolling rule.

#include "model/cloneimage.h"
#include <QList>
#include <QString>

namespace tqm4 {

enum class ChannelCommand { Clear, ClearAll, Enable, Disable, EnableAll, DisableAll };

// The confirmation asked before Clear and Clear All (exclamation, OK and Cancel,
// Cancel the default).
inline const QString ClearTitle = QStringLiteral("CLEAR OK");
bool NeedsConfirmation(ChannelCommand command);
// The first line of that confirmation: "Clear can be undone with Edit > Undo."
QString ClearUndoNote();
QString ConfirmationText(ChannelCommand command); // "" when none is asked

// A slot is filled when its frequency value is not 0 and its frequency text not empty.
bool IsSlotFilled(const CloneImage &image, int slot);
// Every field value 0, every text empty (the note too), enable flag off.
void ClearSlot(CloneImage &image, int slot);
// The slot of grid row `row` (1 = first data row) in view `view`; -1 when the row is
// not a data row of that view.
int SlotOfRow(const CloneImage &image, int view, int row);

// Runs a command (after its confirmation was answered OK) on the current row `row` of
// view `view`. Returns true when the grid is to be redrawn.
bool RunChannelCommand(CloneImage &image, ChannelCommand command, int view, int row);
// Clear, Enable or Disable on each slot of a selection of rows (after Clear's one
// confirmation was answered OK). The range commands act on their view
// instead and are not run here. Returns the slots whose rows are to be drawn again:
// every slot but those Enable found empty.
QList<int> RunChannelCommandOnSlots(CloneImage &image, ChannelCommand command, const QList<int> &slotList);

// The 13-row window of the Up and Down buttons. Rows and the top row are counted from 1
// (the first data row); rowCount is the number of data rows.
constexpr int NavigationWindow = 13;
struct RowMove {
    int row = 0;      // the new current row
    int top = 0;      // the new top row shown
};
RowMove MoveUp(int row, int top);
RowMove MoveDown(int row, int top, int rowCount);

} // namespace tqm4
