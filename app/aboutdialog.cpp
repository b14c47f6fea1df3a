// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutdialog.h"
#include "app/artwork.h"
#include "editor/ui/messageboxes.h"
#include "model/cloneimage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tqm4 {

// Builds a small modal window in one pass and wires its two buttons. Every widget gets the dialog
// as its parent, so Qt deletes them with it; the nested box layouts only place them and are joined
// at the end under one outer layout. OK closes the dialog through accept(), while the other button
// runs showSystemInfo(), which puts a message over the dialog. The MessageBoxes object is held by
// reference and must outlive the dialog.
AboutDialog::AboutDialog(MessageBoxes &messages, QWidget *parent)
    : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(AboutCaption);
    setModal(true);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setPixmap(ReceiverPicture(120));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *title = new QLabel(AppTitle, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    // Scaled from the label's own font, so the title keeps its proportion to the application font:
    // 10 pt becomes 14 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    auto *version = new QLabel(VersionText, this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *description = new QLabel(
        tr("Reads, edits and writes the memory channels, banks, VFO bands and "
           "settings of the TQ-M4 receiver over its clone cable."), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *notice = new QLabel(
        tr("This program is provided as is, without warranty of any kind. "
           "Writing to the receiver replaces its memory; keep a clone file of "
           "the receiver's contents before you write."), this);
    notice->setObjectName(QStringLiteral("lblDisclaimer"));
    notice->setWordWrap(true);
    QFont small = notice->font();
    // Both legal texts share this font, at nine tenths of the label's own size: 10 pt becomes 9
    // pt.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    notice->setFont(small);
    auto *licence = new QLabel(
        tr("Copyright 2026 the TQ-M4 clone utility developers. This program is free software under "
           "the GNU General Public License, version 3 or later (GPL-3.0-or-later): you may pass it "
           "on and change it under its terms."), this);
    licence->setObjectName(QStringLiteral("lblLicence"));
    licence->setWordWrap(true);
    licence->setFont(small);
    auto *notices = new QVBoxLayout;
    notices->addWidget(notice);
    notices->addWidget(licence);

    auto *sysInfo = new QPushButton(QString::fromUtf16(u"ｼｽﾃﾑ情報(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // A push button in a dialog is auto-default unless told otherwise and would take over Enter
    // while it has the focus. With this off, Enter stays with OK.
    sysInfo->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &AboutDialog::showSystemInfo);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(description);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    // The stretch factor gives spare width to the texts, not to the picture.
    top->addLayout(texts, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(notices, 1);
    bottom->addSpacing(12);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
    // The user cannot enlarge the window, so a longer or translated text has to fit, wrapped, into
    // this size.
    setFixedSize(480, 280);
}

void AboutDialog::showSystemInfo()
{
    m_messages.notice(this, AppTitle, QString::fromUtf16(u"現時点ではｼｽﾃﾑ情報を使用できません"));
}

} // namespace tqm4
