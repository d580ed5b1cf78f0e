// SPDX-License-Identifier: GPL-3.0-or-later
#include "nearest_extended.h"

#include "natural.h"
#include "wide_integer.h"

#include <algorithm>
#include <cstdint>

namespace vizozeda {

namespace {

// A midpoint between two neighbouring extended values has at most 11515 significant digits
// (the longest are (2m + 1) x 2^-16446 with 2m + 1 < 2^65). Digits past this many only tell
// on which side of such a point the text lies, and one nonzero digit in their place says
// the same.
constexpr std::size_t kSignificantDigits = 11600;

// Extended values are m x 2^e with m < 2^64, e from kLowestScale (where the denormals lie, with
// m < 2^63) to kHighestScale; normal ones have m >= 2^63.
Extended assemble(std::uint64_t significand, int exponent)
{
    std::uint16_t biased = 0;
    if (significand & kIntegerBit)
        biased = static_cast<std::uint16_t>(exponent + kScaleBias);
    return Extended::fromParts({ false, biased, significand });
}

// Rounds significand x 2^exponent up when the dropped part is above half, or at half with
// an odd significand; a carry out of 64 bits moves the exponent.
void roundToNearest(std::uint64_t &significand, int &exponent, int dropped)
{
    if (dropped > 0 || (dropped == 0 && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = kIntegerBit;
            ++exponent;
        }
    }
}

#if VIZOZEDA_HAS_UINT128
// The texts people type: at most 19 digits and a power of ten below 2^64 either way. One
// 128-bit product or quotient holds the value, and what it drops decides the rounding, without
// the general arithmetic's allocations. The values lie far inside the normal range.
bool nearestExtendedSmall(std::string_view digits, int exponent, Extended &result)
{
    const int scale = exponent - static_cast<int>(digits.size());
    if (digits.size() > 19 || scale < -19 || scale > 19)
        return false;
    std::uint64_t n = 0;
    for (const char c : digits)
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    std::uint64_t power = 1;
    for (int i = 0; i < (scale < 0 ? -scale : scale); ++i)
        power *= 10;

    std::uint64_t significand;
    int e;
    int dropped = -1; // the dropped part against half: -1 below, 0 at, 1 above
    if (scale >= 0) {
        const Uint128 value = Uint128(n) * power;
        const int shift = bitLength(value) - 64;
        if (shift <= 0) {
            significand = static_cast<std::uint64_t>(value) << -shift;
            e = shift;
        } else {
            significand = static_cast<std::uint64_t>(value >> shift);
            e = shift;
            const Uint128 rest = value & ((Uint128(1) << shift) - 1);
            const Uint128 half = Uint128(1) << (shift - 1);
            dropped = rest > half ? 1 : rest == half ? 0 : -1;
        }
    } else {
        // n x 2^s / power lies in (2^62, 2^64) for this s, and in [2^63, 2^64) after at most
        // one more bit; n x 2^s stays below 2^128 since power < 2^64.
        int shift = 63 + bitLength(power) - bitLength(n);
        Uint128 quotient = (Uint128(n) << shift) / power;
        if (quotient < (Uint128(1) << 63))
            quotient = (Uint128(n) << ++shift) / power;
        const Uint128 twiceRest = ((Uint128(n) << shift) % power) * 2;
        significand = static_cast<std::uint64_t>(quotient);
        e = -shift;
        dropped = twiceRest > power ? 1 : twiceRest == power ? 0 : -1;
    }
    roundToNearest(significand, e, dropped);
    result = assemble(significand, e);
    return true;
}
#endif

} // namespace

std::optional<Extended> nearestExtended(std::string_view digits, int exponent)
{
#if VIZOZEDA_HAS_UINT128
    if (Extended small; nearestExtendedSmall(digits, exponent, small))
        return small;
#endif
    return nearestExtendedWithoutFastPath(digits, exponent);
}

std::optional<Extended> nearestExtendedWithoutFastPath(std::string_view digits, int exponent)
{
    // The value is numerator / denominator, both integers.
    const std::size_t used = std::min(digits.size(), kSignificantDigits);
    Natural numerator;
    for (std::size_t i = 0; i < used;) { // nine digits at a time
        std::uint32_t chunk = 0;
        std::uint32_t factor = 1;
        for (const std::size_t end = std::min(used, i + 9); i < end; ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            factor *= 10;
        }
        numerator.multiplyAdd(factor, chunk);
    }
    int scale = exponent - static_cast<int>(used); // value = numerator x 10^scale
    if (digits.substr(used).find_first_not_of('0') != std::string_view::npos) {
        numerator.multiplyAdd(10, 1);
        --scale;
    }
    Natural denominator(1);
    if (scale >= 0)
        numerator.multiplyByPowerOfTen(scale);
    else
        denominator.multiplyByPowerOfTen(-scale);

    // Choose e so that numerator / (denominator x 2^e) lies in [2^63, 2^64), or e =
    // kLowestScale for subnormals; afterwards the quotient is the significand.
    int e = numerator.bitLength() - denominator.bitLength() - 64; // quotient in (2^63, 2^65)
    auto scaleBy = [&](int by) {
        if (by < 0)
            numerator.shiftLeft(-by);
        else
            denominator.shiftLeft(by);
    };
    scaleBy(e);
    Natural limit = denominator;
    limit.shiftLeft(64);
    if (compare(numerator, limit) >= 0) {
        denominator.shiftLeft(1);
        ++e;
    }
    if (e < kLowestScale) {
        denominator.shiftLeft(kLowestScale - e);
        e = kLowestScale;
    }

    // Binary long division: 64 quotient bits, then the remainder decides the rounding.
    std::uint64_t significand = 0;
    Natural step = denominator;
    step.shiftLeft(63);
    for (int bit = 63; bit >= 0; --bit) {
        if (compare(numerator, step) >= 0) {
            numerator.subtract(step);
            significand |= std::uint64_t(1) << bit;
        }
        step.shiftRight(1);
    }
    numerator.shiftLeft(1); // twice the remainder against the denominator: above, at or below half
    roundToNearest(significand, e, compare(numerator, denominator));
    if (e > kHighestScale)
        return std::nullopt;
    return assemble(significand, e);
}

} // namespace vizozeda
