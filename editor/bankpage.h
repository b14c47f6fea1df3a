// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the bank page: the 50 size boxes, their link check boxes and the total.

#include "model/cloneimage.h"
#include <QString>
#include <array>

namespace tqm4 {

// The over-1000 message (title "ERROR").
inline const QString BankTotalTitle = QStringLiteral("ERROR");
inline const QString BankTotalText = QStringLiteral(
    "The total of the number of channels exceeds 1000.\r\n"
    "Please set for the total of the channel to become 1000 or less.");

// Decimal value of a size box's text: its leading number rounded to the nearest whole
// number and kept within 16 bits; 0 when the text has no leading number.
int BankBoxValue(const QString &text);

// What leaving a size box did.
struct BankBoxOutcome {
    QString text;             // what the box shows afterwards
    bool overLimit = false;   // the over-1000 message is due
    bool linkCleared = false; // the bank's link check box was unchecked
};

// Size box `bank` loses the focus holding `typed`; `boxTexts` are the texts of all 50
// boxes at that moment (the box being left with `typed`). Accepts or refuses the size,
// clears the link of an empty bank and recounts. Whether that left anything unsaved is
// the document's to tell (it compares the image with the saved file); `edited` (the user
// typed in the box) no longer changes what the rule does.
BankBoxOutcome LeaveBankBox(CloneImage &image, int bank, const QString &typed,
                            const std::array<QString, BankCount> &boxTexts, bool edited = true);

// The user clicked link check box `bank` into `checked` while its size box shows
// `boxText`. Returns the check box's state afterwards (a link on an empty bank clears
// itself).
bool ClickBankLink(CloneImage &image, int bank, bool checked, const QString &boxText);

// BankSizes item 50 from the sum of banks 0..49; returns the sum (the total label).
int RecountBanks(CloneImage &image);

// Keyboard moves between the size boxes (49 wraps to 0 and 0 to 49).
inline int NextBankBox(int bank) { return bank >= BankCount - 1 ? 0 : bank + 1; }
inline int PreviousBankBox(int bank) { return bank <= 0 ? BankCount - 1 : bank - 1; }

} // namespace tqm4
