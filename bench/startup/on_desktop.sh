#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_startup as a user waits for the window: on an X server of its own with openbox,
# a private session bus and the accessibility bus on.
# Usage: on_desktop.sh BUILD [bench_startup arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/desktop.sh
. "$here/../../tests/desktop.sh"
own_namespaces "$0" "$@"
own_bus "$0" "$@"
build=$(realpath "$1")
shift
desktop_work on_desktop
start_xvfb
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_openbox
"$build/bench/startup/bench_startup" "$@"
