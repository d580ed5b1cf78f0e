// SPDX-License-Identifier: GPL-3.0-or-later
#include "parse_number.h"

#include "failure.h"
#include "nearest_extended.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace vizozeda {

namespace {

// Never returning lets callers go on after a failed check without an else: textToExtended
// dereferences its optional right after such a call.
[[noreturn]] void notFloat(std::string_view text)
{
    throw ConvertError(notFloatMessage(text));
}

[[noreturn]] void notInteger(std::string_view text)
{
    throw ConvertError(notIntegerMessage(text));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The -1 doubles as the end of valid input: a sign, a space or a separator after a hexadecimal
// prefix gets it and is refused.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the exponent letter at the start of rest: E, e, Cyrillic Е (U+0415), е (U+0435).
std::size_t exponentLetter(std::string_view rest)
{
    if (!rest.empty() && (rest[0] == 'E' || rest[0] == 'e'))
        return 1;
    if (rest.starts_with("\xD0\x95") || rest.starts_with("\xD0\xB5"))
        return 2;
    return 0;
}

// Decimal exponents beyond these are far outside extended precision either way (its range
// ends near 1.19E4932 and 3.6E-4951); clamping keeps the arithmetic below small.
constexpr long long kExponentClamp = 1'000'000'000;
// These bound the exponent of 0.d1d2...dn, not the typed one, and keep it well inside the range
// nearestExtended accepts.
constexpr int kHugeExponent = 5000;
constexpr int kTinyExponent = -5000;

} // namespace

DecimalDigits typedValue(std::string_view text, std::string_view separator)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    DecimalDigits value;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        value.negative = text[i++] == '-';

    // Mantissa digits without the separator, and how many of them precede it.
    std::string digits;
    // Leading zeros count here too; they are taken off again through first when the exponent is
    // worked out.
    std::size_t integerDigits = 0;
    bool sawSeparator = false;
    bool sawDigit = false;
    while (i < n) {
        if (isDigit(text[i])) {
            digits.push_back(text[i++]);
            sawDigit = true;
            if (!sawSeparator)
                ++integerDigits;
        } else if (!sawSeparator && !separator.empty() && text.substr(i).starts_with(separator)) {
            // Only one separator is taken: with ".", the second one in "1.2.3" ends the mantissa
            // and the text is refused at the end check.
            sawSeparator = true;
            i += separator.size();
        } else {
            break;
        }
    }
    // A lone separator passes and leaves no digits, which gives zero further down.
    if (!sawDigit && !sawSeparator)
        notFloat(text);

    // A letter without digits adds nothing ("5e" is 5); likewise a letter and a sign
    // without digits ("5e+" is 5).
    long long exponent = 0;
    if (const std::size_t letter = exponentLetter(text.substr(i)); letter != 0) {
        i += letter;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        while (i < n && isDigit(text[i])) {
            // The last step starts below 10^9, so exponent stays below 10^10; further digits are
            // still consumed, or they would count as trailing garbage.
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    // Spaces are skipped only here, after the exponent, so "5 E3" stops at the E and is refused.
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        notFloat(text);

    // With "." as separator, "0.00120" gives digits "000120", integerDigits 1, first 3 and last 4:
    // the result is "12" with exponent 1 - 3 + 0 = -2, that is 0.12 x 10^-2.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return value; // zero, with its sign
    const std::size_t last = digits.find_last_not_of('0');
    value.digits = digits.substr(first, last + 1 - first);
    // The value is 0.(digits from first) x 10^leading.
    const long long leading =
            static_cast<long long>(integerDigits) - static_cast<long long>(first) + exponent;
    // The exponent can come near 10^10, too large for an int; 2 x 10^9 still fits.
    value.exponent = static_cast<int>(std::clamp(leading, -2 * kExponentClamp, 2 * kExponentClamp));
    return value;
}

Extended textToExtended(std::string_view text, std::string_view separator)
{
    const DecimalDigits value = typedValue(text, separator);
    // Only the magnitude is rounded and the sign is put on afterwards, so "-0" and negative values
    // too small to represent give -0.
    const Extended zero = value.negative ? -Extended(0.0) : Extended(0.0);
    if (value.digits.empty() || value.exponent < kTinyExponent)
        return zero;
    if (value.exponent > kHugeExponent)
        notFloat(text);
    const std::optional<Extended> nearest = nearestExtended(value.digits, value.exponent);
    if (!nearest)
        notFloat(text); // beyond even extended precision
    return value.negative ? -*nearest : *nearest;
}

// The two overflows differ: "1E400" fits extended precision and throws FloatingPointError here,
// while "1E5000" already fails in textToExtended with ConvertError.
double textToDouble(std::string_view text, std::string_view separator)
{
    const double value = textToExtended(text, separator).toDouble();
    if (std::isinf(value))
        throw FloatingPointError(kOverflowMessage);
    return value;
}

std::int32_t textToInteger(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    // The prefix is looked for before any sign, so "-$5" goes the decimal way and fails at the
    // "$".
    std::size_t prefix = 0;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        prefix = 1;
    else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        prefix = 2;
    if (prefix != 0) {
        i += prefix;
        if (i == n)
            notInteger(text);
        std::uint64_t value = 0;
        for (; i < n; ++i) {
            const int digit = hexValue(text[i]);
            if (digit < 0)
                notInteger(text);
            value = value * 16 + static_cast<unsigned>(digit);
            // Checking after each digit keeps value below 2^32 before the next multiplication, so
            // 64 bits suffice however long the text is.
            if (value > 0xFFFFFFFFu)
                notInteger(text);
        }
        // "$FFFFFFFF" becomes -1 and "$80000000" becomes -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == n)
        notInteger(text);
    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        if (!isDigit(text[i]))
            notInteger(text);
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > limit)
            notInteger(text);
    }
    // Negated in 64 bits because the magnitude 2147483648 has no positive 32-bit form.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

} // namespace vizozeda
