// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts to numbers, as the fields of the main window are read. Both throw ConvertError with
// the user's message (the text quoted as typed) when the text is not a number of their kind.

#include "decimal_digits.h"
#include "extended.h"

#include <cstdint>
#include <string_view>

namespace vizozeda {

// Spaces, an optional sign, digits with at most one separator (a lone separator is 0), an
// optional exponent (E, e, or the Cyrillic Е, е; then an optional sign and digits), spaces.
// The value is rounded to extended precision and then stored as a double: a text beyond the
// double range throws FloatingPointError("Floating point overflow"); one beyond even the
// extended range is not a valid floating point value. Too small values become 0 or
// subnormal.
double textToDouble(std::string_view text, std::string_view separator);

// The value the same text stands for, exactly: its digits without the zeros that lead or
// trail, and the exponent of 0.d1d2...dn x 10^exponent; ConvertError where textToDouble gives
// one for the text itself. Exponents are clamped far outside any double, near +-10^9.
DecimalDigits typedValue(std::string_view text, std::string_view separator);

// The same text rounded to extended precision only (to nearest, ties to even), exactly and
// alike on every platform; ConvertError where textToDouble gives one.
Extended textToExtended(std::string_view text, std::string_view separator);

// Leading spaces, then either an optional sign and decimal digits within the 32-bit range,
// or a "$", "x", "X", "0x", "0X" prefix and hexadecimal digits up to FFFFFFFF (wrapping to
// negative above 7FFFFFFF). Nothing may follow, not even a space.
std::int32_t textToInteger(std::string_view text);

} // namespace vizozeda
