// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find bar of the Memory page: a frequency (exact, "145.5"), a range ("144-146") or a
// text in the note, searched in every slot the receiver holds. Next and Previous (Enter,
// Shift+Enter) jump to the slot found after or before the current one, round the end; the
// page switches its view to one that holds the slot. The count says where the jump landed
// ("3 of 12"), how many there are ("12 matches") or "No match", and follows every edit
// of the document while the bar is open. Escape closes it.

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tqm4 {

class Document;

class FindBar : public QWidget {
    Q_OBJECT
public:
    // `currentSlot` gives the slot the search goes on from (-1: from the start).
    FindBar(Document &document, std::function<int()> currentSlot, QWidget *parent = nullptr);

    QLineEdit *queryBox() const { return m_query; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *previousButton() const { return m_previous; }
    QLabel *countLabel() const { return m_count; }

    // Shows the bar with the focus in the query box, its text selected.
    void openBar();
    // Hides the bar; the focus goes back to the page.
    void closeBar();
    void findNext();
    void findPrevious();
    // The matching slots, in slot order, and the one the last jump went to (-1: none).
    const QList<int> &matches() const { return m_matches; }
    int foundSlot() const { return m_found; }
    QString countText() const;

signals:
    // The page is to show this slot.
    void slotRequested(int slot);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();          // the query changed: matches again, no jump yet
    void followDocument();  // an edit: matches again, the jump's slot kept if it still matches
    int origin() const;
    void jump(int slot);
    void showCount();

    Document &m_document;
    std::function<int()> m_currentSlot;
    QLineEdit *m_query;
    QPushButton *m_previous;
    QPushButton *m_next;
    QLabel *m_count;
    QToolButton *m_close;
    QList<int> m_matches;
    int m_found = -1;
};

} // namespace tqm4
