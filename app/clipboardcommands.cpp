// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/clipboardcommands.h"

#include "editor/channelcommands.h"
#include "editor/clipboard.h"
#include "document/document.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/messageboxes.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tqm4 {

// Carries grid rows to and from the system clipboard as text, while the document makes the changes
// to the image. Copy only reads; Cut and Paste first stop if the document is locked. The page
// supplies the slots to work on, and Copy and Paste report through status(). The document, page
// and message objects are held by reference and must outlive this object, a child of the window.
ClipboardCommands::ClipboardCommands(Document &document, MemoryPage &page, MessageBoxes &messages,
                                     QWidget *window)
    : QObject(window), m_document(document), m_page(page), m_messages(messages), m_window(window)
{
}

void ClipboardCommands::copyRows()
{
    const QString text = CopySlotsText(m_document.image(), m_page.selectedSlots());
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    // Counts line ends, not slots, so each row must close with CR LF: three closed rows give 3.
    const int rows = int(text.count(QStringLiteral("\r\n")));
    emit status(tr("%n row(s) copied", nullptr, rows));
}

void ClipboardCommands::cutRows()
{
    if (m_document.isLocked())
        return;
    const QList<int> slotList = m_page.selectedSlots();
    if (slotList.isEmpty())
        return;
    const QString question = MemoryPage::selectionQuestion(MemoryPage::SelectionCommand::Cut, int(slotList.size()));
    if (!m_messages.confirm(m_window, ClearTitle, question))
        return;
    // Reached only after the user confirms. An empty result leaves the clipboard as it was.
    const QString text = m_document.cutSlots(slotList);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ClipboardCommands::pasteRows()
{
    if (m_document.isLocked())
        return;
    const int first = m_page.currentSlot();
    if (first < 0) {
        emit status(tr("Nothing to paste"));
        return;
    }
    const PasteResult result = m_document.paste(m_page.grid()->view(), first, QGuiApplication::clipboard()->text());
    const QString summary = PasteSummary(result);
    emit status(summary);
    // A complete paste shows only the status line; a failure or a row left out also opens a box.
    if (!result.ok || result.notPastedCount() > 0)
        m_messages.notice(m_window, tr("Paste"), summary);
}

} // namespace tqm4
