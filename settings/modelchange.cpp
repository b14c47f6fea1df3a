// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/modelchange.h"

namespace tqm4 {

// Keeps the two model values of an image in step and answers what a model allows on the settings
// pages. Settings.model takes each accepted choice, while ModelIndex changes only for the models
// FollowModel lets through, so the two can differ and VfoBandOpens tests both.
void FollowModel(CloneImage &image)
{
    const int model = image.Settings.model;
    if (model >= ModelJ && model <= ModelK)
        image.ModelIndex = model;
}

bool ChooseModel(CloneImage &image, int model)
{
    if (model < ModelJ || model > ModelP2T)
        return false;
    // The field must be set before FollowModel, which reads it. For ModelP2T the field changes but
    // ModelIndex keeps the previous model.
    image.Settings.model = model;
    FollowModel(image);
    return true;
}

bool BugLevelShown(int model)
{
    return model == ModelJ;
}

bool VfoBandOpens(const CloneImage &image, int band)
{
    if (band < 0 || band >= BandCount)
        return false;
    if (band < 8)
        return true;
    // Both values must agree for bands 8..13: after a change from ModelJ to ModelP2T, ModelIndex
    // still says ModelJ and only the second test refuses.
    const bool narrowIndex = image.ModelIndex == ModelT || image.ModelIndex == ModelK;
    const bool wideModel = image.Settings.model == ModelJ || image.Settings.model == ModelE;
    return !narrowIndex && wideModel;
}

} // namespace tqm4
