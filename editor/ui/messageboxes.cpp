// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/messageboxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace tqm4 {

namespace {
// The texts carry CR LF line breaks; a label wants LF alone.
QString shown(const QString &text)
{
    // Works on a copy, as the caller's text is const; "A\r\nB" becomes "A\nB", and a lone LF stays
    // as it is.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// A box at least as wide as its title needs beside the frame's buttons, so that the
// window manager shows the title whole (a box is as narrow as its text otherwise).
void fitTitle(QMessageBox &box)
{
    // Relies on QMessageBox laying itself out in a grid; with another layout, or no title, the box
    // keeps its natural width.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    // Measured in the title bar's font, not the box's: a title 200 pixels wide asks for 360.
    const int width = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle()) + 160;
    // A new last row across all columns widens the whole box without stretching a single column.
    // The layout owns the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
} // namespace

void StandardMessageBoxes::error(QWidget *parent, const QString &title, const QString &text,
                                 const QString &detail)
{
    QMessageBox box(QMessageBox::Critical, title, shown(text), QMessageBox::Ok, parent);
    if (!detail.isEmpty())
        box.setInformativeText(shown(detail));
    // Comes after the texts and buttons, so that the spacer goes below the finished layout.
    fitTitle(box);
    box.exec();
}

bool StandardMessageBoxes::confirm(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, shown(text), QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Enter pressed by reflex cancels, and closing the box also gives false.
    box.setDefaultButton(QMessageBox::Cancel);
    fitTitle(box);
    return box.exec() == QMessageBox::Ok;
}

MessageBoxes::Answer StandardMessageBoxes::saveQuestion(QWidget *parent, const QString &title,
                                                        const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, shown(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the window means Cancel, never No, so it can't be taken for a refusal to
    // save.
    box.setEscapeButton(QMessageBox::Cancel);
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void StandardMessageBoxes::notice(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, shown(text), QMessageBox::Ok, parent);
    fitTitle(box);
    box.exec();
}

bool StandardMessageBoxes::information(QWidget *parent, const QString &title, const QString &text,
                                       const QString &moreButton)
{
    QMessageBox box(QMessageBox::Information, title, shown(text), QMessageBox::Ok, parent);
    QAbstractButton *more = nullptr;
    if (!moreButton.isEmpty())
        more = box.addButton(moreButton, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // With a second button present, Escape is tied to OK, so dismissing the box returns false.
    box.setEscapeButton(QMessageBox::Ok);
    fitTitle(box);
    box.exec();
    // The added button has no standard code for exec to return, so the clicked button is compared;
    // without a caption `more` is null and the result false.
    return more && box.clickedButton() == more;
}

QObject *StandardMessageBoxes::askWithoutWaiting(QWidget *parent, const QString &title, const QString &text,
                                                 const QString &acceptCaption,
                                                 const std::function<void(bool)> &answered)
{
    // Made on the heap because it outlives this call; it deletes itself on closing, so a caller
    // keeping the returned pointer must watch for its destruction.
    auto *box = new QMessageBox(QMessageBox::Warning, title, shown(text), QMessageBox::NoButton, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *accept = box->addButton(acceptCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The lambda holds a copy of `answered`, so the caller's function object may go. Cancel,
    // Escape and closing all report false.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, accept, answered] { answered(box->clickedButton() == accept); });
    fitTitle(*box);
    // open returns at once, unlike exec, so the connection has to be in place before it.
    box->open();
    return box;
}

} // namespace tqm4
