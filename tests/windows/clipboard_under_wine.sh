#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Copy in the Windows program: unpacked from its zip and started under Wine on an X display of
# its own with a window manager; Start and Save chart pressed, then Ctrl+C. A probe reads the
# Windows clipboard back: a metafile picture and an enhanced metafile of the saved picture's
# frame, the PNG of the chart's client area as the screen shows it and the result lines as
# Unicode text. The PNG is rendered only when asked for: once more after a zoom, Ctrl+C is
# pressed and the program closed unasked, and the zoomed chart's PNG must still be there.
# Usage: clipboard_under_wine.sh ZIP CLIPBOARD_PROBE_EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_wine_namespaces "$0" "$@"
zip=$(realpath "$1")
probe=$(realpath "$2")
title='Квадратные уравнения с графиком'

desktop_work clipboard_under_wine
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
wine_session

start_xvfb 1024x768 || exit 1
start_openbox || exit 1

start_windows_program "$zip" || fail "the program did not start"

window=$(find_window "^$title\$" 60) || { cat "$work/windows.log" >&2; fail "no window titled '$title'"; }
xdotool windowactivate --sync "$window" 2>/dev/null || true

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The chart's client area, which Start draws the parabola in.
chart=565x246+3+3
before=$(settled_picture "$window" "$chart") || fail "the window never settled"
click 72 424 # Start (BitBtn1): the worked example of the start-up texts
solved=$(settled_picture "$window" "$chart" "$before") || fail "Start drew no chart"
# shot NAME: the chart's client area as the screen shows it now, into NAME.png.
shot() { import -window "$window" -crop "$chart" +repage "$work/$1.png"; }
shot solved
click 188 424 # Save chart (BitBtn3): Grafic1.wmf, the picture the copy must hold
placeable_saved "$folder/Grafic1.wmf" || fail "Save chart wrote no placeable Grafic1.wmf"
xdotool key --window "$window" --clearmodifiers ctrl+c

# The saved picture's frame in 0.01 mm, from its placeable header: the bounding box (signed
# 16-bit left, top, right, bottom at offset 6) and the units per inch (offset 14).
read -r left top right bottom inch < <(od -An -t d2 -j 6 -N 10 "$folder/Grafic1.wmf")
frame_x=$(( ((right - left) * 2540 + inch / 2) / inch ))
frame_y=$(( ((bottom - top) * 2540 + inch / 2) / inch ))
records=$(( $(stat -c %s "$folder/Grafic1.wmf") - 22 ))
echo "saved picture: frame $frame_x x $frame_y (0.01 mm), $records bytes of records"

# probe PNG_FILE: the clipboard read into probe.txt and PNG_FILE; the copy is made on the
# key's arrival, so read until all four formats are there.
read_clipboard() { wine "$probe" "$1" >"$work/probe.out" 2>/dev/null; }
probe() {
    wait_until 10 read_clipboard "$(winepath -w "$1")" || true
    tr -d '\r' <"$work/probe.out" >"$work/probe.txt"
}
# The PNG's pixels are the screen's: what was copied is what is pasted.
same_as_screen() { # PNG SHOT WHEN
    local differing
    differing=$(compare -metric AE "$1" "$work/$2.png" null: 2>&1) \
        || fail "the PNG on the clipboard is not the chart on the screen ($3): $differing pixels differ"
}
probe "$work/pasted.png"
cat "$work/probe.txt"
grep -qx "metafilepict 8 $frame_x $frame_y $records" "$work/probe.txt" \
    || fail "no metafile picture (MM_ANISOTROPIC, $frame_x x $frame_y, $records bytes)"
# The enhanced metafile is converted by GDI; its frame may be rounded by a unit.
read -r _ emf_x emf_y _ < <(grep '^enhmetafile ' "$work/probe.txt") || fail "no enhanced metafile"
for d in $((emf_x - frame_x)) $((emf_y - frame_y)); do
    [ "${d#-}" -le 2 ] || fail "the enhanced metafile's frame is $emf_x x $emf_y"
done
grep -qx 'png 565 246' "$work/probe.txt" || fail "no PNG of the chart's 565 x 246 client area"
same_as_screen "$work/pasted.png" solved "asked for while the program runs"
# The result lines, each on a line of its own after "text ".
printf 'text %s\n' 'Уравнение -1X²-2X+3 = 0' >"$work/expected.txt"
printf '%s\n' 'Ветви параболы направлены вниз' 'Вершина параболы -1 ; 4' \
    'Нули функции 1; 0 и -3; 0' >>"$work/expected.txt"
sed -n '/^text /,$p' "$work/probe.txt" | diff -u "$work/expected.txt" - \
    || fail "the copied text is not the result lines"

# A zoom, then a copy whose PNG no one asks for before the program ends: rendered as its owner
# goes, so that it stays on the clipboard.
xdotool key --window "$window" --clearmodifiers ctrl+minus
settled_picture "$window" "$chart" "$solved" >/dev/null || fail "Ctrl+Minus did not zoom"
shot zoomed
xdotool key --window "$window" --clearmodifiers ctrl+c
# Closed as by its close box (taskkill without /f sends the window WM_CLOSE).
wine taskkill /im vizozeda.exe >/dev/null 2>&1 || true
running() { [ -e "/proc/$windows_pid" ] && [[ $(ps -o stat= -p "$windows_pid") != Z* ]]; }
ended() { ! running; }
wait_until 30 ended || fail "the program did not end when its window was closed"
probe "$work/after_exit.png"
grep -qx 'png 565 246' "$work/probe.txt" || { cat "$work/probe.txt"; fail "no PNG after the program ended"; }
same_as_screen "$work/after_exit.png" zoomed "rendered as the program ended"
echo "clipboard under Wine: all formats as copied, the PNG also after the program ended"
