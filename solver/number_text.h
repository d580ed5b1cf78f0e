// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number text of a value, as the results, the equation line and the axis labels show it.

#include "decimal_digits.h"
#include "extended.h"

#include <string>
#include <string_view>

namespace vizozeda {

// 15 significant digits, fixed notation from 0.0001 up to but not including 1E15, exponent
// notation ("1.5E-7", "1E20") outside it; "0" for zero of either sign.
std::string numberText(Extended value, std::string_view separator);

// Any number of digits laid out as the number texts lay out theirs, fixed or exponent notation
// by the same rule: for an exact value written whole.
std::string numberLayout(const DecimalDigits &digits, std::string_view separator);

} // namespace vizozeda
