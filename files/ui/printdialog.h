// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DlgPrint "Print Selection": which sections File > Print puts on paper. Three check
// boxes chkSelect_0..2 ("Settings", "VFO Data", "Memory"), all checked when the dialog is
// made, and OKButton. The dialog lives as long as the main window and OK only hides it, so
// the boxes keep the user's choice for the next print.

#include "files/listing.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace tqm4 {

class DlgPrint : public QDialog {
    Q_OBJECT
public:
    explicit DlgPrint(QWidget *parent = nullptr);

    // PrintRequested: true after OKButton was pressed, until the next ask().
    bool printRequested() const { return m_requested; }
    void clearRequest() { m_requested = false; }
    ListingSelection selection() const;
    void setSelection(const ListingSelection &selection);
    QCheckBox *box(int index) const { return m_boxes[index]; }
    QPushButton *okButton() const { return m_ok; }

private:
    QCheckBox *m_boxes[3] = {};
    QPushButton *m_ok = nullptr;
    bool m_requested = false;
};

} // namespace tqm4
