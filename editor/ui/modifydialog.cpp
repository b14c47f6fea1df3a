// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/modifydialog.h"
#include "editor/ui/messageboxes.h"
#include "document/document.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tqm4 {

namespace {

// Builds one reusable dialog that shows an EditForm and reads it back. Opening takes the current
// contents with form(), lets the channel-edit functions fill that copy, stores the EditContext and
// puts the result on screen with setForm(). While it is open, the event filter screens keys in the
// two number boxes and checks a box when focus leaves it. OK runs both checks again, passes the
// form and the stored context to the document, and only then hides the dialog. Button ids and list
// indexes are the values the form carries, so the order of captions is part of the data.
QRadioButton *radio(QButtonGroup *group, const QString &name, int id, const QString &caption,
                    QWidget *parent)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(id));
    group->addButton(b, id);
    return b;
}

// An exclusive group will not let its checked button be unchecked, so exclusivity is lifted while
// the buttons are cleared and then restored. An id that has no button, such as a gap in the tuning
// steps, clears the group just as NoItem does.
void selectItem(QButtonGroup *group, int id)
{
    QAbstractButton *target = id == NoItem ? nullptr : group->button(id);
    if (target) {
        target->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// An index outside the list becomes -1, which shows the box with nothing selected.
void selectIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

// The references are held for the dialog's whole life, so the document, its image and the message
// boxes must outlive it.
ModifyDialog::ModifyDialog(Document &document, MessageBoxes &messages, QWidget *parent)
    : QDialog(parent), m_document(document), m_image(document.image()), m_messages(messages)
{
    setObjectName(QStringLiteral("dlgModify"));
    setWindowTitle(QStringLiteral("Modify Memory"));
    setModal(true);

    m_mode = new QLabel(this);
    m_mode->setObjectName(QStringLiteral("lblMode"));
    m_channel = new QLabel(this);
    m_channel->setObjectName(QStringLiteral("lblCH"));
    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("lblMHz"));
    QFont bold = m_mode->font();
    bold.setBold(true);
    m_mode->setFont(bold);
    m_channel->setFont(bold);

    m_freq = new QLineEdit(this);
    m_freq->setObjectName(QStringLiteral("txtFreq"));
    // The limit also cuts text set by code, so a frequency from a form or a check shows at most 11
    // characters.
    m_freq->setMaxLength(11);
    m_freq->setFixedWidth(96);
    m_freq->setAlignment(Qt::AlignRight);
    m_freq->installEventFilter(this);

    auto *head = new QGridLayout;
    head->addWidget(m_mode, 0, 0);
    head->addWidget(m_channel, 1, 0);
    head->setColumnMinimumWidth(0, 110);
    head->addWidget(new QLabel(QStringLiteral("Frequency"), this), 0, 1);
    auto *freqRow = new QHBoxLayout;
    freqRow->addWidget(m_freq);
    freqRow->addWidget(new QLabel(QStringLiteral("MHz"), this));
    freqRow->addWidget(m_range);
    freqRow->addStretch(1);
    head->addLayout(freqRow, 1, 1);
    head->setColumnStretch(1, 1);

    // Modulation mode.
    m_wave = new QButtonGroup(this);
    auto *waveFrame = new QGroupBox(QStringLiteral("Modulation Mode"), this);
    auto *waveLayout = new QVBoxLayout(waveFrame);
    // The position in this list is the button id and so the form's wave value: FM 0, AM 1, WFM 2.
    // Reordering the captions would change the meaning of that value.
    const QStringList waves{QStringLiteral("FM"), QStringLiteral("AM"), QStringLiteral("WFM")};
    for (int i = 0; i < WaveItemCount; ++i)
        waveLayout->addWidget(radio(m_wave, QStringLiteral("opbWave"), i, waves[i], waveFrame));
    waveLayout->addStretch(1);

    // Tuning step: items 0..13 and 19.
    m_step = new QButtonGroup(this);
    auto *stepFrame = new QGroupBox(QStringLiteral("Tuning Step"), this);
    auto *stepLayout = new QGridLayout(stepFrame);
    stepLayout->setVerticalSpacing(2);
    int n = 0;
    for (int i = 0; i < StepItemCount; ++i) {
        if (!StepItemExists(i))
            continue;
        // The grid fills downwards, five rows to a column. Item 19 goes to row 0, column 0; item 0
        // has place 1 and goes below it; item 4 has place 5 and starts column 1; item 13 has place
        // 14 and ends column 2.
        const int shown = i == 19 ? 0 : i + 1;   // "1KHz" first, then 9KHz .. 200KHz
        auto *b = radio(m_step, QStringLiteral("opbStep"), i, StepLabels().at(i), stepFrame);
        stepLayout->addWidget(b, shown % 5, shown / 5);
        ++n;
    }

    // Option and its three lists.
    m_option = new QButtonGroup(this);
    auto *optionFrame = new QGroupBox(QStringLiteral("Option"), this);
    auto *optionLayout = new QGridLayout(optionFrame);
    const QStringList options{QStringLiteral("None"), QStringLiteral("Secret"), QStringLiteral("Carrier"),
                              QStringLiteral("Tone"), QStringLiteral("Reverse")};
    for (int i = 0; i < OptionItemCount; ++i)
        optionLayout->addWidget(radio(m_option, QStringLiteral("opbTone"), i, options[i], optionFrame), 0, i);
    m_sec = new QComboBox(optionFrame);
    m_sec->setObjectName(QStringLiteral("cbbSec"));
    for (int i = 0; i < SecItemCount; ++i)
        m_sec->addItem(QString::number(i));
    m_air = new QComboBox(optionFrame);
    m_air->setObjectName(QStringLiteral("cbbAir"));
    for (int i = 0; i < AirItemCount; ++i)
        m_air->addItem(CarrierText(i));
    m_tone = new QComboBox(optionFrame);
    m_tone->setObjectName(QStringLiteral("cbbTxTone"));
    m_tone->addItems(ToneLabels());
    m_tone->setCurrentIndex(0);
    m_sec->setMaxVisibleItems(17);
    m_air->setMaxVisibleItems(15);
    m_tone->setMaxVisibleItems(15);
    // Columns 1 to 3 put each list under the option button of the same name, since option i sits
    // in column i of row 0.
    optionLayout->addWidget(new QLabel(QStringLiteral("Secret"), optionFrame), 1, 1);
    optionLayout->addWidget(new QLabel(QStringLiteral("Carrier"), optionFrame), 1, 2);
    optionLayout->addWidget(new QLabel(QStringLiteral("Tone"), optionFrame), 1, 3);
    optionLayout->addWidget(m_sec, 2, 1);
    optionLayout->addWidget(m_air, 2, 2);
    optionLayout->addWidget(m_tone, 2, 3);

    // Shift and offset.
    m_shift = new QButtonGroup(this);
    auto *shiftFrame = new QGroupBox(QStringLiteral("Shift"), this);
    auto *shiftLayout = new QHBoxLayout(shiftFrame);
    const QStringList shifts{QStringLiteral("OFF"), QStringLiteral("+"), QStringLiteral("-")};
    for (int i = 0; i < ShiftItemCount; ++i)
        shiftLayout->addWidget(radio(m_shift, QStringLiteral("opbSift"), i, shifts[i], shiftFrame));
    m_offset = new QLineEdit(this);
    m_offset->setObjectName(QStringLiteral("txtShift"));
    m_offset->setMaxLength(9);
    m_offset->setFixedWidth(84);
    m_offset->setAlignment(Qt::AlignRight);
    m_offset->installEventFilter(this);
    auto *offsetBox = new QVBoxLayout;
    offsetBox->addWidget(new QLabel(QStringLiteral("Offset Frequency"), this));
    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(m_offset);
    offsetRow->addWidget(new QLabel(QStringLiteral("MHz"), this));
    offsetRow->addStretch(1);
    offsetBox->addLayout(offsetRow);

    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("txtNote"));
    m_note->setMaxLength(NoteTypedLength);
    // The limit is for what the user types: a longer note kept in a file is shown whole
    // and comes back unchanged; the user can shorten it but not lengthen it.
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The limit follows the text down but not below NoteTypedLength: a 40-character note cut
        // to 35 can then hold 35, and one cut to 20 can grow to 30 again. textEdited is not sent
        // for setText(), so setForm() has to set the limit itself.
        m_note->setMaxLength(std::max<int>(NoteTypedLength, int(text.size())));
    });

    m_skip = new QCheckBox(QStringLiteral("Skip"), this);
    m_skip->setObjectName(QStringLiteral("chkSkip"));
    m_enable = new QCheckBox(QStringLiteral("Enable"), this);
    m_enable->setObjectName(QStringLiteral("chkEnable"));
    m_hold = new QCheckBox(QStringLiteral("Hold"), this);
    m_hold->setObjectName(QStringLiteral("chkHold"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_ok->setDefault(true);   // Enter commits (after the checks), Escape cancels
    // Push buttons in a dialog become the default when focused. With this off, Enter still means
    // OK while Cancel has the focus.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { commit(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *middle = new QHBoxLayout;
    middle->addWidget(waveFrame);
    middle->addWidget(stepFrame, 1);
    auto *shiftRow = new QHBoxLayout;
    shiftRow->addWidget(shiftFrame);
    shiftRow->addSpacing(12);
    shiftRow->addLayout(offsetBox);
    shiftRow->addStretch(1);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("Note"), this));
    noteRow->addWidget(m_note, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_skip);
    bottom->addWidget(m_enable);
    bottom->addWidget(m_hold);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(middle);
    layout->addWidget(optionFrame);
    layout->addLayout(shiftRow);
    layout->addLayout(noteRow);
    layout->addLayout(bottom);
    // Keeps the window at its layout's preferred size, so it adapts when setForm() hides or shows
    // the three check boxes, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The created state: nothing selected, tone item 0, Hold unchecked.
    selectItem(m_wave, NoItem);
    selectItem(m_step, NoItem);
    selectItem(m_option, NoItem);
    selectItem(m_shift, NoItem);
    // Adding the first item to an empty list selects it, so these two lists have to be cleared
    // explicitly.
    m_sec->setCurrentIndex(-1);
    m_air->setCurrentIndex(-1);
}

