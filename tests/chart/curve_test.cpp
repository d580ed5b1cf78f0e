// SPDX-License-Identifier: GPL-3.0-or-later
// The curve told in words and in sound, without a window: its shape in facts, how much a view
// shows, and the tones that play it.
#include "curve_shape.h"
#include "curve_tones.h"
#include "landmarks.h"
#include "series_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vizozeda {
namespace {

// The checks here start from a parabola, find its landmarks, and derive from both the facts in
// words and the sound. Expected values are worked out by hand for y = -x^2 - 2x + 3 over -4..2,
// whose y values are -5 0 3 4 3 0 -5. The range of 2^32 points shows that counts stay right and
// that the number of tones stays bounded when the points cannot be visited one by one.
constexpr std::uint64_t kFull = std::uint64_t(1) << 32;
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

ParabolaSeries series(double a, double b, double c, std::int32_t minX, std::int32_t maxX)
{
    // Widened before subtracting, since the full range has 2^32 points, one more than 32 bits
    // hold. A reversed range such as 3..1 gives -1 here, which becomes a huge unsigned number, so
    // the next line puts 0 in its place.
    const auto count = static_cast<std::uint64_t>(std::int64_t(maxX) - minX + 1);
    return ParabolaSeries(ParabolaPoints { a, b, c, minX, maxX < minX ? 0 : count });
}

CurveShape shapeOf(const SeriesData &s)
{
    return curveShape(s, findLandmarks(s));
}

AxisRanges view(double x0, double x1, double y0, double y1)
{
    return AxisRanges { { x0, x1 }, { y0, y1 } };
}

TEST(CurveShape, TurnsAndCrossings)
{
    const CurveShape startUp = shapeOf(series(-1, -2, 3, -4, 2));
    // The zeros -3 and 1 are points of the series, so both sides of each crossing name the same x.
    // The last value is y at x = 0.
    EXPECT_EQ(
            startUp,
            (CurveShape {
                    7, { -4, -5 }, { 2, -5 }, CurvePoint { -1, 4 }, { { -3, -3 }, { 1, 1 } }, 3 }));
    const CurveShape between = shapeOf(series(1, 0, -2, -3, 3)); // zeros at ±1.414
    // y goes from 2 at x = -2 to -1 at x = -1, so the sign changes between these two, and again
    // between 1 and 2.
    EXPECT_EQ(between.xCrossings, (std::vector<XCrossing> { { -2, -1 }, { 1, 2 } }));
    EXPECT_EQ(between.turn, (CurvePoint { 0, -2 }));
    EXPECT_EQ(between.yAtZero, -2);
    // A vertex at an end is no turn; a range without x = 0 crosses no Y axis.
    const CurveShape atEnd = shapeOf(series(1, -5, 0, 1, 2));
    EXPECT_EQ(atEnd.turn, std::nullopt);
    EXPECT_EQ(atEnd.yAtZero, std::nullopt);
    // y is -4 and -6 here, so there is no change of sign.
    EXPECT_TRUE(atEnd.xCrossings.empty());
    EXPECT_EQ(shapeOf(series(1, 0, 0, 1, 0)).count, 0u);
}

TEST(CurveShape, PointsInView)
{
    const ParabolaSeries startUp = series(-1, -2, 3, -4, 2); // y: -5 0 3 4 3 0 -5
    // x from -3 to 1 gives y = 0 3 4 3 0, and the 4 lies above 3.5, which leaves four points.
    EXPECT_EQ(pointsInView(startUp, view(-3, 1, -1, 3.5)), 4u);
    EXPECT_EQ(pointsInView(startUp, view(-10, 10, -10, 10)), 7u);
    EXPECT_EQ(pointsInView(startUp, view(5, 10, -10, 10)), 0u);
    EXPECT_EQ(pointsInView(startUp, view(-10, 10, 5, 10)), 0u);
    // y = x^2 over every 32-bit x: those with |x| <= 1000 lie below 10^6.
    const ParabolaSeries full = series(1, 0, 0, kMin32, kMax32);
    // From -1000 to 1000 there are 2 * 1000 + 1 points; the ones at y = 10^6 exactly count as in
    // view.
    EXPECT_EQ(pointsInView(full, view(kMin32, kMax32, 0, 1e6)), 2001u);
    // 2^62 is the square of -2^31, the largest y of the series, so the upper edge must count as
    // inside for the total to be 2^32.
    EXPECT_EQ(pointsInView(full, view(kMin32, kMax32, 0, std::ldexp(1.0, 62))), kFull);
    // x = -1 is left of 0 and y = 2 is above 1, so two flags are joined; a point on the edges
    // gives none.
    EXPECT_EQ(sidesOutside(view(0, 1, 0, 1), -1, 2), outside::Left | outside::Above);
    EXPECT_EQ(sidesOutside(view(0, 1, 0, 1), 1, 0), 0u);
}

TEST(CurveTones, PitchRisesWithYAndPanWithX)
{
    const AxisRange r { -4, 5 };
    EXPECT_DOUBLE_EQ(toneFrequency(-4, r), tones::kLowHz);
    EXPECT_DOUBLE_EQ(toneFrequency(5, r), tones::kHighHz);
    EXPECT_DOUBLE_EQ(toneFrequency(0.5, r), std::sqrt(tones::kLowHz * tones::kHighHz))
            << "logarithmic: the middle of the range is the geometric mean";
    EXPECT_DOUBLE_EQ(toneFrequency(-100, r), tones::kLowHz) << "below the view";
    EXPECT_DOUBLE_EQ(toneFrequency(100, r), tones::kHighHz) << "above the view";
    double previous = 0;
    // A quarter is exact in binary, so the loop hits 5 itself and the top of the range is compared
    // too.
    for (double y = -4; y <= 5; y += 0.25) {
        EXPECT_GT(toneFrequency(y, r), previous) << y;
        previous = toneFrequency(y, r);
    }
    EXPECT_DOUBLE_EQ(tonePan(-4, r), -1);
    EXPECT_DOUBLE_EQ(tonePan(5, r), 1);
    EXPECT_DOUBLE_EQ(tonePan(0.5, r), 0);
}

TEST(CurveTones, EveryPointOfASmallView)
{
    const ParabolaSeries s = series(-1, -2, 3, -4, 2); // y: -5 0 3 4 3 0 -5
    const AxisRanges v = view(-4, 2, -5, 4);
    const CurveSound sound = curveSound(s, findLandmarks(s), v);
    ASSERT_EQ(sound.tones.size(), 7u);
    EXPECT_DOUBLE_EQ(sound.duration, tones::kDuration);
    // The seven tones share the whole duration equally, and tone j starts where the one before it
    // ends.
    const double each = tones::kDuration / 7;
    for (std::size_t j = 0; j < 7; ++j) {
        const Tone &t = sound.tones[j];
        EXPECT_NEAR(t.start, double(j) * each, 1e-12);
        EXPECT_DOUBLE_EQ(t.duration, each);
        EXPECT_DOUBLE_EQ(t.frequency, toneFrequency(s.y(j), v.y));
        EXPECT_DOUBLE_EQ(t.pan, tonePan(s.x(j), v.x));
        EXPECT_EQ(t.belowZero, s.y(j) < 0) << j;
    }
    // The zeros at x = -3 and x = 1 tick in the middle of their tones.
    ASSERT_EQ(sound.ticks.size(), 2u);
    // x = -3 is point 1, whose tone runs from 1 to 2 shares, so its middle is at 1.5; x = 1 is
    // point 5.
    EXPECT_NEAR(sound.ticks[0].time, 1.5 * each, 1e-12);
    EXPECT_NEAR(sound.ticks[1].time, 5.5 * each, 1e-12);
    EXPECT_DOUBLE_EQ(sound.ticks[0].pan, tonePan(-3, v.x));
}

TEST(CurveTones, SampledEvenlyAtTheWholeRange)
{
    const ParabolaSeries s = series(1, 0, 0, kMin32, kMax32);
    const AxisRanges v = view(kMin32, kMax32, 0, std::ldexp(1.0, 62));
    const CurveSound sound = curveSound(s, findLandmarks(s), v);
    ASSERT_EQ(sound.tones.size(), std::size_t(tones::kMaxTones));
    EXPECT_NEAR(sound.duration, tones::kDuration, 1e-12);
    EXPECT_DOUBLE_EQ(sound.tones.front().pan, -1);
    EXPECT_DOUBLE_EQ(sound.tones.back().pan, tonePan(kMax32, v.x));
    // The first point is x = -2^31, where y = 2^62 is the very top of the view.
    EXPECT_DOUBLE_EQ(sound.tones.front().frequency, tones::kHighHz);
    // Down to the vertex and up again; the one zero ticks in the middle.
    EXPECT_LT(sound.tones[24].frequency, sound.tones[1].frequency);
    EXPECT_LT(sound.tones[26].frequency, sound.tones[48].frequency);
    ASSERT_EQ(sound.ticks.size(), 1u);
    // The sampled points need not hit the vertex in the exact middle, so the tick may be off by
    // the length of one tone.
    EXPECT_NEAR(sound.ticks[0].time, tones::kDuration / 2, tones::kDuration / tones::kMaxTones);
}

TEST(CurveTones, OnlyThePointsInView)
{
    const ParabolaSeries s = series(-1, -2, 3, -4, 2);
    EXPECT_TRUE(curveSound(s, findLandmarks(s), view(10, 20, -5, 4)).tones.empty());
    const CurveSound two = curveSound(s, findLandmarks(s), view(-1.5, 0.5, -5, 4));
    ASSERT_EQ(two.tones.size(), 2u); // x = -1 and x = 0
    // The zeros at -3 and 1 lie outside -1.5..0.5, so they must not tick.
    EXPECT_TRUE(two.ticks.empty());
    const CurveSound step = pointSound(-3, 0, view(-4, 2, -5, 4));
    ASSERT_EQ(step.tones.size(), 1u);
    EXPECT_DOUBLE_EQ(step.duration, tones::kStepDuration);
    EXPECT_EQ(step.ticks.size(), 1u) << "a zero ticks";
    EXPECT_TRUE(pointSound(-4, -5, view(-4, 2, -5, 4)).tones[0].belowZero);
}

} // namespace
} // namespace vizozeda
