// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoken_number.h"

#include "decimal_digits.h"
#include "number_text.h"

namespace vizozeda {

namespace {

constexpr std::size_t kSpokenDigits = 4;

// Rounds the digits to kSpokenDigits, halves away from zero, keeping the value's exponent
// right; returns whether a digit other than zero was dropped.
bool roundForSpeech(DecimalDigits &value)
{
    if (value.digits.size() <= kSpokenDigits)
        return false;
    const bool up = value.digits[kSpokenDigits] >= '5';
    const bool dropped = value.digits.find_first_not_of('0', kSpokenDigits) != std::string::npos;
    value.digits.resize(kSpokenDigits);
    if (up) {
        std::size_t i = kSpokenDigits;
        while (i > 0 && value.digits[i - 1] == '9')
            value.digits[--i] = '0';
        if (i == 0) {
            value.digits.insert(value.digits.begin(), '1');
            value.digits.pop_back();
            ++value.exponent;
        } else {
            ++value.digits[i - 1];
        }
    }
    while (!value.digits.empty() && value.digits.back() == '0')
        value.digits.pop_back();
    return dropped;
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

std::string spokenNumber(std::string_view numberText, std::string_view separator)
{
    DecimalDigits value;
    std::string_view rest = numberText;
    if (rest.starts_with('-')) {
        value.negative = true;
        rest.remove_prefix(1);
    }
    const std::size_t e = rest.find('E');
    const std::string_view mantissa = rest.substr(0, e);
    const std::size_t point = separator.empty() ? std::string_view::npos : mantissa.find(separator);
    if (e == std::string_view::npos && point == std::string_view::npos)
        return withTrueMinus(numberText); // whole

    // The digits as 0.d1d2... x 10^exponent, leading zeros dropped.
    const std::string_view whole = mantissa.substr(0, point);
    std::string digits(whole);
    if (point != std::string_view::npos)
        digits += mantissa.substr(point + separator.size());
    int exponent = static_cast<int>(whole.size());
    if (e != std::string_view::npos)
        exponent += std::stoi(std::string(rest.substr(e + 1)));
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    value.digits = digits.substr(first);
    value.exponent = exponent - static_cast<int>(first);

    const bool rounded = roundForSpeech(value);
    std::string text = rounded ? "примерно " : "";
    if (e == std::string_view::npos) {
        text += withTrueMinus(numberLayout(value, separator));
        return text;
    }
    // d.ddd умножить на 10 в степени n, as the exponent notation was written; 10 в степени n
    // alone for a first digit 1 without others.
    const int power = value.exponent - 1;
    value.exponent = 1;
    if (value.digits == "1") {
        text += value.negative ? std::string(kMinus) : std::string();
    } else {
        text += withTrueMinus(numberLayout(value, separator));
        text += " умножить на ";
    }
    text += "10 в степени ";
    text += withTrueMinus(std::to_string(power));
    return text;
}

} // namespace vizozeda
