// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One channel as an importer has read it, and the one step that checks it against what
// the receiver's record can hold and stores it into a slot or a VFO band: both forms of
// every field together (the values and the texts built from them), as the CSV import and
// the channel-list import do alike. The checks that the channel edit dialog makes too
// (the refused ranges of a model, the offset's range) are here once for both.

#include "model/cloneimage.h"

#include <QString>

namespace tqm4 {

struct ChannelEntry {
    double frequency = 0.0;  // MHz
    int mode = 0;            // 0 FM, 1 AM, 2 WFM
    int step = 7;            // index into StepLabels
    int option = 0;          // 16 x option kind (0..4), plus 8 for skip
    double secret = 8.0;     // secret code, a whole number the record's byte holds
    int carrier = 28;        // secret carrier index 0..28
    int tone = 8;            // index into ToneLabels
    int shift = 0;           // 0 off, 16 plus, 32 minus
    double offset = 0.6;     // MHz
    QString note;
};

// Why an entry cannot be stored.
enum class EntryProblem {
    None,
    ZeroFrequency,       // 0 (or a frequency held as 0.000000 once written with six decimals)
    FrequencyOutOfRange, // negative, not a number, or beyond the record's four integer digits
    SecretOutOfRange,    // not a whole number 0..255
    OffsetOutOfRange,    // negative, not a number, or beyond the record's two integer digits
    FieldOutOfRange      // a mode, step, option, carrier, tone or shift no record holds
};

// The value a number in MHz has once written with six decimals, as its text shows it (the
// text and the value beside it follow one rounding rule).
double HeldMHz(double mhz);
// An offset the record holds: a number, not negative, below 100 MHz as written.
bool OffsetFits(double mhz);
// The frequency lies in a range the model refuses (the two cellular-telephone blocks of
// "TQ-M4 T", both ends included).
bool InRefusedRange(int modelIndex, double mhz);
// Where a frequency lies for a model group: inside one of its VFO bands, outside all of
// them, or in a refused range.
enum class BandFit { InBand, OutOfBand, Refused };
BandFit FrequencyBandFit(int modelIndex, double mhz);

// The checks of what the receiver's record can hold.
EntryProblem CheckChannelEntry(const ChannelEntry &entry);
// The ten values and texts of a checked entry: the frequency and offset as their
// six-decimal texts show them, the labels of the indexes, the note without line breaks
// and cut to NoteMaxBytes; a channel slot's option (`channel`) worded as the channel
// decoder words it, a VFO band's by its label.
void ChannelEntryFields(const ChannelEntry &entry, FieldTexts &texts, FieldValues &values, bool channel);
// Checks, then stores into slot 0..1239 (with its enable flag) or band 0..13; the image
// is untouched when the entry has a problem or the index names nothing.
EntryProblem StoreChannelEntry(CloneImage &image, int slot, const ChannelEntry &entry, bool enable);
EntryProblem StoreBandEntry(CloneImage &image, int band, const ChannelEntry &entry);

} // namespace tqm4
