# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts beside it share; each sources it first:
#   . "$(dirname "$0")/lib.sh"
# It sets root (the checkout's top folder) and jobs, and defines run and configure_release.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# How many jobs every build and test run uses: VIZOZEDA_JOBS, by default one per CPU.
jobs=${VIZOZEDA_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "$(basename "$0"): VIZOZEDA_JOBS must be a positive whole number, not \"$jobs\"" >&2
    exit 2
fi

# Prints a command as "+ command", then runs it; its status is the command's.
run() {
    echo "+ $*"
    "$@"
}

# Configures the release build, with the tests and the benchmarks: build/release, as the test
# command makes it.
release_build=$root/build/release
configure_release() {
    run cmake -S "$root" -B "$release_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=ON -DVIZOZEDA_BUILD_BENCH=ON
}
