// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedmessageboxes.h"

#include <QTimer>

namespace tqm4 {

// Stands in for real message boxes: each request is appended to one record, and the boxes that
// need a reply take it from the front of one shared script. A script that has run dry counts as
// Cancel or as a plain close. The question that does not wait is held by a guarded pointer
// together with its callback, and is answered later, by the script through the event loop or by
// the test itself.
void ScriptedMessageBoxes::error(QWidget *parent, const QString &title, const QString &text,
                                 const QString &detail)
{
    shown.append({Kind::Error, title, text, detail, parent, parent && parent->isVisible()});
}

bool ScriptedMessageBoxes::confirm(QWidget *parent, const QString &title, const QString &text)
{
    shown.append({Kind::Confirm, title, text, {}, parent, parent && parent->isVisible()});
    const Answer a = answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    return a == Answer::Ok || a == Answer::Yes;
}

MessageBoxes::Answer ScriptedMessageBoxes::saveQuestion(QWidget *parent, const QString &title,
                                                        const QString &text)
{
    shown.append({Kind::SaveQuestion, title, text, {}, parent, parent && parent->isVisible()});
    return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
}

void ScriptedMessageBoxes::notice(QWidget *parent, const QString &title, const QString &text)
{
    shown.append({Kind::Notice, title, text, {}, parent, parent && parent->isVisible()});
}

bool ScriptedMessageBoxes::information(QWidget *parent, const QString &title, const QString &text,
                                       const QString &moreButton)
{
    shown.append({Kind::Information, title, text, moreButton, parent, parent && parent->isVisible()});
    // Without a second button the script is left alone, so its next answer still belongs to the
    // next box that asks.
    if (moreButton.isEmpty() || answers.isEmpty())
        return false;
    const Answer a = answers.takeFirst();
    return a == Answer::Ok || a == Answer::Yes;
}

QObject *ScriptedMessageBoxes::askWithoutWaiting(QWidget *parent, const QString &title, const QString &text,
                                                 const QString &acceptCaption,
                                                 const std::function<void(bool)> &answered)
{
    shown.append({Kind::Question, title, text, acceptCaption, parent, parent && parent->isVisible()});
    // An earlier question still open is dropped unanswered. A scripted answer pending for it goes
    // too, because the timer below has the question as its context.
    delete m_question;
    m_question = new QObject(parent);
    m_answered = answered;
    if (!answers.isEmpty()) {
        const Answer a = answers.takeFirst();
        QTimer::singleShot(0, m_question, [this, a] { answerQuestion(a == Answer::Ok || a == Answer::Yes); });
    }
    return m_question;
}

void ScriptedMessageBoxes::answerQuestion(bool accepted)
{
    if (!m_question)
        return;   // withdrawn
    // Taken out before the call, so that the callback may ask a new question and its callback is
    // not wiped here.
    const std::function<void(bool)> answered = std::exchange(m_answered, {});
    // Deleted later, because the timer that calls this may have the question as its context.
    m_question->deleteLater();
    m_question = nullptr;
    if (answered)
        answered(accepted);
}

void ScriptedMessageBoxes::clear()
{
    shown.clear();
    answers.clear();
    delete m_question;
    m_answered = {};
}

int ScriptedMessageBoxes::count(Kind kind) const
{
    int n = 0;
    for (const Shown &s : shown)
        n += s.kind == kind;
    return n;
}

} // namespace tqm4
