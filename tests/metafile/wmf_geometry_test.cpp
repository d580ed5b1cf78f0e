// SPDX-License-Identifier: GPL-3.0-or-later
// Device geometry on its way into records: rounding, cutting to the picture, thinning.

#include "chart_size.h"
#include "wmf_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vizozeda;
using namespace vizozeda::wmfgeometry;

namespace {

// The rows below expect cuts at x = 0 and 565 and at y = 0 and 246, so their numbers hold only
// while this rectangle has those edges. A change of the chart size means working them out again.
const QRectF kPicture(testsupport::kChartClient);
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Points = std::vector<WmfPoint>;

// Half the sum of the cross products of neighbouring corners; the sign tells the turning sense.
// For (10, 10), (50, 10), (50, 40) the terms are -400, 1500 and 100, so the area is 600, and the
// same corners in reverse give -600.
double signedArea(const QPolygonF &p)
{
    double a = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        // The modulo pairs the last corner with the first, which closes the polygon. An empty
        // polygon never gets here, so there is no division by zero.
        const QPointF u = p[i], v = p[(i + 1) % p.size()];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return a / 2;
}

} // namespace

TEST(WmfGeometry, ToLogicalRoundsHalvesAwayAndClamps)
{
    // Halves go away from zero, so 2.5 gives 3 where rounding to even would give 2. The range is
    // symmetric: the lower limit is -32767, not -32768. Infinities land on the limits and a NaN
    // becomes 0.
    const struct
    {
        double value;
        int expected;
    } rows[] = {
        { 0.49, 0 },     { 0.5, 1 },         { -0.5, -1 },   { 2.5, 3 },
        { -2.5, -3 },    { 32767.4, 32767 }, { 1e9, 32767 }, { -1e9, -32767 },
        { kInf, 32767 }, { -kInf, -32767 },  { kNaN, 0 },
    };
    for (const auto &row : rows)
        EXPECT_EQ(toLogical(row.value), row.expected) << row.value;
}

TEST(WmfGeometry, ClipSegmentCutsWhereTheSegmentEntersAndLeaves)
{
    // A cut end moves along the segment, not straight to the edge. From (500, 100) to (700, 120)
    // the right edge is 65/200 of the way, so y is 100 + 0.325 * 20 = 106.5. In the row that
    // misses the corner, the segment reaches x = 565 at y = -51.25, still above the picture,
    // though its bounding box overlaps it.
    const struct
    {
        const char *name;
        QPointF a, b;
        bool kept;
        QPointF cutA, cutB;
    } rows[] = {
        { "inside", { 10, 10 }, { 100, 100 }, true, { 10, 10 }, { 100, 100 } },
        { "leaves through the right",
          { 500, 100 },
          { 700, 120 },
          true,
          { 500, 100 },
          { 565, 106.5 } },
        { "ends a hair beyond the right",
          { 500, 100 },
          { 565.25, 100 },
          true,
          { 500, 100 },
          { 565, 100 } },
        { "leaves through the bottom", { 10, 10 }, { 10, 1e9 }, true, { 10, 10 }, { 10, 246 } },
        { "leaves through the left", { 100, 50 }, { -100, 150 }, true, { 100, 50 }, { 0, 100 } },
        { "leaves through the top", { 100, 50 }, { 200, -50 }, true, { 100, 50 }, { 150, 0 } },
        { "enters from the left", { -100, 150 }, { 100, 50 }, true, { 0, 100 }, { 100, 50 } },
        { "enters from the top", { 150, -50 }, { 100, 50 }, true, { 125, 0 }, { 100, 50 } },
        { "crosses right to left", { 700, 100 }, { -100, 100 }, true, { 565, 100 }, { 0, 100 } },
        { "crosses corner to corner", { -100, -100 }, { 700, 700 }, true, { 0, 0 }, { 246, 246 } },
        { "along the left edge", { 0, -10 }, { 0, 300 }, true, { 0, 0 }, { 0, 246 } },
        { "a point inside", { 5, 5 }, { 5, 5 }, true, { 5, 5 }, { 5, 5 } },
        { "passes the corner outside", { 600, 0 }, { 700, 100 }, false, {}, {} },
        { "beside the left edge", { -10, 0 }, { -10, 100 }, false, {}, {} },
        { "misses the top right corner", { 500, -100 }, { 700, 50 }, false, {}, {} },
        { "a point outside", { -5, 5 }, { -5, 5 }, false, {}, {} },
    };
    for (const auto &row : rows) {
        // clipSegment moves the ends in place, so it is given copies and the row stays as written.
        QPointF a = row.a, b = row.b;
        ASSERT_EQ(clipSegment(a, b, kPicture), row.kept) << row.name;
        // The ends of a rejected segment are not compared, so the empty cuts in those rows promise
        // nothing about what the call leaves in them.
        if (!row.kept)
            continue;
        // The cuts come from floating-point division, hence a tolerance instead of equality.
        EXPECT_NEAR(a.x(), row.cutA.x(), 1e-9) << row.name;
        EXPECT_NEAR(a.y(), row.cutA.y(), 1e-9) << row.name;
        EXPECT_NEAR(b.x(), row.cutB.x(), 1e-9) << row.name;
        EXPECT_NEAR(b.y(), row.cutB.y(), 1e-9) << row.name;
    }
}