// Takes a snapshot of the controls, including their enabled states, so that setForm() can put the
// same state back. A group with no button checked gives -1.
EditForm ModifyDialog::form() const
{
    EditForm f;
    f.caption = windowTitle();
    f.mode = m_mode->text();
    f.channel = m_channel->text();
    f.range = m_range->text();
    f.frequency = m_freq->text();
    f.wave = m_wave->checkedId();
    f.step = m_step->checkedId();
    f.option = m_option->checkedId();
    f.sec = m_sec->currentIndex();
    f.air = m_air->currentIndex();
    f.tone = m_tone->currentIndex();
    f.shift = m_shift->checkedId();
    f.offset = m_offset->text();
    f.note = m_note->text();
    f.skip = m_skip->isChecked();
    f.enable = m_enable->isChecked();
    f.hold = m_hold->isChecked();
    // isHidden() tells whether the box itself was hidden. isVisible() would also be false whenever
    // the dialog is closed, which is when the open methods call this.
    f.memoryChecksVisible = !m_hold->isHidden();
    for (int i = 0; i < WaveItemCount; ++i)
        f.waveEnabled[i] = m_wave->button(i)->isEnabled();
    // Step ids without a button have a null pointer here and are reported as disabled.
    for (int i = 0; i < StepItemCount; ++i)
        f.stepEnabled[i] = m_step->button(i) && m_step->button(i)->isEnabled();
    for (int i = 0; i < OptionItemCount; ++i)
        f.optionEnabled[i] = m_option->button(i)->isEnabled();
    f.secEnabled = m_sec->isEnabled();
    f.airEnabled = m_air->isEnabled();
    // The "unmatched" flags live as dynamic properties on the lists, and one that was never set
    // reads as false.
    f.secUnmatched = m_sec->property("unmatched").toBool();
    f.airUnmatched = m_air->property("unmatched").toBool();
    return f;
}

