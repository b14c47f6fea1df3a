// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/findbar.h"

#include "document/document.h"
#include "editor/find.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <climits>

namespace tqm4 {

// Two pieces of state drive the bar: m_matches, the slots that match the query in ascending order,
// and m_found, the slot last jumped to or -1. Typing reaches search() and document signals reach
// followDocument(); both rebuild the matches from the document's image. findNext() and
// findPrevious() pick a neighbour of origin() and hand it to jump(), which records it and emits
// slotRequested, leaving the page to move. showCount() ends each of these paths, so label and
// buttons agree with the state. The document is held by reference and must outlive the bar's use
// of it.
FindBar::FindBar(Document &document, std::function<int()> currentSlot, QWidget *parent)
    : QWidget(parent), m_document(document), m_currentSlot(std::move(currentSlot))
{
    setObjectName(QStringLiteral("fraFind"));
    auto *label = new QLabel(tr("Find:"), this);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("txtFind"));
    m_query->setPlaceholderText(tr("145.5, 144-146 or note text"));
    m_query->setClearButtonEnabled(true);
    m_query->setToolTip(tr("A frequency in MHz, a range such as 144-146, or a text "
                                       "in the note. Enter: next, Shift+Enter: previous."));
    // QLineEdit emits returnPressed with Shift held too, so Shift+Enter has to be caught before
    // the box sees it.
    m_query->installEventFilter(this);
    label->setBuddy(m_query);
    m_previous = new QPushButton(tr("&Previous"), this);
    m_previous->setObjectName(QStringLiteral("cmbFindPrevious"));
    m_next = new QPushButton(tr("&Next"), this);
    m_next->setObjectName(QStringLiteral("cmbFindNext"));
    // In a QDialog an auto-default button would also be clicked by Enter in the query box,
    // stepping a second time.
    for (QPushButton *b : {m_previous, m_next})
        b->setAutoDefault(false);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblFindCount"));
    // Room for a four-digit count, so the query box keeps its width as the text changes.
    m_count->setMinimumWidth(fontMetrics().horizontalAdvance(tr("%n match(es)", nullptr, 8888)));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("cmbFindClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(tr("Close (Esc)"));
    m_close->setAutoRaise(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(label);
    layout->addWidget(m_query, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addWidget(m_close);

    connect(m_query, &QLineEdit::textChanged, this, &FindBar::search);
    connect(m_query, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(m_previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(m_close, &QToolButton::clicked, this, &FindBar::closeBar);
    // The count follows the document: a note or a frequency edited, slots cleared, a
    // file opened or read.
    connect(&m_document, &Document::slotsChanged, this, &FindBar::followDocument);
    connect(&m_document, &Document::banksChanged, this, &FindBar::followDocument);
    showCount();
}

void FindBar::openBar()
{
    // Read before show() changes it; followDocument() must come after show(), as it returns at
    // once while the bar is hidden.
    const bool wasHidden = isHidden();
    show();
    if (wasHidden)
        followDocument();   // edits made while the bar was closed
    m_query->setFocus(Qt::ShortcutFocusReason);
    m_query->selectAll();
}

void FindBar::closeBar()
{
    hide();
    emit closed();
}

void FindBar::search()
{
    // A new query forgets the old jump, so the count shows the total until the next step.
    m_found = -1;
    m_matches = FindSlots(m_document.image(), ParseFindQuery(m_query->text()));
    showCount();
}

void FindBar::followDocument()
{
    if (isHidden())
        return;
    m_matches = FindSlots(m_document.image(), ParseFindQuery(m_query->text()));
    if (!m_matches.contains(m_found))
        m_found = -1;
    showCount();
}

void FindBar::findNext()
{
    if (m_matches.isEmpty())
        return;
    const int from = origin();
    // upper_bound skips the starting slot itself. With matches 3, 10, 20: from 10 it gives 20,
    // from 20 it wraps to 3, from -1 it gives 3.
    const auto after = std::upper_bound(m_matches.cbegin(), m_matches.cend(), from);
    jump(after != m_matches.cend() ? *after : m_matches.first());
}

void FindBar::findPrevious()
{
    if (m_matches.isEmpty())
        return;
    int from = origin();
    if (from < 0)
        from = INT_MAX;   // from the end
    // The match before the first one not below `from` is strictly smaller. With 3, 10, 20: from 12
    // it gives 10, from 3 it wraps to 20.
    const auto at = std::lower_bound(m_matches.cbegin(), m_matches.cend(), from);
    jump(at != m_matches.cbegin() ? *(at - 1) : m_matches.last());
}

int FindBar::origin() const
{
    // The row the user is on (a jump lands there too); the last slot found when the page
    // shows no row.
    const int current = m_currentSlot ? m_currentSlot() : -1;
    return current >= 0 ? current : m_found;
}

void FindBar::jump(int slot)
{
    // Set before showCount(), which reads it for the position.
    m_found = slot;
    showCount();
    emit slotRequested(slot);
}

QString FindBar::countText() const
{
    // An empty query leaves the label blank instead of reporting "No match".
    if (ParseFindQuery(m_query->text()).kind == FindQuery::Kind::Empty)
        return {};
    if (m_matches.isEmpty())
        return tr("No match");
    // With matches 3, 10, 20 and a jump to 10, indexOf gives 1 and the label reads "2 of 3".
    const int at = m_found >= 0 ? int(m_matches.indexOf(m_found)) : -1;
    if (at >= 0)
        return tr("%1 of %2").arg(at + 1).arg(m_matches.size());
    return tr("%n match(es)", nullptr, int(m_matches.size()));
}

void FindBar::showCount()
{
    m_count->setText(countText());
    const bool any = !m_matches.isEmpty();
    m_next->setEnabled(any);
    m_previous->setEnabled(any);
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeBar();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_query && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift is tested as a bit because keypad Enter carries KeypadModifier as well. Returning
        // true keeps the key from the box, whose returnPressed would step forward again.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() & Qt::ShiftModifier) {
            findPrevious();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tqm4
