#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The About box on an X server of its own (Xvfb, no window manager), driven by xdotool:
# Esc leaves it open and the window behind it ignores clicks; a move by the server is kept for
# the next showing; Enter and Space close it with OK; afterwards the window behind it works.
# Then once more, with the program asked to end while the box is up: it closes with Cancel.
# Usage: about_x11.sh ABOUT_PREVIEW [SCREENSHOT.png]
set -euo pipefail

preview=$1
screenshot=${2:-}
work=$(mktemp -d)
XVFB_PID=
preview_pid=
cleanup() {
    [ -n "$preview_pid" ] && kill "$preview_pid" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "about_x11: $*" >&2
    echo "--- program output:" >&2
    cat "$work/out" >&2 || true
    exit 1
}

# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
# shellcheck source=../emulator.sh
. "$(dirname "$0")/../emulator.sh"
start_xvfb "$work" || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

"${emulator[@]}" "$preview" 2 </dev/null >"$work/out" 2>"$work/err" &
preview_pid=$!

# Waits until the output has at least $1 lines matching $2.
wait_for() {
    for _ in $(seq "$(scaled 100)"); do
        [ "$(grep -c -- "$2" "$work/out" || true)" -ge "$1" ] && return 0
        kill -0 "$preview_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no $1 line(s) '$2'"
}
box_window() {
    xdotool search --onlyvisible --name 'программе' | head -n1
}

wait_for 1 '^shown at'
read -r _ _ at _ size _ screen < <(grep '^shown at' "$work/out" | head -n1)
IFS=, read -r x y <<<"$at"
IFS=x read -r w h <<<"$size"
IFS=x read -r sw sh <<<"$screen"
[ "$x" -eq $(((sw - w) / 2)) ] && [ "$y" -eq $(((sh - h) / 2)) ] || fail "first showing not centred: $at"
[ -n "$screenshot" ] && import -window root "$screenshot"

box=$(box_window)
[ -n "$box" ] || fail "the box is not on the screen"
xdotool windowfocus --sync "$box"
xdotool key Escape
sleep 0.5
[ -n "$(box_window)" ] || fail "Esc closed the box"
xdotool mousemove 70 35 click 1
sleep 0.5
! grep -q 'owner clicked' "$work/out" || fail "the window behind the box took a click"

xdotool windowmove --sync "$box" 40 50
sleep 0.3
xdotool key Return
wait_for 1 '^closed with 1 at 40,50$'

wait_for 2 '^shown at'
grep '^shown at' "$work/out" | sed -n 2p | grep -q '^shown at 40,50 ' || fail "the moved box did not come back where it was left"
box=$(box_window)
xdotool windowfocus --sync "$box"
xdotool key space
wait_for 2 '^closed with 1 '

xdotool mousemove 70 35 click 1
wait_for 1 '^owner clicked$'
wait "$preview_pid" || fail "the program failed"
preview_pid=

"${emulator[@]}" "$preview" 1 quit </dev/null >"$work/out" 2>"$work/err" &
preview_pid=$!
wait_for 1 '^closed with 2 '
wait "$preview_pid" || fail "the program failed when asked to end"
preview_pid=
echo "about_x11: passed"
