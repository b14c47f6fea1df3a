// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rule for turning text into a number, with the forms the readers of this system
// take as a parameter. Every form reads ASCII digits with a point as the decimal sign (never
// the locale's), an optional sign before them, and no thousands separators.

#include <QStringView>

#include <optional>

namespace tqm4 {

enum class NumberForm {
    // The number the text starts with (after spaces and tabs): a sign, digits and a point;
    // whatever follows is ignored, an exponent too ("1e3" is 1). The channel edit
    // dialog's boxes.
    Leading,
    // The same with an exponent written E or D ("1e3" is 1000, "1D2" is 100), as the
    // program's own CSV files hold them; a number too large for a double is an infinity, one
    // too small 0. The CSV reader.
    LeadingExponent,
    // The whole text, blanks around it aside: a sign, digits, a point and an exponent E;
    // anything else, a text longer than 64 characters or not a finite number gives none.
    // The frequency lists, the CSV's flags and the Find box.
    Whole
};

// The number, or none when the text has no digits where the form needs them.
std::optional<double> ReadNumber(QStringView text, NumberForm form);
// Whether a text starts with a number at all (after blanks, an optional sign and point).
bool StartsWithNumber(QStringView text);

} // namespace tqm4
