// SPDX-License-Identifier: GPL-3.0-or-later
#include "fails_with.h"
#include "failure.h"
#include "fake_window.h"
#include "solving_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using vizozeda::Caption;
using vizozeda::Field;
using vizozeda::SolveCount;
using vizozeda::solvingPass;

namespace {

const std::string kNoZeros = "Нулей нет!";

class SolvingPass : public ::testing::Test
{
protected:
    void SetUp() override { SolveCount = 5; }

    void setCoefficients(const char *a, const char *b, const char *c)
    {
        window.set(Field::Edit1, a);
        window.set(Field::Edit2, b);
        window.set(Field::Edit3, c);
    }
    void setRange(const char *minX, const char *maxX)
    {
        window.set(Field::Edit8, minX);
        window.set(Field::Edit7, maxX);
    }
    // Runs the pass expecting a failure of type E with this message; failedField is then the
    // field it carries.
    template<typename E>
    void expectFailure(const std::string &message, std::string_view separator = ".")
    {
        failedField.reset();
        const auto pass = [&] {
            try {
                solvingPass(window, separator);
            } catch (const vizozeda::Failure &failure) {
                failedField = failure.field();
                throw;
            }
        };
        EXPECT_TRUE(failsWith<E>(pass, message));
        EXPECT_EQ(window.m_repaints, 0);
    }
    std::string labels() const
    {
        return window.caption(Caption::Label5) + "|" + window.caption(Caption::Label12) + "|"
               + window.caption(Caption::Label13);
    }

