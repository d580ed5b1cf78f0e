// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operands and operations that hold the software 80-bit type against the x87: a table of
// edge values, a deterministic stream of random operands and the program's chains, each
// written once over any type with SoftExtended's interface, so that the same code runs on
// the real unit (in make_extended_cases and the test on x86) and on the software type.
// Results are folded into 64-bit digests so that targets without the x87 can check theirs
// against digests taken once from the real unit.

#include "extended.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#define VIZOZEDA_TEST_HAS_X87 VIZOZEDA_HAS_X87

namespace extended_cases {

using vizozeda::ExtendedParts;

inline ExtendedParts parts(bool negative, unsigned exponent, std::uint64_t significand)
{
    return { negative, static_cast<std::uint16_t>(exponent), significand };
}

inline std::vector<ExtendedParts> edgeValues()
{
    constexpr std::uint64_t one = 0x8000000000000000u;
    constexpr std::uint64_t all = 0xFFFFFFFFFFFFFFFFu;
    constexpr unsigned bias = 16383;
    // Magnitudes; each is taken with both signs.
    const std::vector<ExtendedParts> magnitudes = {
        parts(false, 0, 0), // zero
        parts(false, 0, 1), // the smallest denormal
        parts(false, 0, 3),
        parts(false, 0, 0x4000000000000000u), // 2^-16383
        parts(false, 0, 0x7FFFFFFFFFFFFFFFu), // the largest denormal
        parts(false, 0, 0x5555555555555555u),
        parts(false, 1, one), // the smallest normal
        parts(false, 1, one | 1),
        parts(false, 1, all),
        parts(false, 2, one),
        parts(false, 64, one | 0x5),
        parts(false, 0x7FFE, all), // the largest finite
        parts(false, 0x7FFE, one),
        parts(false, 0x7FFD, all),
        parts(false, 0x7FFF, one), // infinity
        parts(false, bias, one), // 1
        parts(false, bias, one | 1), // 1 + 2^-63
        parts(false, bias - 1, all), // 1 - 2^-64
        parts(false, bias, one | 3),
        parts(false, bias - 64, one), // 2^-64: half a last place of 1
        parts(false, bias - 64, one | 1),
        parts(false, bias - 65, one | 0x4000000000000000u), // 0.75 * 2^-64
        parts(false, bias + 1, one), // 2
        parts(false, bias - 1, one), // 0.5
        parts(false, bias + 1, 0xC000000000000000u), // 3
        parts(false, bias, 0xC000000000000000u), // 1.5
        parts(false, bias - 2, 0xAAAAAAAAAAAAAAABu), // 1/3
        parts(false, bias - 4, 0xCCCCCCCCCCCCCCCDu), // 0.1
        parts(false, bias + 1, 0xC90FDAA22168C235u), // pi
        parts(false, bias + 3, 0xA000000000000000u), // 10
        parts(false, bias + 62, all), // 2^63 - 2^-1... the largest below 2^63
        parts(false, bias + 63, one), // 2^63
        parts(false, bias + 63, all), // 2^64 - 1
        parts(false, bias + 52, one | 0x400), // 2^53 + 1
        parts(false, bias + 8191, one), // 2^8191: its square is the largest power of two
        parts(false, bias + 8192, one), // 2^8192: its square overflows
        parts(false, bias - 8191, one),
        parts(false, bias - 8223, 0xB504F333F9DE6484u), // squares into the denormals
        // Near double's limits, for toDouble: DBL_MAX, half a place above it, a bit below that.
        parts(false, bias + 1023, 0xFFFFFFFFFFFFF800u),
        parts(false, bias + 1023, 0xFFFFFFFFFFFFFC00u),
        parts(false, bias + 1023, 0xFFFFFFFFFFFFFBFFu),
        parts(false, bias - 1022, one), // DBL_MIN
        parts(false, bias - 1023, all), // rounds up to DBL_MIN
        parts(false, bias - 1023, 0xFFFFFFFFFFFFF000u), // the largest subnormal double
        parts(false, bias - 1074, one), // the smallest subnormal double
        parts(false, bias - 1075, one), // half of it: ties to 0
        parts(false, bias - 1075, one | 1), // just above: rounds up
        parts(false, bias - 1074, 0xC000000000000000u), // 1.5 of it: ties to 2
        parts(false, bias - 1076, all), // below half: rounds to 0
        parts(false, bias - 1050, 0xA000000000000400u), // subnormal double, exact tie
        parts(false, bias + 52, one | 0x401), // 2^53 + 1 + 2^-10: double rounding trap
        parts(false, bias + 996, 0xDE0B6B3A76400000u), // about 1e300
        parts(false, bias - 997, 0xC1E2B7C4F5BB6800u), // about 1e-300
        parts(false, bias + 13000, 0x9A3B1C0F24E6D5A7u),
        parts(false, bias - 13000, 0xF0E1D2C3B4A59687u),
        parts(false, bias + 10, 0xFFFFFFFFFFFFFFFEu),
        parts(false, bias + 10, 0x8000000000000003u),
        // NaNs: quiet, quiet with payloads, signalling.
        parts(false, 0x7FFF, 0xC000000000000000u),
        parts(false, 0x7FFF, 0xC000000000001234u),
        parts(false, 0x7FFF, 0xFFFFFFFFFFFFFFFFu),
        parts(false, 0x7FFF, 0x8000000000000001u),
        parts(false, 0x7FFF, 0xA000000000000000u),
        // Forms the x87 reads specially: a pseudo-denormal, an unnormal, a pseudo-infinity
        // and a pseudo-NaN.
        parts(false, 0, 0x8000000000000000u),
        parts(false, 0, 0xC000000000000001u),
        parts(false, bias, 0x4000000000000000u),
        parts(false, 0x7FFF, 0),
        parts(false, 0x7FFF, 0x4000000000000001u),
    };
    std::vector<ExtendedParts> values;
    for (ExtendedParts m : magnitudes) {
        values.push_back(m);
        m.negative = true;
        values.push_back(m);
    }
    return values;
}

// Digests, over the 10 bytes of each result in a fixed order, whatever the target's.
struct Digest
{
    std::uint64_t state = 0xCBF29CE484222325u; // FNV-1a

