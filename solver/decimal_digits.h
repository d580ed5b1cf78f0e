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
    // d1 d2 ... dn with d1 != '0' and no trailing zeros; empty for zero. 1 <= n <= 15 in the
    // digits of a value; any n in a typed number's exact value (parse_number.h).
    std::string digits;
    // The value is 0.d1d2...dn x 10^exponent (0 for zero).
    int exponent = 0;
};

// The digits of the exact binary value m x 2^e of value's 80 bits, by integer arithmetic
// alone, alike on every target and independent of the C library and the locale. value must
// not be an infinity or a NaN (biased exponent 0x7FFF). Every other encoding is taken at its
// face value m x 2^(max(biased exponent, 1) - 16446): zeros, normals, denormals, the
// pseudo-denormals (biased exponent 0 with the integer bit set, which the x87 reads as the
// normal value of the same bits) and unnormals (integer bit clear above exponent 0).
DecimalDigits decimalDigits(Extended value);

// The same by the general arithmetic alone, the only one where the compiler has no 128-bit
// integers (32-bit targets); for tests that hold the two against each other.
DecimalDigits decimalDigitsWithoutFastPath(Extended value);

} // namespace vizozeda
