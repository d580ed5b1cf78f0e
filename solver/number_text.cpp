// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <cstdint>

namespace vizozeda {

namespace {
// 0.d1...dn x 10^E is written in fixed notation for these E: 0.0001 up to below 1E15.
constexpr int kFixedLowest = -3;
constexpr int kFixedHighest = 15;
} // namespace

std::string numberText(Extended value, std::string_view separator)
{
    // The pass never produces these (its values are checked or bounded first); the texts
    // keep a stray one readable rather than undefined. Told apart by the bits, as the x87
    // does: an unnormal (integer bit clear above exponent 0) is an invalid operand there.
    const ExtendedParts parts = value.parts();
    const bool integerBit = (parts.significand & kIntegerBit) != 0;
    if (parts.biasedExponent == kExponentAllOnes) {
        if (parts.significand == kIntegerBit)
            return parts.negative ? "-INF" : "INF";
        return "NAN";
    }
    if (parts.biasedExponent != 0 && !integerBit)
        return "NAN";

    return numberLayout(decimalDigits(value), separator);
}

std::string numberLayout(const DecimalDigits &d, std::string_view separator)
{
    if (d.digits.empty())
        return "0"; // either sign
    const int count = static_cast<int>(d.digits.size());

    std::string text;
    if (d.negative)
        text += '-';
    if (d.exponent >= kFixedLowest && d.exponent <= kFixedHighest) {
        if (d.exponent <= 0) {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-d.exponent), '0');
            text += d.digits;
        } else if (count <= d.exponent) {
            text += d.digits;
            text.append(static_cast<std::size_t>(d.exponent - count), '0');
        } else {
            text.append(d.digits, 0, static_cast<std::size_t>(d.exponent));
            text += separator;
            text.append(d.digits, static_cast<std::size_t>(d.exponent));
        }
        return text;
    }

    text += d.digits[0];
    if (count > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent - 1);
    return text;
}

} // namespace vizozeda
