// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/memorypage.h"
#include "editor/ui/messageboxes.h"
#include "document/document.h"
#include "editor/find.h"
#include "editor/ui/findbar.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/notefont.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace tqm4 {

namespace {
QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt would otherwise make a push button auto-default inside a dialog, where Enter could press
    // it.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The page keeps references to the document, its image and the message boxes, so all three must
// outlive it. The child widgets have the page as parent, which deletes them. Button presses go out
// as signals or through runCommand to the document; the document's change signals, connected last,
// bring the result back to the grid.
MemoryPage::MemoryPage(Document &document, MessageBoxes &messages, QWidget *parent)
    : QWidget(parent), m_document(document), m_image(document.image()), m_messages(messages)
{
    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("cbbBank"));
    // Entries are added in view order, so the selector's index is the view number itself.
    for (int v = 0; v < ViewCount; ++v)
        m_bank->addItem(ViewName(v));
    m_bank->setMaxVisibleItems(20);
    m_bank->setMinimumWidth(Twips(1800));
    m_bank->installEventFilter(this);
    // Connected after the entries are in: the first addItem already makes index 0 current, and
    // loading the list must not write to the document. A change of entry reaches only the document
    // here; the grid keeps its view until applyView runs.
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_document.setSelectedView(index);
    });

    auto *set = button("cmbChange", "&Set", this);   // has no action
    m_read = button("cmbRxData", "&Read", this);
    m_write = button("cmbTxData", "&Write", this);
    connect(m_read, &QPushButton::clicked, this, &MemoryPage::readRequested);
    connect(m_write, &QPushButton::clicked, this, &MemoryPage::writeRequested);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setVisible(false);
    QSizePolicy keep = m_progress->sizePolicy();
    // The hidden bar keeps its place in the row, so the buttons beside it don't move when a
    // transfer starts or ends.
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);

    m_grid = new MemoryGrid(m_image, this);
    connect(m_grid, &MemoryGrid::rowDoubleClicked, this, [this](int row) {
        // The grid stays enabled while locked so that it can still be scrolled, so the lock has to
        // be tested here.
        if (!m_locked)
            emit editRequested(row);
    });

    // The bar gets a function rather than a slot number, so each call yields the row current at
    // that moment.
    m_find = new FindBar(m_document, [this] { return currentSlot(); }, this);
    m_find->hide();
    connect(m_find, &FindBar::slotRequested, this, &MemoryPage::showSlot);
    connect(m_find, &FindBar::closed, this, [this] { m_grid->setFocus(Qt::OtherFocusReason); });
    // Escape closes the bar wherever the focus is on the page (the grid, the selector,
    // a button), not only in the find box.
    // It is on only while the bar is shown.
    m_closeFind = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context Escape works when the focus is on the page or a widget inside it, and
    // stays free for other windows.
    m_closeFind->setContext(Qt::WidgetWithChildrenShortcut);
    m_closeFind->setEnabled(false);
    connect(m_closeFind, &QShortcut::activated, this, [this] {
        if (!m_find->isHidden())
            m_find->closeBar();
    });
    connect(m_find, &FindBar::closed, this, [this] { m_closeFind->setEnabled(false); });

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_bank);
    top->addWidget(set);
    top->addSpacing(8);
    top->addWidget(m_progress, 1);
    top->addSpacing(8);
    top->addWidget(m_read);
    top->addWidget(m_write);

    struct CommandButton { const char *name; const char *caption; ChannelCommand command; };
    static const CommandButton buttons[] = {
        {"cmbClear", "&Clear", ChannelCommand::Clear},
        {"cmbClAll", "Clear &All", ChannelCommand::ClearAll},
        {"cmbEnable", "Ena&ble", ChannelCommand::Enable},
        {"cmbDisable", "&Disable", ChannelCommand::Disable},
        {"cmbEnAll", "Enable A&ll", ChannelCommand::EnableAll},
        {"cmbDisAll", "D&isable All", ChannelCommand::DisableAll},
    };
    auto *commands = new QHBoxLayout;
    commands->setSpacing(4);
    for (const CommandButton &s : buttons) {
        auto *b = button(s.name, s.caption, this);
        // The lambda takes its own copy of the command, since the loop variable is gone when the
        // button is pressed.
        const ChannelCommand command = s.command;
        connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
        commands->addWidget(b);
        // Only these six buttons enter the list that setLocked walks; Up and Down stay out of it
        // and so remain usable during a transfer.
        m_commands << b;
    }
    commands->addStretch(1);
    auto *up = button("Command5", "&Up", this);
    auto *down = button("Command4", "D&own", this);
    connect(up, &QPushButton::clicked, this, &MemoryPage::moveUp);
    connect(down, &QPushButton::clicked, this, &MemoryPage::moveDown);
    commands->addWidget(up);
    commands->addWidget(down);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(m_find);
    layout->addWidget(m_grid, 1);
    layout->addLayout(commands);

    // Set-up at load: bank 0's rows, the note font, the empty grid drawn once.
    m_bank->setCurrentIndex(0);
    // Index 0 is already current after filling the list, so the line above emits no signal and the
    // document must be told directly.
    m_document.setSelectedView(0);
    m_grid->buildRowLabels(0);

    // The grid follows the document.
    connect(&m_document, &Document::slotsChanged, this, &MemoryPage::slotsChanged);
    // Uses the grid's own view, not the selector's, which may already stand on an entry that
    // hasn't been applied.
    connect(&m_document, &Document::banksChanged, this, [this] { m_grid->updateMemData(m_grid->view()); });
    connect(&m_document, &Document::modelChanged, this, &MemoryPage::modelIndexChanged);
}

