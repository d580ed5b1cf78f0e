// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_text.h"

#include "number_text.h"
#include "spoken_number.h"

namespace vizozeda {

namespace {

bool isOne(const Natural &n)
{
    return compare(n, Natural(1)) == 0;
}

std::optional<Phrase> ifShort(Phrase phrase)
{
    if (characterCount(phrase.shown) > kShortForm)
        return std::nullopt;
    return phrase;
}

Phrase integerPhrase(const Integer &value)
{
    const std::string text =
            (value.negative ? std::string(kMinus) : std::string()) + value.magnitude.decimalText();
    return { text, text };
}

// How many times the factor divides n (not zero), dividing it out.
int divideOut(Natural &n, std::uint32_t factor)
{
    int count = 0;
    for (;;) {
        Natural quotient = n;
        if (quotient.divideSmall(factor) != 0)
            return count;
        n = std::move(quotient);
        ++count;
    }
}

// p / d in lowest terms, d > 0: a decimal where it terminates, whole numbers included.
Phrase rationalPhrase(const Integer &p, const Natural &d, std::string_view separator)
{
    Natural rest = d;
    const int twos = divideOut(rest, 2);
    const int fives = divideOut(rest, 5);
    if (isOne(rest)) {
        // p / (2^i·5^j) = p·2^(m−i)·5^(m−j) / 10^m
        const int m = std::max(twos, fives);
        Natural scaled = p.magnitude;
        scaled.shiftLeft(m - twos);
        scaled.multiplyByPowerOfFive(m - fives);
        DecimalDigits value;
        value.negative = p.negative;
        value.digits = scaled.decimalText();
        value.exponent = static_cast<int>(value.digits.size()) - m;
        while (!value.digits.empty() && value.digits.back() == '0')
            value.digits.pop_back();
        const std::string text = numberLayout(value, separator);
        return { withTrueMinus(text), spokenNumber(text, separator) };
    }
    const Phrase numerator = integerPhrase(p);
    const std::string denominator = d.decimalText();
    return { numerator.shown + "/" + denominator, numerator.spoken + " делить на " + denominator };
}

// "корень" in the form its count takes: 1 корень, 2 корня, 5 корней, 11 корней, 21 корень.
std::string rootsWord(const Natural &count)
{
    const std::string digits = count.decimalText();
    const int last = digits.back() - '0';
    const int tens = digits.size() > 1 ? digits[digits.size() - 2] - '0' : 0;
    if (tens == 1)
        return "корней";
    if (last == 1)
        return "корень";
    if (last >= 2 && last <= 4)
        return "корня";
    return "корней";
}

// q·√r without its sign: "√13", "2√2".
Phrase rootTerm(const Natural &q, const Natural &r)
{
    const std::string radicand = r.decimalText();
    if (isOne(q))
        return { "√" + radicand, "корень из " + radicand };
    const std::string times = q.decimalText();
    return { times + "√" + radicand, times + " " + rootsWord(q) + " из " + radicand };
}

// The numerator over d: "(−1 + √13) / 2" where the numerator has two terms, "√2 / 5" where it
// has one.
Phrase overDenominator(const Phrase &numerator, bool twoTerms, const Natural &d)
{
    if (isOne(d))
        return numerator;
    const std::string denominator = d.decimalText();
    if (twoTerms)
        return { "(" + numerator.shown + ") / " + denominator,
                 numerator.spoken + ", делить на " + denominator };
    return { numerator.shown + " / " + denominator,
             numerator.spoken + " делить на " + denominator };
}

} // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++count;
    }
    return count;
}

std::optional<Phrase> exactDecimal(const DecimalDigits &value, std::string_view separator)
{
    const std::string text = numberLayout(value, separator);
    return ifShort({ withTrueMinus(text), spokenNumber(text, separator) });
}

std::optional<Phrase> exactForm(const Surd &value, std::string_view separator)
{
    if (value.isRational())
        return ifShort(rationalPhrase(value.p, value.d, separator));
    const Phrase term = rootTerm(value.q.magnitude, value.r);
    Phrase numerator;
    if (value.p.isZero()) {
        numerator = term;
        if (value.q.negative)
            numerator = { std::string(kMinus) + term.shown, "минус " + term.spoken };
    } else {
        const Phrase p = integerPhrase(value.p);
        const bool minus = value.q.negative;
        const std::string sign = minus ? " − " : " + ";
        numerator = { p.shown + sign + term.shown,
                      p.spoken + (minus ? " минус " : " плюс ") + term.spoken };
    }
    return ifShort(overDenominator(numerator, !value.p.isZero(), value.d));
}

std::optional<Phrase> plusMinusForm(const Surd &second)
{
    if (second.isRational())
        return std::nullopt;
    const Phrase term = rootTerm(second.q.magnitude, second.r);
    Phrase numerator { "±" + term.shown, "плюс минус " + term.spoken };
    if (!second.p.isZero()) {
        const Phrase p = integerPhrase(second.p);
        numerator = { p.shown + " ± " + term.shown, p.spoken + " плюс минус " + term.spoken };
    }
    return ifShort(overDenominator(numerator, !second.p.isZero(), second.d));
}

} // namespace vizozeda
