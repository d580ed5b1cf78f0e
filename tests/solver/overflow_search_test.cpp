// SPDX-License-Identifier: GPL-3.0-or-later
#include "overflow_search.h"
#include "parabola_points.h"
#include "parse_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

using vizozeda::firstOverflowingX;
using vizozeda::ParabolaPoints;

namespace {

std::optional<std::int64_t> bruteForce(double a, double b, double c, std::int64_t from,
                                       std::int64_t to)
{
    for (std::int64_t x = from; x <= to; ++x) {
        if (std::isinf(ParabolaPoints::yAt(a, b, c, x)))
            return x;
    }
    return std::nullopt;
}

struct Case
{
    const char *name;
    double a, b, c;
    std::int64_t from, to;
};

// Half an ulp above DBL_MAX is where a stored value becomes infinite.
const double kHalfUlpAtMax = std::ldexp(1.0, 970);

const Case kCrafted[] = {
    { "A near DBL_MAX / x^2", DBL_MAX / 1e10, 0, 0, -200000, 200000 },
    { "A near DBL_MAX / x^2, shifted", DBL_MAX / 1e10, 1e290, -1e300, -50000, 200000 },
    { "C = DBL_MAX with tiny A", 1e-300, kHalfUlpAtMax / 50000, DBL_MAX, -100000, 100000 },
    { "C = -DBL_MAX, falling", 1e-300, kHalfUlpAtMax / 50000, -DBL_MAX, -100000, 100000 },
    { "huge B", 1, DBL_MAX, 0, -10, 10 },
    { "huge B, only x = 0 and 1 finite", 1, DBL_MAX, 0, 0, 10 },
    { "huge B, negative", 1, -DBL_MAX, 0, -1, 10 },
    // The vertex just beyond -DBL_MAX: only a band around it overflows.
    { "vertex band", 3e286, -6e289, -DBL_MAX + 1e292, 0, 3000 },
    { "vertex band, downward", -3e286, 6e289, DBL_MAX - 1e292, 0, 3000 },
    { "near the top of the range", DBL_MAX / 4.6e18, 0, 0, INT32_MAX - 100000, INT32_MAX },
    { "near the bottom of the range", DBL_MAX / 4.6e18, 1e280, 0, INT32_MIN, INT32_MIN + 100000 },
    // 64A is finite, 81A is not: the first overflow is at x = 9, the first point past the
    // points checked one by one around the vertex at 0.
    { "first overflow just past the vertex", DBL_MAX / 70, 0, 0, 0, 100 },
    { "no overflow", 1, 2, 3, -100000, 100000 },
    { "empty", 1, 2, 3, 5, 4 },
};

TEST(FirstOverflowingX, CraftedCasesMatchBruteForce)
{
    for (const Case &c : kCrafted) {
        SCOPED_TRACE(c.name);
        const auto expected = bruteForce(c.a, c.b, c.c, c.from, c.to);
        EXPECT_EQ(firstOverflowingX(c.a, c.b, c.c, c.from, c.to), expected);
    }
    // A few crafted cases must really overflow inside the range, not at its start.
    const auto inside = firstOverflowingX(DBL_MAX / 1e10, 1e290, -1e300, -50000, 200000);
    ASSERT_TRUE(inside.has_value());
    EXPECT_GT(*inside, 0);
    EXPECT_EQ(firstOverflowingX(DBL_MAX / 70, 0, 0, 0, 100), 9);
    const auto band = firstOverflowingX(3e286, -6e289, -DBL_MAX + 1e292, 0, 3000);
    ASSERT_TRUE(band.has_value());
    EXPECT_GT(*band, 0);
}

TEST(FirstOverflowingX, RandomCasesMatchBruteForce)
{
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<std::int64_t> start(INT32_MIN, INT32_MAX - 2000);
    std::bernoulli_distribution flip(0.5);
    // Generated in extended precision, as the pass computes, so every target draws the same cases.
    const vizozeda::Extended max = DBL_MAX;
    const vizozeda::Extended justAboveOne = vizozeda::textToExtended("1.0000000000000001", ".");
    const vizozeda::Extended picoUnit = vizozeda::textToExtended("1e-12", ".");
    int overflowsInside = 0;
    for (int i = 0; i < 3000; ++i) {
        // Small and large x alike, with a crossing of the double range near x0 in the range.
        const std::int64_t from = i % 3 == 0 ? -1000 : start(random);
        const std::int64_t to = from + 2000;
        const double x0 = double(from + std::int64_t(random() % 2001));
        const double sign = flip(random) ? 1 : -1;
        double a = 0, b = 0, c = 0;
        switch (i % 4) {
        case 0: // quadratic term, with some linear and constant terms
            a = sign * DBL_MAX / (x0 * x0 + 1)
                * (1 + (unit(random) - 0.5) * 4000 / (std::fabs(x0) + 1));
            b = (unit(random) - 0.5) * DBL_MAX / (std::fabs(x0) + 1) * 1e-7;
            c = (unit(random) - 0.5) * DBL_MAX * 1e-7;
            break;
        case 1: // linear term on top of a constant near the end of the range
            a = sign * 1e-300;
            c = (flip(random) ? 1 : -1) * DBL_MAX * unit(random);
            b = ((sign * max * justAboveOne - c) / x0).toDouble();
            break;
        default: { // vertex at x0 just beyond the double range: a band of x overflows
            const double k = 1e-3 + unit(random) * 0.9;
            const vizozeda::Extended t = k * picoUnit * unit(random);
            a = sign * DBL_MAX * k / (x0 * x0 + 1);
            b = -2 * a * x0;
            c = (-sign * (max * (1 + t) - std::fabs(a) * x0 * x0)).toDouble();
            break;
        }
        }
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || a == 0)
            continue;
        const auto expected = bruteForce(a, b, c, from, to);
        if (expected && *expected > from)
            ++overflowsInside;
        ASSERT_EQ(firstOverflowingX(a, b, c, from, to), expected)
                << "a=" << a << " b=" << b << " c=" << c << " from=" << from;
    }
    // The generator must produce boundaries inside ranges, or the test proves little.
    EXPECT_GT(overflowsInside, 300);
}

} // namespace