// Redraws only when a changed slot is on show or the view's slots themselves have moved. Both
// ranges are half-open: with slots 100 to 149 shown (first 100, count 50), a change at first 150
// or one of 10 slots from 90 is skipped, while 10 slots from 95 redraw the grid.
void MemoryPage::slotsChanged(int first, int count)
{
    const SlotRange shown = m_grid->gridModel()->range();
    const SlotRange now = ViewRange(m_image, m_grid->view());
    const bool sameRows = shown.first == now.first && shown.count == now.count;
    if (sameRows && (first >= shown.first + shown.count || first + count <= shown.first))
        return;   // none of the rows shown
    m_grid->updateMemData(m_grid->view());
}

int MemoryPage::selectedView() const
{
    return m_bank->currentIndex();
}

void MemoryPage::setSelectedView(int view)
{
    if (view >= 0 && view < ViewCount)
        m_bank->setCurrentIndex(view);
    // An out-of-range view leaves the selector as it was, and the document gets the selector's
    // entry. The call is explicit because setCurrentIndex emits nothing when the index stays the
    // same.
    m_document.setSelectedView(m_bank->currentIndex());
}

void MemoryPage::buildRowLabels()
{
    const int view = selectedView();
    if (view >= 0)
        m_grid->buildRowLabels(view);
}

void MemoryPage::changeFont()
{
    m_grid->gridModel()->setBaseFont(m_grid->font());
}

void MemoryPage::updateMemData()
{
    const int view = selectedView();
    if (view >= 0)
        m_grid->updateMemData(view);
}

// This is where the grid catches up with the selector. The rows are built first, so that the
// redraw and the selection of the remembered row work on the new view.
void MemoryPage::applyView()
{
    buildRowLabels();
    changeFont();
    updateMemData();
}

void MemoryPage::modelIndexChanged()
{
    m_grid->gridModel()->modelIndexChanged();
    m_grid->updateMemData(m_grid->view());
}

// Disabling widgets covers only the mouse and keyboard. runCommand, openFind, showSlot,
// editCurrentRow and the double-click test m_locked themselves, since they can be reached by other
// ways; setSelectedView, showView and showSlotRow do not test it.
void MemoryPage::setLocked(bool locked)
{
    m_locked = locked;
    m_bank->setEnabled(!locked);
    for (QPushButton *b : std::as_const(m_commands))
        b->setEnabled(!locked);
    m_read->setEnabled(!locked);
    m_write->setEnabled(!locked);
    m_find->setEnabled(!locked);   // a jump switches the view a transfer took
}

void MemoryPage::startProgress(int maximum)
{
    // A range of 0 to 0 would turn the bar into Qt's endless busy display, so a maximum of 0
    // becomes 1.
    m_progress->setRange(0, std::max(maximum, 1));
    m_progress->setValue(0);
    m_progress->setVisible(true);
}

void MemoryPage::setProgress(int value)
{
    m_progress->setValue(value);
}

void MemoryPage::endProgress()
{
    m_progress->setVisible(false);
}

QList<int> MemoryPage::selectedSlots() const
{
    const int view = m_grid->view();
    QList<int> rows;
    // selectedRows reports only rows selected in all their columns. Model rows count from 0 and
    // grid rows from 1, so model row 4 becomes row 5.
    if (m_grid->selectionModel())
        for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
            rows << index.row() + 1;
    if (rows.isEmpty() && m_grid->dataRowCount() > 0)
        rows << m_grid->currentRow();
    // The selection model gives rows in no promised order; rows picked as 7, then 3, must come out
    // as 3, 7.
    std::sort(rows.begin(), rows.end());
    QList<int> slotList;
    for (int row : std::as_const(rows)) {
        const int slot = SlotOfRow(m_image, view, row);
        if (slot >= 0)
            slotList << slot;
    }
    return slotList;
}

int MemoryPage::currentSlot() const
{
    return m_grid->dataRowCount() > 0 ? SlotOfRow(m_image, m_grid->view(), m_grid->currentRow()) : -1;
}

int MemoryPage::shownView() const
{
    return m_grid->view();
}

void MemoryPage::showView(int view)
{
    setSelectedView(view);
    // A grid already on this view is left alone, with no redraw; showSlotRow, by contrast, applies
    // the view each time.
    if (m_grid->view() != view)
        applyView();
}

