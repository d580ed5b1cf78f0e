#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_startup as a user waits for the window: on an X server of its own with openbox,
# a private session bus and the accessibility bus on.
# Usage: on_desktop.sh BUILD [bench_startup arguments...]
set -euo pipefail
if [ -z "${VIZOZEDA_OWN_BUS:-}" ]; then
    exec env VIZOZEDA_OWN_BUS=1 dbus-run-session -- "$0" "$@"
fi
build=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
XVFB_PID=
WM_PID=
cleanup() {
    for pid in "$WM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../tests/xvfb.sh
. "$here/../../tests/xvfb.sh"
start_xvfb "$work"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_openbox "$work"
"$build/bench/startup/bench_startup" "$@"
