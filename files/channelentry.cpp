// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/channelentry.h"

#include "files/clonefile.h"
#include "files/csvreader.h"
#include "model/slotfields.h"

#include <cmath>

namespace tqm4 {

namespace {

// Integer digits of a value in the record's fixed-point form (six decimals).
qsizetype integerDigits(const QString &formatted)
{
    // The dot's position equals the count of characters before it, so "145.500000" gives 3. A
    // minus sign would count as a digit, which is why the checks below rule out negative values
    // before they ask.
    return formatted.indexOf(QLatin1Char('.'));
}

QString noteWithoutBreaks(QString note)
{
    // CR LF goes first so that the pair becomes one space; replacing the single characters first
    // would leave two.
    note.replace(QLatin1String("\r\n"), QLatin1String(" "));
    note.replace(QLatin1Char('\r'), QLatin1Char(' '));
    note.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return note;
}

bool within(int value, int first, int last) { return value >= first && value <= last; }

} // namespace

double HeldMHz(double mhz)
{
    // The number goes to text and back, so 0.60000049 comes out as the 0.6 its text shows.
    return CsvDecimalValue(FormatMHz(mhz));
}

bool OffsetFits(double mhz)
{
    // The digits are counted on the written text, not on the number: a value that rounding carries
    // up to 100.000000 has three digits and does not fit.
    return std::isfinite(mhz) && mhz >= 0.0 && integerDigits(FormatMHz(mhz)) <= 2;
}

bool InRefusedRange(int modelIndex, double mhz)
{
    if (modelIndex != ModelT)
        return false;
    return (mhz >= BandLimit(ModelT, 8, 0) && mhz <= BandLimit(ModelT, 8, 1))
        || (mhz >= BandLimit(ModelT, 9, 0) && mhz <= BandLimit(ModelT, 9, 1));
}

BandFit FrequencyBandFit(int modelIndex, double mhz)
{
    if (!std::isfinite(mhz))
        return BandFit::OutOfBand;
    // Tested before the bands, so a frequency in a refused range is reported as Refused even where
    // a VFO band would span it.
    if (InRefusedRange(modelIndex, mhz))
        return BandFit::Refused;
    // Groups 2 and 3 have eight bands; their items 8 and 9 hold the refused ranges.
    const int bands = (modelIndex == ModelT || modelIndex == ModelK) ? 8 : BandCount;
    for (int b = 0; b < bands; ++b) {
        if (mhz >= BandLimit(modelIndex, b, 0) && mhz <= BandLimit(modelIndex, b, 1))
            return BandFit::InBand;
    }
    return BandFit::OutOfBand;
}

EntryProblem CheckChannelEntry(const ChannelEntry &entry)
{
    // Frequency: not negative, within its four integer digits, and not 0 once written
    // with six decimals.
    if (entry.frequency == 0.0)
        return EntryProblem::ZeroFrequency;
    // Exact zero has already returned, so what is left here is negative, infinite or not a number;
    // none of these may reach the digit count below.
    if (!std::isfinite(entry.frequency) || entry.frequency < 0.0)
        return EntryProblem::FrequencyOutOfRange;
    const QString frequencyText = FormatMHz(entry.frequency);
    // Catches a tiny value such as 0.0000001, which is not 0 as a number but would be stored as 0.
    if (frequencyText == QLatin1String("0.000000"))
        return EntryProblem::ZeroFrequency;
    if (integerDigits(frequencyText) > 4)
        return EntryProblem::FrequencyOutOfRange;
    // Secret code: a whole number the record's byte holds.
    const double secret = entry.secret;
    // The comparison with floor rejects fractions: 8 passes, 8.5 does not.
    if (!std::isfinite(secret) || secret < 0.0 || secret > 255.0 || secret != std::floor(secret))
        return EntryProblem::SecretOutOfRange;
    if (!OffsetFits(entry.offset))
        return EntryProblem::OffsetOutOfRange;
    // An option is 16 x kind plus 0 or 8, so valid ones are the multiples of 8 from 0 to 72: 56 is
    // kind 3 with skip, while 60 is refused.
    if (!within(entry.mode, 0, 2) || !within(entry.step, 0, StepLabels().size() - 1)
        || !within(entry.option, 0, 4 * 16 + 8) || entry.option % 8 != 0
        || !within(entry.carrier, 0, 28) || !within(entry.tone, 0, ToneLabels().size() - 1)
        || !(entry.shift == 0 || entry.shift == 16 || entry.shift == 32))
        return EntryProblem::FieldOutOfRange;
    return EntryProblem::None;
}

// Checks nothing itself; the two store functions call it only after CheckChannelEntry has returned
// None.
void ChannelEntryFields(const ChannelEntry &entry, FieldTexts &texts, FieldValues &values, bool channel)
{
    const FieldRow row{texts, values};
    SetFrequencyField(row, HeldMHz(entry.frequency));
    SetModeField(row, entry.mode);
    SetStepField(row, entry.step);
    if (channel)
        SetChannelOptionField(row, entry.option);
    else
        SetOptionField(row, entry.option);
    SetSecretCodeField(row, entry.secret);
    SetCarrierField(row, entry.carrier);
    SetToneField(row, entry.tone);
    SetShiftField(row, entry.shift);
    SetOffsetField(row, HeldMHz(entry.offset));
    // Breaks are replaced before the cut, so a CR LF counts as one character against the byte
    // limit.
    SetNoteField(row, BoundedNote(noteWithoutBreaks(entry.note)));
}

EntryProblem StoreChannelEntry(CloneImage &image, int slot, const ChannelEntry &entry, bool enable)
{
    const EntryProblem problem = CheckChannelEntry(entry);
    if (problem != EntryProblem::None || slot < 0 || slot >= SlotCount)
        return problem;
    ChannelEntryFields(entry, image.MemText[slot], image.MemValue[slot], true);
    image.MemEnable[slot] = enable;
    return EntryProblem::None;
}

EntryProblem StoreBandEntry(CloneImage &image, int band, const ChannelEntry &entry)
{
    const EntryProblem problem = CheckChannelEntry(entry);
    if (problem != EntryProblem::None || band < 0 || band >= BandCount)
        return problem;
    // Passing false selects the option's label wording; a band has no enable flag to set here.
    ChannelEntryFields(entry, image.VfoText[band], image.VfoValue[band], false);
    return EntryProblem::None;
}

} // namespace tqm4