void ModifyDialog::setForm(const EditForm &f)
{
    setWindowTitle(f.caption);
    m_mode->setText(f.mode);
    m_channel->setText(f.channel);
    m_range->setText(f.range);
    m_freq->setText(f.frequency);
    for (int i = 0; i < WaveItemCount; ++i)
        m_wave->button(i)->setEnabled(f.waveEnabled[i]);
    for (int i = 0; i < StepItemCount; ++i)
        if (m_step->button(i))
            m_step->button(i)->setEnabled(f.stepEnabled[i]);
    for (int i = 0; i < OptionItemCount; ++i)
        m_option->button(i)->setEnabled(f.optionEnabled[i]);
    selectItem(m_wave, f.wave);
    selectItem(m_step, f.step);
    selectItem(m_option, f.option);
    selectItem(m_shift, f.shift);
    m_sec->setEnabled(f.secEnabled);
    m_air->setEnabled(f.airEnabled);
    selectIndex(m_sec, f.sec);
    selectIndex(m_air, f.air);
    selectIndex(m_tone, f.tone);
    m_sec->setProperty("unmatched", f.secUnmatched);
    m_air->setProperty("unmatched", f.airUnmatched);
    m_offset->setText(f.offset);
    // The limit must be raised before the text is set, or a longer note would be cut to the
    // previous limit and saved shortened.
    m_note->setMaxLength(std::max<int>(NoteTypedLength, int(f.note.size())));
    m_note->setText(f.note);
    m_skip->setChecked(f.skip);
    m_enable->setChecked(f.enable);
    m_hold->setChecked(f.hold);
    m_skip->setVisible(f.memoryChecksVisible);
    m_enable->setVisible(f.memoryChecksVisible);
    m_hold->setVisible(f.memoryChecksVisible);
}

