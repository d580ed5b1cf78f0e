// SPDX-License-Identifier: GPL-3.0-or-later
#include "float_environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

namespace {

#if defined(__i386__) || defined(__x86_64__)
// What Windows gives a 64-bit program at start (53-bit significand), with division by zero
// unmasked, so that a reset that leaves either alone shows.
void spoilX87ControlWord()
{
    const unsigned short control = 0x027B;
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#endif

TEST(FloatEnvironment, ResetGivesExtendedPrecisionNearestAndNoTraps)
{
#if defined(__i386__) || defined(__x86_64__)
    spoilX87ControlWord();
#endif
    std::fesetround(FE_DOWNWARD);
    std::feraiseexcept(FE_OVERFLOW);
    vizozeda::resetFloatEnvironment();

    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // 1 + 2^-63 needs all 64 bits of the significand.
    volatile long double one = 1;
    volatile long double tiny = 0x1p-63L;
    EXPECT_NE(one + tiny, one);
    // Rounds to nearest: 1/3 just above the truncated value.
    volatile long double three = 3;
    EXPECT_EQ(one / three, 0x1.5555555555555556p-2L);

    // Faults are recorded, not trapped: a trap would end the test here.
    volatile long double zero = 0;
    const long double quotient = one / zero;
    EXPECT_TRUE(std::isinf(quotient));
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
}

} // namespace
