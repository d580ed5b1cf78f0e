// SPDX-License-Identifier: GPL-3.0-or-later
#include "counted.h"

#include <cstdio>

namespace benchprobe {

namespace {

// Not inlined: callgrind finds it by its name.
__attribute__((noinline)) void countedOperation(const std::function<void()> &operation)
{
    operation();
}

} // namespace

void runCounted(const std::function<void()> &operation, int count,
                const std::function<void()> &settle)
{
    operation();
    if (settle)
        settle();
    for (int i = 0; i < count; ++i) {
        std::fputs("probe: counting\n", stderr);
        countedOperation(operation);
        std::fputs("probe: counted\n", stderr);
        if (settle)
            settle();
    }
}

} // namespace benchprobe
