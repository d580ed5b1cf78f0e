// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The significant decimal digits of a value, rounded the way every number text of the program
// is: first to 18 significant digits (correctly rounded, halves to even), then to 15 by the
// 16th digit alone (5 or more rounds the 15th up in magnitude). The double step is deliberate:
// 0.1234567890123454999 becomes ...3455 at 18 digits and then ...346 at 15.

#include "extended.h"

#include <string>

namespace vizozeda {

struct DecimalDigits
{
    bool negative = false;
    // d1 d2 ... dn with 1 <= n <= 15, d1 != '0', no trailing zeros; empty for zero.
    std::string digits;
    // The value is 0.d1d2...dn x 10^exponent (0 for zero).
    int exponent = 0;
};

// value must be finite. Exact: uses the correctly rounded digits of std::to_chars, never the
// global locale.
DecimalDigits decimalDigits(Extended value);

} // namespace vizozeda
