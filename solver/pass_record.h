// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one solving pass read and computed, for the step-by-step solution: the values
// themselves, to the bit, not their texts.

#include "extended.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vizozeda {

// The equation line's three captions, each with its sign prefix.
struct EquationCaptions
{
    std::string label5;
    std::string label12;
    std::string label13;
};

// Each text goes in as the pass reads it, each value once the pass has it, in the pass's own
// order: the range's texts and values, the coefficients' texts and then their values, the
// vertex, the equation line, the first point's plot value, D, the roots. After a failure, the
// first thing missing tells which step failed: a text read without its value is the one that
// did not convert.
struct PassRecord
{
    bool started = false; // a pass has run into this record
    bool finished = false; // and ended without a failure
    std::string separator; // the decimal separator it read and wrote numbers with

    // The range: each text as read, then both values.
    std::optional<std::string> maxXText, minXText;
    std::optional<std::int32_t> maxX, minX;

    // The coefficients, read only when the range has a point: the texts, then all three values.
    std::optional<std::string> aText, bText, cText;
    std::optional<double> a, b, c;

    std::optional<double> xv, yv; // the vertex, as stored
    std::optional<EquationCaptions> equation;
    // The first x of the range whose plot value is beyond the double range, where there is one.
    std::optional<std::int64_t> overflowingX;
    std::optional<double> d;
    // When D > 0, its square root; when D >= 0, the first root field's value, and the second's
    // when D > 0: unrounded, as the fields' texts are made from them.
    std::optional<Extended> sqrtD, root1, root2;
};

} // namespace vizozeda
