#include "editor/ui/memorypage.h"
#include "ui/messageboxes.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/notefont.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tqm4 {

namespace {
QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

MemoryPage::MemoryPage(CloneImage &image, MessageBoxes &messages, QWidget *parent)
    : QWidget(parent), m_image(image), m_messages(messages)
{
    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("cbbBank"));
    for (int v = 0; v < ViewCount; ++v)
        m_bank->addItem(ViewName(v));
    m_bank->setMaxVisibleItems(20);
    m_bank->setMinimumWidth(Twips(1800));
    m_bank->installEventFilter(this);
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_image.BankSelection = index;
    });

    auto *set = button("cmbChange", "Set", this);   // has no action
    m_read = button("cmbRxData", "Read", this);
    m_write = button("cmbTxData", "Write", this);
    connect(m_read, &QPushButton::clicked, this, &MemoryPage::readRequested);
    connect(m_write, &QPushButton::clicked, this, &MemoryPage::writeRequested);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setVisible(false);
    QSizePolicy keep = m_progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);

    m_grid = new MemoryGrid(image, this);
    connect(m_grid, &MemoryGrid::rowDoubleClicked, this, &MemoryPage::editRequested);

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
        {"cmbClear", "Clear", ChannelCommand::Clear},
        {"cmbClAll", "Clear All", ChannelCommand::ClearAll},
        {"cmbEnable", "Enable", ChannelCommand::Enable},
        {"cmbDisable", "Disable", ChannelCommand::Disable},
        {"cmbEnAll", "Enable All", ChannelCommand::EnableAll},
        {"cmbDisAll", "Disable All", ChannelCommand::DisableAll},
    };
    auto *commands = new QHBoxLayout;
    commands->setSpacing(4);
    for (const CommandButton &s : buttons) {
        auto *b = button(s.name, s.caption, this);
        const ChannelCommand command = s.command;
        connect(b, &QPushButton::clicked, this, [this, command] { runCommand(command); });
        commands->addWidget(b);
    }
    commands->addStretch(1);
    auto *up = button("Command5", "Up", this);
    auto *down = button("Command4", "Down", this);
    connect(up, &QPushButton::clicked, this, &MemoryPage::moveUp);
    connect(down, &QPushButton::clicked, this, &MemoryPage::moveDown);
    commands->addWidget(up);
    commands->addWidget(down);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(commands);

    // Set-up at load: bank 0's rows, the note font, the empty grid drawn once.
    m_bank->setCurrentIndex(0);
    m_image.BankSelection = 0;
    m_grid->buildRowLabels(0);
}

int MemoryPage::selectedView() const
{
    return m_bank->currentIndex();
}

void MemoryPage::setSelectedView(int view)
{
    if (view >= 0 && view < ViewCount)
        m_bank->setCurrentIndex(view);
    m_image.BankSelection = m_bank->currentIndex();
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

void MemoryPage::applyView()
{
    buildRowLabels();
    changeFont();
    updateMemData();
}

void MemoryPage::modelIndexChanged()
{
    m_grid->gridModel()->modelIndexChanged();
    updateMemData();
}

void MemoryPage::setMemoryButtonsEnabled(bool enabled)
{
    m_read->setEnabled(enabled);
    m_write->setEnabled(enabled);
}

void MemoryPage::runCommand(ChannelCommand command)
{
    if (m_locked)
        return;
    if (NeedsConfirmation(command)
        && !m_messages.confirm(window(), ClearTitle, ConfirmationText(command)))
        return;
    // The commands act on the view the grid shows and its current row.
    const int view = m_grid->view();
    const int row = m_grid->dataRowCount() > 0 ? m_grid->currentRow() : 0;
    if (RunChannelCommand(m_image, command, view, row))
        m_grid->updateMemData(view);
}

void MemoryPage::moveUp()
{
    if (m_grid->dataRowCount() == 0)
        return;
    const RowMove m = MoveUp(m_grid->currentRow(), m_grid->topRow());
    m_grid->selectRow(m.row);
    m_grid->setTopRow(m.top);
}

void MemoryPage::moveDown()
{
    const int count = m_grid->dataRowCount();
    if (count == 0)
        return;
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
    return QWidget::eventFilter(watched, event);
}

} // namespace tqm4
