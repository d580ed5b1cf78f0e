// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Extended: the one type for everything the program computes in 80-bit extended precision.
// Where long double is the x87's own format (x86 and x86-64, Linux and Windows), it is the CPU's
// long double in a thin wrapper; everywhere else, and wherever VIZOZEDA_SOFT_EXTENDED is
// defined, SoftExtended, which gives the same results bit for bit. Both have one interface.

#include "soft_extended.h"

// The CPU's long double is the x87's format; X87Extended exists there even when the program
// computes with SoftExtended, so that the tests can hold one against the other.
#if (defined(__i386__) || defined(__x86_64__)) && __LDBL_MANT_DIG__ == 64
#define VIZOZEDA_HAS_X87 1
#else
#define VIZOZEDA_HAS_X87 0
#endif

#if VIZOZEDA_HAS_X87 && !defined(VIZOZEDA_SOFT_EXTENDED)
#define VIZOZEDA_X87_EXTENDED 1
#else
#define VIZOZEDA_X87_EXTENDED 0
#endif

#if VIZOZEDA_HAS_X87
#include <cmath>
#include <cstring>
#endif

namespace vizozeda {

#if VIZOZEDA_HAS_X87

// The x87's long double; the arithmetic runs with the control word app/ sets (64-bit
// significand, to nearest, exceptions masked).
class X87Extended
{
public:
    constexpr X87Extended() = default;
    X87Extended(double value)
        : m_value(value)
    {
    }
    template<std::integral I>
    X87Extended(I value)
        : m_value(static_cast<long double>(value))
    {
    }
    static X87Extended fromInt64(std::int64_t value) { return X87Extended(value); }
    static X87Extended fromUint64(std::uint64_t value) { return X87Extended(value); }
    explicit X87Extended(long double value)
        : m_value(value)
    {
    }
    long double value() const { return m_value; }

    static X87Extended fromParts(ExtendedParts parts)
    {
        // Little-endian 10 bytes: significand, then sign and exponent.
        unsigned char bytes[sizeof(long double)] = {};
        const std::uint16_t top = static_cast<std::uint16_t>(
                (parts.negative ? 0x8000u : 0u) | (parts.biasedExponent & kExponentAllOnes));
        std::memcpy(bytes, &parts.significand, 8);
        std::memcpy(bytes + 8, &top, 2);
        long double value;
        std::memcpy(&value, bytes, sizeof value);
        return X87Extended(value);
    }
    ExtendedParts parts() const
    {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &m_value, sizeof bytes);
        ExtendedParts parts;
        std::uint16_t top;
        std::memcpy(&parts.significand, bytes, 8);
        std::memcpy(&top, bytes + 8, 2);
        parts.negative = (top & 0x8000u) != 0;
        parts.biasedExponent = static_cast<std::uint16_t>(top & kExponentAllOnes);
        return parts;
    }

    double toDouble() const { return static_cast<double>(m_value); }
    std::int64_t toInt64() const { return static_cast<std::int64_t>(m_value); }

    friend X87Extended operator+(X87Extended a, X87Extended b)
    {
        return X87Extended(a.m_value + b.m_value);
    }
    friend X87Extended operator-(X87Extended a, X87Extended b)
    {
        return X87Extended(a.m_value - b.m_value);
    }
    friend X87Extended operator*(X87Extended a, X87Extended b)
    {
        return X87Extended(a.m_value * b.m_value);
    }
    friend X87Extended operator/(X87Extended a, X87Extended b)
    {
        return X87Extended(a.m_value / b.m_value);
    }
    X87Extended operator-() const { return X87Extended(-m_value); }
    X87Extended &operator+=(X87Extended b) { return *this = *this + b; }
    X87Extended &operator-=(X87Extended b) { return *this = *this - b; }
    X87Extended &operator*=(X87Extended b) { return *this = *this * b; }
    X87Extended &operator/=(X87Extended b) { return *this = *this / b; }

    friend bool operator==(X87Extended a, X87Extended b) { return a.m_value == b.m_value; }
    friend std::partial_ordering operator<=>(X87Extended a, X87Extended b)
    {
        return a.m_value <=> b.m_value;
    }
    // Each its own comparison: GCC 14 (Debian 13) at -O2 makes the ones rewritten from <=>
    // true for an unordered pair (a NaN) where the comparison itself is false.
    friend bool operator<(X87Extended a, X87Extended b) { return a.m_value < b.m_value; }
    friend bool operator<=(X87Extended a, X87Extended b) { return a.m_value <= b.m_value; }
    friend bool operator>(X87Extended a, X87Extended b) { return a.m_value > b.m_value; }
    friend bool operator>=(X87Extended a, X87Extended b) { return a.m_value >= b.m_value; }

    friend X87Extended sqrt(X87Extended v) { return X87Extended(std::sqrt(v.m_value)); }
    friend X87Extended fabs(X87Extended v) { return X87Extended(std::fabs(v.m_value)); }
    friend X87Extended floor(X87Extended v) { return X87Extended(std::floor(v.m_value)); }
    friend X87Extended ceil(X87Extended v) { return X87Extended(std::ceil(v.m_value)); }
    friend X87Extended trunc(X87Extended v) { return X87Extended(std::trunc(v.m_value)); }
    friend bool isnan(X87Extended v) { return std::isnan(v.m_value); }
    friend bool isinf(X87Extended v) { return std::isinf(v.m_value); }
    friend bool isfinite(X87Extended v) { return std::isfinite(v.m_value); }
    friend bool signbit(X87Extended v) { return std::signbit(v.m_value); }

private:
    long double m_value = 0;
};

#endif

#if VIZOZEDA_X87_EXTENDED
using Extended = X87Extended;
#else
using Extended = SoftExtended;
#endif

} // namespace vizozeda
