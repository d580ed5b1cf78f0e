// SPDX-License-Identifier: GPL-3.0-or-later
#include "float_environment.h"

#include <cfenv>

#if defined(__i386__) || defined(__x86_64__)
#    include <fpu_control.h>
#endif

namespace vizozeda {

void resetFloatEnvironment()
{
#if defined(__i386__) || defined(__x86_64__)
    // x87 precision control: extended (64-bit significand), the masks as they are.
    fpu_control_t control;
    _FPU_GETCW(control);
    control = (control & ~fpu_control_t(0x300)) | _FPU_EXTENDED;
    _FPU_SETCW(control);
#endif
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace vizozeda
