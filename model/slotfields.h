// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field of a channel slot or a VFO band is held twice, as the value the receiver's
// record carries and as the text the grids, the CSV file and the listing show: the two
// change together, through these functions and no other way. The record decoders, the
// edit dialog, the CSV import and the factory defaults all store their fields with them.
// Where a path words a text its own way (the channel decoder's "Scrt", the VFO decoder's
// shift), it says so with the text argument; the value and the text still go in together.

#include "model/cloneimage.h"

namespace tqm4 {

// The ten fields of one row: a channel slot's or a VFO band's.
struct FieldRow {
    FieldTexts &text;
    FieldValues &value;
};
FieldRow SlotFields(CloneImage &image, int slot);   // slot 0..1239
FieldRow BandFields(CloneImage &image, int band);   // band 0..13

void SetFrequencyField(FieldRow row, double mhz);             // text: six decimals
void SetModeField(FieldRow row, int mode);                    // "FM", "AM", "WFM"
void SetStepField(FieldRow row, int step);                    // the step's label
void SetOptionField(FieldRow row, int option);                // the option kind's label
void SetOptionField(FieldRow row, int option, const QString &text);
// A channel slot's option, worded as the channel decoder words it ("OFF", "Scrt",
// "Carrier", "Tone", "Rev." by kind, "None" from 80 on), whatever path stores it: a
// channel shows one text for one option, read, edited or imported.
QString ChannelOptionText(int option);
void SetChannelOptionField(FieldRow row, int option);
void SetSecretCodeField(FieldRow row, double code);           // decimal text of its whole part
void SetCarrierField(FieldRow row, int carrier);              // "300Hz" .. "3000Hz", "JR"
void SetToneField(FieldRow row, int tone);                    // the tone's label
void SetShiftField(FieldRow row, int shift);                  // "+Shift", "-Shift", "OFF"
void SetShiftField(FieldRow row, int shift, const QString &text);
void SetOffsetField(FieldRow row, double mhz);                // text: six decimals
void SetNoteField(FieldRow row, const QString &note);         // a note has no value (0)
// Fields 0..8 empty, their values 0 (the note stays).
void ClearRecordFields(FieldRow row);

} // namespace tqm4