TEST(WmfGeometry, ClipPolygonKeepsWhatIsInsideAndTheWinding)
{
    // In the row over two edges the slanted side follows y = (1000 - x) / 10, so it meets the
    // right edge at 43.5 and the left edge at 100, and the triangle becomes a four-cornered shape.
    const struct
    {
        const char *name;
        QPolygonF polygon;
        QPolygonF expected;
    } rows[] = {
        { "inside", QPolygonF({ { 10, 10 }, { 50, 10 }, { 50, 40 } }),
          QPolygonF({ { 10, 10 }, { 50, 10 }, { 50, 40 } }) },
        { "over the right edge", QPolygonF({ { 500, 10 }, { 600, 10 }, { 600, 40 }, { 500, 40 } }),
          QPolygonF({ { 500, 10 }, { 565, 10 }, { 565, 40 }, { 500, 40 } }) },
        { "a hair over the right edge",
          QPolygonF({ { 500, 10 }, { 565.25, 10 }, { 565.25, 40 }, { 500, 40 } }),
          QPolygonF({ { 500, 10 }, { 565, 10 }, { 565, 40 }, { 500, 40 } }) },
        { "a hair beyond every edge",
          QPolygonF({ { -0.25, -0.25 }, { 565.25, -0.25 }, { 565.25, 246.25 }, { -0.25, 246.25 } }),
          QPolygonF({ { 0, 0 }, { 565, 0 }, { 565, 246 }, { 0, 246 } }) },
        { "over two edges", QPolygonF({ { -100, 0 }, { 1000, 0 }, { -100, 110 } }),
          QPolygonF({ { 0, 0 }, { 565, 0 }, { 565, 43.5 }, { 0, 100 } }) },
        { "round the whole picture",
          QPolygonF({ { -10, -10 }, { 600, -10 }, { 600, 300 }, { -10, 300 } }),
          QPolygonF({ { 0, 0 }, { 565, 0 }, { 565, 246 }, { 0, 246 } }) },
        { "beyond", QPolygonF({ { 600, 10 }, { 700, 10 }, { 700, 40 } }), QPolygonF() },
    };
    for (const auto &row : rows) {
        const QPolygonF out = clipPolygon(row.polygon, kPicture);
        // The sizes must agree before the loop below, which uses one index for both polygons.
        ASSERT_EQ(out.size(), row.expected.size()) << row.name;
        // The same corners, starting anywhere, in the same turning sense.
        const qsizetype shift = row.expected.isEmpty() ? 0 : out.indexOf(row.expected[0]);
        // indexOf gives -1 when the first expected corner is missing; stopping here keeps that
        // from becoming a negative index.
        ASSERT_GE(shift, 0) << row.name;
        for (qsizetype i = 0; i < out.size(); ++i) {
            // If the first expected corner sits at index 3 of four, corner 2 is read from (2 + 3)
            // % 4 = 1.
            const QPointF got = out[(i + shift) % out.size()], want = row.expected[i];
            EXPECT_NEAR(got.x(), want.x(), 1e-9) << row.name << " corner " << i;
            EXPECT_NEAR(got.y(), want.y(), 1e-9) << row.name << " corner " << i;
        }
        if (!out.isEmpty()) {
            // The product is positive only if neither area is zero and both have the same sign.
            // This holds the result against the input itself, not against the corners written in
            // the row.
            EXPECT_GT(signedArea(out) * signedArea(row.polygon), 0) << row.name;
        }
    }
}

