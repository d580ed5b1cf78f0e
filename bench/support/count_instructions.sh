#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions of a probe's operations, counted rather than timed, so that the figures hold on
# a loaded machine and under emulation alike.
#
#   bench/support/count_instructions.sh BUILD PROBE COUNT OPERATION...
#
# BUILD is a build folder with the benchmarks: build/release, or build/arm64 (made by
# scripts/test-arm64.sh); PROBE the probe's path in it (bench/copy/copy_probe), run as
# "PROBE OPERATION COUNT" for each operation (counted.h). A native build's probe runs under
# valgrind's callgrind; the arm64 build's under the qemu-aarch64 it was configured with, which
# logs each block of code it translates (its instructions) and each block it runs: awk sums
# those run between the probe's marks from the pipe, and nothing is written to disk. Each
# figure is the count of COUNT operations after a first one, divided by COUNT.
set -euo pipefail
usage='usage: count_instructions.sh BUILD PROBE COUNT OPERATION...'
build=${1:?$usage}
probe=$build/${2:?$usage}
count=${3:?$usage}
shift 3
[ "$#" -gt 0 ] || { echo "$usage" >&2; exit 2; }
if [ ! -x "$probe" ]; then
    echo "count_instructions: no $probe: build the bench target" >&2
    exit 1
fi
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
qemu=$(cached VIZOZEDA_QEMU_AARCH64)
sysroot=$(cached VIZOZEDA_ARM64_SYSROOT)
export QT_QPA_PLATFORM=offscreen

# qemu's log: "IN:" then one "0xADDRESS:  WORD  mnemonic" line an instruction, up to a blank
# line, for a block translated; "Trace CPU: HOST [BASE/ADDRESS/FLAGS/CFLAGS]" for a block run.
# Without chaining (nochain) every block run is logged. The probe's marks come down the same
# pipe, in order.
# shellcheck disable=SC2016 # awk's own fields and variables
blocks='
/^IN:/ { listing = 1; first = ""; next }
listing && /^0x[0-9a-f]+:/ {
    a = substr($1, 3, length($1) - 3); sub(/^0+/, "", a)
    if (first == "") { first = a; size[first] = 0 }
    size[first]++
    next
}
listing && /^$/ { listing = 0; next }
/^probe: counting$/ { counting = 1; next }
/^probe: counted$/ { counting = 0; next }
counting && /^Trace / {
    f = $0; sub(/^[^[]*\[/, "", f); split(f, part, "/"); a = part[2]; sub(/^0+/, "", a)
    if (!(a in size)) unknown++
    total += size[a]
}
END { if (unknown) print "count_instructions: " unknown " blocks run unlisted" > "/dev/stderr"; print total }'

instructions() {
    if [ -n "$qemu" ]; then
        "$qemu" -L "$sysroot" -E QT_PLUGIN_PATH="$sysroot/usr/lib/aarch64-linux-gnu/qt6/plugins" \
            -d in_asm,exec,nochain "$probe" "$@" 2>&1 >/dev/null | LC_ALL=C awk "$blocks"
    else
        valgrind --tool=callgrind --callgrind-out-file=/dev/null \
            --toggle-collect='*countedOperation*' "$probe" "$@" 2>&1 >/dev/null |
            awk '/Collected :/ { print $NF }'
    fi
}

echo "count_instructions: $probe${qemu:+ under $qemu}, $count operations"
for what in "$@"; do
    counted=$(instructions "$what" "$count")
    if ! [[ $counted =~ ^[0-9]+$ ]] || [ "$counted" -eq 0 ]; then
        echo "count_instructions: $probe $what did not run to its end" >&2
        exit 1
    fi
    echo "$what $((counted / count)) instructions"
done
