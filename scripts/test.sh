#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vizozeda and runs every test: once in a release build, then again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer made with clang (so that the second compiler
# costs no build of its own), then the Windows build's tests under Wine
# (scripts/test-windows.sh). Installs what is missing first and checks the source layout.
# After the release build, the Debian package is built from debian/ and tested
# (scripts/test-debian.sh; VIZOZEDA_NO_DEBIAN=1 skips it). Last, the packages are built again
# from a second checkout and compared (scripts/check-reproducible.sh;
# VIZOZEDA_NO_REPRODUCIBLE=1 skips it).
# VIZOZEDA_NO_SANITIZERS=1 skips the second build, VIZOZEDA_NO_WINDOWS=1 the Windows one.
# Between the sanitizer build and the Windows one, the solver's tests cross-built for Debian's
# other architectures run under qemu-user (scripts/test-arches.sh), then the whole program
# cross-built for arm64 (scripts/test-arm64.sh); VIZOZEDA_NO_ARCHES=1 skips both,
# VIZOZEDA_NO_ARM64=1 the arm64 one alone. VIZOZEDA_JOBS sets the parallel jobs of every build
# and test run (default: one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
"$root/scripts/setup.sh"
# The source layout first: a quick failure, and the list of files to lay out.
"$root/scripts/format.sh" --check

# Builds the configured build folder $1 and runs its tests.
build_and_test() {
    run cmake --build "$1" -j "$jobs"
    run ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# Widget tests draw offscreen; the tests that need a real display start their own Xvfb.
export QT_QPA_PLATFORM=offscreen

configure_release
build_and_test "$release_build"
# The Debian package from debian/, checked against the CPack one, and its autopkgtest.
if [ "${VIZOZEDA_NO_DEBIAN:-0}" != 1 ]; then
    "$root/scripts/test-debian.sh"
fi
if [ "${VIZOZEDA_NO_SANITIZERS:-0}" != 1 ]; then
    sanitize_build=$root/build/sanitize
    # clang, where the release build is GCC's: each compiler's warnings and errors, and its
    # code for the x87 comparisons, are seen on every run. A folder configured with another
    # compiler is configured anew: CMake drops its cache itself.
    run cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVIZOZEDA_SANITIZE=ON -DBUILD_TESTING=ON \
        -DVIZOZEDA_BUILD_BENCH=ON
    # Leak checking is off: Qt's and fontconfig's caches live until exit by design.
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        build_and_test "$sanitize_build"
fi
if [ "${VIZOZEDA_NO_ARCHES:-0}" != 1 ]; then
    "$root/scripts/test-arches.sh"
fi
# The whole program on arm64, cross-built and run under qemu-user (scripts/test-arm64.sh).
if [ "${VIZOZEDA_NO_ARCHES:-0}" != 1 ] && [ "${VIZOZEDA_NO_ARM64:-0}" != 1 ]; then
    "$root/scripts/test-arm64.sh"
fi
if [ "${VIZOZEDA_NO_WINDOWS:-0}" != 1 ]; then
    # As when run by itself: its scripts choose each program's Qt platform.
    status=0
    env -u QT_QPA_PLATFORM "$root/scripts/test-windows.sh" || status=$?
    if [ "$status" -eq 77 ]; then
        # The machine gives no namespaces to run Wine and its X server in (it said so).
        windows_note="test: the Windows build's tests are NOT run here; every Linux test passed"
    elif [ "$status" -eq 75 ]; then
        # The apt mirror has no source of the installed Qt (build-windows.sh said which).
        windows_note="test: the Windows build is NOT checked: Debian's source of the installed"
        windows_note+=" Qt cannot be fetched from this machine's apt mirror; every Linux test passed"
        VIZOZEDA_NO_WINDOWS=1 # nothing built to check below
    elif [ "$status" -ne 0 ]; then
        exit "$status"
    fi
fi
# The packages built above, built again from a second checkout: the same bytes.
if [ "${VIZOZEDA_NO_REPRODUCIBLE:-0}" != 1 ]; then
    VIZOZEDA_NO_DEBIAN=${VIZOZEDA_NO_DEBIAN:-0} VIZOZEDA_NO_WINDOWS=${VIZOZEDA_NO_WINDOWS:-0} \
        "$root/scripts/check-reproducible.sh"
fi
# What was not checked, last.
if [ -n "${windows_note:-}" ]; then
    echo "$windows_note"
fi