    FakeWindow window;
    std::optional<Field> failedField;
};

TEST_F(SolvingPass, WorkedExample)
{
    solvingPass(window, ".");
    using P = std::pair<double, double>;
    const std::vector<P> expected = { P(-4, -5), P(-3, 0), P(-2, 3), P(-1, 4),
                                      P(0, 3),   P(1, 0),  P(2, -5) };
    EXPECT_EQ(window.points(), expected);
    EXPECT_TRUE(window.m_visible1);
    EXPECT_FALSE(window.m_visible2);
    EXPECT_EQ(window.text(Field::Edit6), "-1 ; 4");
    EXPECT_EQ(labels(), "-1|-2|+3");
    EXPECT_EQ(window.text(Field::Edit4), "1; 0");
    EXPECT_EQ(window.text(Field::Edit5), "-3; 0");
    EXPECT_EQ(SolveCount, 6);
    EXPECT_EQ(window.m_clears, 1);
    EXPECT_EQ(window.m_repaints, 1);
}

struct CoefficientCase
{
    const char *a, *b, *c;
    const char *vertex; // Edit6
    const char *labels; // Label5|Label12|Label13
    const char *root1, *root2; // Edit4, Edit5
    bool down; // StaticText1 rather than StaticText2
};

const CoefficientCase kCoefficientCases[] = {
    // D = 0: one root, the second field empty.
    { "1", "2", "1", "-1 ; 0", "1| +2|+ 1", "-1; 0", "", false },
    // D < 0; the vertex abscissa is -0 and shows as 0.
    { "1", "0", "1", "0 ; 1", "1| +0|+ 1", "Нулей нет!", "Нулей нет!", false },
    // A > 0 with B = C = 0 has both the prefixed texts of B, C >= 0 and the bare ones of
    // B, C <= 0; the bare ones, tested later, remain.
    { "1", "0", "0", "0 ; 0", "1|0|0", "0; 0", "", false },
    { "-1", "2", "3", "1 ; 4", "-1| + 2| + 3", "3; 0", "-1; 0", true }, // A < 0, B > 0, C > 0
    { "-1", "-2", "-3", "-1 ; -2", "-1|-2|-3", "Нулей нет!", "Нулей нет!", true }, // A, B, C < 0
    { "1", "-3", "2", "1.5 ; -0.25", "1| -3| + 2", "1; 0", "2; 0", false }, // A > 0, B < 0, C > 0
    { "2", "-4", "-6", "1 ; -8", "2|-4|-6", "-1; 0", "3; 0", false }, // A > 0, B, C <= 0
    { "-1", "0", "4", "0 ; 4", "-1|0|+4", "2; 0", "-2; 0", true }, // A < 0, B <= 0, C >= 0
    // Sign combinations without texts of their own: " + " before a non-negative B or C.
    { "1", "2", "-3", "-1 ; -4", "1| + 2|-3", "-3; 0", "1; 0", false },
    { "-1", "2", "-3", "1 ; -2", "-1| + 2|-3", "Нулей нет!", "Нулей нет!", true },
    { "-1", "3", "0", "1.5 ; 2.25", "-1| + 3| + 0", "3; 0", "0; 0", true },
    { "-1", "0", "-3", "0 ; -3", "-1| + 0|-3", "Нулей нет!", "Нулей нет!", true },
    // Roots straight from extended precision: 15 digits of sqrt(2).
    { "1", "0", "-2", "0 ; -2", "1|0|-2", "-1.4142135623731; 0", "1.4142135623731; 0", false },
    // A subnormal A: roots beyond the double range, printed from extended precision.
    { "4.9406564584124654e-324", "0", "-1e300", "0 ; -1E300", "4.94065645841247E-324|0|-1E300",
      "-4.4989137945432E311; 0", "4.4989137945432E311; 0", false },
    { "3", "1", "0", "-0.166666666666667 ; -0.0833333333333333", "3| +1|+ 0",
      "-0.333333333333333; 0", "0; 0", false },
};

TEST_F(SolvingPass, CoefficientTable)
{
    for (const CoefficientCase &c : kCoefficientCases) {
        SCOPED_TRACE(std::string(c.a) + ", " + c.b + ", " + c.c);
        window = FakeWindow();
        setCoefficients(c.a, c.b, c.c);
        solvingPass(window, ".");
        EXPECT_EQ(window.text(Field::Edit6), c.vertex);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(window.text(Field::Edit4), c.root1);
        EXPECT_EQ(window.text(Field::Edit5), c.root2);
        EXPECT_EQ(window.m_visible1, c.down);
        EXPECT_EQ(window.m_visible2, !c.down);
        EXPECT_EQ(window.pointCount(), 7u);
    }
}

TEST_F(SolvingPass, CommaSeparator)
{
    setCoefficients("1", "-3", "2,5");
    solvingPass(window, ",");
    EXPECT_EQ(window.text(Field::Edit6), "1,5 ; 0,25");
    EXPECT_EQ(labels(), "1| -3| + 2,5");
    EXPECT_EQ(window.text(Field::Edit4), "Нулей нет!");

    setCoefficients("1", "-3", "2.5");
    window.m_repaints = 0;
    expectFailure<vizozeda::ConvertError>("'2.5' is not a valid floating point value", ",");
    EXPECT_EQ(failedField, Field::Edit3);
}

TEST_F(SolvingPass, EmptyAndSinglePointRanges)
{
    // Maximum below minimum: no coefficient is read, the results keep their texts.
    setRange("3", "2");
    setCoefficients("abc", "-2", "3");
    solvingPass(window, ".");
    EXPECT_EQ(window.pointCount(), 0u);
    EXPECT_FALSE(window.m_visible1);
    EXPECT_FALSE(window.m_visible2);
    EXPECT_EQ(SolveCount, 6);
    EXPECT_EQ(window.text(Field::Edit6), "old6");
    EXPECT_EQ(window.text(Field::Edit4), "old4");
    EXPECT_EQ(labels(), "old5|old12|old13");
    EXPECT_EQ(window.m_repaints, 1);

    window = FakeWindow();
    setRange("$10", "16");
    solvingPass(window, ".");
    using P = std::pair<double, double>;
    EXPECT_EQ(window.points(), std::vector<P>({ P(16, -256 - 32 + 3) }));
}

TEST_F(SolvingPass, RangeFailureChangesNothingButTheSeries)
{
    for (Field field : { Field::Edit7, Field::Edit8 }) {
        window = FakeWindow();
        window.set(field, "2.5");
        expectFailure<vizozeda::ConvertError>("'2.5' is not a valid integer value");
        EXPECT_EQ(failedField, field);
        EXPECT_EQ(window.m_clears, 1);
        EXPECT_TRUE(window.m_visible1); // not hidden yet
        EXPECT_TRUE(window.m_visible2);
        EXPECT_EQ(SolveCount, 5);
    }
}

TEST_F(SolvingPass, CoefficientFailures)
{
    struct Case
    {
        Field field;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        { Field::Edit1, "abc", "'abc' is not a valid floating point value" },
        { Field::Edit2, "", "'' is not a valid floating point value" },
        { Field::Edit3, "1e5000", "'1e5000' is not a valid floating point value" },
        { Field::Edit1, "1e400", "Floating point overflow" },
        { Field::Edit3, "-1e400", "Floating point overflow" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        window = FakeWindow();
        SolveCount = 5;
        window.set(c.field, c.text);
        expectFailure<vizozeda::Failure>(c.message);
        // Its own field, be the text no number or too large a one.
        EXPECT_EQ(failedField, c.field);
        EXPECT_EQ(window.pointCount(), 0u);
        // Hidden; a direction is shown only once all three are converted.
        EXPECT_FALSE(window.m_visible1);
        EXPECT_FALSE(window.m_visible2);
        EXPECT_EQ(SolveCount, 6);
        EXPECT_EQ(window.text(Field::Edit6), "old6");
    }
}

TEST_F(SolvingPass, ZeroLeadingCoefficientFailsAtTheVertex)
{
    struct Case
    {
        const char *a, *b;
        const char *message;
    };
    const Case cases[] = {
        { "0", "-2", "Floating point division by zero" },
        { "-0", "5", "Floating point division by zero" },
        { "0", "0", "Invalid floating point operation" },
        { "0", "-0", "Invalid floating point operation" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + ", " + c.b);
        window = FakeWindow();
        SolveCount = 5;
        setCoefficients(c.a, c.b, "3");
        expectFailure<vizozeda::FloatingPointError>(c.message);
        EXPECT_EQ(failedField, Field::Edit1);
        EXPECT_FALSE(window.m_visible1);
        EXPECT_TRUE(window.m_visible2);
        EXPECT_EQ(window.pointCount(), 0u);
        EXPECT_EQ(SolveCount, 6);
        EXPECT_EQ(window.text(Field::Edit6), "old6");
        EXPECT_EQ(window.text(Field::Edit4), "old4");
        EXPECT_EQ(labels(), "old5|old12|old13");
    }
}

TEST_F(SolvingPass, OverflowAtEachPlace)
{
    struct Case
    {
        const char *name;
        const char *a, *b, *c, *minX, *maxX;
        const char *vertex; // Edit6 after the failure
        const char *labels;
        const char *root1;
        std::uint64_t points; // added before the failure, from minX on
        std::optional<Field> field; // the result that overflowed; none for the plot
    };
    const Case cases[] = {
        // xv = -1E300 / 1E-323 and yv = -1E320 exceed the double range.
        { "xv", "4.9406564584124654e-324", "1e300", "0", "-4", "2", "old6", "old5|old12|old13",
          "old4", 0, Field::Edit6 },
        { "yv", "1", "-2e160", "0", "-4", "2", "old6", "old5|old12|old13", "old4", 0,
          Field::Edit6 },
        // 1E306 * 14^2 overflows, 13^2 does not: the points before x = 14 stay.
        { "plot value inside", "1e306", "0", "0", "0", "20", "0 ; 0", "1E306|0|0", "0; 0", 14, {} },
        { "plot value at minimum X",
          "1e306",
          "0",
          "0",
          "14",
          "20",
          "0 ; 0",
          "1E306|0|0",
          "old4",
          0,
          {} },
        // Downward branches: -1E306 * 14^2 is the first to overflow, on the right.
        { "plot value, downward",
          "-1e306",
          "0",
          "0",
          "-13",
          "20",
          "0 ; 0",
          "-1E306|0|+0",
          "0; 0",
          27,
          {} },
        // D = 4E600 in the first iteration, after its point was added.
        { "D", "1e300", "0", "-1e300", "0", "3", "0 ; -1E300", "1E300|0|-1E300", "old4", 1,
          Field::Edit4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = FakeWindow();
        SolveCount = 5;
        setCoefficients(c.a, c.b, c.c);
        setRange(c.minX, c.maxX);
        expectFailure<vizozeda::FloatingPointError>("Floating point overflow");
        EXPECT_EQ(failedField, c.field);
        EXPECT_EQ(window.text(Field::Edit6), c.vertex);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(window.text(Field::Edit4), c.root1);
        EXPECT_EQ(window.pointCount(), c.points);
        const auto points = window.points();
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].first, std::stod(c.minX) + double(i));
            EXPECT_TRUE(std::isfinite(points[i].second));
        }
        EXPECT_EQ(SolveCount, 6);
    }
}

