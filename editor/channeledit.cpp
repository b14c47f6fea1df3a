// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/channeledit.h"

#include "editor/channelcommands.h"
#include "files/channelentry.h"
#include "model/memoryview.h"
#include "model/numbers.h"
#include "model/slotfields.h"

#include <cmath>

namespace tqm4 {

// Moves a channel between the clone image and the edit dialog's form, for memory slots and VFO
// bands alike. For a slot, MemoryEditTarget sets the context, PrepareMemoryForm enables the
// controls for the model and FillMemoryForm loads the values, in that order, because filling reads
// which lists are enabled; PrepareVfoForm does all of this for a band. CheckFrequency and
// CheckOffset turn a typed text into one that may stay in the box, and CommitForm writes the form
// back. NoItem runs through all of it as the mark for a value without a matching item, which
// mostly leaves the stored field alone on commit.
double LeadingNumber(const QString &text)
{
    return ReadNumber(text, NumberForm::Leading).value_or(0.0);
}

bool AcceptsNumberKey(QChar key, const QString &boxText)
{
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return true;
    // Character 8 is Backspace; without this the filter would block deleting.
    if (key == QChar(8))
        return true;
    if (key == QLatin1Char('.'))
        return !boxText.contains(QLatin1Char('.'));
    return false;
}

namespace {

int itemOf(double value, int count)
{
    // Only an exact whole number within the list counts: 2 gives item 2, while 2.5 or a value
    // equal to count gives NoItem.
    const int v = int(value);
    return (v >= 0 && v < count && double(v) == value) ? v : NoItem;
}

// Secret code and carrier (only where their lists are enabled; a stored value without an
// item is marked so a commit leaves it alone), tone, shift and offset: alike in both modes.
void fillCodeToneShift(EditForm &form, const FieldTexts &text, const FieldValues &value)
{
    if (form.secEnabled) {
        form.sec = itemOf(value[FieldScrt], SecItemCount);
        form.secUnmatched = form.sec == NoItem;
    }
    if (form.airEnabled) {
        form.air = itemOf(value[FieldCarrier], AirItemCount);
        form.airUnmatched = form.air == NoItem;
    }
    form.tone = itemOf(value[FieldTone], ToneLabels().size());
    // The shift item is stored times 16, so 32 gives item 2. The sign is tested first because
    // integer division truncates toward zero and would turn -5 into item 0.
    const int shift = int(value[FieldShift]);
    form.shift = shift >= 0 ? itemOf(shift / 16, ShiftItemCount) : NoItem;
    form.offset = text[FieldShiftFreq];
}

QString rowLabel(int row) { return QString::number(row) + QStringLiteral("Ch"); }
QString edgeLabel(int n, int row)
{
    // Two rows share one number, the odd row being A: rows 1 and 2 give 0 - A and 0 - B, row 3
    // gives 1 - A.
    return QString::number(n) + (row % 2 == 1 ? QStringLiteral(" - A") : QStringLiteral(" - B"));
}

} // namespace

bool MemoryEditTarget(const CloneImage &image, int view, int row, EditContext &context,
                      EditForm &form)
{
    // A refused row returns before anything is written, so context and form keep what they held.
    const SlotRange range = ViewRange(image, view);
    if (row < 1 || row > range.count)
        return false;
    context.kind = EditMemory;
    context.view = view;
    context.modelIndex = image.ModelIndex;
    // The number is the slot plus 1, and the slot is range.first + row - 1, so the two ones cancel
    // out.
    context.number = range.first + row;
    form.caption = QStringLiteral("Modify Memory");
    if (view >= 0 && view < BankCount) {
        form.mode = QStringLiteral("Bank ") + QString::number(view);
        form.channel = rowLabel(row - 1);
    } else if (view == ViewProgramScan) {
        form.mode = QStringLiteral("Program Scan");
        form.channel = edgeLabel((row - 1) / 2, row);
    } else if (view == ViewSearchPass) {
        form.mode = QStringLiteral("Search Pass");
        form.channel = rowLabel(row - 1);
    } else if (view == ViewPriority) {
        form.mode = QStringLiteral("Priority");
        form.channel = rowLabel(row - 1);
    } else {
        // Any other view is labelled as the full list, where the row itself tells the section.
        // Numbering restarts at 0 in each one, so row 1101 is 0Ch of Search Pass.
        if (row <= 1000) {
            form.mode = QStringLiteral("All Memory");
            form.channel = rowLabel(row - 1);
        } else if (row <= 1100) {
            form.mode = QStringLiteral("Program Scan");
            // Row 1001 is odd like row 1, so the full row number still gives the right A or B.
            form.channel = edgeLabel((row - 1001) / 2, row);
        } else if (row <= 1200) {
            form.mode = QStringLiteral("Search Pass");
            form.channel = rowLabel(row - 1101);
        } else {
            form.mode = QStringLiteral("Priority");
            form.channel = rowLabel(row - 1201);
        }
    }
    return true;
}

void PrepareMemoryForm(EditForm &form, int modelIndex)
{
    form.range.clear();
    form.memoryChecksVisible = true;
    form.waveEnabled.fill(true);
    form.stepEnabled.fill(false);
    for (int i = 0; i < StepItemCount; ++i)
        form.stepEnabled[i] = StepItemExists(i);
    form.optionEnabled.fill(true);
    // Cleared here because filling sets these marks only for an enabled list, and one left from an
    // earlier channel would otherwise stay.
    form.secUnmatched = form.airUnmatched = false;
    switch (modelIndex) {
    case 0:
        form.optionEnabled[1] = false;
        form.secEnabled = false;
        // A disabled list also loses its selection, so the form shows no item for a field this
        // model does not offer.
        form.sec = NoItem;
        form.airEnabled = true;
        break;
    case 1:
        form.optionEnabled[2] = form.optionEnabled[4] = false;
        form.airEnabled = false;
        form.air = NoItem;
        form.secEnabled = true;
        break;
    // Every other model index loses step item 0, both lists and all options but 0 and 3.
    default:
        form.stepEnabled[0] = false;
        form.optionEnabled[1] = form.optionEnabled[2] = form.optionEnabled[4] = false;
        form.secEnabled = form.airEnabled = false;
        form.sec = form.air = NoItem;
        break;
    }
}

void FillMemoryForm(EditForm &form, const CloneImage &image, int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    const FieldTexts &text = image.MemText[slot];
    const FieldValues &value = image.MemValue[slot];
    // A filled slot replaces the form even when Hold is set; Hold matters only for an empty one.
    if (IsSlotFilled(image, slot)) {
        form.frequency = text[FieldFrequency];
        form.note = text[FieldNote];
        form.wave = itemOf(value[FieldMode], WaveItemCount);
        const int step = itemOf(value[FieldStep], StepItemCount);
        // Items 14 to 18 lie inside the count but do not exist, so a stored 14 shows no step
        // instead of a dead button.
        form.step = StepItemExists(step) ? step : NoItem;
        // Option and skip share one value: the item times 16, plus 8 for skip. A stored 56 is item
        // 3 with skip on, 48 the same item without it.
        const int option = int(value[FieldOption]);
        form.option = option >= 0 ? itemOf(option / 16, OptionItemCount) : NoItem;
        form.skip = option >= 0 && option % 16 == 8;
        fillCodeToneShift(form, text, value);
        form.enable = image.MemEnable[slot];
    } else if (!form.hold) {
        form.frequency = QStringLiteral("145.000000");
        form.wave = 0;
        form.step = 7;
        form.option = 0;
        form.tone = 8;
        form.shift = 0;
        form.offset = QStringLiteral("0.600000");
        form.enable = true;
        form.note.clear();
        form.skip = false;
        // The defaults go only to enabled lists, so the selection PrepareMemoryForm removed stays
        // removed.
        if (form.airEnabled)
            form.air = 28;
        if (form.secEnabled)
            form.sec = 8;
    }
}

bool PrepareVfoForm(EditForm &form, EditContext &context, const CloneImage &image, int band,
                    int modelIndex)
{
    if (band < 0 || band >= BandCount)
        return false;
    // These two models have only bands 0 to 7. A higher band is refused before the form or the
    // context is touched.
    const bool narrow = modelIndex == 2 || modelIndex == 3;
    if (narrow && band > 7)
        return false;
    context.kind = EditVfo;
    context.number = band + 1;
    context.modelIndex = modelIndex;
    const FieldTexts &text = image.VfoText[band];
    const FieldValues &value = image.VfoValue[band];

    form.caption = QStringLiteral("Modify VFO");
    form.mode = QStringLiteral("VFO");
    form.memoryChecksVisible = false;
    form.channel = QStringLiteral("Band ") + QString::number(band);
    form.frequency = text[FieldFrequency];
    form.range = BandLabel(modelIndex, band);
    form.secUnmatched = form.airUnmatched = false;

    form.waveEnabled.fill(true);
    form.wave = itemOf(value[FieldMode], WaveItemCount);

    form.stepEnabled.fill(false);
    // Band 0, and band 1 on the wider models, offer a single step, which is selected whatever the
    // image holds; a commit then stores it.
    if (band == 0) {
        form.stepEnabled[19] = true;
        form.step = 19;
    } else if (band == 1 && !narrow) {
        form.stepEnabled[0] = true;
        form.step = 0;
    } else {
        for (int i = 1; i <= 13; ++i)
            form.stepEnabled[i] = true;
        // Items 0 and 19 belong to the fixed bands above and are not enabled here, so a stored one
        // is shown as item 4.
        const int stored = itemOf(value[FieldStep], StepItemCount);
        if (stored == 0 || stored == 19)
            form.step = 4;
        else
            form.step = StepItemExists(stored) ? stored : NoItem;
    }

    // The sign test keeps a small negative value from being truncated to item 0.
    const int storedOption = int(value[FieldOption]) >= 0
        ? itemOf(int(value[FieldOption]) / 16, OptionItemCount) : NoItem;
    if (modelIndex == 0) {
        form.optionEnabled.fill(true);
        form.optionEnabled[1] = false;
        // An option this model does not offer is shown as item 0, and OK then stores that. NoItem
        // passes through and leaves the stored option alone.
        form.option = storedOption == 1 ? 0 : storedOption;
    } else if (modelIndex == 1) {
        form.optionEnabled.fill(true);
        form.optionEnabled[2] = form.optionEnabled[4] = false;
        form.option = (storedOption == 2 || storedOption == 4) ? 0 : storedOption;
    } else {
        form.optionEnabled.fill(false);
        form.optionEnabled[0] = form.optionEnabled[3] = true;
        // Unlike the two cases above, a value without an item also becomes 0 here.
        form.option = storedOption == 3 ? 3 : 0;
    }

    // Both lists have to be enabled and emptied before fillCodeToneShift, which writes only the
    // enabled ones. A disabled list therefore stays at NoItem without its unmatched mark, and
    // CommitForm answers that with a default.
    form.secEnabled = modelIndex == 1;
    form.sec = NoItem;
    form.airEnabled = modelIndex == 0;
    form.air = NoItem;
    fillCodeToneShift(form, text, value);
    form.note = text[FieldNote];
    return true;
}

FieldCheck CheckFrequency(const CloneImage &image, const EditContext &context, const QString &text)
{
    FieldCheck check;
    const double f = LeadingNumber(text);
    if (context.kind != EditVfo) {
        const int slot = context.slot();
        // IsSlotFilled is false for a slot out of range, so the text is not indexed with a bad
        // number and the default frequency is used.
        const auto restored = [&] {
            return IsSlotFilled(image, slot) ? image.MemText[slot][FieldFrequency]
                                             : QStringLiteral("145.000000");
        };
        if (f < 0.1 || f > 1299.995) {
            check.text = restored();
            return check;
        }
        if (InRefusedRange(context.modelIndex, f)) {
            check.text = restored();
            check.message = EditMessage::Cellular;
            return check;
        }
        // Duplicates are looked for only when the dialog was opened from the Search Pass view.
        // Disabled slots and the edited slot itself do not count, and the typed number must equal
        // the stored one exactly.
        if (context.view == ViewSearchPass) {
            for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s) {
                if (s != slot && image.MemEnable[s] && image.MemValue[s][FieldFrequency] == f) {
                    check.text = restored();
                    check.message = EditMessage::SearchPass;
                    return check;
                }
            }
        }
        check.text = FormatMHz(f);
        return check;
    }

