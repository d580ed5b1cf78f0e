// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_arithmetic.h"

#include <gtest/gtest.h>

#include <string>

using vizozeda::Integer;
using vizozeda::Natural;
using vizozeda::Surd;

namespace {

// Builds the value digit by digit: "42" becomes (0 * 10 + 4) * 10 + 2. The text must hold decimal
// digits only, since nothing here checks for a sign or a space.
Natural natural(const std::string &digits)
{
    Natural value;
    for (const char digit : digits)
        value.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
    return value;
}

Integer integer(std::int64_t value)
{
    return Integer::fromInt(value);
}

// The sign is printed whatever the magnitude, so a negative zero would show as "-0" and fail the
// comparison with "0".
std::string text(const Integer &value)
{
    return std::string(value.negative ? "-" : "") + value.magnitude.decimalText();
}

// The values below were worked out with Python's integers.
TEST(Natural, DividesWithAQuotientOfAnySize)
{
    struct Case
    {
        const char *dividend, *divisor, *quotient, *remainder;
    };
    // The short rows cover a dividend smaller than the divisor, a zero dividend, and 2^32, the
    // first value that needs more than 32 bits.
    const Case cases[] = {
        { "10000000000000000000012345678901234567890", "987654321987654321",
          "10124999989748437510265", "636563824525462825" },
        // 2^200 + 7 by 2^100 + 3: the first estimate of each digit falls short.
        { "1606938044258990275541962092341162602522202993782792835301383",
          "1267650600228229401496703205379", "1267650600228229401496703205373", "16" },
        { "369988485035126972924700782451696644186473100389722973815184405301748249", "7",
          "52855497862160996132100111778813806312353300055674710545026343614535464", "1" },
        { "5", "7", "0", "5" },
        { "0", "3", "0", "0" },
        { "4294967296", "4294967296", "1", "0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dividend);
        // divideWhole returns the quotient and leaves the remainder in the number it is called on,
        // so the two checks must stay in this order.
        Natural rest = natural(c.dividend);
        EXPECT_EQ(rest.divideWhole(natural(c.divisor)).decimalText(), c.quotient);
        EXPECT_EQ(rest.decimalText(), c.remainder);
    }
    // Nine-digit groups with their zeros.
    EXPECT_EQ(natural("1000000000000000001").decimalText(), "1000000000000000001");
}

TEST(Natural, SquareRootIsTheFloor)
{
    // 15, 16 and 17 step across a perfect square. The last row is the exact square of 2^64 + 13,
    // so its root itself does not fit in 64 bits.
    const std::pair<const char *, const char *> cases[] = {
        { "0", "0" },
        { "1", "1" },
        { "2", "1" },
        { "3", "1" },
        { "4", "2" },
        { "15", "3" },
        { "16", "4" },
        { "17", "4" },
        { "100000000000000000000000000000000000000005", "316227766016837933199" },
        { "340282366920938463942989953348216553641", "18446744073709551629" },
    };
    for (const auto &[n, root] : cases)
        EXPECT_EQ(vizozeda::squareRoot(natural(n)).decimalText(), root) << n;
}

TEST(Integer, SignedSumsAndProducts)
{
    EXPECT_EQ(text(integer(5) + integer(-8)), "-3");
    EXPECT_EQ(text(integer(-5) + integer(8)), "3");
    EXPECT_EQ(text(integer(-5) - integer(-5)), "0");
    EXPECT_FALSE((integer(-5) - integer(-5)).negative); // no negative zero
    EXPECT_EQ(text(integer(-4) * integer(6)), "-24");
    EXPECT_EQ(text(integer(-4) * integer(0)), "0");
    EXPECT_FALSE((integer(-4) * integer(0)).negative);
    // The magnitude 2^63 has no positive counterpart in int64_t, so negating the value in that
    // type would overflow.
    EXPECT_EQ(text(integer(INT64_MIN)), "-9223372036854775808");
    EXPECT_EQ(
            vizozeda::gcd(natural("1606938044258990275541962092341162602522202993782792835301383"),
                          natural("7"))
                    .decimalText(),
            "1");
    EXPECT_EQ(vizozeda::gcd(Natural(84), Natural(36)).decimalText(), "12");
    // With a zero operand the divisor is the other number.
    EXPECT_EQ(vizozeda::gcd(Natural(0), Natural(36)).decimalText(), "36");
}

TEST(SplitSquare, SquareAndSquareFreePart)
{
    struct Case
    {
        const char *n, *square, *rest;
        bool certain;
    };
    // In every row n = square² · rest. For the long one the square is 2^30 · 5 · 7 and one 3 and
    // one 7 are left over, which makes 21. Where certain is false, the rest is handed back whole
    // and may still hide a square.
    const Case cases[] = {
        { "8", "2", "2", true },
        { "72", "6", "2", true },
        { "1", "1", "1", true },
        { "13", "1", "13", true },
        // 2^60 · 3 · 5² · 7³
        { "29658905706011138457600", "37580963840", "21", true },
        // Primes beyond the trial division: their square is found by its root, and a product
        // of two below 2^48 is square-free; three of them reach 2^48 and are not known to be.
        { "4295098369", "65537", "1", true }, // 65537²
        { "4295229443", "1", "4295229443", true }, // 65537 · 65539
        { "281522223382549", "1", "281522223382549", false }, // 65537 · 65539 · 65543
        { "1126088893530196", "2", "281522223382549", false }, // 2² · the same
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const vizozeda::SquareSplit split = vizozeda::splitSquare(natural(c.n));
        EXPECT_EQ(split.square.decimalText(), c.square);
        EXPECT_EQ(split.rest.decimalText(), c.rest);
        EXPECT_EQ(split.certain, c.certain);
    }
}

TEST(Surd, LowestTermsWithAPositiveDenominator)
{
    struct Case
    {
        // The value is (p + q√r) / d.
        std::int64_t p, q, r, d;
        const char *expected; // p q r d after reduction
        int sign;
    };
    // Squares move out of the root before the common factor goes: (3 + 5√1) / 6 turns into 8/6 and
    // then 4/3, with q = 0 and r = 1. Zero has the single form 0 0 1 1, whatever its denominator
    // was.
    const Case cases[] = {
        { -2, 4, 13, 2, "-1 2 13 1", 1 },
        { 6, -4, 2, -8, "-3 2 2 4", -1 }, // (6 − 4√2) / −8 = (−3 + 2√2) / 4 < 0
        { 3, 5, 1, 6, "4 0 1 3", 1 }, // √1 is rational: (3 + 5) / 6 = 4/3
        { 0, -3, 5, 9, "0 -1 5 3", -1 },
        { 0, 0, 1, -7, "0 0 1 1", 0 },
        { -7, 5, 2, 1, "-7 5 2 1", 1 }, // 5√2 ≈ 7.07 > 7
        { -7, 4, 3, 1, "-7 4 3 1", -1 }, // 4√3 ≈ 6.93 < 7
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // The cast to unsigned is good only for r of zero or more, which all the rows keep to.
        const Surd s = vizozeda::makeSurd(integer(c.p), integer(c.q), Natural(std::uint64_t(c.r)),
                                          integer(c.d));
        EXPECT_EQ(text(s.p) + " " + text(s.q) + " " + s.r.decimalText() + " " + s.d.decimalText(),
                  c.expected);
        // The last two rows are close calls that squares settle: 5² · 2 = 50 is above 7² = 49, and
        // 4² · 3 = 48 is below it.
        EXPECT_EQ(s.sign(), c.sign);
    }
}

} // namespace
