#include "scriptedmessageboxes.h"

namespace tqm4 {

void ScriptedMessageBoxes::error(QWidget *, const QString &title, const QString &text,
                                 const QString &detail)
{
    shown.append({Kind::Error, title, text, detail});
}

bool ScriptedMessageBoxes::confirm(QWidget *, const QString &title, const QString &text)
{
    shown.append({Kind::Confirm, title, text, {}});
    const Answer a = answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    return a == Answer::Ok || a == Answer::Yes;
}

MessageBoxes::Answer ScriptedMessageBoxes::saveQuestion(QWidget *, const QString &title,
                                                        const QString &text)
{
    shown.append({Kind::SaveQuestion, title, text, {}});
    return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
}

void ScriptedMessageBoxes::notice(QWidget *, const QString &title, const QString &text)
{
    shown.append({Kind::Notice, title, text, {}});
}

int ScriptedMessageBoxes::count(Kind kind) const
{
    int n = 0;
    for (const Shown &s : shown)
        n += s.kind == kind;
    return n;
}

} // namespace tqm4