TEST_F(SolvingPass, FullIntegerRange)
{
    for (auto [minX, maxX] :
         { std::pair("-2147483648", "2147483647"), std::pair("$80000000", "$7FFFFFFF") }) {
        window = FakeWindow();
        setRange(minX, maxX);
        solvingPass(window, ".");
        ASSERT_EQ(window.m_runs.size(), 1u);
        const vizozeda::ParabolaPoints &run = window.m_runs[0];
        EXPECT_EQ(run.xFirst, INT32_MIN);
        EXPECT_EQ(run.count, std::uint64_t(1) << 32);
        EXPECT_EQ(run.x(run.count - 1), INT32_MAX);
        // y = -x^2 - 2x + 3 at both ends, from exact integers.
        EXPECT_EQ(run.y(0), double(-4611686014132420605LL));
        EXPECT_EQ(run.y(run.count - 1), double(-4611686018427387900LL));
        EXPECT_EQ(window.text(Field::Edit4), "1; 0");
        EXPECT_EQ(window.m_repaints, 1);
    }

    // Overflow at |x| near 1.34E9 on both sides: the points stop before the first one.
    window = FakeWindow();
    setCoefficients("1e290", "0", "0");
    setRange("-2147483648", "2147483647");
    expectFailure<vizozeda::FloatingPointError>("Floating point overflow");
    EXPECT_EQ(window.pointCount(), 0u);

    window = FakeWindow();
    setCoefficients("1e290", "0", "0");
    setRange("0", "2147483647");
    expectFailure<vizozeda::FloatingPointError>("Floating point overflow");
    ASSERT_EQ(window.m_runs.size(), 1u);
    const vizozeda::ParabolaPoints &run = window.m_runs[0];
    ASSERT_GT(run.count, 0u);
    EXPECT_TRUE(std::isfinite(run.y(run.count - 1)));
    EXPECT_TRUE(std::isinf(vizozeda::ParabolaPoints::yAt(1e290, 0, 0, run.x(run.count))));
    // sqrt(DBL_MAX / 1E290) = 1340780792.99...
    EXPECT_EQ(run.count, 1340780793u);
}

