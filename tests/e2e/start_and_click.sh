#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a user meets it: started on a display of its own, the main window found
# by its caption, Start clicked, a screenshot taken; fails when the program does not start,
# shows no such window, dies on the click, or writes no picture on Save chart.
# Usage: start_and_click.sh <vizozeda binary> <screenshot file>
set -euo pipefail
# shellcheck source=../desktop.sh
. "$(dirname "$0")/../desktop.sh"
own_namespaces "$0" "$@"
program=$1
shot=$2
title='Квадратные уравнения с графиком'

desktop_work e2e_start_and_click
start_xvfb || exit 1
unset QT_QPA_PLATFORM

# The program writes pictures into its current directory; keep them out of the build tree.
(cd "$work" && exec "${emulator[@]}" "$program" </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
track "$app_pid"

window=$(find_window "^$title\$" 20 "$app_pid") || {
    echo "no window titled '$title'"
    cat "$work/app.log"
    exit 1
}
echo "window $window: '$(xdotool getwindowname "$window")'"
xwininfo -id "$window" | grep -E 'Absolute|Width|Height' || true

# The chart's client area: it changes when Start has drawn the parabola.
chart=565x246+3+3
before=$(settled_picture "$window" "$chart") || { echo "the window never settled"; exit 1; }
# Start (BitBtn1) lies at 32,408 and is 81 x 33 pixels in the window's client area.
xdotool mousemove --window "$window" 72 424 click 1
settled_picture "$window" "$chart" "$before" >/dev/null || {
    kill -0 "$app_pid" 2>/dev/null || { echo "the program died on the click"; cat "$work/app.log"; exit 1; }
    echo "Start drew no chart"
    exit 1
}

# Save chart (BitBtn3, 120,408, 137 x 33) after one Start press writes Grafic1.wmf, a placeable
# metafile, into the program's current directory.
xdotool mousemove --window "$window" 188 424 click 1
placeable_saved "$work/Grafic1.wmf" \
    || { echo "Save chart wrote no placeable Grafic1.wmf"; ls -l "$work"; exit 1; }

import -window root "$shot"
kill -0 "$app_pid" 2>/dev/null || { echo "the program died"; cat "$work/app.log"; exit 1; }
echo "screenshot: $shot"
