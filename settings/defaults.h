// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Factory defaults of the VFO bands and the preset command lists.

#include "model/cloneimage.h"
#include <QStringList>

namespace tqm4 {

// Writes the factory defaults of all 14 bands for the model in image.Settings.model.
// Leaves notes and the grids alone.
void SetVFODefaults(CloneImage &image);

// Preset group of a model: 0 -> 0, 1 -> 1, any other -> 2.
int PresetGroup(int model);
// The ready-made write commands of a group (68, 65 or 74), without the CR.
const QStringList &PresetCommands(int group);

// The image as the desktop program holds it once its main window has loaded: the
// default settings blocks decoded for "TQ-M4 J", the VFO factory defaults, the
// default bank layout, the default link block.
CloneImage StartupImage();

} // namespace tqm4
