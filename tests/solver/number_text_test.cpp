// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_digits.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <utility>

using vizozeda::Extended;
using vizozeda::numberText;

namespace {

// The 80 bits of a value, so that every target builds the same value from a row.
Extended bits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand)
{
    return Extended::fromParts({ negative, biasedExponent, significand });
}

std::string withSeparator(std::string text, const std::string &separator)
{
    if (auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, separator);
    return text;
}

struct HandCase
{
    Extended value; // doubles, or the bits of extended values a double cannot hold
    const char *text; // with "."
};

// number_text.h's examples and others of each notation, and the boundaries of fixed notation.
const HandCase kHandCases[] = {
    { 0.5, "0.5" },
    { bits(false, 0x3FFD, 0xAAAAAAAAAAAAAAABu), "0.333333333333333" }, // 1/3
    { bits(false, 0x3FFE, 0xAAAAAAAAAAAAAAABu), "0.666666666666667" }, // 2/3
    { 100.0, "100" },
    { 1e20, "1E20" },
    { bits(false, 0x3FE8, 0xA10FAFA06C1BB20Du), "1.5E-7" }, // 1.5e-7
    { 1.5e17, "1.5E17" },
    { 1e15, "1E15" },
    { 999999999999999.0, "999999999999999" },
    { 0.0001, "0.0001" },
    { 0.00001, "1E-5" },
    { 0.0, "0" },
    { bits(true, 0, 0), "0" },
    { -0.0, "0" },
    { -1.0, "-1" },
    { -2.5, "-2.5" },
    { 16.0, "16" },
    // Double values with 15 typed digits are shown back as typed.
    { 0.1, "0.1" },
    { 123456789012345.0, "123456789012345" },
    { 1.23456789012345e-100, "1.23456789012345E-100" },
    { -9.87654321098765e300, "-9.87654321098765E300" },
    { DBL_MAX, "1.79769313486232E308" },
    // Beyond the double range, printed from extended.
    { bits(false, 0x452F, 0xDA763FC8CB9FF9E6u), "1E400" }, // 1e400
    { bits(true, 0x3ACF, 0xE0FDBD0BADAE7877u), "-3E-400" }, // -3e-400
};

TEST(NumberText, HandCasesWithBothSeparators)
{
    for (const std::string separator : { ".", ",", "\xD9\xAB" /* Arabic decimal separator */ }) {
        for (const HandCase &c : kHandCases)
            EXPECT_EQ(numberText(c.value, separator), withSeparator(c.text, separator))
                    << "value " << c.value.toDouble() << " separator " << separator;
    }
}

struct ExactCase
{
    bool negative;
    std::uint16_t biasedExponent;
    std::uint64_t significand;
    const char *text;
};

const ExactCase kExactCases[] = {
#include "number_text_cases.inc"
};

TEST(NumberText, MatchesExactRationalOracle)
{
    for (const std::string separator : { ".", "," }) {
        for (const ExactCase &c : kExactCases) {
            const Extended value = bits(c.negative, c.biasedExponent, c.significand);
            EXPECT_EQ(numberText(value, separator), withSeparator(c.text, separator))
                    << std::hex << c.biasedExponent << " " << c.significand;
        }
    }
}

// The digits by the general arithmetic alone, which the targets without 128-bit integers use
// for every value, are the same as the fast path's.
TEST(DecimalDigits, GeneralArithmeticGivesTheSameDigits)
{
    for (const ExactCase &c : kExactCases) {
        const Extended value = bits(c.negative, c.biasedExponent, c.significand);
        const vizozeda::DecimalDigits fast = vizozeda::decimalDigits(value);
        const vizozeda::DecimalDigits general = vizozeda::decimalDigitsWithoutFastPath(value);
        EXPECT_EQ(general.negative, fast.negative);
        EXPECT_EQ(general.digits, fast.digits)
                << std::hex << c.biasedExponent << " " << c.significand;
        EXPECT_EQ(general.exponent, fast.exponent)
                << std::hex << c.biasedExponent << " " << c.significand;
    }
}

// The encodings that are not numbers: told apart by their bits, alike on every target.
TEST(NumberText, InfinitiesNaNsAndUnnormals)
{
    const std::pair<Extended, const char *> cases[] = {
        { bits(false, 0x7FFF, 0x8000000000000000u), "INF" },
        { bits(true, 0x7FFF, 0x8000000000000000u), "-INF" },
        { bits(true, 0x7FFF, 0xC000000000000000u), "NAN" }, // the x87's default NaN
        { bits(false, 0x7FFF, 0x8000000000000001u), "NAN" },
        { bits(false, 0x7FFF, 0x0000000000000000u), "NAN" }, // pseudo-infinity
        { bits(false, 0x3FFF, 0x4000000000000000u), "NAN" }, // unnormal
        { bits(false, 0x0001, 0x0000000000000000u), "NAN" }, // pseudo-zero
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(numberText(value, "."), text) << std::hex << value.parts().significand;
}

TEST(DecimalDigits, RoundsAt18ThenAt15)
{
    struct Case
    {
        Extended value;
        const char *digits;
        int exponent;
    };
    const Case cases[] = {
        // The 16th digit is 4 in the value but becomes 5 at 18 digits: rounds up.
        { bits(false, 0x3FFB, 0xFCD6E9BA37B291BFu), "123456789012346",
          0 }, // 0.12345678901234549999
        { bits(false, 0x3FFB, 0xFCD6E9BA37B2581Bu), "123456789012345", 0 }, // 0.1234567890123454
        // Carry through every digit moves the exponent.
        { 999999999999999.5, "1", 16 },
        { bits(false, 0x3FF8, 0xA3D70A3D70A3D6FEu), "1", -1 }, // 0.00999999999999999999
        { 7.0, "7", 1 },
    };
    for (const Case &c : cases) {
        for (const auto digitsOf :
             { vizozeda::decimalDigits, vizozeda::decimalDigitsWithoutFastPath }) {
            const vizozeda::DecimalDigits d = digitsOf(c.value);
            EXPECT_EQ(d.digits, c.digits) << c.value.toDouble();
            EXPECT_EQ(d.exponent, c.exponent) << c.value.toDouble();
        }
    }
    EXPECT_TRUE(vizozeda::decimalDigits(-vizozeda::Extended(0.0)).negative);
    EXPECT_TRUE(vizozeda::decimalDigits(-vizozeda::Extended(0.0)).digits.empty());
}

} // namespace
