// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of exact values, as the page shows them and as a voice reads them: "1/7",
// "−2,5", "2√2", "(−1 + √13) / 2".

#include "decimal_digits.h"
#include "exact_arithmetic.h"

#include <functional>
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

// How a voice reads a number text of the program ("-2.5", "1.5E-7"), by the speech rules of
// the user interface; the result may begin with "примерно " where it rounds the value.
using NumberSpeaker = std::function<std::string(std::string_view numberText)>;

// The true minus sign, which the page writes for a minus.
inline constexpr std::string_view kMinus = "\u2212";

// A number text of the program with a true minus in place of each hyphen: "−1,5E−7".
std::string withTrueMinus(std::string_view numberText);

// An exact form is given only when it is short: at most this many characters.
inline constexpr std::size_t kShortForm = 40;

// The characters of a UTF-8 text.
std::size_t characterCount(std::string_view text);

// A terminating decimal laid out as the number texts are, with all its digits.
std::optional<Phrase> exactDecimal(const DecimalDigits &value, std::string_view separator,
                                   const NumberSpeaker &speak);

// A whole number or a terminating decimal as a decimal, any other rational as "p/q", a
// number with a root as (p ± q·√r) / d written out; nothing when the text is not short.
std::optional<Phrase> exactForm(const Surd &value, std::string_view separator,
                                const NumberSpeaker &speak);

// Both roots (p − q·√r) / d and (p + q·√r) / d in one, "(p ± q√r) / d", from the second
// root; nothing for a rational one or where the text is not short.
std::optional<Phrase> plusMinusForm(const Surd &second, const NumberSpeaker &speak);

} // namespace vizozeda
