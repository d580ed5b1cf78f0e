// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The probes' side of count_instructions.sh: the operations whose instructions it counts.

#include <functional>

namespace benchprobe {

// Runs `operation` once, to load what it loads the first time, then `count` times counted;
// `settle`, where given, runs after each of them, uncounted (what the operation leaves to the
// event loop, for instance). count_instructions.sh counts the instructions run inside
// countedOperation (callgrind's --toggle-collect), or under qemu those run between the two
// lines it writes on standard error around each operation.
void runCounted(const std::function<void()> &operation, int count,
                const std::function<void()> &settle = {});

} // namespace benchprobe
