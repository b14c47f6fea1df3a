// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel edit dialog dlgModify, in memory mode (a slot of the memory grid) and in
// VFO mode (a band of the VFO grid). One long-lived instance: the controls keep their
// contents between openings (the Hold check box relies on it). The rules live in
// editor/channeledit.h; this class shows an EditForm and hands it back.

#include "editor/channeledit.h"
#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tqm4 {

class Document;
class MessageBoxes;

// OK hands the form to the document, which says what changed (the grids follow).
class ModifyDialog : public QDialog {
    Q_OBJECT
public:
    ModifyDialog(Document &document, MessageBoxes &messages, QWidget *parent = nullptr);
    // The most characters the user can type into the note box.
    static constexpr int NoteTypedLength = 30;

    // Prepares the dialog for memory-grid row `row` of view `view` and shows it. False
    // (nothing shown) for a row that is not a data row.
    bool openMemory(int view, int row);
    // Prepares the dialog for VFO band `band` (0..13) for `modelIndex` and shows it. False
    // (nothing shown) for a band the model cannot open.
    bool openVfo(int band, int modelIndex);
    // Shown modally (the default) or, for tests, without blocking.
    void setModeless(bool modeless) { m_modeless = modeless; }

    EditForm form() const;
    void setForm(const EditForm &form);
    const EditContext &context() const { return m_context; }

    // The validations of the two boxes, as leaving them runs them. True when the box
    // was accepted without a message.
    bool validateFrequency();
    bool validateOffset();
    // OK: validations, commit, hide. False when a validation refused the value (the
    // dialog then stays open with the value restored).
    bool commit();

signals:
    // After a commit; kind is EditMemory or EditVfo.
    void committed(int kind, int number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showAndRun();
    void showMessage(EditMessage message);

    Document &m_document;
    const CloneImage &m_image;
    MessageBoxes &m_messages;
    EditContext m_context;
    bool m_modeless = false;
    bool m_validating = false;

    QLabel *m_mode, *m_channel, *m_range;
    QLineEdit *m_freq, *m_offset, *m_note;
    QButtonGroup *m_wave, *m_step, *m_option, *m_shift;
    QComboBox *m_sec, *m_air, *m_tone;
    QCheckBox *m_skip, *m_enable, *m_hold;
    QPushButton *m_ok, *m_cancel;
};

} // namespace tqm4
