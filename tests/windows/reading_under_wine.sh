#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reading the chart in the Windows program under Wine, on an X display of its own with a
# window manager and a PulseAudio server of its own, whose null sink Wine plays to: Start,
# Alt+P and a trace step, recorded from the sink's monitor and checked as on Linux
# (tests/ui/sound_check.py); the trace point's mark on the screen, so that neither Wine nor the
# window manager took the keys; Ctrl+T's table window.
# Usage: reading_under_wine.sh ZIP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_wine_namespaces "$0" "$@"
zip=$(realpath "$1")
title='Квадратные уравнения с графиком'

desktop_work reading_under_wine
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
wine_session

start_xvfb 1024x768 || exit 1
start_openbox || exit 1

start_sound_server || fail "no sound server"
record_sound "$work/sound.raw" || fail "no recording"

start_windows_program "$zip" || fail "the program did not start"
window=$(find_window "^$title\$" 60) || { cat "$work/windows.log" >&2; fail "no window"; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
wait_until 30 active || fail "the window did not become active"
before=$(settled_picture "$window" 565x246+3+3) || fail "the window never settled"

# Start, then the curve; a step once it has ended.
recorded() { stat -c %s "$work/sound.raw"; }
enough() { [ "$(recorded)" -ge "$1" ]; }
second=$((44100 * 4))
xdotool key Return
settled_picture "$window" 565x246+3+3 "$before" >/dev/null || fail "Start drew no chart"
xdotool key alt+p
mark=$(recorded)
wait_until 30 enough $((mark + 3 * second)) || fail "nothing recorded"
xdotool key alt+Right
mark=$(recorded)
wait_until 30 enough $((mark + second)) || fail "nothing recorded"
python3 "$here/../ui/sound_check.py" "$work/sound.raw" || fail "the sound is not the curve's"

# The step's mark, a yellow ring, is on the chart: the keys reached the program.
timeout 20 import -window "$window" -crop 565x246+3+3 +repage "$work/chart.png"
yellow=$(convert "$work/chart.png" -fx '(r>0.9 && g>0.9 && b<0.2) ? 1 : 0' \
    -format '%[fx:mean*w*h]\n' info: | tail -n 1)
echo "yellow pixels on the chart: $yellow"
[ "${yellow%.*}" -ge 10 ] || fail "no trace mark on the chart"

xdotool key ctrl+t
find_window '^Таблица значений$' 30 >/dev/null || fail "Ctrl+T opened no table of values"
echo "PASS"
