// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/vfodisplay.h"

namespace tqm4 {

namespace {
// Decides whether a VFO grid cell shows the band's text or a dash, from the model field in the
// image's settings. VfoCellText asks VfoCellShown before it reads VfoText. The 8-band limit stands
// in both VisibleBandCount and VfoCellShown, so change them together.
bool wideModel(int model)
{
    return model == ModelJ || model == ModelE;
}
} // namespace

int VisibleBandCount(int model)
{
    return wideModel(model) ? BandCount : 8;
}

bool VfoCellShown(int model, int band, int field)
{
    if (band < 0 || band >= BandCount || field < 0 || field >= FieldCount)
        return false;
    if (model == ModelJ)
        return field != FieldScrt;
    if (model == ModelE)
        return field != FieldCarrier;
    return band < 8 && field != FieldScrt && field != FieldCarrier;
}

QString VfoCellText(const CloneImage &image, int band, int field)
{
    // Must precede VfoCellShown, whose false for a cell outside the grid would otherwise turn into
    // "-" instead of an empty text.
    if (band < 0 || band >= BandCount || field < 0 || field >= FieldCount)
        return {};
    if (!VfoCellShown(image.Settings.model, band, field))
        return VfoDashText;
    return image.VfoText[band][field];
}

QString VfoRowLabel(int band)
{
    if (band < 0 || band >= BandCount)
        return {};
    return QString::number(band);
}

QString VfoColumnHeader(int field)
{
    static const char *const headers[FieldCount] = {"Frequency", "Mode", "Step", "Option", "Scrt",
                                                    "Carrier", "Tone", "Shift", "ShiftFreq.", "Note"};
    if (field < 0 || field >= FieldCount)
        return {};
    return QString::fromLatin1(headers[field]);
}

} // namespace tqm4
