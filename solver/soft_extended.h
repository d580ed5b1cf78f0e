// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The x87's 80-bit extended format and its arithmetic in plain integer code, for the targets
// whose long double is something else (binary128, double-double, binary64). Every operation
// gives the x87's result bit for bit, with the control word the program sets: a 64-bit
// significand rounded to nearest (ties to even), the 15-bit exponent, denormals, +-inf on
// overflow and the x87's default NaN on an invalid operation; exceptions masked.
//
// Built on every target, x87 ones included, so that it can be held against the real unit.

#include "extended_parts.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace vizozeda {

class SoftExtended
{
public:
    constexpr SoftExtended() = default; // +0
    // Exact: every double and every 64-bit integer is an extended value.
    SoftExtended(double value);
    template<std::integral I>
    SoftExtended(I value)
        : SoftExtended(std::is_signed_v<I> ? fromInt64(static_cast<std::int64_t>(value))
                                           : fromUint64(static_cast<std::uint64_t>(value)))
    {
    }
    static SoftExtended fromInt64(std::int64_t value);
    static SoftExtended fromUint64(std::uint64_t value);

    // Any 80-bit pattern, and back.
    static SoftExtended fromParts(ExtendedParts parts);
    ExtendedParts parts() const { return m_parts; }

    // Rounded to nearest (ties to even) as the x87 stores a double: +-inf beyond the double
    // range, a subnormal or zero below it, rounded once.
    double toDouble() const;
    // Truncated towards zero; the value must be finite with |value| < 2^63.
    std::int64_t toInt64() const;

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    SoftExtended operator-() const; // flips the sign, of a NaN too
    SoftExtended &operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended &operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended &operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended &operator/=(SoftExtended b) { return *this = *this / b; }

    // NaN is unordered: every comparison with it is false but !=; -0 == +0.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);

    friend SoftExtended sqrt(SoftExtended v);
    friend SoftExtended fabs(SoftExtended v);
    // To an integral value, as the x87's frndint does under each rounding mode.
    friend SoftExtended floor(SoftExtended v);
    friend SoftExtended ceil(SoftExtended v);
    friend SoftExtended trunc(SoftExtended v);
    friend bool isnan(SoftExtended v);
    friend bool isinf(SoftExtended v);
    friend bool isfinite(SoftExtended v);
    friend bool signbit(SoftExtended v) { return v.m_parts.negative; }

private:
    ExtendedParts m_parts;
};

} // namespace vizozeda
