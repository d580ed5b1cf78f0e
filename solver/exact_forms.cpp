// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_forms.h"

#include <algorithm>
#include <array>

namespace vizozeda {

namespace {

// A typed coefficient of more digits than this gives results whose exact forms are long
// beyond a short form's 40 characters; one this far from 1 in decimal places does too, and
// lies outside the double range besides.
constexpr std::size_t kMostDigits = 40;
// Applies to both signs. With at most 40 digits the common power is no lower than −440, so a whole
// coefficient stays below 10^840.
constexpr int kFarthestExponent = 400;

Natural digitsValue(const std::string &digits)
{
    Natural value;
    for (const char digit : digits)
        value.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
    return value;
}

// n is 0 or more at each call; a negative power goes to the other side of a fraction instead.
Integer timesPowerOfTen(Integer value, int n)
{
    value.magnitude.multiplyByPowerOfTen(n);
    return value;
}

} // namespace

// Brings the coefficients to whole numbers over one power of ten k, the lowest of theirs. For 0.5,
// 20 and 3 the powers are −1, 1 and 0, so k = −1, a = 5, b = 200, c = 30 and d = 40000 − 600 =
// 39400.
std::optional<ExactEquation>
ExactEquation::fromTyped(const DecimalDigits &a, const DecimalDigits &b, const DecimalDigits &c)
{
    const std::array<const DecimalDigits *, 3> typed { &a, &b, &c };
    // Each as its digits, an integer, times 10^(exponent − digits).
    int lowest = 0;
    bool any = false;
    for (const DecimalDigits *value : typed) {
        if (value->digits.empty())
            continue;
        if (value->digits.size() > kMostDigits || value->exponent > kFarthestExponent
            || value->exponent < -kFarthestExponent)
            return std::nullopt;
        const int power = value->exponent - static_cast<int>(value->digits.size());
        lowest = any ? std::min(lowest, power) : power;
        any = true;
    }
    ExactEquation equation;
    equation.m_scale = lowest;
    std::array<Integer *, 3> whole { &equation.m_a, &equation.m_b, &equation.m_c };
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const DecimalDigits &value = *typed[i];
        if (value.digits.empty())
            continue;
        const int power = value.exponent - static_cast<int>(value.digits.size());
        *whole[i] =
                timesPowerOfTen(Integer(digitsValue(value.digits), value.negative), power - lowest);
    }
    const Integer four = Integer::fromInt(4);
    equation.m_d = equation.m_b * equation.m_b - four * equation.m_a * equation.m_c;
    // m_split stays empty for D <= 0, so root() has to handle D = 0 before it looks at the split.
    if (equation.m_d.sign() > 0)
        equation.m_split = splitSquare(equation.m_d.magnitude);
    return equation;
}

DecimalDigits ExactEquation::discriminant() const
{
    DecimalDigits value;
    if (m_d.isZero())
        return value;
    value.negative = m_d.negative;
    value.digits = m_d.magnitude.decimalText();
    // The exponent counts the digits before the trailing zeros go, which leaves 0.d1d2...
    // unchanged: 39400 with k = −1 gives 5 − 2 = 3, so 0.394 x 10^3.
    value.exponent = static_cast<int>(value.digits.size()) + 2 * m_scale;
    while (value.digits.back() == '0')
        value.digits.pop_back();
    return value;
}

std::optional<Surd> ExactEquation::squareRootOfD() const
{
    if (!m_split || !m_split->certain)
        return std::nullopt;
    // √(s²·r·10^(2k)) = s·10^k·√r
    Integer s(m_split->square);
    Integer d = Integer::fromInt(1);
    // A negative k goes into the denominator to keep integers: 39400 = 10²·394 with k = −1 gives
    // 10·√394 / 10 = √394.
    if (m_scale >= 0)
        s = timesPowerOfTen(s, m_scale);
    else
        d = timesPowerOfTen(d, -m_scale);
    return makeSurd(Integer(), s, m_split->rest, d);
}

// plus is the sign before √D, not the order of size: with A < 0 the plus root is the smaller one.
std::optional<Surd> ExactEquation::root(bool plus) const
{
    const Integer twoA = Integer::fromInt(2) * m_a;
    if (m_d.isZero())
        return makeRational(-m_b, twoA);
    if (!m_split || !m_split->certain)
        return std::nullopt;
    // (−b ± s·√r) / (2·a): the power of ten cancels.
    const Integer s(m_split->square, !plus);
    return makeSurd(-m_b, s, m_split->rest, twoA);
}

Surd ExactEquation::vertexX() const
{
    return makeRational(-m_b, Integer::fromInt(2) * m_a);
}

Surd ExactEquation::scaled(Integer numerator, Integer denominator, int times) const
{
    if (times >= 0)
        return makeRational(timesPowerOfTen(std::move(numerator), times), denominator);
    return makeRational(std::move(numerator), timesPowerOfTen(std::move(denominator), -times));
}

// One 10^k is left over here, unlike in the other ratios. With a = 5, d = 39400 and k = −1 it is
// −39400 / (20·10) = −197.
Surd ExactEquation::vertexY() const
{
    // −D / (4·A) = −d·10^(2k) / (4·a·10^k)
    return scaled(-m_d, Integer::fromInt(4) * m_a, m_scale);
}

Surd ExactEquation::sumOfRoots() const
{
    return makeRational(-m_b, m_a);
}

// c and a carry the same 10^k, so their ratio needs no scale: 30 / 5 is 3 / 0.5. a must not be
// zero.
Surd ExactEquation::productOfRoots() const
{
    return makeRational(m_c, m_a);
}

Surd ExactEquation::linearRoot() const
{
    return makeRational(-m_c, m_b);
}

} // namespace vizozeda
