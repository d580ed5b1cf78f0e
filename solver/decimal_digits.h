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
// not be an infinity or a NaN (biased exponent kExponentAllOnes). Every other encoding is
// taken at its face value m x 2^(max(biased exponent, 1) - kScaleBias): zeros, normals,
// denormals, the pseudo-denormals (biased exponent 0 with the integer bit set, which the x87
// reads as the normal value of the same bits) and unnormals (integer bit clear above exponent
// 0).
DecimalDigits decimalDigits(Extended value);

// The same by the general arithmetic alone, the only one where the compiler has no 128-bit
// integers (32-bit targets); for tests that hold the two against each other.
//
// The fast path, one 128-bit product or quotient for values from about 1E-10 to 1E47, takes a
// fifth of the general arithmetic's instructions: 340-370 against 1,300-1,650 a call on amd64
// and on arm64 alike (36 against 66-79 ns here, bench_solver's BM_DecimalDigits against
// BM_DecimalDigitsGeneral, medians of 5). A redraw of the chart makes 33 such texts; with
// nearestExtended's fast path this one saves 15 % of its instructions on amd64 (1.34 M
// against 1.59 M) and 12 % on arm64 (1.51 M against 1.71 M, counted under qemu-aarch64);
// 3 % of a redraw of 2^32 points, where the curve costs most (4.19 M against 4.34 M).
DecimalDigits decimalDigitsWithoutFastPath(Extended value);

} // namespace vizozeda
