// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through this interface: the QMessageBox
// implementation is the default, tests answer with the scripted one.

#include <QList>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace tqm4 {

class MessageBoxes {
public:
    enum class Answer { Ok, Cancel, Yes, No };
    virtual ~MessageBoxes() = default;
    // Critical icon, one OK button; detail (may be empty) goes into the detailed text.
    virtual void error(QWidget *parent, const QString &title, const QString &text,
                       const QString &detail = QString()) = 0;
    // Exclamation icon, OK and Cancel, Cancel the default. True for OK.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text) = 0;
    // Information icon, Yes, No and Cancel.
    virtual Answer saveQuestion(QWidget *parent, const QString &title, const QString &text) = 0;
    // No icon, one OK button.
    virtual void notice(QWidget *parent, const QString &title, const QString &text) = 0;
    // Information icon, OK the default; with `moreButton` also a button of that caption
    // (such as "Show Report"). True when that button was pressed.
    virtual bool information(QWidget *parent, const QString &title, const QString &text,
                             const QString &moreButton = QString()) = 0;
    // Exclamation icon, a button of `acceptCaption` and Cancel, Cancel the default, shown
    // without waiting for the answer: what runs behind it (a transfer) runs on. `answered`
    // gets true for the accept button. Returns the box; deleting it withdraws the question
    // unanswered.
    virtual QObject *askWithoutWaiting(QWidget *parent, const QString &title, const QString &text,
                                       const QString &acceptCaption,
                                       const std::function<void(bool accepted)> &answered) = 0;
};

class StandardMessageBoxes : public MessageBoxes {
public:
    void error(QWidget *parent, const QString &title, const QString &text,
               const QString &detail = QString()) override;
    bool confirm(QWidget *parent, const QString &title, const QString &text) override;
    Answer saveQuestion(QWidget *parent, const QString &title, const QString &text) override;
    void notice(QWidget *parent, const QString &title, const QString &text) override;
    bool information(QWidget *parent, const QString &title, const QString &text,
                     const QString &moreButton = QString()) override;
    QObject *askWithoutWaiting(QWidget *parent, const QString &title, const QString &text,
                               const QString &acceptCaption,
                               const std::function<void(bool accepted)> &answered) override;
};

} // namespace tqm4
