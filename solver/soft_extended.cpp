// SPDX-License-Identifier: GPL-3.0-or-later
// The x87's arithmetic in integers. A finite operand is first unpacked into a sign, an
// unbounded exponent and a 64-bit significand with its top bit set (denormals normalised);
// every result is computed exactly or with a sticky bit below 64 further bits, then rounded
// once by roundPack, which also makes the x87's denormals and infinities.
//
// Encodings the x87 does not support (unnormals, pseudo-infinities and pseudo-NaNs) are
// invalid operands there: every operation on them gives the default NaN, as the unit does.
// Pseudo-denormals (exponent 0, integer bit set) are read as the unit reads them, as the
// value with exponent 1; results never have that form.

#include "soft_extended.h"

#include "wide_integer.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace vizozeda {

namespace {

constexpr std::uint64_t kHalf = 0x8000000000000000u; // of a low word: half a last place

enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

// A value taken apart: for Finite, value = significand * 2^(exponent - kScaleBias) with the
// significand's top bit set; exponent may be below 1 for a denormal.
struct Unpacked
{
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked unpack(const ExtendedParts &p)
{
    const int e = p.biasedExponent;
    const std::uint64_t s = p.significand;
    if (e == kExponentAllOnes) {
        if (!(s & kIntegerBit))
            return { Kind::Invalid, p.negative, e, s };
        return { (s << 1) == 0 ? Kind::Infinity : Kind::NaN, p.negative, e, s };
    }
    if (e == 0) {
        if (s == 0)
            return { Kind::Zero, p.negative, 0, 0 };
        const int shift = std::countl_zero(s);
        return { Kind::Finite, p.negative, 1 - shift, s << shift };
    }
    if (!(s & kIntegerBit))
        return { Kind::Invalid, p.negative, e, s };
    return { Kind::Finite, p.negative, e, s };
}

SoftExtended make(bool negative, int exponent, std::uint64_t significand)
{
    return SoftExtended::fromParts({ negative, static_cast<std::uint16_t>(exponent), significand });
}

SoftExtended defaultNaN()
{
    return make(true, kExponentAllOnes, kIntegerBit | kQuietBit);
}

SoftExtended infinity(bool negative)
{
    return make(negative, kExponentAllOnes, kIntegerBit);
}

SoftExtended zero(bool negative)
{
    return make(negative, 0, 0);
}

SoftExtended quiet(const ExtendedParts &p)
{
    return make(p.negative, kExponentAllOnes, p.significand | kQuietBit);
}

// The x87's choice between two operands of which at least one is a NaN and neither is
// invalid: a signalling NaN loses to a quiet one, otherwise the larger significand wins and,
// between equal ones, the positive; the result is quiet.
SoftExtended propagate(const ExtendedParts &a, Kind ka, const ExtendedParts &b, Kind kb)
{
    if (ka != Kind::NaN)
        return quiet(b);
    if (kb != Kind::NaN)
        return quiet(a);
    const bool quietA = (a.significand & kQuietBit) != 0;
    const bool quietB = (b.significand & kQuietBit) != 0;
    if (quietA != quietB)
        return quiet(quietA ? a : b);
    if (a.significand != b.significand)
        return quiet(a.significand > b.significand ? a : b);
    return quiet(a.negative ? b : a);
}

// Both operands of an arithmetic operation taken apart and, where either is not a number, the
// operation's result already: the default NaN for an invalid encoding, else the NaN the x87
// propagates.
struct Operands
{
    Unpacked a;
    Unpacked b;
    std::optional<SoftExtended> notANumber;
};

Operands takeApart(const ExtendedParts &pa, const ExtendedParts &pb)
{
    Operands o { unpack(pa), unpack(pb), std::nullopt };
    if (o.a.kind == Kind::Invalid || o.b.kind == Kind::Invalid)
        o.notANumber = defaultNaN();
    else if (o.a.kind == Kind::NaN || o.b.kind == Kind::NaN)
        o.notANumber = propagate(pa, o.a.kind, pb, o.b.kind);
    return o;
}

SoftExtended roundPack(bool negative, int exponent, std::uint64_t hi, std::uint64_t lo);

// roundPack's common case, inline: a normal result that rounds into the normal range.
inline SoftExtended roundPackFast(bool negative, int exponent, std::uint64_t hi, std::uint64_t lo)
{
    if (static_cast<unsigned>(exponent - 1) >= kExponentAllOnes - 2u || hi == ~std::uint64_t { 0 })
        return roundPack(negative, exponent, hi, lo);
    hi += lo > kHalf || (lo == kHalf && (hi & 1));
    return make(negative, exponent, hi);
}

// Rounds (hi + lo / 2^64) * 2^(exponent - kScaleBias), hi with its top bit set, to the
// nearest extended value, ties to even; below the normal range the significand is shifted
// right first, so that a denormal is rounded once, at its own last place.
SoftExtended roundPack(bool negative, int exponent, std::uint64_t hi, std::uint64_t lo)
{
    if (exponent >= kExponentAllOnes)
        return infinity(negative);
    bool denormal = false;
    if (exponent < 1) {
        const int shift = 1 - exponent;
        if (shift >= 128) {
            lo = (hi | lo) != 0;
            hi = 0;
        } else if (shift >= 64) {
            const std::uint64_t lost = (shift == 64 ? 0 : hi << (128 - shift)) | lo;
            lo = (shift == 64 ? hi : hi >> (shift - 64)) | (lost != 0);
            hi = 0;
        } else {
            lo = (hi << (64 - shift)) | (lo >> shift) | ((lo << (64 - shift)) != 0);
            hi >>= shift;
        }
        exponent = 1;
        denormal = true;
    }
    if (lo > kHalf || (lo == kHalf && (hi & 1))) {
        if (++hi == 0) {
            hi = kIntegerBit;
            if (++exponent >= kExponentAllOnes)
                return infinity(negative);
        }
    }
    if (denormal && !(hi & kIntegerBit))
        exponent = 0;
    if (hi == 0)
        exponent = 0;
    return make(negative, exponent, hi);
}

// An integral or exactly representable value with a 64-bit significand.
SoftExtended pack(const Unpacked &u)
{
    return roundPack(u.negative, u.exponent, u.significand, 0);
}

// A normal value: exponent 1 .. kExponentAllOnes - 1 and the integer bit set.
bool isNormal(const ExtendedParts &p)
{
    return static_cast<unsigned>(p.biasedExponent - 1) < kExponentAllOnes - 1u
           && (p.significand & kIntegerBit);
}

SoftExtended multiplyFinite(bool negative, int ea, std::uint64_t sa, int eb, std::uint64_t sb)
{
    Wide p = multiply(sa, sb);
    int exponent = ea + eb - kExponentBias + 1;
    if (!(p.hi & kIntegerBit)) { // the product of two values in [1, 2) is in [1, 4)
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exponent;
    }
    return roundPackFast(negative, exponent, p.hi, p.lo);
}

// The sum of two non-zero finite values.
SoftExtended addFinite(Unpacked a, Unpacked b)
{
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand))
        std::swap(a, b);
    const int d = a.exponent - b.exponent;
    std::uint64_t bhi, blo;
    if (d == 0) {
        bhi = b.significand;
        blo = 0;
    } else if (d < 64) {
        bhi = b.significand >> d;
        blo = b.significand << (64 - d);
    } else if (d < 128) {
        // Below the low word only a sticky bit is kept: with 63 bits between it and the
        // rounding point, it rounds as the exact value does.
        bhi = 0;
        blo = (b.significand >> (d - 64)) | (d > 64 && (b.significand << (128 - d)) != 0);
    } else {
        bhi = 0;
        blo = 1;
    }

