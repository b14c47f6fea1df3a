// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message-box double for the window tests and benchmarks.

#include "editor/ui/messageboxes.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tqm4 {

// Answers from a script and records every box asked for; never shows a window.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    enum class Kind { Error, Confirm, SaveQuestion, Notice, Information, Question };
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

    // Records the question and keeps it open: answerQuestion() answers it later (the work
    // behind it runs on meanwhile). When an answer is in the script, the question is
    // answered with it on the next turn of the event loop.
    QObject *askWithoutWaiting(QWidget *parent, const QString &title, const QString &text,
                               const QString &acceptCaption,
                               const std::function<void(bool accepted)> &answered) override;
    bool questionOpen() const { return !m_question.isNull(); }
    void answerQuestion(bool accepted);

    int count(Kind kind) const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear();

private:
    QPointer<QObject> m_question;
    std::function<void(bool)> m_answered;
};

} // namespace tqm4
