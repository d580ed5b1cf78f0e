// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact values of a solution, from the coefficients as typed (always exact decimals), never
// from the doubles the pass computes with.

#include "decimal_digits.h"
#include "exact_arithmetic.h"

#include <optional>

namespace vizozeda {

// A·x² + B·x + C = 0 for typed A, B, C. The equation is multiplied by a power of ten to whole
// coefficients a, b, c (A = a·10^k and so on), so every value below comes from integers.
class ExactEquation
{
public:
    // Nothing when a coefficient has more significant digits, or lies further from 1 in
    // decimal places, than a short exact form of the results could come from; the bounds keep
    // every integer below a few thousand bits.
    static std::optional<ExactEquation> fromTyped(const DecimalDigits &a, const DecimalDigits &b,
                                                  const DecimalDigits &c);

    // D = B² − 4·A·C, a terminating decimal.
    DecimalDigits discriminant() const;
    int discriminantSign() const { return m_d.sign(); }
    // √D when D > 0 and its square-free part is known.
    std::optional<Surd> squareRootOfD() const;
    // (−B − √D) / (2·A) and (−B + √D) / (2·A), in this order, when D >= 0 and √D is known;
    // both the same when D = 0. A must not be zero.
    std::optional<Surd> root(bool plus) const;
    Surd vertexX() const; // −B / (2·A)
    Surd vertexY() const; // −D / (4·A)
    Surd sumOfRoots() const; // −B / A
    Surd productOfRoots() const; // C / A
    // −C / B, the root of B·x + C = 0, when B is not zero.
    Surd linearRoot() const;

private:
    ExactEquation() = default;
    // The value times 10^m_scale, as a fraction.
    Surd scaled(Integer numerator, Integer denominator, int times) const;

    Integer m_a, m_b, m_c;
    int m_scale = 0; // k
    Integer m_d; // b² − 4·a·c, so D = m_d · 10^(2k)
    std::optional<SquareSplit> m_split; // of |m_d|, when D > 0
};

} // namespace vizozeda