    int exponent = a.exponent;
    std::uint64_t hi, lo;
    if (a.negative == b.negative) {
        lo = blo;
        hi = a.significand + bhi;
        if (hi < bhi) { // carry out: one place right, keeping what falls off as sticky
            lo = (lo >> 1) | (hi << 63) | (lo & 1);
            hi = (hi >> 1) | kIntegerBit;
            ++exponent;
        }
    } else {
        lo = 0 - blo;
        hi = a.significand - bhi - (blo != 0);
        if (hi == 0 && lo == 0)
            return zero(false);
        const int shift = hi ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
        if (shift >= 64) {
            hi = lo << (shift - 64);
            lo = 0;
        } else if (shift > 0) {
            hi = (hi << shift) | (lo >> (64 - shift));
            lo <<= shift;
        }
        exponent -= shift;
    }
    return roundPackFast(a.negative, exponent, hi, lo);
}

SoftExtended add(const ExtendedParts &pa, const ExtendedParts &pb, bool negateB)
{
    if (isNormal(pa) && isNormal(pb)) // the common case, without the classes
        return addFinite(
                { Kind::Finite, pa.negative, pa.biasedExponent, pa.significand },
                { Kind::Finite, pb.negative != negateB, pb.biasedExponent, pb.significand });
    auto [a, b, notANumber] = takeApart(pa, pb);
    if (notANumber)
        return *notANumber;
    b.negative = b.negative != negateB;
    if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
        if (a.kind == Kind::Infinity && b.kind == Kind::Infinity && a.negative != b.negative)
            return defaultNaN();
        return infinity(a.kind == Kind::Infinity ? a.negative : b.negative);
    }
    if (b.kind == Kind::Zero) {
        if (a.kind == Kind::Zero)
            return zero(a.negative && b.negative);
        return pack(a);
    }
    if (a.kind == Kind::Zero)
        return pack(b);
    return addFinite(a, b);
}

