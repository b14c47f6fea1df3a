#pragma once
// The "Memory" page: the bank selector cbbBank, the memory grid, the channel command
// buttons, "Read"/"Write" and the progress bar.

#include "editor/channelcommands.h"
#include "model/cloneimage.h"
#include <QWidget>

class QComboBox;
class QProgressBar;
class QPushButton;

namespace tqm4 {

class MemoryGrid;
class MessageBoxes;

class MemoryPage : public QWidget {
    Q_OBJECT
public:
    MemoryPage(CloneImage &image, MessageBoxes &messages, QWidget *parent = nullptr);

    MemoryGrid *grid() const { return m_grid; }
    QComboBox *bankSelector() const { return m_bank; }
    QProgressBar *progressBar() const { return m_progress; }

    // The view the selector shows (image.BankSelection follows it).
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

    // The Read/Write buttons.
    void setMemoryButtonsEnabled(bool enabled);
    // Channel commands and the row moves (buttons and tests).
    void runCommand(ChannelCommand command);
    void moveUp();
    void moveDown();
    // Refuses the channel commands (while a transfer runs).
    void setCommandsLocked(bool locked) { m_locked = locked; }

signals:
    void readRequested();
    void writeRequested();
    // Double-click on data row `row` (1..) of the grid.
    void editRequested(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CloneImage &m_image;
    MessageBoxes &m_messages;
    QComboBox *m_bank;
    MemoryGrid *m_grid;
    QProgressBar *m_progress;
    QPushButton *m_read;
    QPushButton *m_write;
    bool m_locked = false;
};

} // namespace tqm4
