// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_arithmetic.h"

#include <utility>
#include <vector>

namespace vizozeda {

// Does signed arithmetic on Natural magnitudes and brings numbers (p + q·√r) / d to one lowest
// form. A zero never carries a sign: the constructor drops it, and unary minus, which sets the
// sign directly, tests for zero itself. splitSquare takes square factors out by trial division,
// then by squareRoot, and says whether the rest may still hide one. makeSurd relies on such a
// square-free r and cancels common factors with gcd.
Integer::Integer(Natural value, bool isNegative)
    : negative(isNegative && !value.isZero())
    , magnitude(std::move(value))
{
}

Integer Integer::fromInt(std::int64_t value)
{
    // Negating in unsigned arithmetic also works for the lowest int64: 0 − 2^63 wraps to 2^63,
    // where -value would overflow.
    const std::uint64_t magnitude =
            value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : std::uint64_t(value);
    return Integer(Natural(magnitude), value < 0);
}

Integer operator-(Integer value)
{
    value.negative = !value.negative && !value.isZero();
    return value;
}

Integer operator+(const Integer &a, const Integer &b)
{
    if (a.negative == b.negative) {
        Natural sum = a.magnitude;
        sum.add(b.magnitude);
        return Integer(std::move(sum), a.negative);
    }
    // Opposite signs: the larger magnitude less the smaller, with the larger one's sign.
    const bool aLarger = compare(a.magnitude, b.magnitude) >= 0;
    const Integer &larger = aLarger ? a : b;
    const Integer &smaller = aLarger ? b : a;
    Natural difference = larger.magnitude;
    difference.subtract(smaller.magnitude);
    // Equal magnitudes, as in 5 + −5, leave a zero difference, and the constructor drops its sign.
    return Integer(std::move(difference), larger.negative);
}

Integer operator-(const Integer &a, const Integer &b)
{
    return a + -b;
}

Integer operator*(const Integer &a, const Integer &b)
{
    return Integer(product(a.magnitude, b.magnitude), a.negative != b.negative);
}

Natural product(Natural a, const Natural &b)
{
    a.multiply(b);
    return a;
}

// Euclid's steps: 12, 18 goes to 18, 12, then 12, 6, then 6, 0. With b zero the result is a, so
// two zeros give 0.
Natural gcd(Natural a, Natural b)
{
    while (!b.isZero()) {
        a.divideWhole(b); // leaves a mod b
        std::swap(a, b);
    }
    return a;
}

Natural squareRoot(const Natural &n)
{
    // Zero must leave here: the steps would reach x = 0 and then divide by it.
    if (n.isZero())
        return n;
    // Newton's steps from above 2^(bits / 2), which only descend to the root.
    Natural x(1);
    // n is below 2^bitLength, so half the bits, rounded up, start x above the root. For 10, of 4
    // bits, x goes 4, 3, and the next step stays at 3.
    x.shiftLeft((n.bitLength() + 1) / 2);
    for (;;) {
        Natural remainder = n;
        Natural next = remainder.divideWhole(x);
        next.add(x);
        next.shiftRight(1);
        if (compare(next, x) >= 0)
            return x;
        x = std::move(next);
    }
}

namespace {

// The primes below 2^16, made on first use.
const std::vector<std::uint32_t> &smallPrimes()
{
    static const std::vector<std::uint32_t> primes = [] {
        constexpr std::uint32_t kBound = 1u << 16;
        std::vector<bool> composite(kBound, false);
        std::vector<std::uint32_t> found;
        for (std::uint32_t i = 2; i < kBound; ++i) {
            if (composite[i])
                continue;
            found.push_back(i);
            // Smaller multiples of i are already marked by a smaller prime; i * i fits 32 bits for
            // i below 2^16.
            for (std::uint32_t j = i * i; j < kBound; j += i)
                composite[j] = true;
        }
        return found;
    }();
    return primes;
}

bool isOne(const Natural &n)
{
    return compare(n, Natural(1)) == 0;
}

} // namespace

SquareSplit splitSquare(const Natural &n)
{
    SquareSplit split { Natural(1), n, true };
    if (n.isZero())
        return split;
    Natural rest = n;
    Natural squareFree(1);
    for (const std::uint32_t prime : smallPrimes()) {
        // Once prime² exceeds what is left, that is 1 or a prime.
        if (rest.bitLength() <= 32 && std::uint64_t(prime) * prime > rest.bitsAt(0))
            break;
        int power = 0;
        for (;;) {
            // The division is tried on a copy, as it changes its operand even when prime leaves a
            // remainder.
            Natural quotient = rest;
            if (quotient.divideSmall(prime) != 0)
                break;
            rest = std::move(quotient);
            ++power;
        }
        // For 72 = 2³·3², prime 2 gives one factor to square and one to squareFree, and 3 gives
        // one to square: 6²·2.
        for (int i = 0; i < power / 2; ++i)
            split.square.multiplyAdd(prime, 0);
        if (power % 2 != 0)
            squareFree.multiplyAdd(prime, 0);
    }
    // What is left has only primes of 2^16 and more. A square of them is found by its root;
    // below 2^48 anything else is one prime or two different ones.
    const Natural root = squareRoot(rest);
    if (compare(product(root, root), rest) == 0) {
        split.square.multiply(root);
    } else {
        // From 2^48 up the rest can be p²·q, such as 65537³, so the split is left uncertain.
        split.certain = rest.bitLength() <= 48;
        squareFree.multiply(rest);
    }
    split.rest = std::move(squareFree);
    return split;
}

int Surd::sign() const
{
    const int ps = p.sign(), qs = q.sign();
    if (qs == 0 || ps == qs)
        return ps != 0 ? ps : qs;
    if (ps == 0)
        return qs;
    // Opposite signs: the larger of p² and q²·r wins.
    const Natural pp = product(p.magnitude, p.magnitude);
    const Natural qqr = product(product(q.magnitude, q.magnitude), r);
    // For 1 − √2, p² = 1 is below q²·r = 2, so the sign of q wins: −1.
    const int c = compare(pp, qqr);
    return c == 0 ? 0 : (c > 0 ? ps : qs);
}

Surd makeSurd(Integer p, Integer q, Natural r, Integer d)
{
    if (isOne(r) || q.isZero()) {
        // q·√1 is rational.
        if (!q.isZero())
            p = p + q;
        q = Integer();
        r = Natural(1);
    }
    if (d.negative) {
        p = -p;
        q = -q;
        d = -d;
    }
    // d is not zero, so common is at least 1; a zero numerator makes common equal d and gives 0 /
    // 1.
    const Natural common = gcd(gcd(p.magnitude, q.magnitude), d.magnitude);
    const auto divided = [&common](Natural value) { return value.divideWhole(common); };
    Surd s;
    s.p = Integer(divided(p.magnitude), p.negative);
    s.q = Integer(divided(q.magnitude), q.negative);
    s.r = std::move(r);
    s.d = divided(d.magnitude);
    return s;
}

Surd makeRational(Integer p, Integer d)
{
    return makeSurd(std::move(p), Integer(), Natural(1), std::move(d));
}

} // namespace vizozeda
