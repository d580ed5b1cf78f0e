// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal to x87 extended precision, correctly rounded (to nearest, ties to even) with exact
// integer arithmetic, so the result depends neither on the C library (MinGW's long double
// conversions work in double precision) nor on the FPU's precision control.

#include "extended.h"

#include <optional>
#include <string_view>

namespace vizozeda {

// The extended value nearest to 0.d1d2...dn x 10^exponent, with digits = "d1d2...dn", d1 not
// '0' (trailing zeros are allowed) and |exponent| at most 100000. Values below the smallest
// subnormal round to +0 or to it; nullopt when the value rounds beyond the largest finite
// extended value.
std::optional<Extended> nearestExtended(std::string_view digits, int exponent);

// The same by the general arithmetic alone, the only one where the compiler has no 128-bit
// integers (32-bit targets); for tests that hold the two against each other.
std::optional<Extended> nearestExtendedWithoutFastPath(std::string_view digits, int exponent);

} // namespace vizozeda