void MemoryPage::showSlot(int slot)
{
    if (m_locked || slot < 0 || slot >= RadioSlotCount)
        return;
    const int view = ViewHoldingSlot(m_image, slot, m_grid->view());
    const SlotRange range = ViewRange(m_image, view);
    if (!range.contains(slot))
        return;
    // Rows count from 1: in a view starting at slot 100, slot 104 is row 5.
    showSlotRow(view, slot - range.first + 1);
}

void MemoryPage::openFind()
{
    if (m_locked)
        return;
    m_find->openBar();
    m_closeFind->setEnabled(true);
}

void MemoryPage::editCurrentRow()
{
    if (!m_locked && m_grid->dataRowCount() > 0)
        emit editRequested(m_grid->currentRow());
}

void MemoryPage::focusSelector()
{
    m_bank->setFocus(Qt::OtherFocusReason);
}

// The order matters: applyView reads the view from the selector, the row can be selected only once
// its view's rows exist, and scrollTo uses the index that selectRow made current.
void MemoryPage::showSlotRow(int view, int row)
{
    setSelectedView(view);
    applyView();
    m_grid->selectRow(row);
    m_grid->scrollTo(m_grid->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void MemoryPage::selectFirstRow()
{
    m_grid->selectRow(1);
}

QString MemoryPage::selectionQuestion(SelectionCommand command, int count)
{
    // The confirmation's lines before its question stay (Cut says it of itself); the
    // question says how many.
    const QString text = ConfirmationText(ChannelCommand::Clear);
    // Everything before the last line break is kept and the final line replaced: "A\r\nB" with 3
    // rows gives "A\r\nClear the 3 selected channel(s)?". A text without a break has no head, and
    // the question stands alone.
    const qsizetype lastBreak = text.lastIndexOf(QLatin1String("\r\n"));
    const QString head = command == SelectionCommand::Cut ? tr("Cut can be undone with Edit > Undo.")
        : lastBreak >= 0                                  ? text.left(lastBreak)
                                                          : QString();
    const QString question = command == SelectionCommand::Clear
        ? tr("Clear the %n selected channel(s)?", nullptr, count)
        : tr("Cut the %n selected channel(s)?", nullptr, count);
    return head.isEmpty() ? question : head + QLatin1String("\r\n") + question;
}

void MemoryPage::runCommand(ChannelCommand command)
{
    if (m_locked)
        return;
    // Sent before the selection is read, so a directly connected receiver has finished by then. It
    // is sent even if the user then cancels.
    emit commandStarted();
    // Clear, Enable and Disable act on exactly the rows selected (a Ctrl click adds or
    // takes away one row, a Shift click a range), in slot order; with the current row
    // alone selected, or nothing selected, on the current row of the view the grid shows.
    // The range commands act on the whole view. The grid follows the document.
    const bool onRows = command == ChannelCommand::Clear || command == ChannelCommand::Enable
                        || command == ChannelCommand::Disable;
    const QList<int> selected = onRows ? selectedSlots() : QList<int>();
    // A single selected row that isn't the current one counts as a selection of its own: it goes
    // by slot below, not by the current row.
    const bool currentOnly = selected.isEmpty() || (selected.size() == 1 && selected.first() == currentSlot());
    if (NeedsConfirmation(command)) {
        // The counted question appears from two rows up; one row, or a whole-view command, gets
        // the command's standard text.
        const QString text = onRows && selected.size() > 1 ? selectionQuestion(SelectionCommand::Clear, int(selected.size()))
                                                           : ConfirmationText(command);
        if (!m_messages.confirm(window(), ClearTitle, text))
            return;
    }
    if (onRows && !currentOnly) {
        m_document.runChannelCommandOnSlots(command, selected);
        return;
    }
    const int view = m_grid->view();
    // Row 0 stands for no data row, for a view that has none.
    const int row = m_grid->dataRowCount() > 0 ? m_grid->currentRow() : 0;
    m_document.runChannelCommand(command, view, row);
}

void MemoryPage::moveUp()
{
    if (m_grid->dataRowCount() == 0)
        return;
    // Row and top are both read before anything moves. The top row is set last, so that it
    // overrides any scrolling the selection causes.
    const RowMove m = MoveUp(m_grid->currentRow(), m_grid->topRow());
    m_grid->selectRow(m.row);
    m_grid->setTopRow(m.top);
}

void MemoryPage::moveDown()
{
    const int count = m_grid->dataRowCount();
    if (count == 0)
        return;
    // The same order as in moveUp; the row count is passed as well, since the end of the view
    // depends on it.
    const RowMove m = MoveDown(m_grid->currentRow(), m_grid->topRow(), count);
    m_grid->selectRow(m.row);
    m_grid->setTopRow(m.top);
}

bool MemoryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bank && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list or another window taking the focus is not leaving the selector.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            applyView();
    }
    // The event is only observed, never swallowed, so the selector still handles its own loss of
    // focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace tqm4
