// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_digits.h"

#include "natural.h"
#include "wide_integer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vizozeda {

namespace {

constexpr std::uint64_t kTen14 = 100'000'000'000'000u;
constexpr std::uint64_t kTen15 = 10 * kTen14;
constexpr std::uint64_t kTen17 = 100 * kTen15;
constexpr std::uint64_t kTen18 = 10 * kTen17;

// floor(x log10 2) for |x| <= 16500 (checked for every such x against the exact product):
// log10 2 rounded to 40 fraction bits.
constexpr std::int64_t kLog10Of2 = 330'985'980'542;
int floorLog10OfPowerOfTwo(int x)
{
    return static_cast<int>((std::int64_t(x) * kLog10Of2) >> 40);
}

// floor(m x 2^k x 10^p), below 10^19, and what it drops.
struct Scaled
{
    std::uint64_t quotient = 0;
    int restAgainstHalf = -1; // -1 below half of one, 0 at half, 1 above
    bool restZero = true;
};

Scaled scaleGeneral(std::uint64_t m, int k, int p)
{
    Scaled s;
    if (p >= 0) {
        // m x 2^k x 10^p = (m x 5^p) / 2^shift
        Natural n = Natural::powerOfFive(p);
        n.multiply(Natural(m));
        const int shift = -k - p;
        if (shift <= 0) {
            n.shiftLeft(-shift);
            s.quotient = n.bitsAt(0);
            return s;
        }
        s.quotient = n.bitsAt(shift);
        s.restAgainstHalf = n.lowBitsAgainstHalf(shift);
        s.restZero = n.lowBitsZero(shift);
        return s;
    }
    // m x 2^k / 10^q = (m x 2^(k - q)) / 5^q
    const int q = -p;
    Natural numerator(m);
    Natural denominator = Natural::powerOfFive(q);
    if (k - q >= 0)
        numerator.shiftLeft(k - q);
    else
        denominator.shiftLeft(q - k);
    s.quotient = numerator.divide(denominator);
    s.restZero = numerator.isZero();
    numerator.shiftLeft(1);
    s.restAgainstHalf = compare(numerator, denominator);
    return s;
}

#if VIZOZEDA_HAS_UINT128
constexpr int kWidePowersOfFive = 56; // 5^55 < 2^128
struct PowersOfFive
{
    Uint128 power[kWidePowersOfFive];
    constexpr PowersOfFive()
        : power()
    {
        power[0] = 1;
        for (int i = 1; i < kWidePowersOfFive; ++i)
            power[i] = power[i - 1] * 5;
    }
};
constexpr PowersOfFive kPowersOfFive;

// The same in one 128-bit product or quotient, for values from about 1E-10 to 1E47: most of
// what the program shows. False where the operands do not fit.
bool scaleFast(std::uint64_t m, int k, int p, Scaled &s)
{
    if (p >= 0) {
        if (p > 27) // 5^27 < 2^64, so m x 5^p < 2^128
            return false;
        const Uint128 n = Uint128(m) * kPowersOfFive.power[p];
        const int shift = -k - p;
        if (shift <= 0 || shift >= 128)
            return false;
        const Uint128 rest = n & ((Uint128(1) << shift) - 1);
        const Uint128 half = Uint128(1) << (shift - 1);
        s.quotient = static_cast<std::uint64_t>(n >> shift);
        s.restAgainstHalf = rest > half ? 1 : rest == half ? 0 : -1;
        s.restZero = rest == 0;
        return true;
    }
    const int q = -p;
    if (q >= kWidePowersOfFive)
        return false;
    Uint128 numerator = m;
    Uint128 denominator = kPowersOfFive.power[q];
    const int shift = k - q;
    if (shift >= 0) {
        if (bitLength(numerator) + shift > 128)
            return false;
        numerator <<= shift;
    } else {
        if (bitLength(denominator) - shift > 128)
            return false;
        denominator <<= -shift;
    }
    const Uint128 rest = numerator % denominator;
    s.quotient = static_cast<std::uint64_t>(numerator / denominator);
    // 2 x rest against the denominator, without the doubling that could overflow
    s.restAgainstHalf = rest > denominator - rest ? 1 : rest == denominator - rest ? 0 : -1;
    s.restZero = rest == 0;
    return true;
}
#endif

DecimalDigits digitsOf(ExtendedParts parts, bool fastPath)
{
    DecimalDigits result;
    result.negative = parts.negative;
    const std::uint64_t m = parts.significand;
    if (m == 0)
        return result;
    const int k = std::max<int>(parts.biasedExponent, 1) - kScaleBias;

    // 2^(b - 1) <= value < 2^b, so 10^e <= value < 10^(e + 2) for e below, and value x 10^p
    // has 18 or 19 digits before the point.
    const int b = 64 - std::countl_zero(m) + k;
    const int e = floorLog10OfPowerOfTwo(b - 1);
    const int p = 17 - e;
    Scaled s;
    bool scaled = false;
#if VIZOZEDA_HAS_UINT128
    scaled = fastPath && scaleFast(m, k, p, s);
#else
    (void)fastPath;
#endif
    if (!scaled)
        s = scaleGeneral(m, k, p);

    // 18 significant digits, to nearest, halves to even; the value is 0.q x 10^exponent.
    std::uint64_t q = s.quotient;
    int exponent = 18 - p;
    bool up;
    if (q >= kTen18) {
        const auto last = static_cast<int>(q % 10);
        q /= 10;
        ++exponent;
        up = last > 5 || (last == 5 && (!s.restZero || (q & 1) != 0));
    } else {
        up = s.restAgainstHalf > 0 || (s.restAgainstHalf == 0 && (q & 1) != 0);
    }
    if (up && ++q == kTen18) {
        q = kTen17;
        ++exponent;
    }

    // The 16th digit alone decides the 15th.
    std::uint64_t shown = q / 1000;
    if ((q / 100) % 10 >= 5 && ++shown == kTen15) {
        shown = kTen14;
        ++exponent;
    }
    char digits[15];
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + shown % 10);
        shown /= 10;
    }
    int count = 15;
    while (digits[count - 1] == '0')
        --count;
    result.digits.assign(digits, static_cast<std::size_t>(count));
    result.exponent = exponent;
    return result;
}

} // namespace

DecimalDigits decimalDigits(Extended value)
{
    return digitsOf(value.parts(), true);
}

DecimalDigits decimalDigitsWithoutFastPath(Extended value)
{
    return digitsOf(value.parts(), false);
}

} // namespace vizozeda
