// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_digits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vizozeda {

// The rounding below is defined on the 64-bit significand of x87 extended precision.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be x87 extended");

namespace {
constexpr int kFirstDigits = 18;
constexpr int kShownDigits = 15;
} // namespace

DecimalDigits decimalDigits(Extended extended)
{
    const long double value = extended.value();
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;

    // "d.ddddddddddddddddde+N": 18 significant digits, correctly rounded to nearest.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kFirstDigits - 1);
    const char *end = written.ptr;
    std::string digits;
    digits.reserve(kFirstDigits);
    const char *p = buffer;
    for (; p != end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    }
    int exponent10 = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent10);

    // The 16th digit alone decides the 15th.
    const bool roundUp = digits[kShownDigits] >= '5';
    digits.resize(kShownDigits);
    int exponent = exponent10 + 1;
    if (roundUp) {
        int i = kShownDigits - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    result.digits = std::move(digits);
    result.exponent = exponent;
    return result;
}

} // namespace vizozeda
