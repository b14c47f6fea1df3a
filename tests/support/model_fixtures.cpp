// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_fixtures.h"
#include "settings/defaults.h"

#include "model/codecs.h"

namespace tqm4::testing {

// Builds clone images for tests in which nearly every field differs from slot to slot. A channel's
// values are written first, then encoded and decoded back into the same slot, so its texts come
// from the record coding and not from separate formatting. The note is saved before that decode
// and put back after it, so it survives whatever the decode does. FullImage starts from the
// startup image and runs each slot through this path.
void SetChannel(CloneImage &image, int slot, double mhz, int mode, int step, int option, int code, int carrier,
                int tone, int shift, double offset)
{
    FieldValues &v = image.MemValue[slot];
    v[FieldFrequency] = mhz;
    v[FieldMode] = mode;
    v[FieldStep] = step;
    v[FieldOption] = option;
    v[FieldScrt] = code;
    v[FieldCarrier] = carrier;
    v[FieldTone] = tone;
    v[FieldShift] = shift;
    v[FieldShiftFreq] = offset;
    const QString note = image.MemText[slot][FieldNote];
    DecodeChannelRecord(image, QStringLiteral("\r\n") + EncodeChannelRecord(image, slot), slot);
    image.MemText[slot][FieldNote] = note;
}

CloneImage FullImage()
{
    CloneImage image = StartupImage();
    static const char16_t *notes[] = {u"Tower, north", u"\"quoted\" note", u"   leading spaces",
                                      u"東京タワー 145", u"", u"plain"};
    for (int s = 0; s < SlotCount; ++s) {
        // The slot number is appended, so no two notes are equal and none is empty: slot 4 takes
        // the empty entry and gets "4".
        image.MemText[s][FieldNote] = QString::fromUtf16(notes[s % 6]) + QString::number(s);
        // Slot 8 gets 25 + 0.1 + 100 = 125.1; the highest is slot 1238 with 25 + 15.475 + 600 =
        // 640.475.
        const double mhz = 25.0 + (s * 0.0125) + (s % 7) * 100.0;
        // The differing moduli keep the fields from moving in step. Slot 7 gets option 16 * 2 + 8
        // = 40 and shift 16.
        SetChannel(image, s, mhz, s % 3, s % 19, 16 * (s % 5) + ((s % 2) ? 8 : 0), s % 17, s % 29, s % 39,
                   (s % 3) * 16, (s % 100) * 0.05);
        // Set after SetChannel, so this value stands; slots 0, 3, 6 and so on stay disabled.
        image.MemEnable[s] = (s % 3) != 0;
    }
    for (int b = 0; b < BandCount; ++b) {
        image.VfoText[b][FieldNote] = QStringLiteral("band, \"%1\"").arg(b);
        image.VfoValue[b][FieldStep] = b % 20;
        image.VfoValue[b][FieldOption] = 16 * (b % 5);
        DecodeVfoRecord(image, QStringLiteral("\r\n") + EncodeVfoRecord(image, b), b);
    }
    // The sizes add up to 1000 and include an empty bank and a bank of one.
    static const qint16 sizes[] = {100, 0, 250, 50, 1, 99, 300, 200};
    image.BankSizes.fill(0);
    for (int i = 0; i < 8; ++i)
        image.BankSizes[i] = sizes[i];
    image.BankSizes[BankCount] = 0;
    // Runs through BankCount inclusive, because the arrays hold one entry beyond the banks.
    for (int i = 0; i <= BankCount; ++i)
        image.BankText[i] = QString::number(image.BankSizes[i]);
    image.LinkFlags.fill(false);
    image.LinkFlags[0] = image.LinkFlags[2] = image.LinkFlags[7] = true;
    image.LinkFlags[52] = image.LinkFlags[55] = true;
    image.Settings.volume = 17;
    image.Settings.squelch = 5;
    image.Settings.bell = true;
    image.Settings.operatingMode = 11;
    return image;
}

} // namespace tqm4::testing
