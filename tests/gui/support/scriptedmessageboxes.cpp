// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedmessageboxes.h"

namespace tqm4 {

// Stands in for the real boxes: a call appends a record to shown and returns at once, so code
// under test runs on without a user. Replies come from the front of answers, which a test fills
// before the action that asks. Here error and notice leave that queue alone, while confirm and
// saveQuestion fall back to Cancel once it is empty.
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
    // The second button's caption is kept in the detail field, where error puts its detail text.
    shown.append({Kind::Information, title, text, moreButton, parent, parent && parent->isVisible()});
    // A box without a second button must not use up an answer, or the next question would get the
    // wrong one.
    if (moreButton.isEmpty() || answers.isEmpty())
        return false;
    const Answer a = answers.takeFirst();
    return a == Answer::Ok || a == Answer::Yes;
}

int ScriptedMessageBoxes::count(Kind kind) const
{
    int n = 0;
    for (const Shown &s : shown)
        n += s.kind == kind;
    return n;
}

} // namespace tqm4
