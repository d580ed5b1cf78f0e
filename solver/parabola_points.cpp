// SPDX-License-Identifier: GPL-3.0-or-later
#include "parabola_points.h"

namespace vizozeda {

double ParabolaPoints::yAt(double a, double b, double c, std::int64_t x)
{
    // x*x is exact in the 64-bit significand for every 32-bit x.
    const long double xl = static_cast<long double>(x);
    const long double x2 = xl * xl;
    const long double y = (x2 * a + xl * b) + c;
    return static_cast<double>(y);
}

} // namespace vizozeda
