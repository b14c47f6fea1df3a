#pragma once
// The COM port dialog dlgCOM: 14 option buttons opbCom_0..13 in two columns, beside
// each the device its COM number stands for on this machine, and a way to point the
// selected number at a detected port or a typed path. OK takes the choice.

#include <QDialog>
#include <QString>
#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tqm4 {

class PortMapping;

class ComDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int PortCount = 14;
    explicit ComDialog(PortMapping &mapping, QWidget *parent = nullptr);

    // Caption of button i: "COM", a blank and the number right-aligned in two characters.
    static QString ButtonCaption(int index);

    // Preselects button (port - 1) and shows the dialog (modally unless modeless).
    void openFor(int port);
    void setModeless(bool modeless) { m_modeless = modeless; }
    // A note under the buttons (the one-run device of --device or --demo), or "".
    void setOverrideNote(const QString &note);

    // The device a button would stand for if OK were pressed now.
    QString pendingDevice(int port) const;
    // Points the selected COM number at `path` (shown at once, kept on OK).
    void assignToSelected(const QString &path);
    // OK: the mapping choices are kept, portChosen(first selected index + 1), hide.
    void ok();

signals:
    void portChosen(int port);

private:
    void refreshLabels();

    PortMapping &m_mapping;
    QButtonGroup *m_group;
    std::array<QLabel *, PortCount> m_devices{};
    std::array<QString, PortCount> m_pending;
    QComboBox *m_device;
    QLabel *m_note;
    bool m_modeless = false;
};

} // namespace tqm4
