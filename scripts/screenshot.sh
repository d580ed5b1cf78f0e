#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's picture of the main window after Start, taken from the real program on a display
# of its own under openbox, so it stays true when the look changes.
# Usage: scripts/screenshot.sh [VIZOZEDA [OUTPUT.png]]
#   VIZOZEDA defaults to build/release/app/vizozeda (./scripts/run.sh or the test command build
#   it); OUTPUT defaults to docs/main-window.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/desktop.sh
. "$root/tests/desktop.sh"
own_namespaces "$0" "$@"
program=$(realpath "${1:-$root/build/release/app/vizozeda}")
output=$(realpath -m "${2:-$root/docs/main-window.png}")
title='Квадратные уравнения с графиком'
[ -x "$program" ] || { echo "screenshot: no program at $program; build it first" >&2; exit 1; }

desktop_work screenshot
start_xvfb 800x600 || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox || exit 1

# In $work: the program writes nothing unless asked, but keep it out of the tree all the same.
(cd "$work" && exec "${emulator[@]}" "$program" </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
track "$app_pid"
died() {
    cat "$work/app.log" >&2
    echo "screenshot: $*" >&2
    exit 1
}
window=$(find_window "^$title\$" 20 "$app_pid") || died "no window titled '$title'"
# The mouse off the window, so no hint or hover shows; Enter on the focused Start. The picture
# is taken once the whole window (the chart, the results, the focused button) has settled.
xdotool mousemove 0 0
xdotool windowactivate --sync "$window"
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
before=$(settled_picture "$window" "$size+0+0") || died "the window never settled"
xdotool key Return
settled_picture "$window" "$size+0+0" "$before" >/dev/null || died "Start changed nothing"
kill -0 "$app_pid" 2>/dev/null || died "the program died"
mkdir -p "$(dirname "$output")"
# The window with its frame, as a user sees it.
timeout 20 import -frame -window "$window" "$output"
echo "screenshot: $output"
