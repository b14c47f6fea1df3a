// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > Cut, Copy and Paste on the rows of the memory grid: the rows as CSV records on
// the system clipboard. Cut asks the Clear confirmation; the document says what changed.

#include <QObject>

class QWidget;

namespace tqm4 {

class Document;
class MemoryPage;
class MessageBoxes;

class ClipboardCommands : public QObject {
    Q_OBJECT
public:
    ClipboardCommands(Document &document, MemoryPage &page, MessageBoxes &messages, QWidget *window);

    void copyRows();
    void cutRows();
    void pasteRows();

signals:
    // A line for the status bar ("3 rows copied", the paste summary).
    void status(const QString &text);

private:
    Document &m_document;
    MemoryPage &m_page;
    MessageBoxes &m_messages;
    QWidget *m_window;
};

} // namespace tqm4
