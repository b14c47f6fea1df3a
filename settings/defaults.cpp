// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/defaults.h"

#include "model/slotfields.h"
#include "model/codecs.h"

#include <algorithm>

namespace tqm4 {

namespace {
// Turns constant tables into the VFO factory defaults of a CloneImage and into ready-made preset
// write commands. SetVFODefaults passes table rows to applyDefault, which writes one band through
// the field setters, with the step handed in separately because some steps depend on the model.
// The preset side does not touch an image: buildGroup formats band records and channel runs
// through frequencyDigits and presetCommand, and PresetCommands keeps the finished lists.
// StartupImage joins the default settings blocks with the VFO defaults. The model has to be in
// image.Settings.model before SetVFODefaults runs, because it selects the table from there.
struct BandDefault {
    const char *frequency;
    int mode;
    int step;
    const char *offset;
};

// The 14-band models ("TQ-M4 J", "TQ-M4 E"); bands 6 and 10 get their step per model.
const BandDefault kWideDefaults[BandCount] = {
    {"0.100000", 1, 19, "0.250000"},   {"0.531000", 1, 0, "1.000000"},
    {"1.625000", 1, 1, "1.000000"},    {"51.000000", 0, 1, "1.000000"},
    {"76.100000", 2, 11, "1.000000"},  {"118.000000", 1, 8, "1.000000"},
    {"145.000000", 0, 7, "0.600000"},  {"175.750000", 2, 5, "6.000000"},
    {"270.000000", 1, 5, "9.000000"},  {"380.000000", 0, 5, "16.500000"},
    {"433.000000", 0, 7, "16.500000"}, {"475.750000", 2, 10, "6.000000"},
    {"806.000000", 2, 7, "55.000000"}, {"1295.000000", 0, 7, "20.000000"}};

// Bands 0..7 of the 8-band models.
const BandDefault kNarrowDefaults[8] = {
    {"0.100000", 1, 19, "0.250000"},  {"0.530000", 1, 4, "1.000000"},
    {"29.000000", 0, 4, "1.000000"},  {"59.750000", 2, 4, "1.000000"},
    {"145.000000", 0, 4, "0.600000"}, {"216.000000", 0, 4, "9.000000"},
    {"400.000000", 0, 4, "5.000000"}, {"960.000000", 0, 4, "20.000000"}};

void applyDefault(CloneImage &image, int band, const BandDefault &d, int step)
{
    const FieldRow row = BandFields(image, band);
    SetFrequencyField(row, QString::fromLatin1(d.frequency).toDouble());
    SetModeField(row, d.mode);
    SetStepField(row, step);
    SetOptionField(row, 0);
    SetSecretCodeField(row, 8);
    SetCarrierField(row, 28);
    SetToneField(row, 8);
    SetShiftField(row, 0);
    SetOffsetField(row, QString::fromLatin1(d.offset).toDouble());
    SetNoteField(row, QString());
}

// One preset record: frequency in kHz-free decimal digits, modulation, step, channel
// number and group mark.
QString presetCommand(int address, const char *frequencyDigits, int mode, int step, int channel, int mark)
{
    // Two upper-case hex digits with a leading zero, so 11 becomes "0B". The width is a minimum
    // only: a value above 255 would lengthen the record and shift what follows it.
    auto hex2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("AL~F%1W").arg(address, 4, 16, QLatin1Char('0')).toUpper()
           + QString::fromLatin1(frequencyDigits) + hex2(mode) + hex2(step) + QStringLiteral("00081C08000000")
           + hex2(channel) + hex2(mark);
}

// Splits a frequency into four digits of whole MHz and six digits of Hz, so 95.75 becomes 95750000
// Hz and then "0095750000".
QString frequencyDigits(double mhz)
{
    // Rounding is needed because a product such as 0.531 * 1e6 may land just below the whole
    // number, and truncation would then lose 1 Hz.
    const qint64 hz = qRound64(mhz * 1e6);
    return QStringLiteral("%1%2").arg(hz / 1000000, 4, 10, QLatin1Char('0')).arg(hz % 1000000, 6, 10, QLatin1Char('0'));
}

// A run of channels first..last, both included, with evenly spaced frequencies. A change in the
// spacing or a jump in the frequency needs a new run: in group 0 channel 7 is at 193.75 and
// channel 8 at 197.75, which the 6 MHz spacing cannot give.
struct Raster {
    int first;
    int last;
    double base;
    double spacing;
    int addressOffset; // channel n at 0x0560 + 0x10 * (n + addressOffset)
};

// Needs a group of 0..2, because it indexes the tables unchecked. The six band records come first,
// at 0x0560 to 0x05B0 with channel and mark 0, and the channel runs follow.
QStringList buildGroup(int group)
{
    struct BandRecord {
        double mhz;
        int mode;
        int step;
    };
    static const BandRecord bands[3][6] = {
        {{0.531, 1, 0}, {1.620, 1, 0}, {0.531, 1, 0}, {76.1, 2, 11}, {89.9, 2, 11}, {76.1, 2, 11}},
        {{0.522, 1, 0}, {1.620, 1, 0}, {0.522, 1, 0}, {87.5, 2, 11}, {107.9, 2, 11}, {87.5, 2, 11}},
        {{0.530, 1, 4}, {1.700, 1, 4}, {0.530, 1, 4}, {88.1, 2, 13}, {107.9, 2, 13}, {88.1, 2, 13}}};
    static const int marks[3] = {0x3D, 0x3B, 0x43};
    // Each first run starts in slot 6, right behind the band records: channel 1 with offset 5, or
    // channel 2 with offset 4, gives 0x05C0. In group 1 the offset of -4 puts channel 21 in slot
    // 17, next to channel 12 in slot 16, while slot 26 gets no record because there is no channel
    // 30.
    static const QList<Raster> rasters[3] = {
        {{1, 3, 95.75, 6, 5}, {4, 7, 175.75, 6, 5}, {8, 12, 197.75, 6, 5}, {13, 62, 475.75, 6, 5}},
        {{2, 4, 53.75, 7, 4}, {5, 12, 180.75, 7, 4}, {21, 29, 476.75, 8, -4}, {31, 69, 476.75, 8, -4}},
        {{2, 4, 59.75, 6, 4}, {5, 6, 81.75, 6, 4}, {7, 13, 179.75, 6, 4}, {14, 69, 475.75, 6, 4}}};

    QStringList list;
    for (int i = 0; i < 6; ++i) {
        const BandRecord &b = bands[group][i];
        list << presetCommand(0x0560 + 0x10 * i, frequencyDigits(b.mhz).toLatin1().constData(), b.mode, b.step, 0, 0);
    }
    for (const Raster &r : rasters[group]) {
        // The group 1 raster of the UHF channels counts from channel 21 for both runs.
        const int rasterStart = (group == 1 && r.first == 31) ? 21 : r.first;
        for (int n = r.first; n <= r.last; ++n) {
            // Channel 31 of group 1 is 476.75 + 8 * (31 - 21) = 556.75; counted from its own start
            // it would repeat the frequency of channel 21.
            const double mhz = r.base + r.spacing * (n - rasterStart);
            list << presetCommand(0x0560 + 0x10 * (n + r.addressOffset), frequencyDigits(mhz).toLatin1().constData(),
                                  2, 1, n, marks[group]);
        }
    }
    return list;
}
} // namespace

void SetVFODefaults(CloneImage &image)
{
    const int model = image.Settings.model;
    const bool wide = model == ModelJ || model == ModelE;
    // The wide table is written for every model first. An 8-band model then has bands 0..7
    // overwritten below, and its bands 8..13 keep the wide values, with step 5 in band 10.
    for (int b = 0; b < BandCount; ++b) {
        const BandDefault &d = kWideDefaults[b];
        int step = d.step;
        if (b == 6)
            step = model == ModelJ ? 7 : 5;
        if (b == 10)
            step = model == ModelJ ? 7 : 5;
        applyDefault(image, b, d, step);
    }
    if (!wide)
        for (int b = 0; b < 8; ++b)
            applyDefault(image, b, kNarrowDefaults[b], kNarrowDefaults[b].step);
}

int PresetGroup(int model)
{
    return model == ModelJ ? 0 : model == ModelE ? 1 : 2;
}

const QStringList &PresetCommands(int group)
{
    // All three lists are built once, on the first call, and stay for the rest of the program, so
    // callers may hold on to the returned reference.
    static const QStringList groups[3] = {buildGroup(0), buildGroup(1), buildGroup(2)};
    // An out-of-range group falls to the nearest list: -1 gives group 0 and 7 gives group 2.
    return groups[std::clamp(group, 0, 2)];
}

CloneImage StartupImage()
{
    CloneImage image;
    InitialiseCloneImage(image);
    image.Settings.model = ModelJ;
    image.SettingsBlock1 = DefaultSettingsBlock1(ModelJ);
    image.SettingsBlock2 = DefaultSettingsBlock2();
    // Decoding needs both blocks in place, and the VFO defaults come after it because they depend
    // on the model in the settings.
    DecodeSettings(image);
    SetVFODefaults(image);
    return image;
}

} // namespace tqm4
