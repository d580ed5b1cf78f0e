// SPDX-License-Identifier: GPL-3.0-or-later
#include "scale_engine.h"

#include "nearest_extended.h"

#include <algorithm>
#include <cfloat>
#include <limits>
#include <optional>

namespace vizozeda {

namespace {

// 10^exponent, correctly rounded: the same value on every target, unlike a library's pow.
Extended powerOfTen(int exponent)
{
    if (const std::optional<Extended> p = nearestExtended("1", exponent + 1))
        return *p;
    return Extended(std::numeric_limits<double>::infinity());
}

// The relative error the step arithmetic may carry: a step within it of what is asked for
// meets the demand.
const Extended &rounding()
{
    static const Extended value = powerOfTen(-12);
    return value;
}

// A step m * 10^e with m one of 1, 2, 5.
struct Step
{
    int mantissa = 1;
    int exponent = 0;
    Extended value() const { return Extended(mantissa) * powerOfTen(exponent); }
    Step next() const
    {
        if (mantissa == 1)
            return { 2, exponent };
        if (mantissa == 2)
            return { 5, exponent };
        return { 1, exponent + 1 };
    }
};

// A decade at or below that of v > 0, from its binary exponent: 78913 / 2^18 is log10(2)
// within 3e-6, which the extra decade below more than covers.
int decadeBelow(Extended v)
{
    const ExtendedParts parts = v.parts();
    const int binary =
            parts.biasedExponent == 0 ? kLowestScale : int(parts.biasedExponent) - kExponentBias;
    const int decade = (binary * 78913) >> 18; // floor, also for negative values
    return decade - 1;
}

Step stepAtLeast(Extended rough)
{
    Step s { 1, decadeBelow(rough) };
    // Start below and walk up.
    s.exponent -= 1;
    while (s.value() < rough * (Extended(1) - rounding()))
        s = s.next();
    return s;
}

// How far, in steps, a multiple of the step may fall outside the range and still be taken as
// the end: what rounding the end to a double and dividing can do to a quotient of this size.
// Steps are never smaller than 1e-13 of the ends, so this stays below a hundredth of a step.
Extended endTolerance(Extended quotient)
{
    static const Extended share = powerOfTen(-15);
    return fabs(quotient) * share;
}

Extended clampFinite(Extended v)
{
    return std::clamp<Extended>(v, -DBL_MAX, DBL_MAX);
}

} // namespace

AxisRange ScaleEngine::autoRange(double min, double max)
{
    const Extended lo = clampFinite(min);
    const Extended hi = clampFinite(max);
    if (lo < hi)
        return { lo, hi };
    const Extended half = std::max<Extended>(1, fabs(lo) / 100);
    return { lo - half, lo + half };
}

ScaleDiv ScaleEngine::divide(AxisRange range, double pixelLength, double minSpacing,
                             const Spacing &spacing)
{
    ScaleDiv div;
    div.range = range;
    const Extended span = range.hi - range.lo;
    if (!(span > 0) || !(pixelLength > 0) || !(minSpacing > 0))
        return div;
    static const Extended leastShare = powerOfTen(-13);
    const Extended magnitude = std::max(fabs(range.lo), fabs(range.hi));
    const Extended leastStep = std::max(span * minSpacing / pixelLength, magnitude * leastShare);
    Step step = stepAtLeast(leastStep);
    for (int attempt = 0; attempt < 64; ++attempt, step = step.next()) {
        const Extended value = step.value();
        // A multiple that misses an end by rounding alone still belongs on it: an axis from 0.3
        // to 0.7 has both ends as ticks, though neither is a multiple of 0.1 in binary.
        const Extended first = ceil(range.lo / value - endTolerance(range.lo / value));
        const Extended last = floor(range.hi / value + endTolerance(range.hi / value));
        std::vector<Extended> ticks;
        for (Extended k = first; k <= last; k += 1)
            ticks.push_back(std::clamp(k * value, range.lo, range.hi));
        // With the same allowance for rounding as the least step, so a step that meets the
        // spacing exactly is not refused for the last bits of an inexact decimal.
        const Extended distance = value * pixelLength / span;
        if (ticks.size() > 1 && distance < spacing(ticks) * (Extended(1) - rounding()))
            continue;
        div.step = value;
        div.ticks = std::move(ticks);
        return div;
    }
    return div;
}

} // namespace vizozeda