TEST(WmfGeometry, StrokeRunsSplitWhereTheLineLeavesOrIsNotFinite)
{
    const struct
    {
        const char *name;
        QPolygonF points;
        bool closed;
        // One list for each unbroken run. A line that leaves and comes back gives two, so nothing
        // is drawn along the edge between the exit at (565, 10) and the return at (565, 50). No
        // lists means nothing to stroke.
        std::vector<Points> expected;
    } rows[] = {
        { "inside, thinned",
          QPolygonF({ { 10, 10 }, { 20, 10 }, { 30, 10 }, { 30, 20 } }),
          false,
          { { { 10, 10 }, { 30, 10 }, { 30, 20 } } } },
        { "out and back in",
          QPolygonF({ { 500, 10 }, { 700, 10 }, { 700, 50 }, { 500, 50 } }),
          false,
          { { { 500, 10 }, { 565, 10 } }, { { 565, 50 }, { 500, 50 } } } },
        { "past a point that is not finite",
          QPolygonF({ { 10, 10 }, { 20, 20 }, { kNaN, 5 }, { 30, 30 }, { 40, 30 } }),
          false,
          { { { 10, 10 }, { 20, 20 } }, { { 30, 30 }, { 40, 30 } } } },
        { "closed",
          QPolygonF({ { 10, 10 }, { 50, 10 }, { 50, 40 } }),
          true,
          { { { 10, 10 }, { 50, 10 }, { 50, 40 }, { 10, 10 } } } },
        { "a U-turn is kept",
          QPolygonF({ { 10, 10 }, { 50, 10 }, { 20, 10 } }),
          false,
          { { { 10, 10 }, { 50, 10 }, { 20, 10 } } } },
        { "shorter than a unit",
          QPolygonF(QList<QPointF> { { 10, 10 }, { 10.2, 10.1 } }),
          false,
          {} },
        { "wholly beyond", QPolygonF(QList<QPointF> { { 600, 10 }, { 700, 10 } }), false, {} },
    };
    // Thinning drops (20, 10) because it lies on the way from (10, 10) to (30, 10). In the U-turn
    // (50, 10) is on the same straight line too, but without it the stroke would end at 20.
    for (const auto &row : rows)
        EXPECT_EQ(strokeRuns(row.points, row.closed, kPicture), row.expected) << row.name;
}

TEST(WmfGeometry, RectCornersAreCutToThePicture)
{
    // The corners are rounded, not the size: 10.4 + 20.2 = 30.6 becomes 31, so a width of 20.2
    // comes out as 21. A rectangle of no width on the edge still counts as inside.
    const struct
    {
        const char *name;
        QRectF rect;
        Points expected;
    } rows[] = {
        { "inside", QRectF(45, 29, 1, 173), { { 45, 29 }, { 46, 202 } } },
        { "given from the far corner", QRectF(46, 202, -1, -173), { { 45, 29 }, { 46, 202 } } },
        { "over the bottom right", QRectF(500, 200, 100, 100), { { 500, 200 }, { 565, 246 } } },
        { "rounded", QRectF(10.4, 10.6, 20.2, 5), { { 10, 11 }, { 31, 16 } } },
        { "no width, on the edge", QRectF(565, 10, 0, 5), { { 565, 10 }, { 565, 15 } } },
        { "beyond", QRectF(600, 10, 10, 10), {} },
        { "not finite", QRectF(10, 10, kInf, 10), {} },
    };
    for (const auto &row : rows)
        EXPECT_EQ(rectCorners(row.rect, kPicture), row.expected) << row.name;
}

TEST(WmfGeometry, ClosedPointsDropTheClosingRepeat)
{
    // A QPolygonF made from a rectangle has five points, the last repeating the first; four are
    // expected back.
    EXPECT_EQ(closedPoints(QPolygonF(QRectF(1, 2, 3, 4))),
              (Points { { 1, 2 }, { 4, 2 }, { 4, 6 }, { 1, 6 } }));
    // All three points round to (1, 1), so repeats made by the rounding go as well.
    EXPECT_EQ(closedPoints(QPolygonF({ { 1, 1 }, { 1.2, 1.1 }, { 0.9, 1 } })),
              (Points { { 1, 1 } }));
}
