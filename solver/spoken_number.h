// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as a voice is to read them: no character a speech synthesizer reads aloud as a
// symbol, and no fifteen digits where four tell the value.

#include <string>
#include <string_view>

namespace vizozeda {

// The true minus sign, which voices read as "минус" where a hyphen is read as one.
inline constexpr std::string_view kMinus = "\u2212";

// A number text of the program (numberText, numberLayout) with a true minus in place of each
// hyphen: "−1,5E−7".
std::string withTrueMinus(std::string_view numberText);

// How a voice reads a number text of the program: a whole number as it stands; any other at
// four significant digits, halves away from zero, after "примерно " where that rounds it; the
// exponent notation as "1,5 умножить на 10 в степени −7"; a true minus throughout.
std::string spokenNumber(std::string_view numberText, std::string_view separator);

} // namespace vizozeda
