#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The About box on an X server of its own (Xvfb, no window manager), driven by xdotool:
# Esc leaves it open and the window behind it ignores clicks; a move by the server is kept for
# the next showing; Enter and Space close it with OK; afterwards the window behind it works.
# Then once more, with the program asked to end while the box is up: it closes with Cancel.
# Usage: about_x11.sh ABOUT_PREVIEW [SCREENSHOT.png]
set -euo pipefail
# shellcheck source=../desktop.sh
. "$(dirname "$0")/../desktop.sh"
own_namespaces "$0" "$@"

preview=$1
screenshot=${2:-}
desktop_work about_x11

fail() {
    echo "about_x11: $*" >&2
    echo "--- program output:" >&2
    cat "$work/out" "$work/err" >&2 || true
    exit 1
}

start_xvfb || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

"${emulator[@]}" "$preview" 2 </dev/null >"$work/out" 2>"$work/err" &
preview_pid=$!
track "$preview_pid"

# Waits until the output has at least $1 lines matching $2.
lines() { [ "$(grep -c -- "$2" "$work/out" || true)" -ge "$1" ]; }
wait_for() {
    wait_until 10 lines "$1" "$2" || fail "no $1 line(s) '$2'"
}
box_window() {
    find_window 'программе' 10 "$preview_pid" || fail "the box is not on the screen"
}

wait_for 1 '^shown at'
read -r _ _ at _ size _ screen < <(grep '^shown at' "$work/out" | head -n1)
IFS=, read -r x y <<<"$at"
IFS=x read -r w h <<<"$size"
IFS=x read -r sw sh <<<"$screen"
[ "$x" -eq $(((sw - w) / 2)) ] && [ "$y" -eq $(((sh - h) / 2)) ] || fail "first showing not centred: $at"
[ -n "$screenshot" ] && import -window root "$screenshot"

# Esc, a click on the window behind, a move: then Enter, whose close is awaited. The program
# takes these in the order sent, so when the box has closed, the first two have been handled:
# had Esc closed the box or the window behind taken the click, the output would say so first.
box=$(box_window)
xdotool windowfocus --sync "$box"
xdotool key Escape
xdotool mousemove 70 35 click 1
xdotool windowmove --sync "$box" 40 50
xdotool key Return
wait_for 1 '^closed with'
first=$(grep -e '^closed with' -e '^owner clicked' "$work/out" | head -n1)
[ "$first" != 'owner clicked' ] || fail "the window behind the box took a click"
[ "$first" = 'closed with 1 at 40,50' ] || fail "Esc closed the box, or Enter not where it was moved: $first"

wait_for 2 '^shown at'
grep '^shown at' "$work/out" | sed -n 2p | grep -q '^shown at 40,50 ' || fail "the moved box did not come back where it was left"
box=$(box_window)
xdotool windowfocus --sync "$box"
xdotool key space
wait_for 2 '^closed with 1 '

xdotool mousemove 70 35 click 1
wait_for 1 '^owner clicked$'
wait "$preview_pid" || fail "the program failed"

"${emulator[@]}" "$preview" 1 quit </dev/null >"$work/out" 2>"$work/err" &
preview_pid=$!
track "$preview_pid"
wait_for 1 '^closed with 2 '
wait "$preview_pid" || fail "the program failed when asked to end"
echo "about_x11: passed"
