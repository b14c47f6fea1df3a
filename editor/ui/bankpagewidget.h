// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Bank" page: 50 size boxes txtBank_0..49, 50 link check boxes chkLink_0..49 in a
// 10 x 5 matrix, the total lblAll, and "Read Bank"/"Write Bank".

#include "model/cloneimage.h"
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tqm4 {

class Document;
class MessageBoxes;

// The page follows the document: its sizes, texts and link checks show whenever the
// document says the banks changed; every edit goes to the document.
class BankPageWidget : public QWidget {
    Q_OBJECT
public:
    BankPageWidget(Document &document, MessageBoxes &messages, QWidget *parent = nullptr);

    // The size boxes from BankText and the total from the sizes.
    void showBankSizes();
    // The check boxes from the image's link flags (after LinksToChecks on the image).
    void showLinkChecks();
    // While a transfer runs: the size boxes, the link boxes and both buttons are locked.
    void setLocked(bool locked);
    // A size typed into the box that has the focus, not confirmed yet, is committed with
    // the rules of leaving the box (before a save, an export, a transfer).
    void commitPendingSize();

    QLineEdit *sizeBox(int bank) const { return m_boxes[bank]; }
    QCheckBox *linkBox(int bank) const { return m_links[bank]; }

signals:
    void readBankRequested();
    void writeBankRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveBox(int bank);
    void linkClicked(int bank, bool checked);
    void showTotal();

    Document &m_document;
    const CloneImage &m_image;
    MessageBoxes &m_messages;
    std::array<QLineEdit *, BankCount> m_boxes{};
    std::array<QCheckBox *, BankCount> m_links{};
    QLabel *m_total;
    QPushButton *m_read;
    QPushButton *m_write;
    bool m_leaving = false;
};

} // namespace tqm4