    void byte(unsigned b)
    {
        state ^= b & 0xFFu;
        state *= 0x100000001B3u;
    }
    void word(std::uint64_t w, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            byte(static_cast<unsigned>(w >> (8 * i)));
    }
    void add(const ExtendedParts &p)
    {
        word(p.significand, 8);
        word((p.negative ? 0x8000u : 0u) | p.biasedExponent, 2);
    }
    void add(double d) { word(std::bit_cast<std::uint64_t>(d), 8); }
};

// A small deterministic generator (SplitMix64): the same stream on every target.
struct Random
{
    std::uint64_t state;

    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

    // Significands with long runs of ones or zeros hit exact ties and carries.
    std::uint64_t significand()
    {
        const std::uint64_t r = next();
        switch (below(6)) {
        case 0:
            return 0x8000000000000000u | (r >> below(64));
        case 1:
            return ~std::uint64_t { 0 } << below(64);
        case 2:
            return 0x8000000000000000u | (r << below(64));
        default:
            return r | 0x8000000000000000u;
        }
    }
    // A finite or special operand, mostly near 1, some across the whole range and at its ends.
    ExtendedParts operand()
    {
        ExtendedParts p;
        p.negative = (next() & 1) != 0;
        p.significand = significand();
        const unsigned choice = below(32);
        if (choice < 16)
            p.biasedExponent = static_cast<std::uint16_t>(16383 - 70 + below(141));
        else if (choice < 22)
            p.biasedExponent = static_cast<std::uint16_t>(1 + below(0x7FFE));
        else if (choice < 26)
            p.biasedExponent = static_cast<std::uint16_t>(1 + below(80));
        else if (choice < 29)
            p.biasedExponent = static_cast<std::uint16_t>(0x7FFE - below(80));
        else if (choice < 31) {
            p.biasedExponent = 0;
            p.significand >>= 1 + below(63);
        } else {
            p.biasedExponent = 0x7FFF;
            p.significand = below(2) ? 0x8000000000000000u : p.significand;
        }
        return p;
    }
    // A second operand near the first in exponent, so that sums cancel and carry.
    ExtendedParts near(const ExtendedParts &a)
    {
        if (below(4) == 0)
            return operand();
        ExtendedParts b = a;
        b.negative = (next() & 1) != 0;
        if (a.biasedExponent == 0 || a.biasedExponent == 0x7FFF)
            return b;
        const int e = a.biasedExponent + static_cast<int>(below(135)) - 67;
        if (e < 1 || e > 0x7FFE)
            return operand();
        b.biasedExponent = static_cast<std::uint16_t>(e);
        switch (below(3)) {
        case 0:
            b.significand = a.significand ^ (next() >> below(64) >> 1);
            break;
        case 1:
            b.significand = significand();
            break;
        default:
            break;
        }
        return b;
    }
};

enum BinaryOp { Add, Sub, Mul, Div, BinaryOps };
enum UnaryOp { Neg, Sqrt, Fabs, Floor, Ceil, Trunc, UnaryOps };
constexpr int kAllOps = static_cast<int>(BinaryOps) + static_cast<int>(UnaryOps);

template<class T>
T binary(BinaryOp op, T a, T b)
{
    switch (op) {
    case Add:
        return a + b;
    case Sub:
        return a - b;
    case Mul:
        return a * b;
    case Div:
        return a / b;
    default:
        return a;
    }
}

template<class T>
T unary(UnaryOp op, T a)
{
    switch (op) {
    case Neg:
        return -a;
    case Sqrt:
        return sqrt(a);
    case Fabs:
        return fabs(a);
    case Floor:
        return floor(a);
    case Ceil:
        return ceil(a);
    case Trunc:
        return trunc(a);
    default:
        return a;
    }
}

// The comparisons and classifications of values, as a bit set.
template<class T>
unsigned compare(T a, T b)
{
    return (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
}

template<class T>
unsigned classify(T a)
{
    return isnan(a) | isinf(a) << 1 | isfinite(a) << 2 | signbit(a) << 3;
}

// Whether toInt64 is defined for the value.
template<class T>
bool inInt64Range(T a)
{
    return isfinite(a) && fabs(a) < T(9223372036854775808.0);
}

// The program's chains for one x and coefficients A, B, C; every intermediate result is kept.
template<class T>
std::vector<ExtendedParts> chains(std::int64_t x, double a, double b, double c)
{
    std::vector<ExtendedParts> out;
    const T X = T::fromInt64(x), A(a), B(b), C(c);
    const T y = (X * X * A + X * B) + C;
    out.push_back(y.parts());
    const T twoA = T(2) * A;
    const double xv = ((-B) / twoA).toDouble();
    const T XV(xv);
    out.push_back(XV.parts());
    out.push_back((((XV * XV) * A + B * XV) + C).parts());
    const T d = B * B - (T(4) * A) * C;
    out.push_back(d.parts());
    const T root = sqrt(d);
    out.push_back(root.parts());
    out.push_back((((-B) - root) / twoA).parts());
    out.push_back(((root + (-B)) / twoA).parts());
    return out;
}

// Coefficients for the chains: the edge cases the program met, then random ones.
inline void chainOperands(Random &random, std::int64_t &x, double &a, double &b, double &c)
{
    auto coefficient = [&random]() {
        switch (random.below(8)) {
        case 0:
            return 0.0;
        case 1:
            return static_cast<double>(static_cast<int>(random.below(2001)) - 1000) / 4;
        default: {
            // A double of random digits over a wide but mostly finite range.
            const std::uint64_t e = 1023 - 400 + random.below(801);
            return std::bit_cast<double>((random.next() & 0x800FFFFFFFFFFFFFu) | e << 52);
        }
        }
    };
    a = coefficient();
    b = coefficient();
    c = coefficient();
    const unsigned width = random.below(4) == 0 ? 62 : random.below(4) == 0 ? 32 : 11;
    x = static_cast<std::int64_t>(random.next() >> (64 - width))
        - (std::int64_t { 1 } << (width - 1));
}

struct ChainCase
{
    std::int64_t x;
    double a, b, c;
};

inline const std::vector<ChainCase> &fixedChains()
{
    static const std::vector<ChainCase> cases = {
        { 1, 1e306, 1e150, 0 },
        { -1, -2.5, -3e20, -3e20 },
        { 3, 1e-300, 1e5, 0 },
        { 0, -1, -2, 3 },
        { 100, 1, 0, -1 },
        { -7, 1e-320, 1e-310, 5e-324 },
        { 2, 1.7e308, 1.7e308, -1.7e308 },
        { 1000000, 3, -6e12, 3e24 },
        { -1, 1, 2, 1 },
    };
    return cases;
}

#if VIZOZEDA_TEST_HAS_X87
// The x87's own arithmetic, with the interface of SoftExtended.
using RealX87 = vizozeda::X87Extended;

// The control word the program runs with: all exceptions masked, 64-bit significand, to
// nearest.
inline void setControlWord()
{
    const std::uint16_t control = 0x037F;
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#endif

// Digests of everything the tables and the stream give, computed over T: one per binary
// operation and first operand, one per unary operation, comparisons, classifications and
// conversions, the random stream and the chains.
struct Digests
{
    std::vector<std::uint64_t> binaryRows[BinaryOps]; // per first edge value
    std::uint64_t unaryOps[UnaryOps];
    std::uint64_t comparisons;
    std::uint64_t conversions; // classify, toDouble, toInt64, from the double of each
    std::uint64_t randomOps[kAllOps];
    std::uint64_t chainResults;
};

constexpr int kDigestRandomRounds = 20000;
constexpr int kDigestChainRounds = 4000;

template<class T>
Digests digests()
{
    Digests d;
    const std::vector<ExtendedParts> edges = edgeValues();
    for (int op = 0; op < BinaryOps; ++op) {
        for (const ExtendedParts &a : edges) {
            Digest row;
            for (const ExtendedParts &b : edges)
                row.add(binary(static_cast<BinaryOp>(op), T::fromParts(a), T::fromParts(b))
                                .parts());
            d.binaryRows[op].push_back(row.state);
        }
    }
    for (int op = 0; op < UnaryOps; ++op) {
        Digest all;
        for (const ExtendedParts &a : edges)
            all.add(unary(static_cast<UnaryOp>(op), T::fromParts(a)).parts());
        d.unaryOps[op] = all.state;
    }
    Digest comparisons;
    for (const ExtendedParts &a : edges)
        for (const ExtendedParts &b : edges)
            comparisons.byte(compare(T::fromParts(a), T::fromParts(b)));
    d.comparisons = comparisons.state;
    Digest conversions;
    for (const ExtendedParts &a : edges) {
        const T v = T::fromParts(a);
        conversions.byte(classify(v));
        const double asDouble = v.toDouble();
        conversions.add(asDouble);
        conversions.add(T(asDouble).parts());
        if (inInt64Range(v)) {
            const std::int64_t i = v.toInt64();
            conversions.word(static_cast<std::uint64_t>(i), 8);
            conversions.add(T::fromInt64(i).parts());
            conversions.add(T::fromUint64(static_cast<std::uint64_t>(i)).parts());
        }
    }
    d.conversions = conversions.state;
    Random random { 0x5EED0F87u };
    Digest randomOps[kAllOps];
    for (int round = 0; round < kDigestRandomRounds; ++round) {
        const ExtendedParts a = random.operand();
        const ExtendedParts b = random.near(a);
        for (int op = 0; op < BinaryOps; ++op)
            randomOps[op].add(
                    binary(static_cast<BinaryOp>(op), T::fromParts(a), T::fromParts(b)).parts());
        for (int op = 0; op < UnaryOps; ++op)
            randomOps[BinaryOps + op].add(unary(static_cast<UnaryOp>(op), T::fromParts(a)).parts());
    }
    for (int op = 0; op < kAllOps; ++op)
        d.randomOps[op] = randomOps[op].state;
    Digest chainResults;
    for (const ChainCase &c : fixedChains())
        for (const ExtendedParts &p : chains<T>(c.x, c.a, c.b, c.c))
            chainResults.add(p);
    Random chainRandom { 0xC4A1u };
    for (int round = 0; round < kDigestChainRounds; ++round) {
        ChainCase c;
        chainOperands(chainRandom, c.x, c.a, c.b, c.c);
        for (const ExtendedParts &p : chains<T>(c.x, c.a, c.b, c.c))
            chainResults.add(p);
    }
    d.chainResults = chainResults.state;
    return d;
}

} // namespace extended_cases
