// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floating-point environment the solver's arithmetic is written for: long double with a
// 64-bit significand, rounding to nearest, faults recorded in the status flags (the solver
// checks its values and raises its own failures) rather than trapped.

namespace vizozeda {

// Sets that environment; at start-up, and again after a failed command, before the report.
void resetFloatEnvironment();

} // namespace vizozeda
