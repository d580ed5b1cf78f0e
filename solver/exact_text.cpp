// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_text.h"

#include "number_text.h"

namespace vizozeda {

namespace {

// Builds the texts of an exact value in pairs, one to show and one to speak, or gives nothing when
// the shown text is too long. A rational value goes through rationalPhrase; a value with a root is
// put together from integerPhrase, rootTerm and overDenominator. Signed numbers are first made
// with a plain hyphen, which is what the speaker receives, and only the shown copy gets the true
// minus. The length test in ifShort comes last, on the finished text.
bool isOne(const Natural &n)
{
    return compare(n, Natural(1)) == 0;
}

std::optional<Phrase> ifShort(Phrase phrase)
{
    // Only the shown text is measured, in characters and not bytes: "√" counts as one although it
    // takes three bytes. A text of exactly kShortForm characters still passes.
    if (characterCount(phrase.shown) > kShortForm)
        return std::nullopt;
    return phrase;
}

Phrase integerPhrase(const Integer &value, const NumberSpeaker &speak)
{
    const std::string text = (value.negative ? "-" : "") + value.magnitude.decimalText();
    return { withTrueMinus(text), speak(text) };
}

// How many times the factor divides n (not zero), dividing it out.
int divideOut(Natural &n, std::uint32_t factor)
{
    int count = 0;
    for (;;) {
        // The trial runs on a copy because divideSmall overwrites its number even when a remainder
        // is left; n takes the quotient only after an exact division. With n = 40 and factor 2 it
        // becomes 20, 10, 5 and the count is 3.
        Natural quotient = n;
        if (quotient.divideSmall(factor) != 0)
            return count;
        n = std::move(quotient);
        ++count;
    }
}

// p / d in lowest terms, d > 0: a decimal where it terminates, whole numbers included.
Phrase rationalPhrase(const Integer &p, const Natural &d, std::string_view separator,
                      const NumberSpeaker &speak)
{
    // The decimal terminates exactly when d has no prime factor other than 2 and 5, that is, when
    // 1 is left here. d itself stays whole for the "p/q" form below.
    Natural rest = d;
    const int twos = divideOut(rest, 2);
    const int fives = divideOut(rest, 5);
    if (isOne(rest)) {
        // p / (2^i·5^j) = p·2^(m−i)·5^(m−j) / 10^m
        const int m = std::max(twos, fives);
        // For 1/40, d = 2^3·5 gives m = 3, so the numerator becomes 1·2^0·5^2 = 25, over 10^3.
        Natural scaled = p.magnitude;
        scaled.shiftLeft(m - twos);
        scaled.multiplyByPowerOfFive(m - fives);
        DecimalDigits value;
        value.negative = p.negative;
        value.digits = scaled.decimalText();
        // The digits count as a fraction 0.digits times 10^exponent: 25 over 10^3 has exponent −1,
        // which is 0.025. The exponent must be taken before the trailing zeros go, so that 50
        // keeps exponent 2 when its digits shrink to "5".
        value.exponent = static_cast<int>(value.digits.size()) - m;
        while (!value.digits.empty() && value.digits.back() == '0')
            value.digits.pop_back();
        const std::string text = numberLayout(value, separator);
        return { withTrueMinus(text), speak(text) };
    }
    const Phrase numerator = integerPhrase(p, speak);
    const std::string denominator = d.decimalText();
    return { numerator.shown + "/" + denominator, numerator.spoken + " делить на " + denominator };
}

// "корень" in the form its count takes: 1 корень, 2 корня, 5 корней, 11 корней, 21 корень.
std::string rootsWord(const Natural &count)
{
    // The last two decimal digits decide the form, whatever the size of the count. The tens digit
    // is tested first so that 11 to 14, and likewise 112, do not follow their last digit.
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
Phrase rootTerm(const Natural &q, const Natural &r, const NumberSpeaker &speak)
{
    const std::string radicand = r.decimalText();
    // A factor of 1 is neither written nor read.
    if (isOne(q))
        return { "√" + radicand, "корень из " + speak(radicand) };
    const std::string times = q.decimalText();
    return { times + "√" + radicand, speak(times) + " " + rootsWord(q) + " из " + speak(radicand) };
}

// The numerator over d: "(−1 + √13) / 2" where the numerator has two terms, "√2 / 5" where it
// has one.
Phrase overDenominator(const Phrase &numerator, bool twoTerms, const Natural &d,
                       const NumberSpeaker &speak)
{
    if (isOne(d))
        return numerator;
    const std::string denominator = d.decimalText();
    // Two terms need the parentheses, or the division would seem to apply to the root alone; the
    // spoken text has a comma in their place.
    if (twoTerms)
        return { "(" + numerator.shown + ") / " + denominator,
                 numerator.spoken + ", делить на " + speak(denominator) };
    return { numerator.shown + " / " + denominator,
             numerator.spoken + " делить на " + speak(denominator) };
}

} // namespace

std::string withTrueMinus(std::string_view numberText)
{
    std::string text;
    for (const char c : numberText) {
        if (c == '-')
            text += kMinus;
        else
            text += c;
    }
    return text;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts
        // characters: "√13" has five bytes and gives 3.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++count;
    }
    return count;
}

std::optional<Phrase> exactDecimal(const DecimalDigits &value, std::string_view separator,
                                   const NumberSpeaker &speak)
{
    const std::string text = numberLayout(value, separator);
    return ifShort({ withTrueMinus(text), speak(text) });
}

std::optional<Phrase> exactForm(const Surd &value, std::string_view separator,
                                const NumberSpeaker &speak)
{
    if (value.isRational())
        return ifShort(rationalPhrase(value.p, value.d, separator, speak));
    // The term is built from the magnitude of q. Its sign is added below, attached to the term
    // when p is zero and as the operator between the two terms otherwise.
    const Phrase term = rootTerm(value.q.magnitude, value.r, speak);
    Phrase numerator;
    if (value.p.isZero()) {
        numerator = term;
        if (value.q.negative)
            numerator = { std::string(kMinus) + term.shown, "минус " + term.spoken };
    } else {
        const Phrase p = integerPhrase(value.p, speak);
        const bool minus = value.q.negative;
        const std::string sign = minus ? " − " : " + ";
        numerator = { p.shown + sign + term.shown,
                      p.spoken + (minus ? " минус " : " плюс ") + term.spoken };
    }
    return ifShort(overDenominator(numerator, !value.p.isZero(), value.d, speak));
}

std::optional<Phrase> plusMinusForm(const Surd &second, const NumberSpeaker &speak)
{
    if (second.isRational())
        return std::nullopt;
    // The sign of q plays no part, since ± stands for both.
    const Phrase term = rootTerm(second.q.magnitude, second.r, speak);
    Phrase numerator { "±" + term.shown, "плюс минус " + term.spoken };
    if (!second.p.isZero()) {
        const Phrase p = integerPhrase(second.p, speak);
        numerator = { p.shown + " ± " + term.shown, p.spoken + " плюс минус " + term.spoken };
    }
    return ifShort(overDenominator(numerator, !second.p.isZero(), second.d, speak));
}

} // namespace vizozeda
