#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a user meets it: started on a display of its own, the main window found
# by its caption, Start clicked, a screenshot taken; fails when the program does not start,
# shows no such window, dies on the click, or writes no picture on Save chart.
# Usage: start_and_click.sh <vizozeda binary> <screenshot file>
set -euo pipefail
program=$1
shot=$2
title='Квадратные уравнения с графиком'

workdir=$(mktemp -d)
XVFB_PID=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
# shellcheck source=../emulator.sh
. "$(dirname "$0")/../emulator.sh"
start_xvfb "$workdir" || exit 1
unset QT_QPA_PLATFORM

# The program writes pictures into its current directory; keep them out of the build tree.
(cd "$workdir" && exec "${emulator[@]}" "$program" </dev/null >"$workdir/app.log" 2>&1) &
app_pid=$!

if ! window=$(timeout "$(scaled 20)" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) \
        || [ -z "$window" ]; then
    echo "no window titled '$title'"
    cat "$workdir/app.log"
    exit 1
fi
echo "window $window: '$(xdotool getwindowname "$window")'"
xwininfo -id "$window" | grep -E 'Absolute|Width|Height' || true

# Start (BitBtn1) lies at 32,408 and is 81 x 33 pixels in the window's client area.
xdotool mousemove --window "$window" 72 424 click 1
sleep 1
kill -0 "$app_pid" 2>/dev/null || { echo "the program died on the click"; cat "$workdir/app.log"; exit 1; }

# Save chart (BitBtn3, 120,408, 137 x 33) after one Start press writes Grafic1.wmf, a placeable
# metafile, into the program's current directory.
xdotool mousemove --window "$window" 188 424 click 1
for _ in $(seq "$(scaled 50)"); do
    [ -s "$workdir/Grafic1.wmf" ] && break
    sleep 0.1
done
key=$(od -An -tx1 -N4 "$workdir/Grafic1.wmf" 2>/dev/null | tr -d " ") || true
[ "$key" = d7cdc69a ] || { echo "Save chart wrote no placeable Grafic1.wmf"; ls -l "$workdir"; exit 1; }

import -window root "$shot"
kill -0 "$app_pid" 2>/dev/null || { echo "the program died"; cat "$workdir/app.log"; exit 1; }
echo "screenshot: $shot"
