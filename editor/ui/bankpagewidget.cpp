// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/bankpagewidget.h"
#include "editor/ui/messageboxes.h"
#include "editor/bankpage.h"
#include "document/document.h"
#include "model/bankstate.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tqm4 {

// Shows the bank sizes and link flags of the document's image and hands the user's edits back to
// the document. Leaving a size box reaches leaveBox() through the event filter; the document
// applies the size rule and the box then shows the text it returned. A banksChanged from elsewhere
// refills the page. m_leaving marks the time in which the page itself works on a box or locks
// itself: leaveBox() and the banksChanged handler then do nothing. Text typed but not yet left is
// committed by commitPendingSize(), on the document's request or just before locking.
BankPageWidget::BankPageWidget(Document &document, MessageBoxes &messages, QWidget *parent)
    : QWidget(parent), m_document(document), m_image(document.image()), m_messages(messages)
{
    auto *matrix = new QGridLayout;
    matrix->setHorizontalSpacing(4);
    matrix->setVerticalSpacing(3);
    // Column 0 holds the row numbers; each bank column has a size box and a link box.
    for (int col = 0; col < 5; ++col) {
        auto *heading = new QLabel(QString::number(col * 10), this);
        heading->setAlignment(Qt::AlignCenter);
        // Each group of ten banks takes three grid columns: size box, link box and a spacer. Group
        // 2 has its heading "20" in column 7, "Link" in column 8 and the gap in column 9.
        matrix->addWidget(heading, 0, 1 + col * 3);
        auto *link = new QLabel(QStringLiteral("Link"), this);
        link->setAlignment(Qt::AlignCenter);
        matrix->addWidget(link, 0, 2 + col * 3);
        if (col < 4)
            matrix->setColumnMinimumWidth(3 + col * 3, 14);
    }
    for (int row = 0; row < 10; ++row) {
        auto *label = new QLabel(QString::number(row), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        matrix->addWidget(label, 1 + row, 0);
    }
    for (int i = 0; i < BankCount; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtBank_%1").arg(i));
        box->setMaxLength(4);
        box->setFixedWidth(46);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        m_boxes[i] = box;
        auto *check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("chkLink_%1").arg(i));
        check->setToolTip(QStringLiteral("Link"));
        // clicked comes from the user's action and not from setChecked(), so showLinkChecks() can
        // set the boxes without sending edits back to the document.
        connect(check, &QCheckBox::clicked, this, [this, i](bool on) { linkClicked(i, on); });
        m_links[i] = check;
        // Bank 23 gives col 2 and row 3, so its size box lands in grid row 4, column 7, below
        // heading "20" and beside label "3".
        const int col = i / 10, row = i % 10;
        matrix->addWidget(box, 1 + row, 1 + col * 3);
        matrix->addWidget(check, 1 + row, 2 + col * 3, Qt::AlignCenter);
    }

    auto *frame = new QGroupBox(tr("Channels per bank"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(matrix);

    m_total = new QLabel(QStringLiteral("1000"), this);
    m_total->setObjectName(QStringLiteral("lblAll"));
    m_total->setFrameShape(QFrame::Panel);
    m_total->setFrameShadow(QFrame::Sunken);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFixedWidth(56);
    auto *totalCaption = new QLabel(QStringLiteral("Total"), this);

    m_read = new QPushButton(QStringLiteral("&Read Bank"), this);
    m_read->setObjectName(QStringLiteral("cmbReadBank"));
    m_write = new QPushButton(QStringLiteral("&Write Bank"), this);
    m_write->setObjectName(QStringLiteral("cmbWriteBank"));
    m_read->setAutoDefault(false);
    m_write->setAutoDefault(false);
    connect(m_read, &QPushButton::clicked, this, &BankPageWidget::readBankRequested);
    connect(m_write, &QPushButton::clicked, this, &BankPageWidget::writeBankRequested);

    auto *side = new QVBoxLayout;
    side->addWidget(m_read);
    side->addWidget(m_write);
    side->addSpacing(24);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(totalCaption);
    totalRow->addWidget(m_total);
    side->addLayout(totalRow);
    side->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(frame, 0, Qt::AlignTop);
    layout->addSpacing(6);
    layout->addLayout(side);
    layout->addStretch(1);

    showBankSizes();
    showLinkChecks();
    connect(&m_document, &Document::banksChanged, this, [this] {
        if (m_leaving)
            return;   // the box being left shows its outcome itself
        showBankSizes();
        showLinkChecks();
    });
    connect(&m_document, &Document::pendingEditsRequested, this, &BankPageWidget::commitPendingSize);
}

void BankPageWidget::showTotal()
{
    m_total->setText(QString::number(BankTotal(m_image)));
}

void BankPageWidget::showBankSizes()
{
    // setText() also clears the edited mark of a line edit, so a refill drops text typed but not
    // committed, and commitPendingSize() then finds nothing to do.
    for (int i = 0; i < BankCount; ++i)
        m_boxes[i]->setText(m_image.BankText[i]);
    showTotal();
}

void BankPageWidget::showLinkChecks()
{
    for (int i = 0; i < BankCount; ++i)
        m_links[i]->setChecked(m_image.LinkFlags[i]);
}

void BankPageWidget::setLocked(bool locked)
{
    // The commit has to come before m_leaving is set, since leaveBox() returns at once while it
    // is.
    if (locked)
        commitPendingSize();
    m_leaving = locked;   // a box losing the focus as it is disabled is not left by the user
    for (int i = 0; i < BankCount; ++i) {
        m_boxes[i]->setEnabled(!locked);
        m_links[i]->setEnabled(!locked);
    }
    m_read->setEnabled(!locked);
    m_write->setEnabled(!locked);
    m_leaving = false;
}

void BankPageWidget::commitPendingSize()
{
    // At most one box has the focus, and without the edited mark there is nothing to commit.
    // leaveBox() clears that mark, so a second call is harmless.
    for (int i = 0; i < BankCount; ++i)
        if (m_boxes[i]->hasFocus() && m_boxes[i]->isModified())
            leaveBox(i);
}

void BankPageWidget::leaveBox(int bank)
{
    if (m_leaving)
        return;
    // Held until the end, over the message box too: a focus loss or a banksChanged in between must
    // neither start a second round nor overwrite the boxes.
    m_leaving = true;
    std::array<QString, BankCount> texts;
    for (int i = 0; i < BankCount; ++i)
        texts[i] = m_boxes[i]->text();
    // Read before the setText() below, which resets the mark. The document needs it to tell an
    // edit from merely passing through the box.
    const bool edited = m_boxes[bank]->isModified();
    const BankBoxOutcome out = m_document.leaveBankBox(bank, texts[bank], texts, edited);
    if (out.overLimit)
        m_messages.error(window(), BankTotalTitle, BankTotalText);
    m_boxes[bank]->setText(out.text);   // clears the box's edited mark
    // m_image refers to the document's own image, so this reads the flag as it stands after
    // leaveBankBox().
    m_links[bank]->setChecked(m_image.LinkFlags[bank]);
    showTotal();
    m_leaving = false;
}

void BankPageWidget::linkClicked(int bank, bool checked)
{
    const bool state = m_document.clickBankLink(bank, checked, m_boxes[bank]->text());
    // The click has already toggled the box on screen; the document's answer decides, so a refused
    // link is unticked again here.
    m_links[bank]->setChecked(state);
}

bool BankPageWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // The position in m_boxes is the bank number. A line edit not in the array gives BankCount and
    // any other object gives -1, and both go to the base class.
    const int bank = box ? int(std::find(m_boxes.begin(), m_boxes.end(), box) - m_boxes.begin()) : -1;
    if (bank < 0 || bank >= BankCount)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The whole text is selected (after the click that gave the focus has landed).
        QTimer::singleShot(0, box, [box] {
            // The timer fires after the current events are handled, when the focus may already
            // have moved on; the check keeps a box that lost it from being selected.
            if (box->hasFocus())
                box->selectAll();
        });
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A context menu or a switch to another window is not leaving the box: the text stays as
        // typed and still marked, so that a later leave or commitPendingSize() takes it.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leaveBox(bank);
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_Down) {
            // With Shift the key is swallowed without moving. The move itself takes the focus away
            // with OtherFocusReason, which the FocusOut case above accepts, so moving commits the
            // size.
            if (!shift)
                m_boxes[NextBankBox(bank)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            if (!shift)
                m_boxes[PreviousBankBox(bank)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_boxes[NextBankBox(bank)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const QChar c = text.at(0);
            // Returning true swallows the key: "7" gives false and reaches the box, while "a" or a
            // blank gives true and is dropped.
            return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        }
        return false;   // editing and moving keys (Delete, Left, Right, Tab...) pass
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tqm4
