// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact arithmetic for the exact forms of a solution: signed integers over Natural, and numbers
// (p + q·√r) / d, which hold every root of an equation with rational coefficients.

#include "natural.h"

namespace vizozeda {

struct Integer
{
    bool negative = false; // never for zero
    Natural magnitude;

    Integer() = default;
    Integer(Natural value, bool isNegative = false);
    static Integer fromInt(std::int64_t value);

    bool isZero() const { return magnitude.isZero(); }
    // -1, 0 or 1.
    int sign() const { return isZero() ? 0 : (negative ? -1 : 1); }
};

Integer operator-(Integer value);
Integer operator+(const Integer &a, const Integer &b);
Integer operator-(const Integer &a, const Integer &b);
Integer operator*(const Integer &a, const Integer &b);

Natural product(Natural a, const Natural &b);
Natural gcd(Natural a, Natural b);
// The largest natural whose square is at most n.
Natural squareRoot(const Natural &n);

// n = square² · rest, with rest square-free when certain is set. The small primes are divided
// out one by one, up to a bound; what remains is known square-free only when it is a square
// or too small to hold the square of a larger prime times another prime: so the work stays
// bounded whatever the size of n.
struct SquareSplit
{
    Natural square;
    Natural rest;
    bool certain = false;
};
SquareSplit splitSquare(const Natural &n);

// (p + q·√r) / d in lowest terms: d > 0; r square-free and at least 2, or r = 1 and q = 0 (a
// rational p / d).
struct Surd
{
    Integer p;
    Integer q;
    Natural r { 1 };
    Natural d { 1 };

    bool isRational() const { return q.isZero(); }
    // -1, 0 or 1.
    int sign() const;
};

// (p + q·√r) / d reduced; r square-free (or 1), d not zero.
Surd makeSurd(Integer p, Integer q, Natural r, Integer d);
Surd makeRational(Integer p, Integer d);

} // namespace vizozeda
