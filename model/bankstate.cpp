// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/bankstate.h"

namespace tqm4 {

namespace {
// The value the bank's size box shows; a negative size counts as an empty bank.
bool bankShowsEmpty(const CloneImage &image, int bank)
{
    return image.BankText[bank].toInt() <= 0;
}
} // namespace

bool LinksToChecks(CloneImage &image)
{
    bool changed = false;
    for (int i = 0; i < BankCount; ++i) {
        // A link on an empty bank clears itself at once, without counting as an edit.
        if (image.LinkFlags[i] && bankShowsEmpty(image, i)) {
            image.LinkFlags[i] = false;
            changed = true;
        }
    }
    return changed;
}

void ChecksToLinks(CloneImage &image)
{
    for (int i = 0; i < BankCount; ++i)
        if (image.BankSizes[i] <= 0)
            image.LinkFlags[i] = false;
}

int BankTotal(const CloneImage &image)
{
    int total = 0;
    for (int i = 0; i < BankCount; ++i)
        total += image.BankSizes[i];
    return total;
}

} // namespace tqm4
