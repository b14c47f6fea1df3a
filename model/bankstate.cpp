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
        const bool wanted = image.LinkFlags[i];
        if (wanted == image.LinkChecks[i])
            continue;
        if (bankShowsEmpty(image, i)) {
            // A link on an empty bank clears itself at once, without counting as an edit.
            image.LinkChecks[i] = false;
            continue;
        }
        image.LinkChecks[i] = wanted;
        image.Modified = true;
        changed = true;
    }
    return changed;
}

void ClearLinksOfEmptyBanks(CloneImage &image)
{
    for (int i = 0; i < BankCount; ++i)
        if (image.BankSizes[i] <= 0)
            image.LinkChecks[i] = false;
}

void ChecksToLinks(CloneImage &image)
{
    ClearLinksOfEmptyBanks(image);
    for (int i = 0; i < BankCount; ++i)
        image.LinkFlags[i] = image.LinkChecks[i];
}

int BankTotal(const CloneImage &image)
{
    int total = 0;
    for (int i = 0; i < BankCount; ++i)
        total += image.BankSizes[i];
    return total;
}

} // namespace tqm4
