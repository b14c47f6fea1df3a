// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tqm4 {

namespace {

// The characters handed to from_chars: on the stack for any sane number.
struct Digits {
    // The buffer has no terminating zero, so its readers must use data() together with size.
    char small[64];
    std::string large;
    qsizetype size = 0;
    void operator+=(char c)
    {
        if (size < qsizetype(sizeof small))
            small[size] = c;
        else {
            // The 65th character moves the text over: the 64 gathered so far are copied once into
            // large, and later ones are appended there. From then on small is stale, which is why
            // data() chooses by size.
            if (large.empty())
                large.assign(small, size_t(size));
            large += c;
        }
        ++size;
    }
    void operator+=(const std::string &text)
    {
        for (char c : text)
            *this += c;
    }
    const char *data() const { return size <= qsizetype(sizeof small) ? small : large.data(); }
};

} // namespace

std::optional<double> ReadNumber(QStringView text, NumberForm form)
{
    const bool whole = form == NumberForm::Whole;
    if (whole) {
        text = text.trimmed();
        if (text.isEmpty() || text.size() > 64)
            return std::nullopt;
    }
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The bounds test comes first, so the scans below may ask about an index at or past the end.
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    if (!whole) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    Digits number;
    // The CSV form gives the sign to the value after the conversion (so "-0" is 0); the
    // others convert it with the digits.
    if (negative && form != NumberForm::LeadingExponent)
        number += '-';
    int digits = 0;
    // Magnitude of the first non-zero digit (its power of ten + 1), to tell an overflow
    // from an underflow when the value does not fit a double.
    qint64 magnitude = 0;
    bool nonZeroSeen = false;
    qint64 integerDigits = 0;
    while (isDigit(i)) {
        const char c = char(text[i].unicode());
        // Zeros before the first significant digit still go to the converter but don't count here:
        // "0012" gives a magnitude of 2.
        if (nonZeroSeen || c != '0') {
            nonZeroSeen = true;
            ++integerDigits;
        }
        number += c;
        ++digits;
        ++i;
    }
    magnitude = integerDigits;
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        qint64 leadingZeros = 0;
        while (isDigit(i)) {
            const char c = char(text[i].unicode());
            // Only zeros ahead of the first non-zero digit shift the magnitude: "0.005" has two of
            // them and gives -2, while "12.05" keeps the 2 of its integer part.
            if (!nonZeroSeen) {
                if (c == '0')
                    ++leadingZeros;
                else {
                    nonZeroSeen = true;
                    magnitude = -leadingZeros;
                }
            }
            number += c;
            ++digits;
            ++i;
        }
    }
    // A lone sign or point ends here, whereas ".5" and "5." each have a digit and go on.
    if (digits == 0)
        return std::nullopt;
    if (form == NumberForm::LeadingExponent && !nonZeroSeen)
        return 0.0;
    const bool dExponent = form == NumberForm::LeadingExponent;
    if (form != NumberForm::Leading && i < n
        && (text[i] == u'E' || text[i] == u'e' || (dExponent && (text[i] == u'D' || text[i] == u'd')))) {
        // A separate index looks ahead, and i moves only once an exponent digit is found. So "1e"
        // reads as 1 in the LeadingExponent form, and the Whole form turns it down because the "e"
        // is left over.
        qsizetype k = i + 1;
        bool expNegative = false;
        if (k < n && (text[k] == u'+' || text[k] == u'-')) {
            expNegative = text[k] == u'-';
            ++k;
        }
        if (isDigit(k)) {
            qint64 exponent = 0;
            while (isDigit(k)) {
                // The cap keeps a long exponent from overflowing the integer, while the loop still
                // steps over its remaining digits.
                exponent = std::min<qint64>(exponent * 10 + (text[k].unicode() - '0'), 1000000);
                ++k;
            }
            if (expNegative)
                exponent = -exponent;
            magnitude += exponent;
            // The exponent is written with an "e" even if the text had a D, which from_chars
            // doesn't know.
            number += 'e';
            number += std::to_string(exponent);
            i = k;
        }
    }
    if (whole && i != n)
        return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size, value,
                                        std::chars_format::general);
    if (form == NumberForm::LeadingExponent) {
        // from_chars reports too large and too small with the same error and leaves value
        // untouched, so the magnitude decides: "1e400" gives 401 and becomes infinity, "1e-400"
        // gives -399 and becomes 0.
        if (result.ec == std::errc::result_out_of_range)
            value = magnitude > 0 ? HUGE_VAL : 0.0;
        else if (result.ec != std::errc())
            value = 0.0;
        return negative ? -value : value;
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Says yes to the same texts for which ReadNumber finds digits in its two leading forms: "-.5"
// passes, "-" and ".x" don't.
bool StartsWithNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

} // namespace tqm4
