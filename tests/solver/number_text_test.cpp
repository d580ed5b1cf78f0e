// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_digits.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

using vizozeda::numberText;

namespace {

std::string withSeparator(std::string text, const std::string &separator)
{
    if (auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, separator);
    return text;
}

struct HandCase
{
    long double value;
    const char *text; // with "."
};

// The texts the window's own documentation gives, and the boundaries of fixed notation.
const HandCase kHandCases[] = {
    { 0.5L, "0.5" },
    { 1.0L / 3, "0.333333333333333" },
    { 2.0L / 3, "0.666666666666667" },
    { 100.0L, "100" },
    { 1e20L, "1E20" },
    { 1.5e-7L, "1.5E-7" },
    { 1.5e17L, "1.5E17" },
    { 1e15L, "1E15" },
    { 999999999999999.0L, "999999999999999" },
    { 0.0001, "0.0001" },
    { 0.00001, "1E-5" },
    { 0.0L, "0" },
    { -0.0L, "0" },
    { -0.0, "0" },
    { -1.0L, "-1" },
    { -2.5L, "-2.5" },
    { 16.0L, "16" },
    // Double values with 15 typed digits are shown back as typed.
    { 0.1, "0.1" },
    { 123456789012345.0, "123456789012345" },
    { 1.23456789012345e-100, "1.23456789012345E-100" },
    { -9.87654321098765e300, "-9.87654321098765E300" },
    { DBL_MAX, "1.79769313486232E308" },
    // Beyond the double range, printed from extended.
    { 1e400L, "1E400" },
    { -3e-400L, "-3E-400" },
};

TEST(NumberText, HandCasesWithBothSeparators)
{
    for (const std::string separator : { ".", ",", "\xD9\xAB" /* Arabic decimal separator */ }) {
        for (const HandCase &c : kHandCases)
            EXPECT_EQ(numberText(c.value, separator), withSeparator(c.text, separator))
                    << "value " << static_cast<double>(c.value) << " separator " << separator;
    }
}

struct ExactCase
{
    bool negative;
    std::uint64_t significand;
    int exponent;
    const char *text;
};

const ExactCase kExactCases[] = {
#include "number_text_cases.inc"
};

TEST(NumberText, MatchesExactRationalOracle)
{
    for (const std::string separator : { ".", "," }) {
        for (const ExactCase &c : kExactCases) {
            long double value = std::ldexp(static_cast<long double>(c.significand), c.exponent);
            if (c.negative)
                value = -value;
            EXPECT_EQ(numberText(value, separator), withSeparator(c.text, separator))
                    << c.significand << " * 2^" << c.exponent;
        }
    }
}

TEST(DecimalDigits, RoundsAt18ThenAt15)
{
    struct Case
    {
        long double value;
        const char *digits;
        int exponent;
    };
    const Case cases[] = {
        // The 16th digit is 4 in the value but becomes 5 at 18 digits: rounds up.
        { 0.12345678901234549999L, "123456789012346", 0 },
        { 0.1234567890123454L, "123456789012345", 0 },
        // Carry through every digit moves the exponent.
        { 999999999999999.5L, "1", 16 },
        { 0.00999999999999999999L, "1", -1 },
        { 7.0L, "7", 1 },
    };
    for (const Case &c : cases) {
        const vizozeda::DecimalDigits d = vizozeda::decimalDigits(vizozeda::Extended(c.value));
        EXPECT_EQ(d.digits, c.digits) << static_cast<double>(c.value);
        EXPECT_EQ(d.exponent, c.exponent) << static_cast<double>(c.value);
    }
    EXPECT_TRUE(vizozeda::decimalDigits(-vizozeda::Extended(0.0)).negative);
    EXPECT_TRUE(vizozeda::decimalDigits(-vizozeda::Extended(0.0)).digits.empty());
}

TEST(DecimalSeparator, OneCharacterOrPoint)
{
    const std::pair<const char *, const char *> cases[] = {
        { ",", "," },        { ".", "." },
        { "", "." },         { ",.", "." },
        { "ab", "." },       { "\xD9\xAB", "\xD9\xAB" }, // one character, two bytes
        { "\xD9", "." }, // broken sequences
        { "\xD9\x41", "." }, { "\xFF", "." },
    };
    for (auto [setting, expected] : cases)
        EXPECT_EQ(vizozeda::separatorFromSetting(setting), expected) << setting;

    EXPECT_EQ(numberText(2.5L, vizozeda::separatorFromSetting(",")), "2,5");
    EXPECT_EQ(numberText(2.5L, vizozeda::separatorFromSetting("")), "2.5");
}

} // namespace
