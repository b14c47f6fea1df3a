// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Images for tests: every field, flag, note and spare slot filled with varied values.

#include "model/cloneimage.h"

namespace tqm4::testing {

// Sets slot s to the given values and builds the texts by a decode of its encoding.
void SetChannel(CloneImage &image, int slot, double mhz, int mode = 0, int step = 1, int option = 0,
                int code = 0, int carrier = 0, int tone = 0, int shift = 0, double offset = 0);
// Every slot 0..1239 and band filled with in-range, varied values; notes with commas,
// quotes, leading spaces and Japanese text; enable flags, bank sizes and links varied.
CloneImage FullImage();

} // namespace tqm4::testing
