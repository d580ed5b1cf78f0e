// SPDX-License-Identifier: GPL-3.0-or-later
// The trace point without a window: the landmarks of a series, where each key takes the point,
// and the view that keeps it in sight.
#include "chart_trace.h"
#include "landmarks.h"
#include "series_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace vizozeda {
namespace {

using namespace landmark;

} // namespace

// Failures name the point and its kinds.
void PrintTo(const Landmark &l, std::ostream *os)
{
    *os << "{" << l.index << ", kinds " << l.kinds << ", neighbour " << l.neighbour << "}";
}

namespace {

// These checks follow the trace point from data to view. Landmarks are found in a series,
// traceStep picks the next index from a key, the current index, the landmarks and the indices in
// view, and rangesShowing says whether the axes must move for the point to be seen. Most of the
// cases sit in tables with hand-worked results; the full 32-bit range shows that index arithmetic
// stays exact.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::uint64_t kFull = std::uint64_t(1) << 32; // points of the whole 32-bit range

ParabolaPoints points(double a, double b, double c, std::int32_t minX, std::int32_t maxX)
{
    // The difference is taken in 64 bits, as maxX - minX overflows 32 bits for wide ranges: from
    // the least to the largest value there are 2^32 points.
    const auto count = static_cast<std::uint64_t>(std::int64_t(maxX) - minX + 1);
    return ParabolaPoints { a, b, c, minX, maxX < minX ? 0 : count };
}

struct LandmarkCase
{
    const char *name;
    ParabolaPoints points;
    std::vector<Landmark> expected;
};

TEST(Landmarks, OfParabolas)
{
    const std::uint64_t half = kFull / 2; // the index of x = 0 in the full range
    // Each landmark is an index, its kinds and, for a zero between two points, the point on the
    // other side. For x^2 - 2 over -3..3 the zero at -1.414 lies between index 1 (x = -2) and
    // index 2 (x = -1). Index 2 is 0.414 away and index 1 is 0.586 away, so the landmark is at 2
    // with neighbour 1.
    const LandmarkCase cases[] = {
        { "integer zeros and vertex",
          points(1, 2, -3, -5, 3),
          { { 0, First },
            { 2, Zero },
            { 4, Vertex | Lowest },
            { 5, YAxis },
            { 6, Zero },
            { 8, Last } } },
        { "the start-up pass: downwards",
          points(-1, -2, 3, -4, 2),
          { { 0, First },
            { 1, Zero },
            { 3, Vertex | Highest },
            { 4, YAxis },
            { 5, Zero },
            { 6, Last } } },
        { "zeros between points, each at the nearer one",
          points(1, 0, -2, -3, 3), // y: 7 2 -1 -2 -1 2 7
          { { 0, First },
            { 2, NearZero, 1 },
            { 3, Vertex | Lowest | YAxis },
            { 4, NearZero, 5 },
            { 6, Last } } },
        { "vertex between points: the left one of two as near",
          points(1, 1, 0, -3, 2), // y: 6 2 0 0 2 6, vertex -0.5
          { { 0, First }, { 2, Zero | NearVertex | Lowest }, { 3, Zero | YAxis }, { 5, Last } } },
        { "vertex outside the range, one sign change",
          points(-1, 0, 10, 3, 6), // y: 1 -6 -15 -26
          { { 0, First | NearZero, 1 }, { 3, Last } } },
        { "vertex half a step beyond the last point",
          points(1, -5, 0, 0, 2), // vertex 2.5, y: 0 -4 -6
          { { 0, First | Zero | YAxis }, { 2, Last | NearVertex | Lowest } } },
        { "one point", points(1, 0, 0, 2, 2), { { 0, First | Last } } },
        { "the whole 32-bit range",
          points(1, 0, 0, kMin32, std::numeric_limits<std::int32_t>::max()),
          { { 0, First }, { half, Zero | Vertex | Lowest | YAxis }, { kFull - 1, Last } } },
        { "no points", points(1, 0, 0, 3, 2), {} },
    };
    for (const LandmarkCase &c : cases)
        EXPECT_EQ(findLandmarks(ParabolaSeries(c.points)), c.expected) << c.name;
}

TEST(Landmarks, OfPlainPointsWithoutVertex)
{
    // A run of zeros gives its two ends; no vertex is guessed.
    const PointSeries series({ { -2, -1 }, { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 3 } });
    // y is -1 0 0 0 3, so the zeros run from index 1 to 3. Index 2 is listed because x = 0 there,
    // and it is not marked Zero.
    const std::vector<Landmark> expected {
        { 0, First }, { 1, Zero }, { 2, YAxis }, { 3, Zero }, { 4, Last }
    };
    EXPECT_EQ(findLandmarks(series), expected);
}

struct StepCase
{
    const char *name;
    TraceKey key;
    // Empty means that no point is traced yet; the step then starts from the view.
    std::optional<std::uint64_t> current;
    // The index reached, and a flag that is false where the key has nowhere to go. Last pressed on
    // the last point still gives true.
    std::optional<TraceStep> expected;
};

TEST(TraceStep, EveryKey)
{
    // Nine points, landmarks at 0, 2, 4, 5, 6, 8; the view shows 3..6.
    const std::vector<Landmark> marks { { 0, First }, { 2, Zero }, { 4, Vertex },
                                        { 5, YAxis }, { 6, Zero }, { 8, Last } };
    // With no current point, Next takes 3 and Previous takes 6. The landmark keys count these ends
    // as candidates: Previous from 6 gives the zero at 6 itself, while Next from 3 gives 4.
    const IndexRange view { 3, 6 };
    const std::optional<std::uint64_t> none;
    const StepCase cases[] = {
        { "first Alt+Right starts at the first point in view",
          TraceKey::Next,
          none,
          { { 3, true } } },
        { "first Alt+Left at the last in view", TraceKey::Previous, none, { { 6, true } } },
        { "next", TraceKey::Next, 3, { { 4, true } } },
        { "previous", TraceKey::Previous, 3, { { 2, true } } },
        { "no next after the last", TraceKey::Next, 8, { { 8, false } } },
        { "no previous before the first", TraceKey::Previous, 0, { { 0, false } } },
        { "home", TraceKey::First, 5, { { 0, true } } },
        { "end", TraceKey::Last, none, { { 8, true } } },
        { "end at the end still tells the point", TraceKey::Last, 8, { { 8, true } } },
        { "next landmark", TraceKey::NextLandmark, 2, { { 4, true } } },
        { "next landmark from between", TraceKey::NextLandmark, 3, { { 4, true } } },
        { "previous landmark", TraceKey::PreviousLandmark, 4, { { 2, true } } },
        { "previous landmark from between", TraceKey::PreviousLandmark, 7, { { 6, true } } },
        { "first next landmark from the view's start",
          TraceKey::NextLandmark,
          none,
          { { 4, true } } },
        { "first previous landmark from the view's end",
          TraceKey::PreviousLandmark,
          none,
          { { 6, true } } },
        { "no landmark after the last point", TraceKey::NextLandmark, 8, { { 8, false } } },
        { "no landmark before the first point", TraceKey::PreviousLandmark, 0, { { 0, false } } },
    };
    for (const StepCase &c : cases)
        EXPECT_EQ(traceStep(c.key, c.current, 9, marks, view), c.expected) << c.name;
    // An empty series gives no step at all, unlike the last point, which gives a step that did not
    // move.
    EXPECT_EQ(traceStep(TraceKey::Next, none, 0, {}, view), std::nullopt) << "no points";
}

TEST(TraceStep, ExactAtTheWholeRange)
{
    const std::vector<Landmark> marks = findLandmarks(
            ParabolaSeries(points(1, 0, 0, kMin32, std::numeric_limits<std::int32_t>::max())));
    const IndexRange all { 0, kFull - 1 };
    EXPECT_EQ(traceStep(TraceKey::Last, std::nullopt, kFull, marks, all),
              (TraceStep { kFull - 1, true }));
    EXPECT_EQ(traceStep(TraceKey::Previous, kFull - 1, kFull, marks, all),
              (TraceStep { kFull - 2, true }));
    // The vertex at x = 0 has index 2^31, half of the 2^32 points, and is the nearest landmark
    // before the last point.
    EXPECT_EQ(traceStep(TraceKey::PreviousLandmark, kFull - 1, kFull, marks, all),
              (TraceStep { kFull / 2, true }));
    EXPECT_EQ(traceStep(TraceKey::Next, kFull - 1, kFull, marks, all),
              (TraceStep { kFull - 1, false }));
}

AxisRanges view(double x0, double x1, double y0, double y1)
{
    return AxisRanges { { x0, x1 }, { y0, y1 } };
}

TEST(TraceView, ScrollsOnlyTheAxesThePointLeaves)
{
    const AxisRanges v = view(-4, 2, -5, 4);
    EXPECT_EQ(rangesShowing(v, 0, 0), std::nullopt);
    EXPECT_EQ(rangesShowing(v, 2, 4), std::nullopt) << "the edges are in view";
    // x = 5 is outside -4..2, so the width of 6 is centred on it, 5 - 3 to 5 + 3; y = 0 is in view
    // and its axis stays.
    EXPECT_EQ(rangesShowing(v, 5, 0), view(2, 8, -5, 4));
    // The height of 9 is centred on -10, which gives -10 - 4.5 to -10 + 4.5.
    EXPECT_EQ(rangesShowing(v, -1, -10), view(-4, 2, -14.5, -5.5));
    EXPECT_EQ(rangesShowing(v, 10, 100), view(7, 13, 95.5, 104.5));
    const double huge = std::numeric_limits<double>::max();
    // The x range is as wide as doubles allow, and as 0 is inside it, it must come back as it was;
    // y becomes 2 - 1 to 2 + 1.
    EXPECT_EQ(rangesShowing(view(-huge, huge, -1, 1), 0, 2), view(-huge, huge, 1, 3));
}

TEST(TraceView, WhereTheFirstStepStarts)
{
    const ParabolaSeries series(points(1, 0, 0, -4, 4)); // x -4..4 at indices 0..8
    const auto towards = [&](double lo, double hi) {
        return pointsTowards(series, AxisRange { lo, hi });
    };
    // The index is x + 4, so the points -1 to 2 inside the range are indices 3 to 6.
    EXPECT_EQ(towards(-1.5, 2.2), (IndexRange { 3, 6 }));
    EXPECT_EQ(towards(-10, 10), (IndexRange { 0, 8 }));
    // The first point at or after 0.2 is x = 1 at index 5, and the last at or before 0.8 is x = 0
    // at index 4. The reversed pair lets a step to the right start at 5 and one to the left at 4.
    EXPECT_EQ(towards(0.2, 0.8), (IndexRange { 5, 4 })) << "between two points";
    EXPECT_EQ(towards(5, 7), (IndexRange { 8, 8 })) << "right of every point";
    EXPECT_EQ(towards(-9, -5), (IndexRange { 0, 0 })) << "left of every point";
    EXPECT_EQ(pointsTowards(ParabolaSeries(points(1, 0, 0, 1, 0)), AxisRange { 0, 1 }),
              std::nullopt);
}

} // namespace
} // namespace vizozeda