    // From here on the target is a VFO band, whose own limits replace the fixed memory range.
    const int band = context.band();
    if (band < 0 || band >= BandCount) {
        check.text = text;
        return check;
    }
    const double lo = BandLimit(context.modelIndex, band, 0);
    const double hi = BandLimit(context.modelIndex, band, 1);
    // The band's stored frequency is what a refused value falls back to; a band that
    // holds none within its limits falls back to its lower limit instead, so that a
    // commit never stores a frequency outside the band.
    const auto restored = [&] {
        const double stored = LeadingNumber(image.VfoText[band][FieldFrequency]);
        return (stored >= lo && stored <= hi) ? image.VfoText[band][FieldFrequency] : FormatMHz(lo);
    };
    check.text = text;
    if (f < lo || f > hi)
        check.text = restored();
    // The cellular check runs for band 7 and also for the band whose range holds the two
    // refused blocks, which would otherwise accept them.
    if (InRefusedRange(context.modelIndex, f) && (band == 7 || (f >= lo && f <= hi))) {
        check.text = restored();
        check.message = EditMessage::Cellular;
    }
    // Typed and fallback texts are both parsed again, so the box ends up with the same format
    // either way.
    check.text = FormatMHz(LeadingNumber(check.text));
    return check;
}

FieldCheck CheckOffset(const CloneImage &image, const EditContext &context, const QString &text)
{
    FieldCheck check;
    const double s = LeadingNumber(text);
    check.text = text;
    if (!OffsetFits(s)) {
        if (context.kind != EditVfo) {
            const int slot = context.slot();
            // The slot's fallback is built from its stored number, with up to 12 significant
            // digits, while a band falls back to its stored text.
            check.text = (slot >= 0 && slot < SlotCount)
                ? QString::number(image.MemValue[slot][FieldShiftFreq], 'g', 12) : QString();
        } else {
            const int band = context.band();
            check.text = (band >= 0 && band < BandCount) ? image.VfoText[band][FieldShiftFreq] : QString();
        }
    }
    // The fallback gets the same test, since the stored offset may not fit either; then the offset
    // becomes 0.
    double v = LeadingNumber(check.text);
    if (!OffsetFits(v))
        v = 0;
    check.text = FormatMHz(v);
    return check;
}

