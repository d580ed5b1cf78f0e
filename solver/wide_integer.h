// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 128-bit unsigned integers for the 80-bit arithmetic and the decimal conversions' fast paths.
// Wide, two 64-bit words, works on every target; Uint128, the compiler's own type, exists only
// where the compiler has one (64-bit targets), and VIZOZEDA_HAS_UINT128 says whether it does.
// Wide's product and division use it there; VIZOZEDA_SOFT_EXTENDED_PORTABLE forces the
// 32-bit-halves code of the other targets, so that both can be tested on one machine.

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__)
#define VIZOZEDA_HAS_UINT128 1
#else
#define VIZOZEDA_HAS_UINT128 0
#endif

namespace vizozeda {

#if VIZOZEDA_HAS_UINT128
using Uint128 = unsigned __int128;

// The number of bits up to the highest set one; 0 for 0.
inline int bitLength(Uint128 v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}
#endif

// hi x 2^64 + lo.
struct Wide
{
    std::uint64_t hi;
    std::uint64_t lo;
};

inline bool less(Wide x, Wide y)
{
    return x.hi < y.hi || (x.hi == y.hi && x.lo < y.lo);
}

// x - y, for y <= x.
inline Wide subtract(Wide x, Wide y)
{
    return { x.hi - y.hi - (x.lo < y.lo), x.lo - y.lo };
}

// The exact product a x b.
inline Wide multiply(std::uint64_t a, std::uint64_t b)
{
#if VIZOZEDA_HAS_UINT128 && !defined(VIZOZEDA_SOFT_EXTENDED_PORTABLE)
    const Uint128 p = static_cast<Uint128>(a) * b;
    return { static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p) };
#else
    const std::uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFFu;
    const std::uint64_t b1 = b >> 32, b0 = b & 0xFFFFFFFFu;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    // The middle column cannot overflow: at most 3 * (2^32 - 1) below 2^64.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    const std::uint64_t lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
    const std::uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return { hi, lo };
#endif
}

// n / d for a d with its top bit set and n.hi < d, so that the quotient fits; the remainder
// in rem.
inline std::uint64_t divide(Wide n, std::uint64_t d, std::uint64_t &rem)
{
#if VIZOZEDA_HAS_UINT128 && !defined(VIZOZEDA_SOFT_EXTENDED_PORTABLE)
    const Uint128 wide = (static_cast<Uint128>(n.hi) << 64) | n.lo;
    const auto q = static_cast<std::uint64_t>(wide / d);
    rem = n.lo - q * d; // the remainder is below d, so its low word is all of it
    return q;
#else
    // Two steps of schoolbook division in base 2^32 (Knuth's algorithm D with a normalised
    // divisor); each estimated digit is at most two too large.
    constexpr std::uint64_t base = 0x100000000u;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const std::uint64_t n1 = n.lo >> 32, n0 = n.lo & 0xFFFFFFFFu;

    std::uint64_t q1 = n.hi / d1;
    std::uint64_t r = n.hi - q1 * d1;
    while (q1 >= base || q1 * d0 > ((r << 32) | n1)) {
        --q1;
        r += d1;
        if (r >= base)
            break;
    }
    const std::uint64_t mid = (n.hi << 32) + n1 - q1 * d; // below d, modulo 2^64

    std::uint64_t q0 = mid / d1;
    r = mid - q0 * d1;
    while (q0 >= base || q0 * d0 > ((r << 32) | n0)) {
        --q0;
        r += d1;
        if (r >= base)
            break;
    }
    rem = (mid << 32) + n0 - q0 * d;
    return (q1 << 32) | q0;
#endif
}

} // namespace vizozeda
