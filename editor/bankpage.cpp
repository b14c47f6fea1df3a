// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/bankpage.h"
#include "editor/channeledit.h"

#include <cmath>
#include <limits>

namespace tqm4 {

// Turns the texts of the bank size boxes into slot counts in the image and keeps the link flags in
// step. Leaving a box stores its size only when all boxes together fit, drops the link of an empty
// bank and recounts the remainder; a link click parses the same way but writes only the flag.
// Parsing rounds, then clamps: 12.5 gives 13, 99999 gives 32767.
int BankBoxValue(const QString &text)
{
    const double v = std::round(LeadingNumber(text));
    if (v > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (v < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return int(v);
}

int RecountBanks(CloneImage &image)
{
    int total = 0;
    for (int i = 0; i < BankCount; ++i)
        total += image.BankSizes[i];
    // The entry after the last bank holds what the banks leave over: sizes adding up to 300 store
    // 700, and a sum above the limit stores 0.
    image.BankSizes[BankCount] = qint16(total < MemoryChannelCount ? MemoryChannelCount - total : 0);
    image.BankText[BankCount] = QString::number(image.BankSizes[BankCount]);
    return total;
}

BankBoxOutcome LeaveBankBox(CloneImage &image, int bank, const QString &typed,
                            const std::array<QString, BankCount> &boxTexts, bool /*edited*/)
{
    BankBoxOutcome out;
    if (bank < 0 || bank >= BankCount)
        return out;
    const int v = BankBoxValue(typed);
    if (v > MemoryChannelCount || v < 0) {
        out.text = image.BankText[bank];
    } else {
        // The other banks count with the texts in their boxes, not with their stored sizes.
        int total = 0;
        for (int i = 0; i < BankCount; ++i)
            total += (i == bank) ? v : BankBoxValue(boxTexts[i]);
        if (total <= MemoryChannelCount) {
            image.BankSizes[bank] = qint16(v);
            image.BankText[bank] = QString::number(v);
        } else {
            out.overLimit = true;
        }
        out.text = image.BankText[bank];
    }
    // Goes by the text now shown, so a refused entry is judged by the stored size it fell back to.
    if (BankBoxValue(out.text) == 0 && image.LinkFlags[bank]) {
        image.LinkFlags[bank] = false;
        out.linkCleared = true;
    }
    RecountBanks(image);
    return out;
}

bool ClickBankLink(CloneImage &image, int bank, bool checked, const QString &boxText)
{
    if (bank < 0 || bank >= BankCount)
        return false;
    if (checked && BankBoxValue(boxText) == 0) {
        image.LinkFlags[bank] = false;
        return false;
    }
    if (BankBoxValue(boxText) == 0) {
        // Unchecking an empty bank's box: the box shows 0, so it clears itself again
        // without counting as an edit.
        image.LinkFlags[bank] = false;
        return false;
    }
    image.LinkFlags[bank] = checked;
    return checked;
}

} // namespace tqm4
