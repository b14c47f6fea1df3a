// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demoimage.h"
#include "settings/defaults.h"
#include "model/codecs.h"

namespace tqm4 {

namespace {
// Builds a filled clone image from a fixed table and a few computed series. Each row, from either
// source, passes through putChannel(), which writes the slot's numbers, derives its texts from
// them and then sets the note and the enabled flag. DemoImage() starts from the start-up image, so
// slots that no row names keep their start-up content.
struct DemoChannel {
    int slot;
    double mhz;
    int mode;   // 0 FM, 1 AM, 2 WFM
    int step;   // StepLabels index
    // For example, 48 is 16 x 3, kind 3 without skip, and 8 is kind 0 with skip.
    int option; // 16 x kind (+8 skip)
    int tone;
    int shift;
    double offset;
    bool enabled;
    const char16_t *note;
};

const DemoChannel kChannels[] = {
    // Bank 0: airband and marine.
    {0, 118.100, 1, 8, 0, 8, 0, 0.0, true, u"Tower"},
    {1, 118.700, 1, 8, 0, 8, 0, 0.0, true, u"Approach"},
    {2, 121.500, 1, 8, 0, 8, 0, 0.0, true, u"Guard"},
    {3, 124.550, 1, 8, 8, 8, 0, 0.0, true, u"ATIS"},
    {4, 126.200, 1, 8, 0, 8, 0, 0.0, false, u"Ground"},
    {5, 156.800, 0, 8, 0, 8, 0, 0.0, true, u"Marine 16"},
    {6, 156.300, 0, 8, 0, 8, 0, 0.0, true, u"Marine 06"},
    // Bank 1: amateur repeaters.
    {200, 145.000, 0, 7, 0, 8, 0, 0.0, true, u"2m calling"},
    {201, 145.500, 0, 7, 0, 8, 0, 0.0, true, u"2m simplex"},
    {202, 439.880, 0, 7, 48, 8, 32, 5.0, true, u"Repeater 88.5"},
    {203, 439.920, 0, 7, 48, 12, 32, 5.0, true, u"Repeater 100.0"},
    {204, 433.000, 0, 7, 0, 8, 0, 0.0, true, u"70cm calling"},
    {205, 1295.000, 0, 7, 0, 8, 16, 20.0, false, u"23cm"},
    // Bank 2: broadcast.
    {350, 80.000, 2, 11, 0, 8, 0, 0.0, true, u"FM Tokyo"},
    {351, 82.500, 2, 11, 0, 8, 0, 0.0, true, u"NHK FM"},
    {352, 0.594, 1, 0, 0, 8, 0, 0.0, true, u"NHK 1"},
    {353, 0.954, 1, 0, 0, 8, 0, 0.0, true, u"AM 954"},
    {354, 9.750, 1, 1, 0, 8, 0, 0.0, true, u"Shortwave"},
    // Bank 3: services.
    {500, 154.450, 0, 5, 0, 8, 0, 0.0, true, u"Rail ops"},
    {501, 467.800, 0, 5, 16, 8, 0, 0.0, true, u"Event staff"},
    {502, 422.200, 0, 5, 0, 8, 0, 0.0, true, u"Specified low power"},
    {503, 351.200, 0, 5, 8, 8, 0, 0.0, true, u"Digital simplex"},
    // Program scan edges 0A/0B and 1A/1B.
    {1000, 118.000, 1, 8, 0, 8, 0, 0.0, true, u"Air low"},
    {1001, 136.000, 1, 8, 0, 8, 0, 0.0, true, u"Air high"},
    {1002, 430.000, 0, 7, 0, 8, 0, 0.0, true, u"70cm low"},
    {1003, 440.000, 0, 7, 0, 8, 0, 0.0, true, u"70cm high"},
    // Search pass and priority.
    {1100, 121.500, 1, 8, 0, 8, 0, 0.0, true, u"Guard"},
    {1101, 145.000, 0, 7, 0, 8, 0, 0.0, true, u""},
    {1200, 118.100, 1, 8, 0, 8, 0, 0.0, true, u"Tower"},
    {1201, 145.000, 0, 7, 0, 8, 0, 0.0, true, u"2m calling"},
};

// The slot indexes the image directly, so it must be a valid one. The numbers have to be complete
// before the record is encoded, because the encoder reads them back from the same image.
void putChannel(CloneImage &image, const DemoChannel &c)
{
    FieldValues &v = image.MemValue[c.slot];
    // Clears what the start-up image held here, so a field not set below is 0.
    v.fill(0);
    v[FieldFrequency] = c.mhz;
    v[FieldMode] = c.mode;
    v[FieldStep] = c.step;
    v[FieldOption] = c.option;
    v[FieldScrt] = 8;
    v[FieldCarrier] = 28;
    v[FieldTone] = c.tone;
    v[FieldShift] = c.shift;
    v[FieldShiftFreq] = c.offset;
    // The texts as a decode of the record gives them.
    DecodeChannelRecord(image, QStringLiteral("\r\n") + EncodeChannelRecord(image, c.slot), c.slot);
    // Set after the decode, so the row's own note and enabled flag stand, whatever the decode
    // stored for them.
    image.MemText[c.slot][FieldNote] = QString::fromUtf16(c.note);
    image.MemEnable[c.slot] = c.enabled;
}
} // namespace

CloneImage DemoImage()
{
    CloneImage image = StartupImage();
    // The table goes in first and the series below fill free slots next to its rows: 7 to 36, 206
    // to 229, 230 to 245, 355 to 366 and 1102 to 1113. Keep these ranges apart when changing a
    // start or a count, since a later row replaces an earlier one in the same slot.
    for (const DemoChannel &c : kChannels)
        putChannel(image, c);
    // Further rows of everyday channels: airband, 2 m and 70 cm simplex, broadcast FM.
    for (int i = 0; i < 30; ++i)
        putChannel(image, {7 + i, 118.0 + 0.275 * (i + 1), 1, 8, (i % 7 == 3) ? 8 : 0, 8, 0, 0.0, i % 9 != 4, u""});
    // Runs from 145.20 in slot 206 to 145.66 in slot 229, just before the next series begins at
    // 230.
    for (int i = 0; i < 24; ++i)
        putChannel(image, {206 + i, 145.2 + 0.02 * i, 0, 7, 0, 8, 0, 0.0, true, u""});
    // Every fourth row, from i = 1, gets option 48, and the tone cycles through 8, 9 and 10. Slot
    // 231 (i = 1) so has option 48 and tone 9.
    for (int i = 0; i < 16; ++i)
        putChannel(image, {230 + i, 433.0 + 0.02 * i, 0, 7, i % 4 == 1 ? 48 : 0, 8 + i % 3, 0, 0.0, true, u""});
    // The last row, i = 11, is slot 366 at 76.1 + 13.2 = 89.3.
    for (int i = 0; i < 12; ++i)
        putChannel(image, {355 + i, 76.1 + 1.2 * i, 2, 11, 0, 8, 0, 0.0, true, u""});
    // Every third row is disabled: slots 1104, 1107, 1110 and 1113.
    for (int i = 0; i < 12; ++i)
        putChannel(image, {1102 + i, 150.0 + 2.5 * i, 0, 8, 0, 8, 0, 0.0, i % 3 != 2, u""});
    image.LinkFlags[0] = image.LinkFlags[1] = true;
    image.LinkFlags[0] = image.LinkFlags[1] = true;
    return image;
}

} // namespace tqm4
