// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message-box double for the window tests and benchmarks.

#include "ui/messageboxes.h"

#include <QPointer>
#include <QWidget>

namespace tqm4 {

// Answers from a script and records every box asked for; never shows a window.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    enum class Kind { Error, Confirm, SaveQuestion, Notice, Information };
    struct Shown {
        Kind kind;
        QString title;
        QString text;
        QString detail;
        // The parent the box was asked for, and whether it was on screen then.
        QPointer<QWidget> parent = nullptr;
        bool parentVisible = false;
    };
    // Answers used in order by confirm, saveQuestion and an information box with a
    // second button; when none is left, confirm answers Cancel, saveQuestion Cancel and
    // the information box OK (the safe defaults).
    QList<Answer> answers;
    QList<Shown> shown;

    void error(QWidget *parent, const QString &title, const QString &text,
               const QString &detail = QString()) override;
    bool confirm(QWidget *parent, const QString &title, const QString &text) override;
    Answer saveQuestion(QWidget *parent, const QString &title, const QString &text) override;
    void notice(QWidget *parent, const QString &title, const QString &text) override;
    // Takes an answer when the box has a second button: Yes or Ok presses it; with none
    // left, OK (the default) closes the box.
    bool information(QWidget *parent, const QString &title, const QString &text,
                     const QString &moreButton = QString()) override;

    int count(Kind kind) const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); answers.clear(); }
};

} // namespace tqm4