TEST_F(SolvingPass, CounterWrapsInsteadOfOverflowing)
{
    SolveCount = INT32_MAX;
    setRange("1", "0");
    solvingPass(window, ".");
    EXPECT_EQ(SolveCount, INT32_MIN);
}

} // namespace

namespace {

// A whole pass and what it leaves, from an exact simulation of the x87's arithmetic.
struct PassCase
{
    const char *a, *b, *c;
    std::int32_t minX, maxX;
    const char *separator;
    const char *failure; // empty when the pass succeeds
    const char *edit4, *edit5, *edit6;
    const char *label5, *label12, *label13;
    std::vector<double> plot; // the y of every point, from minimum X on
};

const PassCase kPassCases[] = {
#include "pass_cases.inc"
};

// What of the row the pass gave otherwise, or nothing.
std::string passMismatch(const PassCase &row)
{
    FakeWindow window;
    window.set(Field::Edit1, row.a);
    window.set(Field::Edit2, row.b);
    window.set(Field::Edit3, row.c);
    window.set(Field::Edit8, std::to_string(row.minX));
    window.set(Field::Edit7, std::to_string(row.maxX));
    std::string failure;
    try {
        solvingPass(window, row.separator);
    } catch (const vizozeda::Failure &e) {
        failure = e.what();
    }
    std::string mismatch;
    const auto compare = [&](const char *what, const std::string &seen, const char *expected) {
        if (seen != expected)
            mismatch +=
                    std::string(" ") + what + " \"" + seen + "\" instead of \"" + expected + "\";";
    };
    compare("failure", failure, row.failure);
    compare("Edit4", window.text(Field::Edit4), row.edit4);
    compare("Edit5", window.text(Field::Edit5), row.edit5);
    compare("Edit6", window.text(Field::Edit6), row.edit6);
    compare("Label5", window.caption(Caption::Label5), row.label5);
    compare("Label12", window.caption(Caption::Label12), row.label12);
    compare("Label13", window.caption(Caption::Label13), row.label13);
    const auto points = window.points();
    if (points.size() != row.plot.size()) {
        mismatch += " " + std::to_string(points.size()) + " points instead of "
                    + std::to_string(row.plot.size()) + ";";
    } else {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].first != double(row.minX) + double(i)
                || !(points[i].second == row.plot[i]))
                mismatch += " point " + std::to_string(i) + " differs;";
        }
    }
    return mismatch;
}

} // namespace

// Rows where binary128 or binary64 arithmetic gives another outcome than the x87's: a build
// whose Extended is not the x87's arithmetic fails here.
TEST(SolvingPassArithmetic, MatchesTheExactSimulationOfTheX87)
{
    int wrong = 0;
    for (const PassCase &row : kPassCases) {
        const std::string mismatch = passMismatch(row);
        if (mismatch.empty())
            continue;
        ++wrong;
        ADD_FAILURE() << "A=" << row.a << " B=" << row.b << " C=" << row.c << " x " << row.minX
                      << ".." << row.maxX << " sep " << row.separator << ":" << mismatch;
    }
    EXPECT_EQ(wrong, 0) << "of " << std::size(kPassCases) << " rows";
}
