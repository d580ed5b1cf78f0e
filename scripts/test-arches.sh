#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the solver and its tests (VIZOZEDA_SOLVER_ONLY) for each of Debian's release
# architectures with Debian's cross compilers, and runs them here under qemu-user: one
# summary line per architecture; fails if any build or test fails.
#
#   scripts/test-arches.sh [ARCH...]    Debian's names (arm64 armhf ...); all by default
#
# The static emulators come from Debian's package, unpacked, never installed (emulator in
# lib.sh). VIZOZEDA_ARCHES_CACHE: the cache of each target's GoogleTest (default
# ~/.cache/vizozeda-arches); VIZOZEDA_JOBS: parallel jobs (default nproc).
# shellcheck disable=SC2317 # functions run through locked (lib.sh)
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
host=$(dpkg --print-architecture)
if [ "$host" != amd64 ]; then
    # Debian's cross compilers for all of these targets run on amd64.
    echo "arches: not run: the cross-built tests are made on amd64, and this machine is $host"
    exit 0
fi
"$root/scripts/setup.sh" --arches
cache=${VIZOZEDA_ARCHES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-arches}
mkdir -p "$cache"

# Debian's name, the GNU triplet, qemu's name.
targets=(
    "arm64 aarch64-linux-gnu aarch64"
    "armhf arm-linux-gnueabihf arm"
    "armel arm-linux-gnueabi arm"
    "i386 i686-linux-gnu i386"
    "ppc64el powerpc64le-linux-gnu ppc64le"
    "s390x s390x-linux-gnu s390x"
    "riscv64 riscv64-linux-gnu riscv64"
    "mips64el mips64el-linux-gnuabi64 mips64el"
    "mipsel mipsel-linux-gnu mipsel"
)
if [ $# -gt 0 ]; then
    chosen=()
    for name in "$@"; do
        found=
        for t in "${targets[@]}"; do
            [ "${t%% *}" = "$name" ] && chosen+=("$t") && found=1
        done
        [ -n "$found" ] || { echo "arches: unknown architecture: $name" >&2; exit 2; }
    done
    targets=("${chosen[@]}")
fi

# Prints the install prefix of GoogleTest built from Debian's source with the cross
# compiler of triplet $1, building it when the cache has none for this source, compiler and
# toolchain file.
googletest_for() {
    local triplet=$1 prefix=$cache/googletest/$1 key toolchain
    toolchain=$(sha256sum <"$root/cmake/linux-cross.cmake")
    key="googletest $(dpkg-query -W -f='${Version}' googletest); $("$triplet-g++" --version | head -n 1)"
    key="$key; toolchain ${toolchain%% *}"
    # Another copy of the test command may be building the same: one at a time.
    locked "$cache/lock" build_googletest "$triplet" "$prefix" "$key" || return 1
    echo "$prefix"
}

# build_googletest TRIPLET PREFIX KEY: unless PREFIX holds that build already.
build_googletest() {
    local triplet=$1 prefix=$2 key=$3
    if [ -f "$prefix/.key" ] && [ "$(cat "$prefix/.key")" = "$key" ]; then
        return 0
    fi
    rm -rf "$prefix" "$prefix.build"
    mkdir -p "$cache/googletest"
    echo "+ building GoogleTest ($key) into $prefix" >&2
    if ! {
        cmake -S /usr/src/googletest -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-cross.cmake" -DVIZOZEDA_TRIPLET="$triplet" \
            -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib &&
            cmake --build "$prefix.build" -j "$jobs" &&
            cmake --install "$prefix.build"
    } >"$prefix.log" 2>&1; then
        cat "$prefix.log" >&2
        return 1
    fi
    rm -rf "$prefix.build" "$prefix.log"
    echo "$key" >"$prefix/.key"
}

fetch_emulators
summary=()
failed=0
for t in "${targets[@]}"; do
    read -r arch triplet qemu_name <<<"$t"
    if ! command -v "$triplet-g++" >/dev/null; then
        summary+=("arches: $arch: not tested: this Debian release has no g++-$triplet")
        continue
    fi
    started=$SECONDS
    build=$root/build/arch-$arch
    log=$build.log
    mkdir -p "$root/build"
    if ! qemu=$(emulator "$qemu_name"); then
        summary+=("arches: $arch: FAILED: no static qemu-$qemu_name")
        failed=1
        continue
    fi
    echo "=== $arch ($triplet) under $qemu"
    status=ok
    {
        gtest=$(googletest_for "$triplet") &&
            run cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
                -DVIZOZEDA_SOLVER_ONLY=ON -DBUILD_TESTING=ON \
                -DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-cross.cmake" \
                -DVIZOZEDA_TRIPLET="$triplet" -DCMAKE_CROSSCOMPILING_EMULATOR="$qemu" \
                -DGTest_DIR="$gtest/lib/cmake/GTest" &&
            run cmake --build "$build" -j "$jobs"
    } >"$log" 2>&1 || status="build failed"
    if [ "$status" = ok ]; then
        run ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" >>"$log" 2>&1 ||
            status="tests failed"
    fi
    seconds=$((SECONDS - started))
    if [[ $(cat "$log") =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
        bad=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        skipped=$(grep -c '(Skipped)' "$log" || true)
        line="$((total - bad - skipped)) passed, $bad failed, $skipped skipped of $total tests"
    else
        line=$status
    fi
    if [ "$status" != ok ]; then
        failed=1
        tail -n 40 "$log"
        line="FAILED: $line (log: $log)"
    fi
    summary+=("arches: $arch ($triplet): $line, ${seconds} s")
    echo "${summary[-1]}"
done

echo "=== the solver's tests under qemu-user"
printf '%s\n' "${summary[@]}"
exit "$failed"
