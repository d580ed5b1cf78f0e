// SPDX-License-Identifier: GPL-3.0-or-later
#include "float_environment.h"

#include <cfenv>

namespace vizozeda {

namespace {

#if defined(__i386__) || defined(__x86_64__)
// The x87 control word, written directly so that Linux and Windows get the same one: every
// exception masked (bits 0-5), precision control 11 (64-bit significand, bits 8-9), rounding
// to nearest (bits 10-11 clear). Windows starts x64 programs with a 53-bit significand and
// glibc's <fpu_control.h> does not exist there.
constexpr unsigned short kExtendedControlWord = 0x037F;

void setX87ControlWord()
{
    const unsigned short control = kExtendedControlWord;
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#else
// No x87: the extended type is computed in software there and needs no mode of the CPU.
void setX87ControlWord() { }
#endif

} // namespace

void resetFloatEnvironment()
{
    setX87ControlWord();
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace vizozeda
