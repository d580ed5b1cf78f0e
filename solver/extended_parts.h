// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The x87's 80-bit extended format: its fields, and the constants every reader and writer of
// them uses. A value whose exponent field is below kExponentAllOnes is
//     (-1)^negative x significand x 2^(max(biasedExponent, 1) - kScaleBias),
// normal with the integer bit set and the field at 1 or more, denormal at field 0.

#include <cstdint>

namespace vizozeda {

// An 80-bit value as the x87 stores it: sign, 15-bit biased exponent and a 64-bit significand
// whose top bit is the explicit integer bit.
struct ExtendedParts
{
    bool negative = false;
    std::uint16_t biasedExponent = 0; // 0 .. kExponentAllOnes
    std::uint64_t significand = 0;
    bool operator==(const ExtendedParts &) const = default;
};

constexpr int kSignificandBits = 64;
// The significand's top bit: set in every normal value, and in the infinities and NaNs.
constexpr std::uint64_t kIntegerBit = std::uint64_t { 1 } << (kSignificandBits - 1);
// The bit below it, which makes a NaN quiet.
constexpr std::uint64_t kQuietBit = kIntegerBit >> 1;

// The exponent field of 1.0.
constexpr int kExponentBias = 16383;
// The exponent field's 15 bits all set: the field's mask, and the field of the infinities
// (significand kIntegerBit alone) and of the NaNs.
constexpr std::uint16_t kExponentAllOnes = 0x7FFF;
// The field that makes the significand, read as an integer, the value: 16446.
constexpr int kScaleBias = kExponentBias + kSignificandBits - 1;
// The power of two of the significand's last place, at the ends of the finite range: the
// smallest denormal is 2^kLowestScale, the largest finite value (2^64 - 1) x 2^kHighestScale.
constexpr int kLowestScale = 1 - kScaleBias; // -16445
constexpr int kHighestScale = kExponentAllOnes - 1 - kScaleBias; // 16320

} // namespace vizozeda
