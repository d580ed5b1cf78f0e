// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve_shape.h"

#include "series_search.h"

#include <algorithm>

namespace vizozeda {

namespace {

using Bound = decltype(AxisRange::lo);

} // namespace

// The result is built in one pass over the landmarks; their kinds are tested independently,
// because one point can be a zero, the vertex and on the Y axis at once.
CurveShape curveShape(const SeriesData &series, const std::vector<Landmark> &landmarks)
{
    CurveShape shape;
    shape.count = series.size();
    if (shape.count == 0)
        return shape;
    const auto point = [&](std::uint64_t i) { return CurvePoint { series.x(i), series.y(i) }; };
    shape.first = point(0);
    shape.last = point(shape.count - 1);
    for (const Landmark &l : landmarks) {
        if (l.kinds & landmark::Zero)
            shape.xCrossings.push_back({ series.x(l.index), series.x(l.index) });
        if (l.kinds & landmark::NearZero) {
            const double a = series.x(l.index), b = series.x(l.neighbour);
            // Told once, at the point of the pair the zero lies nearer.
            shape.xCrossings.push_back({ std::min(a, b), std::max(a, b) });
        }
        // A vertex on either end point is no turn, as the curve has no second branch there.
        if (l.kinds & (landmark::Vertex | landmark::NearVertex) && l.index != 0
            && l.index != shape.count - 1)
            shape.turn = point(l.index);
        if (l.kinds & landmark::YAxis)
            shape.yAtZero = series.y(l.index);
    }
    return shape;
}

std::uint64_t pointsInView(const SeriesData &series, const AxisRanges &view)
{
    const std::optional<IndexRange> across = indicesOfX(series, view.x.lo, view.x.hi);
    if (!across)
        return 0;
    const auto inside = [&](std::uint64_t i) {
        const Bound y = series.y(i);
        return !(y < view.y.lo) && !(view.y.hi < y);
    };
    std::uint64_t count = 0;
    // On a monotone stretch the points within the y range are one run; it is found from
    // whichever end lies beyond it.
    for (std::uint64_t s = across->first; s <= across->last;) {
        // The view may end inside a stretch, so the stretch is cut at the last index in view.
        const std::uint64_t e = std::min(series.monotoneEnd(s), across->last);
        const bool rising = series.y(s) <= series.y(e);
        const auto beforeRun = [&](std::uint64_t i) {
            const Bound y = series.y(i);
            return rising ? y < view.y.lo : view.y.hi < y;
        };
        // Falling heights 9, 4, 1, 0 in a view from 1 to 4: from is the second point, to is the
        // fourth, and two points are counted. A stretch that misses the range or jumps over it
        // gives from == to and adds nothing.
        const std::uint64_t from = firstFalse(s, e + 1, beforeRun);
        const std::uint64_t to = firstFalse(from, e + 1, inside);
        count += to - from;
        s = e + 1;
    }
    return count;
}

// The doubles are widened to the type of the limits, so no limit is rounded before comparing. A
// point past a corner gets two flags: x = -1, y = 11 in a view of 0 to 10 both ways gives Left |
// Above.
unsigned sidesOutside(const AxisRanges &view, double x, double y)
{
    unsigned sides = 0;
    if (Bound(x) < view.x.lo)
        sides |= outside::Left;
    if (view.x.hi < Bound(x))
        sides |= outside::Right;
    if (Bound(y) < view.y.lo)
        sides |= outside::Below;
    if (view.y.hi < Bound(y))
        sides |= outside::Above;
    return sides;
}

} // namespace vizozeda
