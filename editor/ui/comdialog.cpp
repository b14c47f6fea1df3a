#include "editor/ui/comdialog.h"
#include "link/portsettings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tqm4 {

QString ComDialog::ButtonCaption(int index)
{
    return QStringLiteral("COM ") + QString::number(index + 1).rightJustified(2, QLatin1Char(' '));
}

ComDialog::ComDialog(PortMapping &mapping, QWidget *parent)
    : QDialog(parent), m_mapping(mapping)
{
    setObjectName(QStringLiteral("dlgCOM"));
    setWindowTitle(QStringLiteral("COM Port Setup"));
    setModal(true);

    m_group = new QButtonGroup(this);
    auto *ports = new QGridLayout;
    ports->setHorizontalSpacing(8);
    ports->setVerticalSpacing(4);
    QFont mono = font();
    mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
                      QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    for (int i = 0; i < PortCount; ++i) {
        auto *b = new QRadioButton(ButtonCaption(i), this);
        b->setObjectName(QStringLiteral("opbCom_%1").arg(i));
        b->setFont(mono);
        m_group->addButton(b, i);
        auto *device = new QLabel(this);
        device->setObjectName(QStringLiteral("lblDevice_%1").arg(i));
        device->setFont(small);
        device->setMinimumWidth(150);
        m_devices[i] = device;
        const int col = i < 7 ? 0 : 2;
        ports->addWidget(b, i % 7, col);
        ports->addWidget(device, i % 7, col + 1);
    }
    ports->setColumnMinimumWidth(1, 150);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_device->setEditText(pendingDevice(id + 1));
    });

    auto *deviceFrame = new QGroupBox(QStringLiteral("Device of the selected port"), this);
    m_device = new QComboBox(deviceFrame);
    m_device->setObjectName(QStringLiteral("cbbDevice"));
    m_device->setEditable(true);
    m_device->setInsertPolicy(QComboBox::NoInsert);
    m_device->setMinimumWidth(260);
    auto *use = new QPushButton(QStringLiteral("Use"), deviceFrame);
    use->setObjectName(QStringLiteral("cmdUseDevice"));
    use->setAutoDefault(false);
    auto *reset = new QPushButton(QStringLiteral("Default"), deviceFrame);
    reset->setObjectName(QStringLiteral("cmdDefaultDevice"));
    reset->setAutoDefault(false);
    connect(use, &QPushButton::clicked, this, [this] { assignToSelected(m_device->currentText().trimmed()); });
    connect(reset, &QPushButton::clicked, this, [this] { assignToSelected(QString()); });
    auto *deviceRow = new QHBoxLayout(deviceFrame);
    deviceRow->addWidget(m_device, 1);
    deviceRow->addWidget(use);
    deviceRow->addWidget(reset);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblOverride"));
    m_note->setWordWrap(true);
    m_note->setVisible(false);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &ComDialog::ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ports);
    layout->addWidget(deviceFrame);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ComDialog::setOverrideNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString ComDialog::pendingDevice(int port) const
{
    if (port < 1 || port > PortCount)
        return {};
    const QString &p = m_pending[port - 1];
    return p.isNull() ? m_mapping.device(port) : (p.isEmpty() ? PortMapping::defaultDevice(port) : p);
}

void ComDialog::refreshLabels()
{
    for (int i = 0; i < PortCount; ++i) {
        const QString device = pendingDevice(i + 1);
        m_devices[i]->setText(device);
        QFont f = m_devices[i]->font();
        f.setItalic(device != PortMapping::defaultDevice(i + 1));
        m_devices[i]->setFont(f);
    }
}

void ComDialog::openFor(int port)
{
    m_pending.fill(QString());
    if (QAbstractButton *b = m_group->button(port - 1))
        b->setChecked(true);
    m_device->clear();
    m_device->addItems(PortMapping::detectedDevices());
    m_device->setEditText(pendingDevice(port));
    refreshLabels();
    if (m_modeless)
        show();
    else
        exec();
}

void ComDialog::assignToSelected(const QString &path)
{
    const int id = m_group->checkedId();
    if (id < 0)
        return;
    m_pending[id] = path.isEmpty() ? QStringLiteral("") : path;
    refreshLabels();
    m_device->setEditText(pendingDevice(id + 1));
}

void ComDialog::ok()
{
    for (int i = 0; i < PortCount; ++i)
        if (!m_pending[i].isNull())
            m_mapping.setDevice(i + 1, m_pending[i]);
    m_pending.fill(QString());
    const int id = m_group->checkedId();
    accept();
    if (id >= 0)
        emit portChosen(id + 1);
}

} // namespace tqm4
