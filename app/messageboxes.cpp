/*
 * Puts the program's errors, questions and notices to the user in two interchangeable ways. One
 * opens modal Qt boxes and turns the pressed button into an answer; the other opens no window,
 * records each message and takes its answers from a list filled beforehand. In both, a question
 * that gets no clear answer counts as Cancel, so a caller can go ahead on a positive answer alone.
 */
#include "app/messageboxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace tqm4 {

namespace {
// The texts carry CR LF line breaks; a label wants LF alone.
QString shown(const QString &text)
{
    // Works on a copy, as the text is the caller's. "a\r\nb" becomes "a\nb"; a lone CR stays.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}
} // namespace

void StandardMessageBoxes::error(QWidget *parent, const QString &title, const QString &text,
                                 const QString &detail)
{
    QMessageBox box(QMessageBox::Critical, title, shown(text), QMessageBox::Ok, parent);
    if (!detail.isEmpty())
        box.setInformativeText(shown(detail));
    box.exec();
}

bool StandardMessageBoxes::confirm(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, shown(text), QMessageBox::Ok | QMessageBox::Cancel, parent);
    // With Cancel as the default, pressing Enter without reading does not confirm.
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape or closing the box gives Cancel, and so false.
    return box.exec() == QMessageBox::Ok;
}

MessageBoxes::Answer StandardMessageBoxes::saveQuestion(QWidget *parent, const QString &title,
                                                        const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, shown(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box must mean Cancel and not No, which would let the caller go on without
    // saving.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void StandardMessageBoxes::notice(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, shown(text), QMessageBox::Ok, parent);
    box.exec();
}

void ScriptedMessageBoxes::error(QWidget *, const QString &title, const QString &text,
                                 const QString &detail)
{
    // Inside this class `shown` is the list of recorded messages, not the function above. Texts
    // are kept as passed, with their CR LF.
    shown.append({Kind::Error, title, text, detail});
}

bool ScriptedMessageBoxes::confirm(QWidget *, const QString &title, const QString &text)
{
    shown.append({Kind::Confirm, title, text, {}});
    // Each question uses up one answer, in order. With Ok and No queued, the first call gives
    // true, the second false, and a third finds the list empty and gives false as well.
    const Answer a = answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    return a == Answer::Ok || a == Answer::Yes;
}

MessageBoxes::Answer ScriptedMessageBoxes::saveQuestion(QWidget *, const QString &title,
                                                        const QString &text)
{
    shown.append({Kind::SaveQuestion, title, text, {}});
    // The queued answer is handed back unchanged, unlike in confirm(), which reduces it to true or
    // false.
    return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
}

void ScriptedMessageBoxes::notice(QWidget *, const QString &title, const QString &text)
{
    shown.append({Kind::Notice, title, text, {}});
}

int ScriptedMessageBoxes::count(Kind kind) const
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Shown &s : shown)
        n += s.kind == kind;
    return n;
}

} // namespace tqm4
