// SPDX-License-Identifier: GPL-3.0-or-later
#include "overflow_search.h"

#include "extended.h"
#include "parabola_points.h"

#include <algorithm>
#include <cmath>

namespace vizozeda {

namespace {

// Why a binary search is sound: the computed y = fl(fl(fl(x^2*A) + fl(x*B)) + C) is monotone
// on each side of the vertex except within a couple of points of it. Per step of x,
// fl(x^2*A) changes by A(2x+1) up to 2^-32 of that (|x| <= 2^31, 64-bit significand), and
// fl(x*B) by B up to 2^-32 of B; so their sum moves with the exact difference 2A(x+1/2-xv)
// wherever that exceeds 2^-32 (|A(2x+1)| + |B|), which fails only for |x - xv| below about
// 1.5. The remaining roundings are monotone. kWindow points around the vertex, and before
// each boundary found, are checked one by one all the same.
constexpr std::int64_t kWindow = 8;

bool overflows(double a, double b, double c, std::int64_t x)
{
    return std::isinf(ParabolaPoints::yAt(a, b, c, x));
}

std::optional<std::int64_t> scan(double a, double b, double c, std::int64_t from, std::int64_t to)
{
    for (std::int64_t x = from; x <= to; ++x) {
        if (overflows(a, b, c, x))
            return x;
    }
    return std::nullopt;
}

// [from, to] lies on one side of the vertex, where the computed y is monotone: once it is
// finite at from, it can only grow towards one infinity, so "overflows" is false up to some x
// and true from there on.
std::optional<std::int64_t> searchMonotone(double a, double b, double c, std::int64_t from,
                                           std::int64_t to)
{
    if (from > to)
        return std::nullopt;
    if (overflows(a, b, c, from))
        return from;
    if (!overflows(a, b, c, to))
        return std::nullopt; // monotone between two finite values
    std::int64_t finite = from; // overflows(finite) is false, overflows(infinite) true
    std::int64_t infinite = to;
    while (infinite - finite > 1) {
        const std::int64_t middle = finite + (infinite - finite) / 2;
        if (overflows(a, b, c, middle))
            infinite = middle;
        else
            finite = middle;
    }
    if (auto earlier = scan(a, b, c, std::max(from + 1, infinite - kWindow), infinite - 1))
        return earlier;
    return infinite;
}

} // namespace

std::optional<std::int64_t> firstOverflowingX(double a, double b, double c, std::int64_t xFirst,
                                              std::int64_t xLast)
{
    if (xFirst > xLast)
        return std::nullopt;
    // The vertex, as an integer clamped to just outside the range (it may lie far beyond it).
    const Extended vertex = -Extended(b) / (Extended(2) * Extended(a));
    std::int64_t v;
    if (!(vertex >= Extended(xFirst - 1)))
        v = xFirst - 1;
    else if (!(vertex <= Extended(xLast + 1)))
        v = xLast + 1;
    else
        v = floor(vertex).toInt64();

    const std::int64_t nearFirst = std::max(xFirst, v - kWindow);
    const std::int64_t nearLast = std::min(xLast, v + kWindow);
    if (auto x = searchMonotone(a, b, c, xFirst, std::min(xLast, nearFirst - 1)))
        return x;
    if (auto x = scan(a, b, c, nearFirst, nearLast))
        return x;
    return searchMonotone(a, b, c, std::max(xFirst, nearLast + 1), xLast);
}

} // namespace vizozeda
