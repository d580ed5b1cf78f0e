// SPDX-License-Identifier: GPL-3.0-or-later
#include "parabola_points.h"

#include "extended.h"

namespace vizozeda {

double ParabolaPoints::yAt(double a, double b, double c, std::int64_t x)
{
    // x*x is exact in the 64-bit significand for every 32-bit x.
    const Extended xl = x;
    const Extended x2 = xl * xl;
    const Extended y = (x2 * Extended(a) + xl * Extended(b)) + Extended(c);
    return y.toDouble();
}

} // namespace vizozeda
