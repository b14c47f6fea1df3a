// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full image the benchmarks work on: every slot filled with varied, in-range values,
// a note on each, two of three enabled.

#include "model/codecs.h"

namespace tqm4::bench {

inline void FillBenchImage(CloneImage &image)
{
    for (int s = 0; s < SlotCount; ++s) {
        FieldValues &v = image.MemValue[s];
        v[FieldFrequency] = 100.0 + s * 0.0125;
        v[FieldMode] = s % 3;
        v[FieldStep] = s % 14;
        v[FieldOption] = 16 * (s % 5) + (s % 2 ? 8 : 0);
        v[FieldScrt] = s % 17;
        v[FieldCarrier] = s % 29;
        v[FieldTone] = s % 39;
        v[FieldShift] = 16 * (s % 3);
        v[FieldShiftFreq] = (s % 100) * 0.05;
        DecodeChannelRecord(image, QStringLiteral("\r\n") + EncodeChannelRecord(image, s), s);
        image.MemText[s][FieldNote] = QStringLiteral("Channel note %1, with text").arg(s);
        image.MemEnable[s] = s % 3 != 0;
    }
}

} // namespace tqm4::bench
