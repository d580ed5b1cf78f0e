# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that start a program under test.
#
# In a build for another architecture, CTest hands them the emulator's command line
# (VIZOZEDA_EMULATOR, e.g. "qemu-aarch64 -L SYSROOT ...", no spaces inside its words) and how
# much slower programs run there (VIZOZEDA_TIMEOUT_SCALE). Natively both are unset: the
# emulator is empty and the scale 1.
#
# emulator: the words to put before the program, as an array: "${emulator[@]}" "$program".
# scaled N: N times the scale, for the bounds a script waits within.
# shellcheck disable=SC2034 # used by the scripts that source this
read -ra emulator <<<"${VIZOZEDA_EMULATOR:-}"
scaled() { echo $(($1 * ${VIZOZEDA_TIMEOUT_SCALE:-1})); }
