// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_forms.h"
#include "exact_text.h"
#include "parse_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using vizozeda::ExactEquation;
using vizozeda::Integer;
using vizozeda::Natural;
using vizozeda::Surd;

namespace {

// Checks the exact results of quadratic equations, from typed coefficient texts to the strings
// shown and spoken. Texts pass through typedValue into ExactEquation::fromTyped, which refuses
// coefficients that are too long or too large. The equation then hands out Surd values, and
// exactForm, exactDecimal or plusMinusForm turns those into a Phrase. The shown helpers fold an
// absent value or phrase into "-", so a table can state either outcome as a plain string. Random
// roots are proved by integer arithmetic, and the remaining tests build values directly to check
// the text alone.
std::optional<ExactEquation> typed(const std::string &a, const std::string &b, const std::string &c,
                                   std::string_view separator = ".")
{
    return ExactEquation::fromTyped(vizozeda::typedValue(a, separator),
                                    vizozeda::typedValue(b, separator),
                                    vizozeda::typedValue(c, separator));
}

// Numbers read as they stand, with a true minus: the rules of speech are the interface's.
std::string speak(std::string_view number)
{
    return vizozeda::withTrueMinus(number);
}

std::string shown(const std::optional<vizozeda::Phrase> &phrase)
{
    return phrase ? phrase->shown : "-";
}

std::string shown(const std::optional<Surd> &value, std::string_view separator = ".")
{
    // A "-" does not tell which step gave nothing: the Surd may be absent, or exactForm may have
    // declined to write it.
    return value ? shown(vizozeda::exactForm(*value, separator, speak)) : "-";
}

TEST(ExactForms, FromTheTypedCoefficients)
{
    struct Case
    {
        const char *a, *b, *c;
        // The ± form, x1 and x2 follow the sign before √D, not the size of the roots. For -2, 0, 3
        // the minus sign gives −2√6 / −4 = √6 / 2, so x1 is the larger root there.
        const char *d, *sqrtD, *both, *x1, *x2, *x0, *y0;
    };
    // "-": no exact form.
    const Case cases[] = {
        { "1", "2", "-3", "16", "4", "-", "−3", "1", "−1", "−4" },
        { "7", "-8", "1", "36", "6", "-", "1/7", "1", "4/7", "−9/7" },
        { "1", "1", "-3", "13", "√13", "(−1 ± √13) / 2", "(−1 − √13) / 2", "(−1 + √13) / 2", "−0.5",
          "−3.25" },
        { "1", "0", "-2", "8", "2√2", "±√2", "−√2", "√2", "0", "−2" },
        { "-2", "0", "3", "24", "2√6", "±√6 / 2", "√6 / 2", "−√6 / 2", "0", "3" },
        { "3", "2", "-2", "28", "2√7", "(−1 ± √7) / 3", "(−1 − √7) / 3", "(−1 + √7) / 3", "−1/3",
          "−7/3" },
        // Decimals: the power of ten cancels in the roots and stays in D and √D.
        { "0.5", "0", "-0.04", "0.08", "√2 / 5", "±√2 / 5", "−√2 / 5", "√2 / 5", "0", "−0.04" },
        { "0.1", "0.3", "0.2", "0.01", "0.1", "-", "−2", "−1", "−1.5", "−0.025" },
        { "1", "0.2", "0.01", "0", "-", "-", "−0.1", "−0.1", "−0.1", "0" },
        { "1", "0", "1", "−4", "-", "-", "-", "-", "0", "1" },
        { "1e300", "0", "-4e300", "1.6E601", "4E300", "-", "−2", "2", "0", "−4E300" },
        { "1", "0", "-3e40", "1.2E41", "200000000000000000000√3", "±100000000000000000000√3",
          "−100000000000000000000√3", "100000000000000000000√3", "0", "−3E40" },
        // D = 65537 · 65539 · 65543, three primes beyond the trial division: no form is sure.
        { "1", "0", "-70380555845637.25", "281522223382549", "-", "-", "-", "-", "0",
          "−70380555845637.25" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + ", " + c.b + ", " + c.c);
        const std::optional<ExactEquation> e = typed(c.a, c.b, c.c);
        ASSERT_TRUE(e);
        EXPECT_EQ(shown(vizozeda::exactDecimal(e->discriminant(), ".", speak)), c.d);
        // A zero D is expected as "-" here although its roots exist: 1, 0.2, 0.01 has both roots
        // at −0.1.
        EXPECT_EQ(shown(e->squareRootOfD()), c.sqrtD);
        // A negative D has no root, so the optional is tested before it is dereferenced. Rational
        // roots do reach plusMinusForm, and the table expects no ± form for them.
        const std::optional<Surd> second = e->root(true);
        EXPECT_EQ(second ? shown(vizozeda::plusMinusForm(*second, speak)) : "-", c.both);
        EXPECT_EQ(shown(e->root(false)), c.x1);
        EXPECT_EQ(shown(e->root(true)), c.x2);
        EXPECT_EQ(shown(e->vertexX()), c.x0);
        EXPECT_EQ(shown(e->vertexY()), c.y0);
    }
    // With a comma as separator, 2,5x² − 5x + 1 has the sum 5 / 2.5 = 2, the product 1 / 2.5 = 0.4
    // and y0 = 1 − 25 / 10 = −1.5. The linear root leaves out a: −1 / −5 = 0.2.
    const std::optional<ExactEquation> e = typed("2,5", "-5", "1", ",");
    ASSERT_TRUE(e);
    EXPECT_EQ(shown(e->sumOfRoots(), ","), "2");
    EXPECT_EQ(shown(e->productOfRoots(), ","), "0,4");
    EXPECT_EQ(shown(e->linearRoot(), ","), "0,2");
    EXPECT_EQ(shown(e->vertexY(), ","), "−1,5");
}

TEST(ExactForms, OnlyFromCoefficientsThatCanGiveShortForms)
{
    const std::string forty(40, '7');
    EXPECT_TRUE(typed(forty, "1", "1"));
    // The limit is 40 significant digits, wherever the decimal point stands: the 41st is refused
    // here and after "0." below.
    EXPECT_FALSE(typed(forty + "1", "1", "1"));
    EXPECT_FALSE(typed("1", "0." + forty + "1", "1"));
    // Trailing and leading zeros are no digits of the value.
    EXPECT_TRUE(typed("1", "000" + forty + "000", "1"));
    EXPECT_TRUE(typed("1e399", "1", "1")); // 0.1 x 10^400
    EXPECT_FALSE(typed("1e400", "1", "1"));
    // The bound is the same on the small side: 1e-401 is 0.1 x 10^-400 and passes, while 1e-402
    // needs 10^-401.
    EXPECT_TRUE(typed("1e-401", "1", "1"));
    EXPECT_FALSE(typed("1e-402", "1", "1"));
    // A zero coefficient has no exponent to bound.
    EXPECT_TRUE(typed("1", "0e999999", "0"));
}

// (p + q·√r) / d solves a·x² + b·x + c = 0 exactly when a·(p² + q²·r) + b·p·d + c·d² = 0 and
// q·(2·a·p + b·d) = 0.
::testing::AssertionResult solves(const Surd &x, const Integer &a, const Integer &b,
                                  const Integer &c)
{
    const Integer d(x.d);
    const Integer r(x.r);
    // Both sums are the equation multiplied by d², which keeps everything in integers. For 1, 1,
    // -3 and (−1 + √13) / 2 this one is (1 + 13) − 2 − 12 = 0.
    const Integer rational = a * (x.p * x.p + x.q * x.q * r) + b * x.p * d + c * d * d;
    // With q = 0 this vanishes whatever p and d are, so a rational root is judged by the first sum
    // alone.
    const Integer irrational = x.q * (Integer::fromInt(2) * a * x.p + b * d);
    if (!rational.isZero() || !irrational.isZero())
        return ::testing::AssertionFailure() << "not a root";
    // The integer discriminants tested reach at most 400² + 4 · 400 · 400 = 800000, so squares up
    // to a million cover their radicands. A radicand of 12 fails at f = 2, and one of 0 would fail
    // too, so rational roots must carry a nonzero one.
    for (std::uint64_t f = 2; f * f <= 1'000'000; ++f) {
        // A fresh copy for each square, so that every division starts from the whole radicand.
        Natural rest = x.r;
        if (rest.divideSmall(static_cast<std::uint32_t>(f * f)) == 0)
            return ::testing::AssertionFailure() << "radicand divisible by " << f * f;
    }
    return ::testing::AssertionSuccess();
}

double approximate(const Surd &x)
{
    const auto value = [](const Natural &n) { return std::stod(n.decimalText()); };
    const double p = (x.p.negative ? -1 : 1) * value(x.p.magnitude);
    const double q = (x.q.negative ? -1 : 1) * value(x.q.magnitude);
    return (p + q * std::sqrt(value(x.r))) / value(x.d);
}

// Random equations with small integer and two-place decimal coefficients: every exact root
// solves the equation, with a square-free radicand, and is the quadratic formula's root.
TEST(ExactForms, RootsSolveTheEquation)
{
    // The seed fixes the engine's stream, but the standard leaves the distribution's algorithm to
    // the library, so the drawn coefficients may differ between platforms.
    std::mt19937_64 random(27);
    std::uniform_int_distribution<int> coefficient(-400, 400);
    int irrational = 0, rational = 0;
    for (int i = 0; i < 3000; ++i) {
        const int ia = coefficient(random), ib = coefficient(random), ic = coefficient(random);
        if (ia == 0)
            continue;
        // Hundredths in one case of two.
        const bool hundredths = i % 2 == 0;
        const auto text = [hundredths](int v) {
            return hundredths ? std::to_string(v) + "e-2" : std::to_string(v);
        };
        const std::optional<ExactEquation> e = typed(text(ia), text(ib), text(ic));
        ASSERT_TRUE(e);
        const double da = ia, db = ib, dc = ic;
        // Exact in double, since the integers stay within 800000; even the zero case can be
        // compared without a tolerance. Hundredths scale D by 10^-4, which keeps its sign.
        const double disc = db * db - 4 * da * dc;
        ASSERT_EQ(e->discriminantSign(), disc > 0 ? 1 : (disc < 0 ? -1 : 0));
        if (disc < 0)
            continue;
        for (const bool plus : { false, true }) {
            const std::optional<Surd> root = e->root(plus);
            ASSERT_TRUE(root); // discriminants this small are always factored
            SCOPED_TRACE(text(ia) + " " + text(ib) + " " + text(ic));
            // The plain integers serve for the hundredths as well: dividing all three coefficients
            // by 100 leaves the roots unchanged.
            EXPECT_TRUE(solves(*root, Integer::fromInt(ia), Integer::fromInt(ib),
                               Integer::fromInt(ic)));
            const double expected = (-db + (plus ? 1 : -1) * std::sqrt(disc)) / (2 * da);
            // The tolerance is absolute near zero and relative for large roots, as −b and √D can
            // cancel in both double computations.
            EXPECT_NEAR(approximate(*root), expected, 1e-9 * (1 + std::fabs(expected)));
            (root->isRational() ? rational : irrational)++;
        }
    }
    // Guards against a run that hardly meets one of the two kinds of root and would pass without
    // testing it.
    EXPECT_GT(rational, 50);
    EXPECT_GT(irrational, 1000);
}

TEST(ExactText, ShortFormsOnly)
{
    // 1/3 · 10^−37 as a fraction is 1/3 and 38 digits.
    const Surd third = vizozeda::makeRational(Integer::fromInt(1), Integer::fromInt(3));
    EXPECT_EQ(shown(third), "1/3");
    Natural big(1);
    big.multiplyByPowerOfTen(37);
    const Surd long1 =
            vizozeda::makeRational(Integer::fromInt(1), Integer(big) * Integer::fromInt(3));
    EXPECT_EQ(shown(long1), "1/30000000000000000000000000000000000000"); // 40 characters
    // One more zero makes the denominator 39 digits and the text 41 characters, one past the
    // longest form accepted.
    big.multiplyByPowerOfTen(1);
    const Surd long2 =
            vizozeda::makeRational(Integer::fromInt(1), Integer(big) * Integer::fromInt(3));
    EXPECT_EQ(shown(long2), "-");
    // Terminating decimals laid out as the number texts lay theirs out, with all their digits.
    EXPECT_EQ(shown(vizozeda::makeRational(Integer::fromInt(-1), Integer::fromInt(160000))),
              "−6.25E−6");
    // 1024 is 2^10, so the fraction terminates after exactly ten decimals.
    EXPECT_EQ(
            shown(vizozeda::makeRational(Integer::fromInt(123456789), Integer::fromInt(1024)), ","),
            "120563,2705078125");
    // Counted in characters, not bytes: "−" and "√" are three bytes each.
    EXPECT_EQ(vizozeda::characterCount("(−1 ± √13) / 2"), 14u);
}

TEST(ExactText, SpokenForms)
{
    // The phrase is dereferenced unchecked, so use this only with values that have an exact form.
    const auto spoken = [](const Surd &value) {
        return vizozeda::exactForm(value, ",", speak)->spoken;
    };
    // r must not be negative: the cast to unsigned would turn it into a huge radicand.
    const auto surd = [](int p, int q, int r, int d) {
        return vizozeda::makeSurd(Integer::fromInt(p), Integer::fromInt(q),
                                  Natural(std::uint64_t(r)), Integer::fromInt(d));
    };
    EXPECT_EQ(spoken(surd(1, 0, 1, 7)), "1 делить на 7");
    // −3/2 terminates and is read as a decimal, while 1/7 above does not and is read as a
    // division.
    EXPECT_EQ(spoken(surd(-3, 0, 1, 2)), "−1,5");
    // The comma before the divisor makes it apply to the whole sum; a single term, as in the next
    // case, goes without.
    EXPECT_EQ(spoken(surd(-1, 1, 13, 2)), "−1 плюс корень из 13, делить на 2");
    EXPECT_EQ(spoken(surd(0, -1, 2, 5)), "минус корень из 2 делить на 5");
    EXPECT_EQ(spoken(surd(0, 2, 2, 1)), "2 корня из 2");
    EXPECT_EQ(spoken(surd(0, 5, 3, 1)), "5 корней из 3");
    EXPECT_EQ(spoken(surd(0, 21, 3, 1)), "21 корень из 3");
    // The noun follows Russian number agreement: 21 takes the singular, but 11 takes the same form
    // as 5 although it also ends in 1.
    EXPECT_EQ(spoken(surd(0, 11, 3, 1)), "11 корней из 3");
    EXPECT_EQ(vizozeda::plusMinusForm(surd(-1, 1, 13, 2), speak)->spoken,
              "−1 плюс минус корень из 13, делить на 2");
}

TEST(ExactText, TrueMinus)
{
    // Both the leading sign and the exponent's are replaced, and the decimal comma stays.
    EXPECT_EQ(vizozeda::withTrueMinus("-1,5E-7"), "−1,5E−7");
}

} // namespace
