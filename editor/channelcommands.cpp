// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/channelcommands.h"

#include "model/memoryview.h"
#include "model/slotfields.h"

#include <QCoreApplication>

#include <algorithm>

namespace tqm4 {

// Carries out clear, enable and disable on the slots of the clone image and works out the row
// moves of the grid. A grid row is first turned into a slot through its view's range, then the
// slot's fields or its enable flag are changed, and the result tells the caller what to redraw.
// The run functions ask nothing themselves, so the caller has to get the confirmation first.
// Enabling depends on IsSlotFilled, so an empty slot ends up disabled.
QString ClearUndoNote()
{
    return QCoreApplication::translate("ChannelCommands", "Clear can be undone with Edit > Undo.");
}

bool NeedsConfirmation(ChannelCommand command)
{
    return command == ChannelCommand::Clear || command == ChannelCommand::ClearAll;
}

QString ConfirmationText(ChannelCommand command)
{
    switch (command) {
    case ChannelCommand::Clear:
        return ClearUndoNote() + QStringLiteral("\r\nAre you sure that you want to do the clear?");
    case ChannelCommand::ClearAll:
        return ClearUndoNote() + QStringLiteral("\r\nAre you sure that you want to clear all memory?");
    default:
        return {};
    }
}

bool IsSlotFilled(const CloneImage &image, int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return false;
    return image.MemValue[slot][FieldFrequency] != 0 && !image.MemText[slot][FieldFrequency].isEmpty();
}

void ClearSlot(CloneImage &image, int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    image.MemEnable[slot] = false;
    const FieldRow row = SlotFields(image, slot);
    ClearRecordFields(row);
    SetNoteField(row, QString());
}

int SlotOfRow(const CloneImage &image, int view, int row)
{
    // Row 0 is the header, so row 1 of a view whose range starts at slot 50 gives slot 50.
    const SlotRange range = ViewRange(image, view);
    if (row < 1 || row > range.count)
        return -1;
    return range.first + row - 1;
}

bool RunChannelCommand(CloneImage &image, ChannelCommand command, int view, int row)
{
    const SlotRange range = ViewRange(image, view);
    // This is -1 when the row is not a data row: Clear and Disable then change nothing but still
    // ask for a redraw, while Enable returns false. The three range commands do not use it.
    const int slot = SlotOfRow(image, view, row);
    switch (command) {
    case ChannelCommand::Clear:
        ClearSlot(image, slot);
        return true;
    case ChannelCommand::ClearAll:
        for (int s = range.first; s < range.first + range.count; ++s)
            ClearSlot(image, s);
        return true;
    case ChannelCommand::Enable:
        if (slot < 0)
            return false;
        // An empty slot also loses an enable flag that was set before.
        image.MemEnable[slot] = IsSlotFilled(image, slot);
        return image.MemEnable[slot];
    case ChannelCommand::Disable:
        if (slot >= 0)
            image.MemEnable[slot] = false;
        return true;
    case ChannelCommand::EnableAll:
        for (int s = range.first; s < range.first + range.count; ++s)
            image.MemEnable[s] = IsSlotFilled(image, s);
        return true;
    case ChannelCommand::DisableAll:
        for (int s = range.first; s < range.first + range.count; ++s)
            image.MemEnable[s] = false;
        return true;
    }
    return false;
}

QList<int> RunChannelCommandOnSlots(CloneImage &image, ChannelCommand command, const QList<int> &slotList)
{
    QList<int> drawn;
    if (command != ChannelCommand::Clear && command != ChannelCommand::Enable
        && command != ChannelCommand::Disable)
        return drawn;
    for (int slot : slotList) {
        if (slot < 0 || slot >= SlotCount)
            continue;
        switch (command) {
        case ChannelCommand::Clear:
            ClearSlot(image, slot);
            break;
        case ChannelCommand::Enable:
            image.MemEnable[slot] = IsSlotFilled(image, slot);
            if (!image.MemEnable[slot])
                continue;   // an empty slot stays disabled and is not drawn again
            break;
        default:
            image.MemEnable[slot] = false;
            break;
        }
        drawn << slot;
    }
    return drawn;
}

RowMove MoveUp(int row, int top)
{
    RowMove m{row, top};
    if (m.row > 1)
        --m.row;
    // The top moves only when the row has left the window. Row 20 with top 1 becomes row 19, which
    // is 18 below the top, so the top becomes 7 and the row is the last of the 13 shown.
    if (m.row < m.top)
        m.top = m.row;
    else if (m.row - m.top >= NavigationWindow)
        m.top = m.row - (NavigationWindow - 1);
    return m;
}

RowMove MoveDown(int row, int top, int rowCount)
{
    RowMove m{row, top};
    if (m.row < rowCount)
        ++m.row;
    // Row 13 with top 1 becomes row 14, just past the window of 1 to 13, so the top becomes 2.
    const bool inView = m.row >= m.top && m.row < m.top + NavigationWindow;
    if (!inView) {
        m.top = m.row < m.top ? m.row : m.row - (NavigationWindow - 1);
    } else if (m.row == rowCount) {
        // The grid's row count includes its header row.
        m.top = std::max(1, rowCount + 1 - NavigationWindow);
    }
    return m;
}

} // namespace tqm4
