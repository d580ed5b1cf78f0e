// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended.h"
#include "failure.h"
#include "fake_window.h"
#include "float_environment.h"
#include "parabola_points.h"
#include "solving_pass.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>

namespace {

using vizozeda::Extended;
using vizozeda::ExtendedParts;

#if defined(__i386__) || defined(__x86_64__)
// What Windows gives a 64-bit program at start (53-bit significand), with division by zero
// unmasked, so that a reset that leaves either alone shows.
void spoilX87ControlWord()
{
    const unsigned short control = 0x027B;
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#endif

void spoilAndReset()
{
    // A pending x87 fault would trap at once once unmasked.
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__i386__) || defined(__x86_64__)
    spoilX87ControlWord();
#endif
    std::fesetround(FE_DOWNWARD);
    std::feraiseexcept(FE_OVERFLOW);
    vizozeda::resetFloatEnvironment();
}

TEST(FloatEnvironment, ResetGivesNearestAndNoTraps)
{
    spoilAndReset();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // Faults are recorded, not trapped: a trap would end the test here.
    volatile double one = 1;
    volatile double zero = 0;
    EXPECT_TRUE(std::isinf(one / zero));
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    const Extended quotient = Extended(1) / Extended(zero);
    EXPECT_TRUE(isinf(quotient));
}

// What the pass relies on, on every target: the x87's results, whatever computes them.
TEST(FloatEnvironment, ExtendedArithmeticGivesTheX87Results)
{
    spoilAndReset();
    const Extended one = 1;
    // 1 + 2^-63 needs all 64 bits of the significand.
    EXPECT_NE(one + Extended(0x1p-63), one);
    EXPECT_EQ(one + Extended(0x1p-64), one); // a tie, to even
    // Rounded to nearest: 1/3 just above the truncated value.
    EXPECT_EQ((one / Extended(3)).parts(), (ExtendedParts { false, 0x3FFD, 0xAAAAAAAAAAAAAAABu }));
    // The 15-bit exponent: beyond the double range and back.
    const Extended max = DBL_MAX;
    EXPECT_TRUE(std::isinf((max * Extended(4)).toDouble()));
    EXPECT_EQ((max * Extended(4) / Extended(4)).toDouble(), DBL_MAX);
    // y(-1) = (1*A + -1*B) + C with A = -2.5, B = C = -3e20: 3e20 - 2.5 rounds to 3e20 in 64
    // bits, so y is 0; 113 bits keep the 2.5.
    EXPECT_EQ(vizozeda::ParabolaPoints::yAt(-2.5, -3e20, -3e20, -1), 0.0);
}

TEST(FloatEnvironment, PassGivesTheX87Texts)
{
    spoilAndReset();
    FakeWindow window;
    window.set(vizozeda::Field::Edit1, "1e306");
    window.set(vizozeda::Field::Edit2, "1e150");
    window.set(vizozeda::Field::Edit3, "0");
    vizozeda::solvingPass(window, ".");
    EXPECT_EQ(window.text(vizozeda::Field::Edit4), "-1E-156; 0");
    EXPECT_EQ(window.text(vizozeda::Field::Edit5), "-1.44622451245342E-173; 0");

    // Intermediates beyond the double range: y at the vertex overflows when it is stored.
    window = FakeWindow();
    window.set(vizozeda::Field::Edit1, "1e-300");
    window.set(vizozeda::Field::Edit2, "1e5");
    window.set(vizozeda::Field::Edit3, "0");
    EXPECT_THROW(vizozeda::solvingPass(window, "."), vizozeda::FloatingPointError);
    EXPECT_EQ(window.text(vizozeda::Field::Edit6), "old6");
}

} // namespace
