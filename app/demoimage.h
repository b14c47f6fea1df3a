// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the demo receiver holds: a start-up image with a few banks of everyday channels,
// so that a first "Read" shows something.

#include "model/cloneimage.h"

namespace tqm4 {

CloneImage DemoImage();

} // namespace tqm4