enum class Rounding { Down, Up, TowardZero };

SoftExtended roundToIntegral(const ExtendedParts &p, Rounding mode)
{
    const Unpacked u = unpack(p);
    switch (u.kind) {
    case Kind::Invalid:
        return defaultNaN();
    case Kind::NaN:
        return quiet(p);
    case Kind::Zero:
    case Kind::Infinity:
        return SoftExtended::fromParts(p);
    case Kind::Finite:
        break;
    }
    const bool away =
            (mode == Rounding::Down && u.negative) || (mode == Rounding::Up && !u.negative);
    if (u.exponent < kExponentBias) // |v| < 1
        return away ? make(u.negative, kExponentBias, kIntegerBit) : zero(u.negative);
    if (u.exponent >= kScaleBias)
        return pack(u);
    const int shift = kScaleBias - u.exponent;
    const std::uint64_t fraction = u.significand & ((std::uint64_t { 1 } << shift) - 1);
    std::uint64_t whole = u.significand - fraction;
    int exponent = u.exponent;
    if (fraction != 0 && away) {
        whole += std::uint64_t { 1 } << shift;
        if (whole == 0) {
            whole = kIntegerBit;
            ++exponent;
        }
    }
    return make(u.negative, exponent, whole);
}

} // namespace

SoftExtended SoftExtended::fromParts(ExtendedParts parts)
{
    SoftExtended v;
    parts.biasedExponent &= kExponentAllOnes;
    v.m_parts = parts;
    return v;
}

SoftExtended::SoftExtended(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int e = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFu;
    m_parts.negative = negative;
    if (e == 0x7FF) {
        m_parts.biasedExponent = kExponentAllOnes;
        // A signalling NaN is quieted on the load.
        m_parts.significand = kIntegerBit | (fraction << 11) | (fraction ? kQuietBit : 0);
    } else if (e == 0) {
        if (fraction != 0) {
            const int shift = std::countl_zero(fraction);
            m_parts.biasedExponent =
                    static_cast<std::uint16_t>(kExponentBias - 1022 - 52 + 63 - shift);
            m_parts.significand = fraction << shift;
        }
    } else {
        m_parts.biasedExponent = static_cast<std::uint16_t>(e - 1023 + kExponentBias);
        m_parts.significand = kIntegerBit | (fraction << 11);
    }
}

SoftExtended SoftExtended::fromUint64(std::uint64_t value)
{
    if (value == 0)
        return SoftExtended();
    const int shift = std::countl_zero(value);
    return make(false, kScaleBias - shift, value << shift);
}

SoftExtended SoftExtended::fromInt64(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    SoftExtended v = fromUint64(magnitude);
    v.m_parts.negative = negative;
    return v;
}

double SoftExtended::toDouble() const
{
    const Unpacked u = unpack(m_parts);
    const std::uint64_t sign = u.negative ? std::uint64_t { 1 } << 63 : 0;
    std::uint64_t bits = 0;
    switch (u.kind) {
    case Kind::Invalid:
        bits = 0xFFF8000000000000u;
        break;
    case Kind::NaN:
        bits = sign | 0x7FF8000000000000u | ((u.significand >> 11) & 0xFFFFFFFFFFFFFu);
        break;
    case Kind::Infinity:
        bits = sign | 0x7FF0000000000000u;
        break;
    case Kind::Zero:
        bits = sign;
        break;
    case Kind::Finite: {
        int e = u.exponent - kExponentBias + 1023;
        // Places to drop from the 64-bit significand: 11 for a normal double, more below.
        const int drop = e >= 1 ? 11 : 11 + 1 - e;
        if (drop > 64) {
            bits = sign;
            break;
        }
        std::uint64_t kept, rest, half;
        if (drop == 64) {
            kept = 0;
            rest = u.significand;
            half = kHalf;
        } else {
            kept = u.significand >> drop;
            rest = u.significand & ((std::uint64_t { 1 } << drop) - 1);
            half = std::uint64_t { 1 } << (drop - 1);
        }
        if (rest > half || (rest == half && (kept & 1)))
            ++kept; // may carry into the exponent field, which is what rounding up means
        if (e >= 2047) {
            bits = sign | 0x7FF0000000000000u;
            break;
        }
        // The integer bit of a normal significand adds one to the exponent field, as does a
        // carry out of the rounding, which may also make a subnormal normal or give inf.
        bits = e >= 1 ? (static_cast<std::uint64_t>(e - 1) << 52) + kept : kept;
        bits = sign | (bits >= 0x7FF0000000000000u ? 0x7FF0000000000000u : bits);
        break;
    }
    }
    return std::bit_cast<double>(bits);
}

