// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points a solving pass hands to the chart: y = (x^2*A + x*B) + C at every integer x
// from xFirst on, computed on demand instead of stored, so a range of 2^32 points costs
// nothing to hold.

#include <cstdint>

namespace vizozeda {

struct ParabolaPoints
{
    double a = 0;
    double b = 0;
    double c = 0;
    std::int32_t xFirst = 0;
    std::uint64_t count = 0; // up to 2^32

    std::int64_t x(std::uint64_t i) const { return std::int64_t(xFirst) + std::int64_t(i); }

    // The plot value at x, evaluated in extended precision in the written order and stored as
    // a double (infinite when it overflows the double range).
    static double yAt(double a, double b, double c, std::int64_t x);
    double y(std::uint64_t i) const { return yAt(a, b, c, x(i)); }
};

} // namespace vizozeda
