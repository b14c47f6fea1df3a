#pragma once
// A message-box double for the window tests and benchmarks.

#include "ui/messageboxes.h"

namespace tqm4 {

// Answers from a script and records every box asked for; never shows a window.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    enum class Kind { Error, Confirm, SaveQuestion, Notice };
    struct Shown {
        Kind kind;
        QString title;
        QString text;
        QString detail;
    };
    // Answers used in order by confirm and saveQuestion; when none is left, confirm
    // answers Cancel and saveQuestion Cancel (the safe defaults).
    QList<Answer> answers;
    QList<Shown> shown;

    void error(QWidget *parent, const QString &title, const QString &text,
               const QString &detail = QString()) override;
    bool confirm(QWidget *parent, const QString &title, const QString &text) override;
    Answer saveQuestion(QWidget *parent, const QString &title, const QString &text) override;
    void notice(QWidget *parent, const QString &title, const QString &text) override;

    int count(Kind kind) const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); answers.clear(); }
};

} // namespace tqm4
