// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Memory" page: the bank selector cbbBank, the memory grid, the channel command
// buttons, "Read"/"Write" and the progress bar.

#include "editor/channelcommands.h"
#include "model/cloneimage.h"
#include <QWidget>

class QComboBox;
class QProgressBar;
class QPushButton;
class QShortcut;

namespace tqm4 {

class Document;
class FindBar;
class MemoryGrid;
class MessageBoxes;

// The page follows the document: the grid draws again the slots the document says
// changed, and rebuilds its rows when the banks changed, so that it always shows the
// slots its commands act on.
class MemoryPage : public QWidget {
    Q_OBJECT
public:
    MemoryPage(Document &document, MessageBoxes &messages, QWidget *parent = nullptr);

    MemoryGrid *grid() const { return m_grid; }
    QComboBox *bankSelector() const { return m_bank; }
    QProgressBar *progressBar() const { return m_progress; }
    FindBar *findBar() const { return m_find; }

    // The view the selector shows (the document's selected view follows it).
    int selectedView() const;
    void setSelectedView(int view);
    // BuildRowLabels, ChangeFont and UpDateMemData for the selected view.
    void buildRowLabels();
    void changeFont();
    void updateMemData();
    // Rebuild and redraw for the selected view (the selector losing the focus).
    void applyView();
    // Headers 5 and 6 and every cell follow ModelIndex.
    void modelIndexChanged();

    // While a transfer runs: the selector, the channel commands, the edit double-click
    // and Read/Write are locked (the row moves and scrolling stay).
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    // Channel commands and the row moves (buttons and tests).
    void runCommand(ChannelCommand command);
    // The confirmation of Clear (or Cut) on `count` selected rows: the confirmation's
    // first lines, then a question that says how many.
    enum class SelectionCommand { Clear, Cut };
    static QString selectionQuestion(SelectionCommand command, int count);
    void moveUp();
    void moveDown();

    // The progress bar of a memory transfer: shown at 0 of `maximum`, moved, hidden.
    void startProgress(int maximum);
    void setProgress(int value);
    void endProgress();
    // The slots of the selected rows in row order (the current row when none is
    // selected); empty for a view without rows.
    QList<int> selectedSlots() const;
    // The slot of the current row, -1 for a view without rows.
    int currentSlot() const;
    // The view the grid shows (the selector's entry once it was left or applied).
    int shownView() const;
    // The selector takes `view` and the grid shows it (its rows rebuilt when they differ).
    void showView(int view);
    // Shows `view` with row `row` current and in the middle of the grid.
    void showSlotRow(int view, int row);
    // Shows a slot 0..1209: the current view when it holds the slot, else the view that
    // does (its bank, "Program Scan", "Seach Pass", "Priority", "All"); its row current.
    void showSlot(int slot);
    // Ctrl+F: the find bar opens (refused while a transfer runs).
    void openFind();
    // Edit > Modify on the Memory page: as a double-click on the current row.
    void editCurrentRow();
    // The page switch to the Memory page puts the focus on the bank selector.
    void focusSelector();
    // The current row after the image was replaced (New, Open): row 1.
    void selectFirstRow();

signals:
    void readRequested();
    void writeRequested();
    // Double-click on data row `row` (1..) of the grid.
    void editRequested(int row);
    // A channel command button was pressed (before its confirmation).
    void commandStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void slotsChanged(int first, int count);

    Document &m_document;
    const CloneImage &m_image;
    MessageBoxes &m_messages;
    QComboBox *m_bank;
    MemoryGrid *m_grid;
    QProgressBar *m_progress;
    FindBar *m_find;
    QShortcut *m_closeFind;
    QPushButton *m_read;
    QPushButton *m_write;
    QList<QPushButton *> m_commands;
    bool m_locked = false;
};

} // namespace tqm4
