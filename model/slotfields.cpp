// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/slotfields.h"

namespace tqm4 {

// The row holds references into the image, so it must not outlive it. The slot is used as an index
// unchecked; the caller keeps it in range.
FieldRow SlotFields(CloneImage &image, int slot)
{
    return {image.MemText[slot], image.MemValue[slot]};
}

FieldRow BandFields(CloneImage &image, int band)
{
    return {image.VfoText[band], image.VfoValue[band]};
}

namespace {
// The row is passed by value, but its members are references, so both writes land in the image.
void set(FieldRow row, int field, double value, const QString &text)
{
    row.value[field] = value;
    row.text[field] = text;
}
} // namespace

void SetFrequencyField(FieldRow row, double mhz) { set(row, FieldFrequency, mhz, FormatMHz(mhz)); }
void SetModeField(FieldRow row, int mode) { set(row, FieldMode, mode, ModeText(mode)); }
void SetStepField(FieldRow row, int step) { set(row, FieldStep, step, StepLabels().value(step)); }
// Options come in groups of 16, and the quotient picks the label: 37 / 16 is 2.
void SetOptionField(FieldRow row, int option) { set(row, FieldOption, option, OptionLabels().value(option / 16)); }
void SetOptionField(FieldRow row, int option, const QString &text) { set(row, FieldOption, option, text); }

QString ChannelOptionText(int option)
{
    static const char *const texts[] = {"OFF", "Scrt", "Carrier", "Tone", "Rev."};
    // This keeps the index within the five texts: 79 / 16 is 4, the last one. Negatives need the
    // test too, since -5 / 16 rounds to 0 and would read "OFF".
    if (option < 0 || option >= 80)
        return QStringLiteral("None");
    return QString::fromLatin1(texts[option / 16]);
}

void SetChannelOptionField(FieldRow row, int option) { set(row, FieldOption, option, ChannelOptionText(option)); }
void SetSecretCodeField(FieldRow row, double code) { set(row, FieldScrt, code, QString::number(int(code))); }
void SetCarrierField(FieldRow row, int carrier) { set(row, FieldCarrier, carrier, CarrierText(carrier)); }
void SetToneField(FieldRow row, int tone) { set(row, FieldTone, tone, ToneLabels().value(tone)); }
void SetShiftField(FieldRow row, int shift) { set(row, FieldShift, shift, ShiftText(shift)); }
void SetShiftField(FieldRow row, int shift, const QString &text) { set(row, FieldShift, shift, text); }
void SetOffsetField(FieldRow row, double mhz) { set(row, FieldShiftFreq, mhz, FormatMHz(mhz)); }
void SetNoteField(FieldRow row, const QString &note) { set(row, FieldNote, 0, note); }

void ClearRecordFields(FieldRow row)
{
    // The bound is inclusive and relies on the note's index lying after FieldShiftFreq.
    for (int f = 0; f <= FieldShiftFreq; ++f)
        set(row, f, 0, QString());
}

} // namespace tqm4
