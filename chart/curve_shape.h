// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape of a series in a few facts, for telling it in one sentence: where it starts, turns
// and ends, where it crosses the axes, and how much of it a view shows.

#include "chart_layout.h"
#include "landmarks.h"
#include "series_data.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vizozeda {

struct CurvePoint
{
    double x = 0;
    double y = 0;
    bool operator==(const CurvePoint &) const = default;
};

// A crossing of the X axis: at a point (left == right), or between two neighbouring points.
struct XCrossing
{
    double left = 0;
    double right = 0;
    bool operator==(const XCrossing &) const = default;
};

struct CurveShape
{
    std::uint64_t count = 0;
    CurvePoint first;
    CurvePoint last;
    std::optional<CurvePoint> turn; // the vertex's point where it lies between the ends
    std::vector<XCrossing> xCrossings; // left to right
    std::optional<double> yAtZero; // y where x = 0 is a point
    bool operator==(const CurveShape &) const = default;
};

// From the series and its landmarks (findLandmarks); count 0 for an empty series.
CurveShape curveShape(const SeriesData &series, const std::vector<Landmark> &landmarks);

// How many points lie in the view, both coordinates within its ranges (edges included).
std::uint64_t pointsInView(const SeriesData &series, const AxisRanges &view);

// Where a point lies outside a view: none of these where it is inside.
namespace outside {
enum Side : unsigned { Left = 1u << 0, Right = 1u << 1, Below = 1u << 2, Above = 1u << 3 };
}
unsigned sidesOutside(const AxisRanges &view, double x, double y);

} // namespace vizozeda
