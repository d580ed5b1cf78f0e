// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Searches over a series by index, which stay logarithmic at 2^32 points: the points are
// sorted by x, and y is monotone on every stretch the series reports.

#include "series_data.h"

#include <cstdint>
#include <optional>

namespace vizozeda {

// The first index of lo..hi-1 where pred fails, pred holding on a prefix; hi if it never fails.
template<class Pred>
std::uint64_t firstFalse(std::uint64_t lo, std::uint64_t hi, Pred pred)
{
    // Both ends first: most searches in a visible column end at one of them.
    if (lo == hi || !pred(lo))
        return lo;
    if (pred(hi - 1))
        return hi;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

struct IndexRange
{
    std::uint64_t first = 0;
    std::uint64_t last = 0; // inclusive
    std::uint64_t count() const { return last - first + 1; }
    bool operator==(const IndexRange &) const = default;
};

// The points whose x lies in lo..hi (inclusive); absent where none does.
template<class Bound>
std::optional<IndexRange> indicesOfX(const SeriesData &series, const Bound &lo, const Bound &hi)
{
    const std::uint64_t n = series.size();
    const std::uint64_t first =
            firstFalse(0, n, [&](std::uint64_t i) { return Bound(series.x(i)) < lo; });
    const std::uint64_t end =
            firstFalse(first, n, [&](std::uint64_t i) { return !(hi < Bound(series.x(i))); });
    if (first == end)
        return std::nullopt;
    return IndexRange { first, end - 1 };
}

} // namespace vizozeda
