// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/listing.h"

#include "model/memoryview.h"
#include "settings/vfodisplay.h"

#include <cmath>

namespace tqm4 {

namespace {

// Builds the printed listing of a clone image as plain text lines, with TAB characters between the
// cells of a table. ListingLines puts the title first and then appends the selected sections in a
// fixed order: settings, VFO bands, memory channels. Each section function fills a list of its own
// from the image, which is only read, so a section can also be used alone. Column titles and cells
// are chosen separately by model and have to stay in step.
const QChar Tab = QLatin1Char('\t');

// An item outside the list gives an empty text instead of a failed access; PrintSettingsLines
// relies on this to leave such a line out.
QString caption(const QStringList &captions, int item)
{
    return (item >= 0 && item < captions.size()) ? captions.at(item) : QString();
}

QString onOff(const char *name, bool on)
{
    return QString::fromLatin1(name) + (on ? QStringLiteral(" = On") : QStringLiteral(" = Off"));
}

// The skip mark of a channel: "*" when the whole number of its option value leaves 8
// divided by 16.
QString skipMark(double option)
{
    // The test stays in floating point, as converting a huge value to an integer would be
    // undefined. 8 and 24.7 get the mark (24 leaves 8), 9 and -8 do not, and neither do NaN or an
    // infinity.
    if (std::isfinite(option) && std::fmod(std::trunc(option), 16.0) == 8.0)
        return QStringLiteral("*");
    return QStringLiteral(" ");
}

// Fifteen significant digits keep binary rounding out of the text: 0.1 prints as "0.1" and 12.0 as
// "12".
QString decimalText(double value)
{
    return QString::number(value, 'g', 15);
}

// An empty range gives false. The slots are read without a bounds check, so the range must lie
// inside the image.
bool anyEnabled(const CloneImage &image, const SlotRange &range)
{
    for (int s = range.first; s < range.first + range.count; ++s)
        if (image.MemEnable[s])
            return true;
    return false;
}

// Banks are numbered from 0 with no blank, as in "Bank0". Any block that matches none of the tests
// is headed "Priority".
QString blockHeading(int block)
{
    if (block < BankCount)
        return QStringLiteral("Bank") + QString::number(block);
    if (block == ViewProgramScan)
        return QStringLiteral("Program Scan");
    if (block == ViewSearchPass)
        return QStringLiteral("Search Pass");
    return QStringLiteral("Priority");
}

} // namespace

QString RightAligned(const QString &text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QStringList PrintSettingsLines(const CloneImage &image)
{
    const RadioSettings &s = image.Settings;
    QStringList lines;
    lines << QStringLiteral("Settings") << QString();
    // A model number outside this range leaves the line out rather than printing a name for it.
    if (s.model >= ModelJ && s.model <= ModelK)
        lines << QStringLiteral("Model = ") + ModelName(s.model);
    lines << QStringLiteral("Volume = ") + QString::number(s.volume);
    lines << QStringLiteral("Squelch = ") + QString::number(s.squelch);
    // Any value other than 0 and 1 is listed as Preset; likewise any scan mode other than 0 is
    // listed as Timer Scan.
    if (s.operatingMode == 0)
        lines << QStringLiteral("Operating Mode = VFO");
    else if (s.operatingMode == 1)
        lines << QStringLiteral("Operating Mode = Memory");
    else
        lines << QStringLiteral("Operating Mode = Preset");
    lines << (s.scanMode == 0 ? QStringLiteral("Scan Mode = Busy Scan") : QStringLiteral("Scan Mode = Timer Scan"));

    // Adds a line only if the item has a caption. A lamp value of 3, for example, prints nothing,
    // since its list ends at item 2.
    auto optionLine = [&](const char *name, const QStringList &captions, int item) {
        const QString text = caption(captions, item);
        if (!text.isEmpty())
            lines << QString::fromLatin1(name) + QStringLiteral(" = ") + text;
    };
    // The stored value is the position in the caption list, so the order of the captions must not
    // change: lamp 1 prints "5sec".
    optionLine("Lamp", {"OFF", "5sec", "ON"}, s.lamp);
    optionLine("MONI key", {"Monitor", "Mute"}, s.moniKey);
    optionLine("MONI key Function", {"Push", "Hold"}, s.moniKeyFunction);
    optionLine("Auto Power Off", {"Off", "30", "60", "90"}, s.autoPowerOff);
    if (s.model == ModelJ)
        optionLine("Bug Sensitive Level", {"1", "2", "3", "4", "5"}, s.bugLevel);

    lines << onOff("Write Protect", s.writeProtect) << onOff("Keylock", s.keylock)
          << onOff("Auto Step", s.autoStep) << onOff("Battery Save", s.batterySave)
          << onOff("Attenuator", s.attenuator) << onOff("Earphone antenna", s.earphoneAntenna)
          << onOff("SW bar antenna", s.swBarAntenna) << onOff("AM bar antenna", s.amBarAntenna)
          << onOff("Beep", s.beep) << onOff("Bell", s.bell);
    lines << QString();
    return lines;
}

QStringList PrintVFODataLines(const CloneImage &image)
{
    const int model = image.Settings.model;
    QStringList lines;
    lines << QString() << QStringLiteral("VFO Data") << QString();
    // The titles stand in the order of the field numbers after the band, as the cells below are
    // added in that order. Leading blanks in some titles move them towards the right-aligned
    // cells.
    const QStringList header = {QStringLiteral("Band"), QStringLiteral("Frequency"), QStringLiteral("Mode"),
                                QStringLiteral("   Step"), QStringLiteral("Option"),
                                model == ModelE ? QStringLiteral("Secret") : QStringLiteral("  -  "),
                                model == ModelJ ? QStringLiteral("Carrier") : QStringLiteral("  -  "),
                                QStringLiteral(" Tone"), QStringLiteral("Shift"), QStringLiteral("ShiftFreq."),
                                QStringLiteral("Note")};
    lines << header.join(Tab);
    // Widths of the right-aligned cells by field; 0 leaves the cell as it is.
    static const int widths[FieldCount] = {11, 0, 7, 0, 3, 0, 7, 0, 9, 0};
    for (int band = 0; band < BandCount; ++band) {
        QStringList fields;
        fields << QString::number(band);
        for (int field = 0; field < FieldCount; ++field) {
            const QString cell = VfoCellText(image, band, field);
            // Padding is by character count: "12.5" in a width of 7 gets three blanks in front.
            fields << (widths[field] ? RightAligned(cell, widths[field]) : cell);
        }
        lines << fields.join(Tab);
    }
    return lines;
}

QStringList PrintMemoryLines(const CloneImage &image)
{
    const int model = image.Settings.model;
    QStringList lines;
    lines << QString() << QStringLiteral("Memory Bank") << QString();
    // With no channel enabled the section ends here, without column titles or block headings.
    if (!anyEnabled(image, {0, RadioSlotCount})) {
        lines << QStringLiteral("= No Entries =");
        return lines;
    }
    // The two columns after Option depend on the model. ModelE uses the first for the secret code
    // and moves the skip mark to the second; the other models keep the mark in the first, and
    // ModelJ shows the carrier in the second. The cells xField and yField below must follow the
    // same choice.
    const QString x = model == ModelE ? QStringLiteral("Secret") : QStringLiteral("Skip");
    const QString y = model == ModelJ   ? QStringLiteral("Carrier")
                      : model == ModelE ? QStringLiteral("Skip")
                                        : QStringLiteral("  -  ");
    const QString header = QStringList{QStringLiteral("Ch"), QStringLiteral("Frequency"), QStringLiteral("Mode"),
                                       QStringLiteral("   Step"), QStringLiteral("Option"), x, y,
                                       QStringLiteral(" Tone"), QStringLiteral("Shift"),
                                       QStringLiteral("ShiftFreq."), QStringLiteral("Note")}
                               .join(Tab);
    for (int block = 0; block <= ViewPriority; ++block) {
        // Banks are clamped to the 1000 memory channels, whatever the bank sizes hold.
        const SlotRange range = ViewRange(image, block);
        // A block without an enabled channel is passed over, so that no heading stands above an
        // empty table.
        if (range.count == 0 || !anyEnabled(image, range))
            continue;
        lines << QString() << blockHeading(block) << header;
        for (int i = 0; i < range.count; ++i) {
            // The position i also counts disabled channels, so a printed number is the channel's
            // place in its block and the numbers may have gaps.
            const int slot = range.first + i;
            if (!image.MemEnable[slot])
                continue;
            const FieldTexts &t = image.MemText[slot];
            const FieldValues &v = image.MemValue[slot];
            // Program scan slots are labelled in pairs: positions 0 and 1 become "0A" and "0B",
            // position 5 becomes "2B". Other blocks print the position itself in three characters.
            const QString label = block == ViewProgramScan
                                      ? QString::number(i / 2) + (i % 2 == 0 ? QLatin1Char('A') : QLatin1Char('B'))
                                      : RightAligned(QString::number(i), 3);
            const QString mark = skipMark(v[FieldOption]);
            const QString xField = model == ModelE ? RightAligned(decimalText(v[FieldScrt]), 3) : mark;
            const QString yField = model == ModelJ ? t[FieldCarrier] : model == ModelE ? mark : QStringLiteral("-");
            // The frequency is formatted from its number, while mode, step, tone and the like are
            // the texts kept with the channel.
            const QStringList fields = {label, FormatMHz(v[FieldFrequency]), t[FieldMode], t[FieldStep],
                                        t[FieldOption], xField, yField, t[FieldTone], t[FieldShift],
                                        t[FieldShiftFreq], t[FieldNote]};
            // Every cell is followed by a TAB, the last one too, so these rows end in a TAB,
            // unlike the title line and the VFO rows, which are joined.
            QString line;
            for (const QString &f : fields)
                line += f + Tab;
            lines << line;
        }
    }
    return lines;
}

QStringList ListingLines(const CloneImage &image, const ListingSelection &selection)
{
    if (!selection.any())
        return {};
    QStringList lines;
    lines << ListingTitle << QString() << QString();
    if (selection.settings)
        lines << PrintSettingsLines(image) << QString();
    if (selection.vfo)
        lines << PrintVFODataLines(image) << QString();
    // The memory section comes last and gets no blank line after it.
    if (selection.memory)
        lines << PrintMemoryLines(image);
    return lines;
}

} // namespace tqm4
