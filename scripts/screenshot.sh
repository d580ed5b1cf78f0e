#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's picture of the main window after Start, taken from the real program on a display
# of its own under openbox, so it stays true when the look changes.
# Usage: scripts/screenshot.sh [VIZOZEDA [OUTPUT.png]]
#   VIZOZEDA defaults to build/release/app/vizozeda (./scripts/run.sh or the test command build
#   it); OUTPUT defaults to docs/main-window.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/release/app/vizozeda}")
output=$(realpath -m "${2:-$root/docs/main-window.png}")
title='Квадратные уравнения с графиком'
[ -x "$program" ] || { echo "screenshot: no program at $program; build it first" >&2; exit 1; }

work=$(mktemp -d)
XVFB_PID=
WM_PID=
app_pid=
cleanup() {
    for pid in "$app_pid" "$WM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../tests/xvfb.sh
. "$root/tests/xvfb.sh"
# shellcheck source=../tests/emulator.sh
. "$root/tests/emulator.sh"
start_xvfb "$work" 800x600 || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox "$work" || exit 1

# In $work: the program writes nothing unless asked, but keep it out of the tree all the same.
(cd "$work" && exec "${emulator[@]}" "$program" </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
if ! window=$(timeout "$(scaled 20)" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) \
        || [ -z "$window" ]; then
    cat "$work/app.log" >&2
    echo "screenshot: no window titled '$title'" >&2
    exit 1
fi
# The mouse off the window, so no hint or hover shows; Enter on the focused Start.
xdotool mousemove 0 0
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool key Return
sleep 1
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "screenshot: the program died" >&2; exit 1; }
mkdir -p "$(dirname "$output")"
# The window with its frame, as a user sees it.
import -frame -window "$window" "$output"
echo "screenshot: $output"
