// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Axis ranges and their tick division on 1-2-5 steps.

// moc, which reads the headers of the chart's QObjects, cannot parse <concepts>, and needs
// nothing of this type.
#ifndef Q_MOC_RUN
#include "extended.h"
#endif

#include <functional>
#include <vector>

namespace vizozeda {

struct AxisRange
{
    Extended lo = 0;
    Extended hi = 1;
    bool operator==(const AxisRange &) const = default;
};

struct ScaleDiv
{
    AxisRange range;
    Extended step = 0; // 0 when there are no ticks
    std::vector<Extended> ticks; // ascending, all within range
};

class ScaleEngine
{
public:
    // The range of an automatic axis over data from min to max: the bounds themselves; equal
    // bounds are widened so that the value sits in the middle.
    static AxisRange autoRange(double min, double max);

    // Ticks at the multiples of the smallest 1-2-5 step whose neighbouring ticks lie at least
    // spacing(ticks) pixels apart on an axis pixelLength pixels long; a multiple that misses
    // an end only by rounding is that end. minSpacing is the least distance any division
    // needs (that of the narrowest labels); it bounds the number of ticks tried. Steps stay
    // large enough for labels of 15 significant digits to differ from each other.
    using Spacing = std::function<double(const std::vector<Extended> &ticks)>;
    static ScaleDiv divide(AxisRange range, double pixelLength, double minSpacing,
                           const Spacing &spacing);
};

} // namespace vizozeda
