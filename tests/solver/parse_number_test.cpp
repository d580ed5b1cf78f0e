// SPDX-License-Identifier: GPL-3.0-or-later
#include "fails_with.h"
#include "failure.h"
#include "nearest_extended.h"
#include "parse_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using vizozeda::textToDouble;
using vizozeda::textToExtended;
using vizozeda::textToInteger;

namespace {

// What textToDouble should do with a row's text: return a value, throw ConvertError, or throw
// FloatingPointError. The two failures have different types and messages, so a row must say which
// one it expects.
enum class Outcome { Value, NotNumber, Overflow };

struct DoubleCase
{
    const char *text;
    const char *separator;
    Outcome outcome;
    // Read only for Outcome::Value; the failing rows leave it at 0.
    double value = 0;
};

// The rows fix these rules. Only the given separator counts as the decimal mark, so "2.5" fails
// with ",". Spaces may surround the number, but tabs may not, nor may a space stand inside it. An
// exponent mark without digits is ignored, so "5e+" is 5, and a lone separator is 0, but a lone
// sign is no number. A result too small for a double becomes 0 without an error.
const DoubleCase kDoubleCases[] = {
    { "2.5", ".", Outcome::Value, 2.5 },
    { "2,5", ",", Outcome::Value, 2.5 },
    { "2.5", ",", Outcome::NotNumber },
    { "2,5", ".", Outcome::NotNumber },
    { "-1", ".", Outcome::Value, -1 },
    { "+3", ".", Outcome::Value, 3 },
    { "  -2.5  ", ".", Outcome::Value, -2.5 },
    { ".", ".", Outcome::Value, 0 },
    { ",", ",", Outcome::Value, 0 },
    { "5.", ".", Outcome::Value, 5 },
    { ".25", ".", Outcome::Value, 0.25 },
    { "-.5e1", ".", Outcome::Value, -5 },
    { "1e3", ".", Outcome::Value, 1000 },
    { "1E-3", ".", Outcome::Value, 0.001 },
    { "1e+3", ".", Outcome::Value, 1000 },
    { "1\u04153", ".", Outcome::Value, 1000 }, // Cyrillic capital Е
    { "1\u0435-3", ".", Outcome::Value, 0.001 }, // Cyrillic small е
    { "5e", ".", Outcome::Value, 5 },
    { "5e+", ".", Outcome::Value, 5 },
    { "5e-", ".", Outcome::Value, 5 },
    { "5\u0435", ".", Outcome::Value, 5 },
    { "0001.5000", ".", Outcome::Value, 1.5 },
    { "0.1", ".", Outcome::Value, 0.1 },
    { "1.7976931348623157e308", ".", Outcome::Value, DBL_MAX },
    { "4.9406564584124654e-324", ".", Outcome::Value, 4.9406564584124654e-324 },
    { "1e-400", ".", Outcome::Value, 0 },
    { "1e-99999999999999999999", ".", Outcome::Value, 0 },
    { "0e99999", ".", Outcome::Value, 0 },
    { "1e400", ".", Outcome::Overflow },
    { "-1e400", ".", Outcome::Overflow },
    { "1.8e308", ".", Outcome::Overflow },
    { "1e4000", ".", Outcome::Overflow }, // beyond double, within extended
    { "1e5000", ".", Outcome::NotNumber }, // beyond extended
    { "1e99999999999999999999", ".", Outcome::NotNumber },
    { "", ".", Outcome::NotNumber },
    { "   ", ".", Outcome::NotNumber },
    { "-", ".", Outcome::NotNumber },
    { "e5", ".", Outcome::NotNumber },
    { "1..2", ".", Outcome::NotNumber },
    { "1.2.3", ".", Outcome::NotNumber },
    { "1,000", ".", Outcome::NotNumber },
    { "1 000", ".", Outcome::NotNumber },
    { "- 1", ".", Outcome::NotNumber },
    { "\t1", ".", Outcome::NotNumber },
    { "1\t", ".", Outcome::NotNumber },
    { "0x10", ".", Outcome::NotNumber },
    { "inf", ".", Outcome::NotNumber },
    { "nan", ".", Outcome::NotNumber },
    { "1e5x", ".", Outcome::NotNumber },
    { "1e 5", ".", Outcome::NotNumber },
    { "abc", ".", Outcome::NotNumber },
    { "1\u0415\u04153", ".", Outcome::NotNumber },
};

TEST(TextToDouble, Table)
{
    for (const DoubleCase &c : kDoubleCases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' separator '" + c.separator + "'");
        switch (c.outcome) {
        case Outcome::Value:
            // This comparison takes -0 and 0 as equal; the sign of a zero result is checked in
            // SignOfZeroAndRounding.
            EXPECT_EQ(textToDouble(c.text, c.separator), c.value);
            break;
        case Outcome::NotNumber:
            // The expected message quotes the row's text unchanged, so the row of three spaces
            // must give a message with all three between the quotes.
            EXPECT_TRUE(failsWith<vizozeda::ConvertError>(
                    [&] { textToDouble(c.text, c.separator); },
                    std::string("'") + c.text + "' is not a valid floating point value"));
            break;
        case Outcome::Overflow:
            EXPECT_TRUE(failsWith<vizozeda::FloatingPointError>(
                    [&] { textToDouble(c.text, c.separator); }, "Floating point overflow"));
            break;
        }
    }
}

TEST(TextToDouble, SignOfZeroAndRounding)
{
    // signbit is needed because -0 == 0 holds. The second text is a number that underflows to zero
    // and must still keep its minus sign.
    EXPECT_TRUE(std::signbit(textToDouble("-0", ".")));
    EXPECT_TRUE(std::signbit(textToDouble("-1e-9999", ".")));
    // Rounded to extended first, then to double: 1 + 2^-53 + 2^-80 is above the double
    // halfway point, but rounds to it in extended, and the tie then goes to even.
    EXPECT_EQ(textToDouble("1.000000000000000111022303289696266595390841680490"
                           "72331996285356581211090087890625",
                           "."),
              1.0);
    // Just below DBL_MAX's rounding boundary stays finite.
    EXPECT_EQ(textToDouble("1.7976931348623158e308", "."), DBL_MAX);
}

// One text with its exact result in both formats. Either flag cancels later fields: beyondExtended
// leaves the bits and the double unread, and doubleOverflows leaves only the double unread.
struct OracleCase
{
    const char *text;
    bool beyondExtended;
    bool negative;
    std::uint16_t biasedExponent; // the 80 bits of the extended value
    std::uint64_t significand;
    bool doubleOverflows;
    double value;
};

// Random texts over the whole range, exact ties between extended neighbours and texts a hair
// either side of them, the ends of the double and extended ranges and their subnormals.
const OracleCase kOracleCases[] = {
#include "parse_cases.inc"
};

TEST(TextToDouble, MatchesExactRationalOracle)
{
    for (const OracleCase &c : kOracleCases) {
        // The texts can be very long, so the trace shows just the first 60 characters.
        SCOPED_TRACE(std::string("text '") + std::string(c.text).substr(0, 60) + "'");
        if (c.beyondExtended) {
            // A text beyond the extended range is a ConvertError in both functions. textToDouble
            // gives the floating point overflow only when the extended value exists but does not
            // fit a double.
            EXPECT_THROW(textToExtended(c.text, "."), vizozeda::ConvertError);
            EXPECT_THROW(textToDouble(c.text, "."), vizozeda::ConvertError);
            continue;
        }
        const vizozeda::ExtendedParts expected { c.negative, c.biasedExponent, c.significand };
        // Comparing the parts compares the encodings, so the sign of a zero counts here too.
        EXPECT_EQ(textToExtended(c.text, ".").parts(), expected);
        if (c.doubleOverflows)
            EXPECT_THROW(textToDouble(c.text, "."), vizozeda::FloatingPointError);
        else
            EXPECT_EQ(textToDouble(c.text, "."), c.value);
    }
}

// The oracle's texts as the significant digits and decimal exponent nearestExtended takes:
// "-12.5e3" is 0.125 x 10^5.
std::pair<std::string, int> decimalForm(std::string_view text)
{
    // The sign is dropped because nearestExtended takes only digits and an exponent; the test
    // below therefore expects positive results.
    if (text.starts_with('-'))
        text.remove_prefix(1);
    // Only a small "e" is looked for, so the rows of parse_cases.inc must write their exponents
    // that way.
    const std::size_t e = text.find('e');
    const int exponent =
            e == std::string_view::npos ? 0 : std::stoi(std::string(text.substr(e + 1)));
    // Without an exponent e is npos, and substr then takes the whole text.
    const std::string_view mantissa = text.substr(0, e);
    // Without a point the mantissa's length stands in for its position, so "125" has its point
    // after three digits and becomes 0.125 x 10^3.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string digits = std::string(mantissa.substr(0, point));
    if (point < mantissa.size())
        digits += mantissa.substr(point + 1);
    // Each leading zero removed lowers the exponent by one. In "0.0012" the digits are "00012",
    // the point is at 1 and the first nonzero digit at 3, which gives "12" with exponent -2, that
    // is 0.12 x 10^-2.
    const std::size_t first = digits.find_first_not_of('0');
    // Zero has no significant digits; the empty string tells the caller to skip the row.
    if (first == std::string::npos)
        return { "", 0 };
    return { digits.substr(first), static_cast<int>(point) - static_cast<int>(first) + exponent };
}

// The general arithmetic alone, which the targets without 128-bit integers use for every text,
// gives the same bits as the fast path.
TEST(NearestExtended, GeneralArithmeticGivesTheSameBits)
{
    for (const OracleCase &c : kOracleCases) {
        const auto [digits, exponent] = decimalForm(c.text);
        if (digits.empty() || exponent > 5000 || exponent < -5000)
            continue; // zero, and exponents textToExtended settles before converting
        SCOPED_TRACE(std::string("text '") + std::string(c.text).substr(0, 60) + "'");
        const std::optional<vizozeda::Extended> fast = vizozeda::nearestExtended(digits, exponent);
        const std::optional<vizozeda::Extended> general =
                vizozeda::nearestExtendedWithoutFastPath(digits, exponent);
        // An empty result means beyond the extended range. These are ASSERTs because the results
        // are dereferenced below, which an empty optional does not allow.
        ASSERT_EQ(fast.has_value(), !c.beyondExtended);
        ASSERT_EQ(general.has_value(), !c.beyondExtended);
        if (c.beyondExtended)
            continue;
        // The sign is false even for negative rows, as decimalForm removed it.
        const vizozeda::ExtendedParts expected { false, c.biasedExponent, c.significand };
        EXPECT_EQ(fast->parts(), expected);
        EXPECT_EQ(general->parts(), expected);
    }
}

// A text for textToInteger; value is read only when valid is true.
struct IntegerCase
{
    const char *text;
    bool valid;
    std::int32_t value = 0;
};

// Hexadecimal digits after "$", "x" or "0x" give the 32 bits of the result, so "$FFFFFFFF" is -1
// and "0X80000000" is INT32_MIN, while a decimal 2147483648 is out of range. Leading zeros do not
// count towards the 32 bits, but "$100000000" needs a 33rd and fails. A sign before a hexadecimal
// prefix is refused. Spaces may lead but, unlike in textToDouble, not trail.
const IntegerCase kIntegerCases[] = {
    { "2", true, 2 },
    { "-4", true, -4 },
    { "+7", true, 7 },
    { "   12", true, 12 },
    { "007", true, 7 },
    { "-0", true, 0 },
    { "2147483647", true, 2147483647 },
    { "-2147483648", true, INT32_MIN },
    { "$10", true, 16 },
    { "x1f", true, 31 },
    { "X1F", true, 31 },
    { "0x7fffffff", true, 2147483647 },
    { "0X80000000", true, INT32_MIN },
    { "$FFFFFFFF", true, -1 },
    { "$000000000010", true, 16 },
    { "  $10", true, 16 },
    { "2147483648", false },
    { "-2147483649", false },
    { "99999999999999999999", false },
    { "$100000000", false },
    { "-$10", false },
    { "+0x10", false },
    { "$", false },
    { "0x", false },
    { "$G", false },
    { "2.5", false },
    { "12 ", false },
    { "1 2", false },
    { "", false },
    { " ", false },
    { "-", false },
    { "+", false },
    { "\t1", false },
    { "1e3", false },
    { "abc", false },
};

TEST(TextToInteger, Table)
{
    for (const IntegerCase &c : kIntegerCases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        if (c.valid) {
            EXPECT_EQ(textToInteger(c.text), c.value);
            continue;
        }
        EXPECT_TRUE(failsWith<vizozeda::ConvertError>([&] { textToInteger(c.text); },
                                                      std::string("'") + c.text
                                                              + "' is not a valid integer value"));
    }
}

} // namespace
