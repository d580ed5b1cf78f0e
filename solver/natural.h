// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unsigned integers of any size, for the exact decimal conversions of both directions and the
// exact forms of a solution. Only what those need: sums, products, powers of five and ten,
// shifts, subtraction, comparison, division and the decimal text. Plain 32-bit limbs with 64-bit
// intermediates, so the results are the same on every target, 32-bit ones included.

#include <cstdint>
#include <string>
#include <vector>

namespace vizozeda {

class Natural
{
public:
    explicit Natural(std::uint64_t value = 0);

    bool isZero() const { return m_limbs.empty(); }
    int bitLength() const;

    void add(const Natural &other); // this += other
    // this = this * factor + addend
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend);
    void multiplyByPowerOfTen(int n); // n >= 0
    void multiplyByPowerOfFive(int n); // n >= 0
    void multiply(const Natural &other);
    // 5^n for 0 <= n < 5376, from a table of 5^(256 i) made on first use.
    static Natural powerOfFive(int n);

    void shiftLeft(int bits); // bits >= 0
    void shiftRight(int bits); // bits >= 0, dropping the bits shifted out

    // this -= other, other <= this
    void subtract(const Natural &other);

    // Bits shift .. shift + 63 of this, as an integer.
    std::uint64_t bitsAt(int shift) const;
    // The low bits of this (bits >= 1 of them) against half of 2^bits: -1 below, 0 at, 1 above.
    int lowBitsAgainstHalf(int bits) const;
    // Whether the low bits of this are all zero.
    bool lowBitsZero(int bits) const;

    // Divides this by divisor (not zero): returns the quotient, which must be below 2^64, and
    // leaves the remainder in this.
    std::uint64_t divide(const Natural &divisor);
    // The same for a quotient of any size.
    Natural divideWhole(const Natural &divisor);
    // Divides this by divisor (not zero), returning the remainder.
    std::uint32_t divideSmall(std::uint32_t divisor);

    bool isOdd() const { return !m_limbs.empty() && (m_limbs[0] & 1u) != 0; }
    // The decimal digits, without leading zeros ("0" for zero).
    std::string decimalText() const;

    friend int compare(const Natural &a, const Natural &b);

private:
    std::uint32_t divideStep(const Natural &divisor);
    void trim();

    std::vector<std::uint32_t> m_limbs; // least significant first, no leading zeros
};

} // namespace vizozeda
