// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floating-point environment the program's arithmetic is written for: rounding to nearest
// and faults recorded in the status flags (the solver checks its values and raises its own
// failures) rather than trapped; on x86, the x87 also set to a 64-bit significand, which the
// extended type uses there. Elsewhere the extended type is computed in software and needs no
// mode of the CPU; the doubles' own arithmetic still follows the rounding set here.

namespace vizozeda {

// Sets that environment; at start-up, and again after a failed command, before the report.
void resetFloatEnvironment();

} // namespace vizozeda