std::int64_t SoftExtended::toInt64() const
{
    const Unpacked u = unpack(m_parts);
    if (u.kind == Kind::Zero)
        return 0;
    constexpr auto indefinite = std::numeric_limits<std::int64_t>::min();
    if (u.kind != Kind::Finite || u.exponent > kScaleBias - 1)
        return indefinite; // the x87's integer indefinite
    if (u.exponent < kExponentBias)
        return 0;
    const std::uint64_t magnitude = u.significand >> (kScaleBias - u.exponent);
    return u.negative ? static_cast<std::int64_t>(0 - magnitude)
                      : static_cast<std::int64_t>(magnitude);
}

SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    return add(a.m_parts, b.m_parts, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return add(a.m_parts, b.m_parts, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    if (isNormal(a.m_parts) && isNormal(b.m_parts)) // the common case, without the classes
        return multiplyFinite(a.m_parts.negative != b.m_parts.negative, a.m_parts.biasedExponent,
                              a.m_parts.significand, b.m_parts.biasedExponent,
                              b.m_parts.significand);
    const auto [ua, ub, notANumber] = takeApart(a.m_parts, b.m_parts);
    if (notANumber)
        return *notANumber;
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        if (ua.kind == Kind::Zero || ub.kind == Kind::Zero)
            return defaultNaN();
        return infinity(negative);
    }
    if (ua.kind == Kind::Zero || ub.kind == Kind::Zero)
        return zero(negative);
    return multiplyFinite(negative, ua.exponent, ua.significand, ub.exponent, ub.significand);
}

SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    const auto [ua, ub, notANumber] = takeApart(a.m_parts, b.m_parts);
    if (notANumber)
        return *notANumber;
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinity)
        return ub.kind == Kind::Infinity ? defaultNaN() : infinity(negative);
    if (ub.kind == Kind::Infinity)
        return zero(negative);
    if (ub.kind == Kind::Zero)
        return ua.kind == Kind::Zero ? defaultNaN() : infinity(negative);
    if (ua.kind == Kind::Zero)
        return zero(negative);

    // A quotient of 64 bits from a numerator below divisor * 2^64, then the remainder against
    // half the divisor for the rounding.
    int exponent = ua.exponent - ub.exponent + kExponentBias;
    std::uint64_t rem;
    std::uint64_t q;
    if (ua.significand >= ub.significand) {
        q = divide({ ua.significand >> 1, ua.significand << 63 }, ub.significand, rem);
    } else {
        q = divide({ ua.significand, 0 }, ub.significand, rem);
        --exponent;
    }
    std::uint64_t lo = 0;
    if (rem != 0) {
        // rem < divisor < 2^64; 2 * rem against the divisor without overflow.
        const std::uint64_t other = ub.significand - rem;
        lo = rem > other ? 0xC000000000000000u : rem == other ? kHalf : 0x4000000000000000u;
    }
    return roundPack(negative, exponent, q, lo);
}

SoftExtended SoftExtended::operator-() const
{
    SoftExtended v = *this;
    v.m_parts.negative = !v.m_parts.negative;
    return v;
}

bool operator==(SoftExtended a, SoftExtended b)
{
    return (a <=> b) == std::partial_ordering::equivalent;
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b)
{
    const Unpacked ua = unpack(a.m_parts);
    const Unpacked ub = unpack(b.m_parts);
    if (ua.kind == Kind::NaN || ua.kind == Kind::Invalid || ub.kind == Kind::NaN
        || ub.kind == Kind::Invalid)
        return std::partial_ordering::unordered;
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero)
        return std::partial_ordering::equivalent;
    // The order of magnitudes, infinity above every finite value, zero below.
    auto magnitude = [](const Unpacked &u, int &exponent, std::uint64_t &significand) {
        exponent = u.kind == Kind::Infinity ? kExponentAllOnes + 1
                   : u.kind == Kind::Zero   ? -1000
                                            : u.exponent;
        significand = u.significand;
    };
    const bool negA = ua.kind != Kind::Zero && ua.negative;
    const bool negB = ub.kind != Kind::Zero && ub.negative;
    if (negA != negB)
        return negA ? std::partial_ordering::less : std::partial_ordering::greater;
    int ea, eb;
    std::uint64_t sa, sb;
    magnitude(ua, ea, sa);
    magnitude(ub, eb, sb);
    std::partial_ordering order = ea != eb ? ea <=> eb : sa <=> sb;
    if (negA)
        order = 0 <=> order;
    return order;
}

