// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points of a series worth stopping at when it is read point by point: its two ends, the
// zeros of the function, the point at (or nearest to) the vertex and the crossing with the Y
// axis. Found by searching the monotone stretches, so 2^32 points cost a few hundred values.

#include "series_data.h"

#include <cstdint>
#include <vector>

namespace vizozeda {

namespace landmark {
enum Kind : unsigned {
    First = 1u << 0,
    Last = 1u << 1,
    Zero = 1u << 2, // y is 0
    NearZero = 1u << 3, // y changes sign between this point and the neighbour, this one nearer 0
    Vertex = 1u << 4, // x is the vertex's own
    NearVertex = 1u << 5, // the point nearest a vertex that lies between points
    Lowest = 1u << 6, // at a vertex: the least y of the series
    Highest = 1u << 7, // at a vertex: the greatest y of the series
    YAxis = 1u << 8, // x is 0
};
} // namespace landmark

struct Landmark
{
    std::uint64_t index = 0;
    unsigned kinds = 0; // landmark::Kind flags
    std::uint64_t neighbour = 0; // with NearZero: the point on the zero's other side
    bool operator==(const Landmark &) const = default;
};

// Ascending by index, one entry a point; empty for an empty series. A run of points at y = 0
// gives its first and its last. The vertex is the series' vertexX(), where that lies within
// half a point's spacing of the points.
std::vector<Landmark> findLandmarks(const SeriesData &series);

} // namespace vizozeda
