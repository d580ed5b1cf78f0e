// SPDX-License-Identifier: GPL-3.0-or-later
#include "scale_engine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vizozeda {

namespace {

// A step m * 10^e with m one of 1, 2, 5.
struct Step
{
    int mantissa = 1;
    int exponent = 0;
    long double value() const { return mantissa * std::pow(10.0L, exponent); }
    Step next() const
    {
        if (mantissa == 1)
            return { 2, exponent };
        if (mantissa == 2)
            return { 5, exponent };
        return { 1, exponent + 1 };
    }
};

Step stepAtLeast(long double rough)
{
    Step s { 1, static_cast<int>(std::floor(std::log10(rough))) };
    // log10 may land one decade off near powers of ten; start below and walk up.
    s.exponent -= 1;
    while (s.value() < rough * (1 - 1e-12L))
        s = s.next();
    return s;
}

long double clampFinite(long double v)
{
    return std::clamp<long double>(v, -DBL_MAX, DBL_MAX);
}

} // namespace

AxisRange ScaleEngine::autoRange(double min, double max)
{
    const long double lo = clampFinite(min);
    const long double hi = clampFinite(max);
    if (lo < hi)
        return { lo, hi };
    const long double half = std::max(1.0L, std::fabs(lo) / 100);
    return { lo - half, lo + half };
}

ScaleDiv ScaleEngine::divide(AxisRange range, double pixelLength, double minSpacing,
                             const Spacing &spacing)
{
    ScaleDiv div;
    div.range = range;
    const long double span = range.hi - range.lo;
    if (!(span > 0) || !(pixelLength > 0) || !(minSpacing > 0))
        return div;
    const long double magnitude = std::max(std::fabs(range.lo), std::fabs(range.hi));
    const long double leastStep = std::max(span * minSpacing / pixelLength, magnitude * 1e-13L);
    Step step = stepAtLeast(leastStep);
    for (int attempt = 0; attempt < 64; ++attempt, step = step.next()) {
        const long double value = step.value();
        const long double first = std::ceil(range.lo / value);
        const long double last = std::floor(range.hi / value);
        std::vector<long double> ticks;
        for (long double k = first; k <= last; k += 1) {
            const long double t = k * value;
            if (t >= range.lo && t <= range.hi)
                ticks.push_back(t);
        }
        const long double distance = value * pixelLength / span;
        if (ticks.size() > 1 && distance < spacing(ticks))
            continue;
        div.step = value;
        div.ticks = std::move(ticks);
        return div;
    }
    return div;
}

} // namespace vizozeda
