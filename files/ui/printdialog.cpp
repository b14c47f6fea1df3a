// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ui/printdialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tqm4 {

// Builds the section choice for a print and converts it to and from a ListingSelection. The boxes
// are tied to the sections by index alone (0 settings, 1 VFO, 2 memory), so a new order has to be
// made in the captions, selection() and setSelection() together.
DlgPrint::DlgPrint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPrint"));
    setWindowTitle(QStringLiteral("Print Selection"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    const char *captions[3] = {"Settings", "VFO Data", "Memory"};
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(captions[i]), this);
        m_boxes[i]->setObjectName(QStringLiteral("chkSelect_%1").arg(i));
        m_boxes[i]->setChecked(true);
        layout->addWidget(m_boxes[i]);
    }
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Set before accept(), whose signals would otherwise reach listeners while
        // printRequested() is still false.
        m_requested = true;
        accept();   // hides the dialog; it keeps its boxes for the next print
    });
    // Has to come last, when the layout holds all its widgets: the hint is widened to at least 220
    // and its height kept.
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
}

ListingSelection DlgPrint::selection() const
{
    ListingSelection s;
    s.settings = m_boxes[0]->isChecked();
    s.vfo = m_boxes[1]->isChecked();
    s.memory = m_boxes[2]->isChecked();
    return s;
}

void DlgPrint::setSelection(const ListingSelection &selection)
{
    m_boxes[0]->setChecked(selection.settings);
    m_boxes[1]->setChecked(selection.vfo);
    m_boxes[2]->setChecked(selection.memory);
}

} // namespace tqm4
