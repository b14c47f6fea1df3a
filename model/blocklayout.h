// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the bank table and the flag blocks keep their items, written once: the codecs
// that encode and decode them, and write changes that merges single items into the
// blocks the receiver holds, go by these.

#include <QString>

#include <algorithm>

namespace tqm4 {

// Bank table item 0..50 (banks 0..49, then the channels in no bank): the block (0..6) and
// the four-digit word of it (low byte first) that hold its size. Blocks 0 to 5 hold eight
// banks each, block 6 banks 48 and 49 and item 50.
constexpr int BankTableBlockOf(int item) { return item < 48 ? item / 8 : 6; }
constexpr int BankTableWordOf(int item) { return item < 48 ? item % 8 : item - 48; }

// A flag block holds the enable flags of 128 slots, four to a hex digit, the highest bit
// first; the link block holds the link flags the same way.
constexpr int SlotsPerFlagBlock = 128;

// The value of one upper-case hex digit, or -1.
constexpr int FlagDigitValue(char16_t c)
{
    return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
}

// One flag (an enable flag of a slot, or a link flag) in a run of hex digits; a digit that
// is not an upper-case hex digit, or one that is missing, reads as no flag set.
inline bool FlagBit(const QString &digits, int index)
{
    const int v = index / 4 < digits.size() ? FlagDigitValue(digits.at(index / 4).unicode()) : -1;
    return v >= 0 && (v & (8 >> (index % 4)));
}

// Sets one flag; a digit that was not hex becomes one with only this flag, or none.
inline void SetFlagBit(QString &digits, int index, bool on)
{
    if (index / 4 >= digits.size())
        return;
    int v = std::max(0, FlagDigitValue(digits.at(index / 4).unicode()));
    v = on ? (v | (8 >> (index % 4))) : (v & ~(8 >> (index % 4)));
    digits[index / 4] = QLatin1Char("0123456789ABCDEF"[v]);
}

} // namespace tqm4
