// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiver model chosen on the settings page and the rules that follow it.

#include "model/cloneimage.h"

namespace tqm4 {

// Number of model items of the page: 0..3 shown, 4 "TQ-P2 T" and 5 "TQ-P2 E" never shown.
constexpr int ModelItemCount = 6;
constexpr int ShownModelItemCount = 4;

// ModelIndex follows a model of 0..3 and keeps its value for any other model.
void FollowModel(CloneImage &image);

// A click on model item `model` (0..3): the model field takes it, ModelIndex follows.
// Values outside 0..4 are refused (nothing changes, false).
bool ChooseModel(CloneImage &image, int model);

// The "Bug Sensitive Level" frame is shown for "TQ-M4 J" only.
bool BugLevelShown(int model);

// Whether a double-click on band `band` (0..13) opens the edit dialog. Bands 8..13 are
// refused when ModelIndex is "TQ-M4 T" or "TQ-M4 K", and also whenever the VFO grid shows
// them as "-" (an 8-band model field such as "TQ-P2 T"): the dialog would otherwise take
// "-" as the band's frequency.
bool VfoBandOpens(const CloneImage &image, int band);

} // namespace tqm4
