// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/compare.h"

#include "model/memoryview.h"

#include <QCoreApplication>
#include <array>
#include <cmath>

namespace tqm4 {

namespace {

// Compares two clone images and turns each mismatch into a row carrying display text and, for
// channels and bands, the slot or band to jump to. CompareImages drives the work: settings, VFO
// bands, bank sizes and links first, then one pass over the slots. Field comparisons go through
// compareField, which weighs the text and the value, while a BankMap built per image turns slot
// numbers into bank and row. DifferenceLines prints the finished list and relies on rows of one
// group standing together.
const QString EmptyText = QStringLiteral("(empty)");

// Applied only when a row is built; the comparisons themselves run on the raw texts.
QString shown(const QString &text)
{
    return text.isEmpty() ? EmptyText : text;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Values as the record holds them: frequencies and offsets to six decimals, the rest as
// whole numbers; NaN counts as 0, as the encoders write it.
double normalised(double value, bool mhz)
{
    // NaN never equals itself, so without this two NaN values would be reported as different.
    // Infinities pass through unchanged and still compare equal to themselves.
    if (!std::isfinite(value))
        return std::isnan(value) ? 0.0 : value;
    // Rounding to whole hertz hides floating-point noise: 145.5 and 145.5000001 both become
    // 145500000 and count as equal.
    return mhz ? std::round(value * 1.0e6) : value;
}

bool sameValue(double a, double b, bool mhz)
{
    return normalised(a, mhz) == normalised(b, mhz);
}

QString valueText(double value, bool mhz)
{
    return mhz ? FormatMHz(value) : QString::number(value);
}

// The skip state sits in the remainder of the option value modulo 16: 16 gives 0 and is off, 17
// gives 1 and is on. Non-finite values read as off.
bool skipOf(double option)
{
    return std::isfinite(option) && std::fmod(std::trunc(option), 16.0) != 0.0;
}

// The option value with its skip part removed, rounded down to a multiple of 16: 35 / 16 floors to
// 2 and gives 32. Together with skipOf it splits one stored number into two independently compared
// parts.
double optionKind(double option)
{
    return std::isfinite(option) ? 16.0 * std::floor(std::trunc(option) / 16.0) : 0.0;
}

// The default slot and band of -1 mark a row with nowhere to jump to, as for settings and bank
// rows.
void add(QList<ImageDifference> &out, DiffGroup group, const QString &where, const QString &field,
         const QString &a, const QString &b, int slot = -1, int band = -1)
{
    out.append(ImageDifference{group, where, field, a, b, slot, band});
}

// One field shown by its text; when the texts agree but the values do not, the value
// follows the text in brackets.
void compareField(QList<ImageDifference> &out, DiffGroup group, const QString &where, const QString &field,
                  const QString &textA, double valueA, const QString &textB, double valueB, bool mhz,
                  int slot, int band)
{
    // A text mismatch yields one row without the numbers, even if the values differ as well; the
    // values matter only once the texts agree.
    if (textA != textB) {
        add(out, group, where, field, shown(textA), shown(textB), slot, band);
    } else if (!sameValue(valueA, valueB, mhz)) {
        // Both sides would read the same here, so the number in brackets is what makes the
        // difference visible.
        add(out, group, where, field, shown(textA) + QStringLiteral(" (%1)").arg(valueText(valueA, mhz)),
            shown(textB) + QStringLiteral(" (%1)").arg(valueText(valueB, mhz)), slot, band);
    }
}

// The ten field names in order (the VFO grid's column headers).
const std::array<QString, FieldCount> &fieldNames()
{
    // Indexed by the Field constants, so the order must match them. Built on the first call and
    // shared afterwards, which makes returning a reference valid.
    static const std::array<QString, FieldCount> names = {
        QStringLiteral("Frequency"), QStringLiteral("Mode"),    QStringLiteral("Step"),
        QStringLiteral("Option"),    QStringLiteral("Scrt"),    QStringLiteral("Carrier"),
        QStringLiteral("Tone"),      QStringLiteral("Shift"),   QStringLiteral("ShiftFreq."),
        QStringLiteral("Note")};
    return names;
}

// These two fields hold megahertz and are compared after rounding to six decimals; the others
// compare as plain numbers.
bool isMhzField(int field)
{
    return field == FieldFrequency || field == FieldShiftFreq;
}

// ---- Settings -------------------------------------------------------------------------

QString choice(int value, const QStringList &captions, int offset = 0)
{
    // A value outside the captions is shown as its number instead of being indexed: with the three
    // lamp captions, 1 gives "5sec" and 7 gives "7".
    const int i = value - offset;
    return i >= 0 && i < captions.size() ? captions.at(i) : QString::number(value);
}

QString operatingModeText(int mode)
{
    // The codes are not contiguous (0, 1, 11), so a caption list indexed by value would not fit.
    switch (mode) {
    case 0: return QStringLiteral("VFO");
    case 1: return QStringLiteral("Memory");
    case 11: return QStringLiteral("Preset");
    default: return QString::number(mode);
    }
}

void compareSettings(const RadioSettings &a, const RadioSettings &b, QList<ImageDifference> &out)
{
    const QString page1 = QStringLiteral("Settings 1");
    const QString page2 = QStringLiteral("Settings 2");
    // Works on the finished display texts and adds a row when they differ; page becomes the place
    // shown for the row.
    auto item = [&](const QString &page, const QString &caption, const QString &va, const QString &vb) {
        if (va != vb)
            add(out, DiffGroup::Settings, page, caption, va, vb);
    };
    // A model for which ModelName has no text is shown by its number, so the row never has a blank
    // side.
    item(page1, QStringLiteral("Model"), ModelName(a.model).isEmpty() ? QString::number(a.model) : ModelName(a.model),
         ModelName(b.model).isEmpty() ? QString::number(b.model) : ModelName(b.model));
    item(page1, QStringLiteral("Volume"), QString::number(a.volume), QString::number(b.volume));
    item(page1, QStringLiteral("Squelch"), QString::number(a.squelch), QString::number(b.squelch));

    item(page2, QStringLiteral("Operating Mode"), operatingModeText(a.operatingMode), operatingModeText(b.operatingMode));
    const QStringList moni = {QStringLiteral("Monitor"), QStringLiteral("Mute")};
    item(page2, QStringLiteral("MONI key"), choice(a.moniKey, moni), choice(b.moniKey, moni));
    const QStringList scan = {QStringLiteral("Busy Scan"), QStringLiteral("Timer Scan")};
    item(page2, QStringLiteral("Scan"), choice(a.scanMode, scan), choice(b.scanMode, scan));
    const QStringList func = {QStringLiteral("Push"), QStringLiteral("Hold")};
    item(page2, QStringLiteral("MONI key Function"), choice(a.moniKeyFunction, func), choice(b.moniKeyFunction, func));
    const QStringList lamp = {QStringLiteral("OFF"), QStringLiteral("5sec"), QStringLiteral("ON")};
    item(page2, QStringLiteral("Lamp"), choice(a.lamp, lamp), choice(b.lamp, lamp));
    const QStringList apo = {QStringLiteral("Off"), QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90")};
    item(page2, QStringLiteral("Auto Power Off"), choice(a.autoPowerOff, apo), choice(b.autoPowerOff, apo));
    const QStringList bug = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5")};
    item(page2, QStringLiteral("Bug Sensitive Level"), choice(a.bugLevel, bug), choice(b.bugLevel, bug));

    // Each entry pairs a caption with a pointer to member, so one loop reads the same flag from
    // both settings objects. A further on/off setting needs one more line here.
    const struct {
        const char *caption;
        bool RadioSettings::*flag;
    } checks[] = {
        {"Write Protect", &RadioSettings::writeProtect},   {"Keylock", &RadioSettings::keylock},
        {"Auto Step", &RadioSettings::autoStep},           {"Battery Save", &RadioSettings::batterySave},
        {"Attenuator", &RadioSettings::attenuator},        {"Earphone Antenna", &RadioSettings::earphoneAntenna},
        {"SW bar antenna", &RadioSettings::swBarAntenna},  {"AM bar antenna", &RadioSettings::amBarAntenna},
        {"Beep", &RadioSettings::beep},                    {"Bell", &RadioSettings::bell},
    };
    for (const auto &check : checks)
        item(page2, QLatin1String(check.caption), onOff(a.*check.flag), onOff(b.*check.flag));
}

// ---- Slot places ----------------------------------------------------------------------

// The bank of each memory channel (-1 for none) of an image, built once per comparison.
struct BankMap {
    explicit BankMap(const CloneImage &image)
    {
        // Zero is a real bank number, so the zero-initialised array must be overwritten with -1
        // before the banks are filled in.
        bank.fill(-1);
        for (int b = 0; b < BankCount; ++b) {
            // ViewRange clamps a bank to the memory channels, which keeps the writes below inside
            // both arrays whatever the bank sizes say. An empty bank has count 0 and marks
            // nothing.
            const SlotRange range = ViewRange(image, b);
            for (int s = range.first; s < range.first + range.count; ++s) {
                bank[s] = b;
                start[s] = range.first;
            }
        }
    }
    std::array<int, MemoryChannelCount> bank{};
    // First slot of the bank holding each channel, so a row is a plain subtraction. Meaningful
    // only where bank is not -1.
    std::array<int, MemoryChannelCount> start{};
};

// The tests run in ascending slot order, each relying on the earlier ones having returned, so the
// region constants must stay ascending. Rows count from 0 here, unlike the grid rows of
// PlaceOfSlot.
QString placeText(const BankMap &map, int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return {};
    if (slot < MemoryChannelCount) {
        if (map.bank[slot] < 0)
            return QCoreApplication::translate("Compare", "All row %1 (no bank)").arg(slot);
        // With bank sizes 10 and 5, bank 1 starts at slot 10, so slot 12 reads "Bank 1 row 2".
        return QCoreApplication::translate("Compare", "Bank %1 row %2").arg(map.bank[slot]).arg(slot - map.start[slot]);
    }
    if (slot < FirstSearchPassSlot)
        return QCoreApplication::translate("Compare", "Program Scan row ") + AllViewLabel(slot);
    if (slot < FirstPrioritySlot)
        return QCoreApplication::translate("Compare", "Seach Pass row %1").arg(slot - FirstSearchPassSlot);
    if (slot < FirstSpareSlot)
        return QCoreApplication::translate("Compare", "Priority row %1").arg(slot - FirstPrioritySlot);
    return QCoreApplication::translate("Compare", "Spare slot %1").arg(slot);
}

QString placeOfBoth(const BankMap &mapA, const BankMap &mapB, int slot)
{
    const QString a = placeText(mapA, slot);
    const QString b = placeText(mapB, slot);
    // The second place appears only if the layouts disagree, for example "Bank 3 row 5; B: Bank 4
    // row 0".
    return a == b ? a : a + QStringLiteral("; B: ") + b;
}

} // namespace

QString DiffGroupName(DiffGroup group)
{
    // There is no default case, so a compiler can warn when a new group lacks a name; the return
    // after the switch covers values outside the enumeration.
    switch (group) {
    case DiffGroup::Settings: return QCoreApplication::translate("Compare", "Settings");
    case DiffGroup::VfoBands: return QCoreApplication::translate("Compare", "VFO bands");
    case DiffGroup::BanksAndLinks: return QCoreApplication::translate("Compare", "Banks and links");
    case DiffGroup::Channels: return QCoreApplication::translate("Compare", "Channels");
    case DiffGroup::EnableFlags: return QCoreApplication::translate("Compare", "Enable flags");
    case DiffGroup::Notes: return QCoreApplication::translate("Compare", "Notes");
    case DiffGroup::ReceiverBlocks: return QCoreApplication::translate("Compare", "Receiver blocks");
    }
    return {};
}

// Builds a whole BankMap for a single slot. Loops over many slots should build the map once, as
// CompareImages does.
QString SlotPlaceText(const CloneImage &image, int slot)
{
    return placeText(BankMap(image), slot);
}

// Searches the banks directly and returns numbers for navigation. The + 1 turns a 0-based offset
// into a grid row: slot 12 in a bank starting at 10 gives row 3, although its label says row 2.
SlotPlace PlaceOfSlot(const CloneImage &image, int slot)
{
    if (slot < 0 || slot >= FirstSpareSlot)
        return {};
    if (slot < MemoryChannelCount) {
        for (int b = 0; b < BankCount; ++b) {
            const SlotRange range = ViewRange(image, b);
            if (range.contains(slot))
                return {b, slot - range.first + 1};
        }
        // A memory channel in no bank is still reachable through the view of all slots, where row
        // and slot differ by one.
        return {ViewAll, slot + 1};
    }
    if (slot < FirstSearchPassSlot)
        return {ViewProgramScan, slot - FirstScanEdgeSlot + 1};
    if (slot < FirstPrioritySlot)
        return {ViewSearchPass, slot - FirstSearchPassSlot + 1};
    return {ViewPriority, slot - FirstPrioritySlot + 1};
}

// Neither slot number is checked, so both must be valid indexes. sa and sb may differ, while
// jumpSlot is merely recorded in the rows.
void CompareChannelFields(const CloneImage &a, int sa, const CloneImage &b, int sb, DiffGroup group,
                          const QString &where, int jumpSlot, QList<ImageDifference> &out)
{
    const FieldTexts &ta = a.MemText[sa];
    const FieldTexts &tb = b.MemText[sb];
    const FieldValues &va = a.MemValue[sa];
    const FieldValues &vb = b.MemValue[sb];
    for (int f = FieldFrequency; f <= FieldShiftFreq; ++f) {
        if (f == FieldOption) {
            // Only the multiple-of-16 part is compared here, so 16 against 17 with equal texts
            // gives no Option row, just a Skip row from off to on.
            compareField(out, group, where, fieldNames()[f], ta[f], optionKind(va[f]), tb[f], optionKind(vb[f]),
                         false, jumpSlot, -1);
            const bool skipA = skipOf(va[f]);
            const bool skipB = skipOf(vb[f]);
            if (skipA != skipB)
                add(out, group, where, QStringLiteral("Skip"), onOff(skipA), onOff(skipB), jumpSlot);
            continue;
        }
        compareField(out, group, where, fieldNames()[f], ta[f], va[f], tb[f], vb[f], isMhzField(f), jumpSlot, -1);
    }
}

QList<ImageDifference> CompareImages(const CloneImage &a, const CloneImage &b)
{
    QList<ImageDifference> out;
    compareSettings(a.Settings, b.Settings, out);

    for (int band = 0; band < BandCount; ++band) {
        const QString where = QStringLiteral("Band %1").arg(band);
        // Option is compared whole for bands, without a separate Skip row: 16 against 17 with
        // equal texts appears as Option with the numbers in brackets.
        for (int f = FieldFrequency; f <= FieldShiftFreq; ++f)
            compareField(out, DiffGroup::VfoBands, where, fieldNames()[f], a.VfoText[band][f], a.VfoValue[band][f],
                         b.VfoText[band][f], b.VfoValue[band][f], isMhzField(f), -1, band);
    }

    // Runs one past the last bank because BankSizes has a further entry for channels in no bank.
    // The link test below excludes that index, since link flag BankCount belongs to the next loop.
    for (int bank = 0; bank <= BankCount; ++bank) {
        const QString where = bank < BankCount ? QStringLiteral("Bank %1").arg(bank) : QStringLiteral("No bank");
        if (a.BankSizes[bank] != b.BankSizes[bank])
            add(out, DiffGroup::BanksAndLinks, where, QStringLiteral("Size"), QString::number(a.BankSizes[bank]),
                QString::number(b.BankSizes[bank]));
        if (bank < BankCount && a.LinkFlags[bank] != b.LinkFlags[bank])
            add(out, DiffGroup::BanksAndLinks, where, QStringLiteral("Link"), onOff(a.LinkFlags[bank]),
                onOff(b.LinkFlags[bank]));
    }
    for (int flag = BankCount; flag < LinkFlagCount; ++flag) {
        if (a.LinkFlags[flag] != b.LinkFlags[flag])
            add(out, DiffGroup::BanksAndLinks, QStringLiteral("Link flag %1").arg(flag), QStringLiteral("Link"),
                onOff(a.LinkFlags[flag]), onOff(b.LinkFlags[flag]));
    }

    // Built once before the slot loop, because each map walks all banks.
    const BankMap mapA(a);
    const BankMap mapB(b);
    // Enable and note rows are found in the same slot pass as channel rows but must follow them in
    // the result, so they are gathered separately and appended at the end.
    QList<ImageDifference> enable;
    QList<ImageDifference> notes;
    // Band notes go in before the slot loop, which puts them ahead of the channel notes within the
    // group.
    for (int band = 0; band < BandCount; ++band) {
        if (a.VfoText[band][FieldNote] != b.VfoText[band][FieldNote])
            add(notes, DiffGroup::Notes, QStringLiteral("Band %1").arg(band), fieldNames()[FieldNote],
                shown(a.VfoText[band][FieldNote]), shown(b.VfoText[band][FieldNote]), -1, band);
    }
    for (int s = 0; s < SlotCount; ++s) {
        const bool noteDiffers = a.MemText[s][FieldNote] != b.MemText[s][FieldNote];
        const bool enableDiffers = a.MemEnable[s] != b.MemEnable[s];
        // Marks where this slot's rows begin, to tell whether any were added and which ones still
        // need their place.
        const qsizetype before = out.size();
        // The place is passed empty and filled in below, so identical slots cost no text building.
        CompareChannelFields(a, s, b, s, DiffGroup::Channels, QString(), s, out);
        if (out.size() == before && !noteDiffers && !enableDiffers)
            continue;
        const QString where = placeOfBoth(mapA, mapB, s);
        for (qsizetype i = before; i < out.size(); ++i)
            out[i].where = where;
        if (enableDiffers)
            add(enable, DiffGroup::EnableFlags, where, QStringLiteral("Enabled"), onOff(a.MemEnable[s]),
                onOff(b.MemEnable[s]), s);
        if (noteDiffers)
            add(notes, DiffGroup::Notes, where, fieldNames()[FieldNote], shown(a.MemText[s][FieldNote]),
                shown(b.MemText[s][FieldNote]), s);
    }
    // This order gives the promised sequence of channels, enable flags, notes.
    out << enable << notes;
    return out;
}

QStringList DifferenceLines(const QList<ImageDifference> &differences)
{
    QStringList lines;
    // Needed because group starts as Settings: without it, a list beginning with settings rows
    // would get no heading.
    bool first = true;
    DiffGroup group = DiffGroup::Settings;
    for (const ImageDifference &d : differences) {
        // A heading is written at each change of group, so an unsorted list would repeat headings.
        if (first || d.group != group) {
            lines << DiffGroupName(d.group);
            group = d.group;
            first = false;
        }
        QString line = QStringLiteral("  ");
        // Rows without a place leave out the gap as well, so the field name follows the indent
        // directly.
        if (!d.where.isEmpty())
            line += d.where + QStringLiteral("  ");
        line += d.field + QStringLiteral(": ") + d.valueA + QStringLiteral(" -> ") + d.valueB;
        lines << line;
    }
    return lines;
}

} // namespace tqm4
