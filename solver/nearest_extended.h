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
//
// The fast path, for at most 19 digits and a power of ten below 2^64 either way, takes 90-490
// instructions a call against the general arithmetic's 4,700-9,500 on amd64 and arm64 alike
// (10-20 against 424-463 ns here, bench_solver's BM_NearestExtended against
// BM_NearestExtendedGeneral, medians of 5). The chart's scales ask for 19 powers of ten a
// redraw: see decimalDigitsWithoutFastPath for what both fast paths save of it.
std::optional<Extended> nearestExtendedWithoutFastPath(std::string_view digits, int exponent);

} // namespace vizozeda
