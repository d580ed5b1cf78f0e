# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts beside it share; each sources it first:
#   . "$(dirname "$0")/lib.sh"
# It sets root (the checkout's top folder) and jobs, and defines run, configure_release and
# locked.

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

# locked FILE COMMAND...: runs COMMAND (a function too) holding an exclusive lock on FILE, so
# that two copies of the test command filling the same cache take turns: the second waits,
# then finds the first one's work done, as each fill checks its stamp once it holds the lock.
# The lock ends with the command, or with the script however it ends.
locked() {
    local lock=$1 fd
    shift
    mkdir -p "$(dirname "$lock")"
    exec {fd}>>"$lock"
    if ! flock -n "$fd"; then
        echo "$(basename "$0"): waiting for another run to finish with $(dirname "$lock")" >&2
        flock "$fd"
    fi
    # Not "|| status=$?", which would turn set -e off inside the command.
    "$@"
    local status=$?
    exec {fd}>&-
    return "$status"
}
