// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solving pass behind the Start button.

#include "pass_record.h"
#include "solver_window.h"

#include <cstdint>
#include <string_view>

namespace vizozeda {

// Start presses since the main window's activation; the picture export numbers its files
// with it.
extern std::int32_t SolveCount;

// Reads the five input fields of the window, refills Series1 and writes the direction,
// vertex, equation and root texts, reading and writing numbers with separator. Throws a
// Failure at the point where the pass fails, leaving done what was done before it. A record,
// where given, is filled anew with what the pass read and computed up to its end or failure.
void solvingPass(SolverWindow &window, std::string_view separator, PassRecord *record = nullptr);

} // namespace vizozeda
