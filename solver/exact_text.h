// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of exact values, as the page shows them and as a voice reads them: "1/7",
// "−2,5", "2√2", "(−1 + √13) / 2".

#include "decimal_digits.h"
#include "exact_arithmetic.h"

#include <optional>
#include <string>
#include <string_view>

namespace vizozeda {

// One piece of a line: what the page shows, and what a voice reads for it.
struct Phrase
{
    std::string shown;
    std::string spoken;
};

// An exact form is given only when it is short: at most this many characters.
inline constexpr std::size_t kShortForm = 40;

// The characters of a UTF-8 text.
std::size_t characterCount(std::string_view text);

// A terminating decimal laid out as the number texts are, with all its digits.
std::optional<Phrase> exactDecimal(const DecimalDigits &value, std::string_view separator);

// A whole number or a terminating decimal as a decimal, any other rational as "p/q", a
// number with a root as (p ± q·√r) / d written out; nothing when the text is not short.
std::optional<Phrase> exactForm(const Surd &value, std::string_view separator);

// Both roots (p − q·√r) / d and (p + q·√r) / d in one, "(p ± q√r) / d", from the second
// root; nothing for a rational one or where the text is not short.
std::optional<Phrase> plusMinusForm(const Surd &second);

} // namespace vizozeda