SoftExtended sqrt(SoftExtended v)
{
    const Unpacked u = unpack(v.m_parts);
    switch (u.kind) {
    case Kind::Invalid:
        return defaultNaN();
    case Kind::NaN:
        return quiet(v.m_parts);
    case Kind::Zero:
        return v; // -0 stays -0
    case Kind::Infinity:
        return u.negative ? defaultNaN() : v;
    case Kind::Finite:
        if (u.negative)
            return defaultNaN();
        break;
    }
    // value = significand * 2^(k - 63) with k the unbiased exponent; the radicand
    // N = significand * 2^63 or 2^64, so that the power of two left over is even and
    // sqrt(N) is in [2^63, 2^64).
    const int k = u.exponent - kExponentBias;
    const bool odd = ((k - 63) & 1) != 0;
    const Wide n =
            odd ? Wide { u.significand >> 1, u.significand << 63 } : Wide { u.significand, 0 };
    // sqrt(value) = sqrt(N) * 2^((k - 63 - 63) / 2) or 2^((k - 63 - 64) / 2).
    const int half = odd ? (k - 126) / 2 : (k - 127) / 2;

    // An estimate from double, one Newton step in integers, then the last place exactly.
    const double estimate = std::sqrt(static_cast<double>(n.hi) * 18446744073709551616.0);
    std::uint64_t q = estimate >= 18446744073709551615.0 ? ~std::uint64_t { 0 }
                                                         : static_cast<std::uint64_t>(estimate);
    if (q < kIntegerBit)
        q = kIntegerBit;
    auto square = [](std::uint64_t x) { return multiply(x, x); };
    {
        const Wide q2 = square(q);
        if (less(n, q2)) { // q too large: q -= (q^2 - N) / (2q), rounded up
            const Wide r = subtract(q2, n);
            std::uint64_t rem;
            const std::uint64_t step =
                    r.hi < q ? divide({ r.hi >> 1, (r.hi << 63) | (r.lo >> 1) }, q, rem) : 0;
            if (step < q - kIntegerBit)
                q -= step;
        } else {
            const Wide r = subtract(n, q2);
            std::uint64_t rem;
            const std::uint64_t step =
                    r.hi < q ? divide({ r.hi >> 1, (r.hi << 63) | (r.lo >> 1) }, q, rem) : 0;
            if (step <= ~q)
                q += step;
        }
    }
    while (q > kIntegerBit && less(n, square(q)))
        --q;
    while (q != ~std::uint64_t { 0 } && !less(n, square(q + 1)))
        ++q;
    const Wide r = subtract(n, square(q));
    std::uint64_t lo = 0;
    if (r.hi != 0 || r.lo != 0) // N > (q + 1/2)^2 exactly when N - q^2 > q; equality cannot be
        lo = (r.hi != 0 || r.lo > q) ? 0xC000000000000000u : 0x4000000000000000u;
    return roundPack(false, half + kScaleBias, q, lo);
}

SoftExtended fabs(SoftExtended v)
{
    v.m_parts.negative = false;
    return v;
}

SoftExtended floor(SoftExtended v)
{
    return roundToIntegral(v.m_parts, Rounding::Down);
}

SoftExtended ceil(SoftExtended v)
{
    return roundToIntegral(v.m_parts, Rounding::Up);
}

SoftExtended trunc(SoftExtended v)
{
    return roundToIntegral(v.m_parts, Rounding::TowardZero);
}

bool isnan(SoftExtended v)
{
    const Kind k = unpack(v.m_parts).kind;
    return k == Kind::NaN || k == Kind::Invalid;
}

bool isinf(SoftExtended v)
{
    return unpack(v.m_parts).kind == Kind::Infinity;
}

bool isfinite(SoftExtended v)
{
    const Kind k = unpack(v.m_parts).kind;
    return k == Kind::Zero || k == Kind::Finite;
}

} // namespace vizozeda