namespace {

void commitCommon(FieldRow row, const EditForm &form, bool memory)
{
    // The frequency is written without a range check; for a band, CommitForm looks at the result
    // afterwards and takes it back if needed.
    SetFrequencyField(row, LeadingNumber(form.frequency));
    if (form.wave != NoItem)
        SetModeField(row, form.wave);
    // This test also covers NoItem, so without a selected step the stored one stays.
    if (StepItemExists(form.step))
        SetStepField(row, form.step);
    // Only a memory slot carries the skip mark: item 3 with skip is stored as 56, while a band
    // stores 48 and ignores the form's skip.
    if (form.option != NoItem && memory)
        SetChannelOptionField(row, form.option * 16 + (form.skip ? 8 : 0));
    else if (form.option != NoItem)
        SetOptionField(row, form.option * 16);
    if (form.shift != NoItem)
        SetShiftField(row, form.shift * 16);
    // An offset that does not fit is replaced by the stored one, so the call below writes the old
    // value again.
    double offset = LeadingNumber(form.offset);
    if (!OffsetFits(offset))
        offset = row.value[FieldShiftFreq];
    SetOffsetField(row, offset);
    SetNoteField(row, form.note);
}

} // namespace

void CommitForm(CloneImage &image, const EditContext &context, const EditForm &form)
{
    if (context.kind != EditVfo) {
        const int slot = context.slot();
        if (slot < 0 || slot >= SlotCount)
            return;
        const FieldRow row = SlotFields(image, slot);
        commitCommon(row, form, true);
        // A list this model does not offer leaves the stored code untouched, so editing the slot
        // does not erase it.
        if (form.secEnabled && form.sec != NoItem)
            SetSecretCodeField(row, form.sec);
        if (form.airEnabled && form.air != NoItem)
            SetCarrierField(row, form.air);
        if (form.tone >= 0 && form.tone < ToneLabels().size())
            SetToneField(row, form.tone);
        image.MemEnable[slot] = form.enable;
        return;
    }

    const int band = context.band();
    if (band < 0 || band >= BandCount)
        return;
    const FieldRow row = BandFields(image, band);
    const double lo = BandLimit(context.modelIndex, band, 0);
    const double hi = BandLimit(context.modelIndex, band, 1);
    // The row gives access to the image's own fields, so the old frequency has to be copied before
    // commitCommon overwrites it.
    const double oldFrequency = row.value[FieldFrequency];
    const QString oldText = row.text[FieldFrequency];
    commitCommon(row, form, false);
    if (row.value[FieldFrequency] < lo || row.value[FieldFrequency] > hi) {
        // Never store a frequency outside the band's limits: the stored one stays as it was.
        row.value[FieldFrequency] = oldFrequency;
        row.text[FieldFrequency] = oldText;
    }
    // NoItem has two meanings here. With the unmatched mark the stored code had no item and is
    // kept; without it, as with a disabled list, item 8 is stored. The carrier below works the
    // same way with item 28.
    if (!(form.sec == NoItem && form.secUnmatched))
        SetSecretCodeField(row, form.sec == NoItem ? 8 : form.sec);
    if (!(form.air == NoItem && form.airUnmatched))
        SetCarrierField(row, form.air == NoItem ? 28 : form.air);
    // A stored tone outside the list was loaded as NoItem, fails this test and so stays as it is.
    if (form.tone >= 0 && form.tone < ToneLabels().size())
        SetToneField(row, form.tone);
}

} // namespace tqm4