bool ModifyDialog::openMemory(int view, int row)
{
    // Starting from the present contents keeps whatever the preparing functions leave alone, such
    // as a value from the previous opening.
    EditForm f = form();
    EditContext context;
    if (!MemoryEditTarget(m_image, view, row, context, f))
        return false;
    // The member is replaced only after the target is accepted, so a refused row leaves the dialog
    // and its context as they were. It must be set before showing, because the checks and commit()
    // read it.
    m_context = context;
    PrepareMemoryForm(f, m_context.modelIndex);
    FillMemoryForm(f, m_image, m_context.slot());
    setForm(f);
    // In modal mode this returns only after the dialog closes. The true that follows means it was
    // shown, not that the edit was committed; the committed signal tells that.
    showAndRun();
    return true;
}

bool ModifyDialog::openVfo(int band, int modelIndex)
{
    EditForm f = form();
    EditContext context;
    // The view is entered before the preparation, which receives this context, and it stays in the
    // context handed to commitEdit().
    context.view = m_document.selectedView();
    if (!PrepareVfoForm(f, context, m_image, band, modelIndex))
        return false;
    m_context = context;
    setForm(f);
    showAndRun();
    return true;
}

void ModifyDialog::showAndRun()
{
    if (m_modeless)
        show();
    else
        exec();
}

// The focus and selection are set at once and again from the event loop, so the frequency box ends
// up selected even if events still pending from the showing move the focus. The timer is tied to
// this object and does not fire after its destruction.
void ModifyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        m_freq->setFocus(Qt::OtherFocusReason);
        m_freq->selectAll();
    });
    m_freq->setFocus(Qt::OtherFocusReason);
    m_freq->selectAll();
}

void ModifyDialog::showMessage(EditMessage message)
{
    if (message == EditMessage::Cellular)
        m_messages.error(this, CellularTitle, CellularText);
    else if (message == EditMessage::SearchPass)
        m_messages.error(this, SearchPassTitle, SearchPassText);
}

// The box takes the text returned by the check whether or not there is a message, so callers must
// read the box again afterwards.
bool ModifyDialog::validateFrequency()
{
    const FieldCheck check = CheckFrequency(m_image, m_context, m_freq->text());
    m_freq->setText(check.text);
    if (check.message != EditMessage::None) {
        // The message box takes the focus from the dialog. The flag stops the event filter from
        // answering that with another check and a second message.
        m_validating = true;
        showMessage(check.message);
        m_validating = false;
        return false;
    }
    return true;
}

// Replaces the text with the checked form and refuses nothing, which is why commit() does not test
// the result.
bool ModifyDialog::validateOffset()
{
    const FieldCheck check = CheckOffset(m_image, m_context, m_offset->text());
    m_offset->setText(check.text);
    return true;
}

bool ModifyDialog::commit()
{
    if (!validateFrequency())
        return false;
    validateOffset();
    // The form is read after both checks because they may have rewritten the boxes; an earlier
    // snapshot would commit the raw text.
    const EditForm f = form();
    m_document.commitEdit(m_context, f);
    // Sent after the document has taken the edit and before the dialog hides, so receivers already
    // find the new data.
    emit committed(m_context.kind, m_context.number);
    accept();
    return true;
}

bool ModifyDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // For an object that is not a line edit the cast gives null, which matches neither box, so its
    // events go to the base class.
    if (box != m_freq && box != m_offset)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Returning true swallows a printable character that does not fit the present text.
        // Backspace, Tab, Enter and Ctrl shortcuts pass through, so pasted text is not screened
        // here and is dealt with by the check on leaving the box.
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier))
            return !AcceptsNumberKey(text.at(0), box->text());
    } else if (event->type() == QEvent::FocusOut && !m_validating && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening a context menu or switching to another window does not count as leaving the box,
        // so a half-typed value is not checked or rewritten then.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (box == m_freq)
                validateFrequency();
            else
                validateOffset();
        }
    }
    // The line edit still has to receive the focus-out event after the check, to finish its own
    // handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace tqm4
