#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows program as a user meets it: unpacked from its zip into a new folder, started
# there under Wine with nothing else on Wine's path, on an X display of its own with a window
# manager. Coefficients are typed, Start (Пуск) and Save chart pressed; checked are the
# results shown, the Start button's picture and the Grafic1.wmf written beside the .exe,
# whose records must be those the Linux build writes for the same input, coordinates aside
# (they follow the fonts' metrics, which differ between the two systems), and which, played
# through GDI under Wine, must look like the chart on the screen.
# Usage: program_under_wine.sh ZIP LINUX_PROGRAM WMF_DUMP COMPARE_CHART_PICTURES WMFPLAY OUTPUT_FOLDER
# WMFPLAY is the command that plays a metafile through GDI into a BMP (wmfplay-wine). The
# screenshots, the played picture and the record dumps are left in OUTPUT_FOLDER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_wine_namespaces "$0" "$@"
zip=$(realpath "$1")
linux_program=$(realpath "$2")
wmf_dump=$(realpath "$3")
compare_pictures=$(realpath "$4")
wmfplay=$5
out=$6
title='Квадратные уравнения с графиком'

desktop_work program_under_wine
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
wine_session

start_xvfb 1024x768 || exit 1
start_openbox --config-file /dev/null || exit 1

# Window-relative positions of the controls, from the main window's layout.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
type_into() { # window x y text: replaces the field's text
    click "$1" "$2" "$3"
    xdotool key --window "$1" ctrl+a BackSpace
    xdotool type --window "$1" --delay 20 -- "$4"
}
# One user session: A = 1, B = -3, C = 2 over the start-up range -4..2, then Enter in the
# last field (which solves, as Start does) and Save.
drive() { # window
    type_into "$1" 144 282 1
    type_into "$1" 144 306 -3
    type_into "$1" 144 330 2
    # The chart's client area: Start has run once the parabola is drawn there.
    local before
    before=$(settled_picture "$1" 565x246+3+3) || fail "the window never settled"
    xdotool key --window "$1" Return
    settled_picture "$1" 565x246+3+3 "$before" >/dev/null || fail "Enter in a field drew no chart"
}
program_window() { # pid log
    local window
    if ! window=$(find_window "^$title\$" 60); then
        cat "$2" >&2
        fail "no window titled '$title'"
    fi
    kill -0 "$1" 2>/dev/null || fail "the program ended"
    echo "$window"
}
save_chart() { # window folder
    click "$1" 188 424 # Save chart (BitBtn3)
    placeable_saved "$2/Grafic1.wmf" || fail "Save chart wrote no placeable Grafic1.wmf in $2"
}

# --- Windows ---------------------------------------------------------------------------
start_windows_program "$zip" || fail "the program did not start"
window=$(program_window "$windows_pid" "$work/windows.log")
echo "Windows program: window $window"
drive "$window"
timeout 20 import -window "$window" "$out/windows.png"
save_chart "$window" "$folder"
cp "$folder/Grafic1.wmf" "$out/windows.wmf"

# The saved picture as GDI draws it, against the chart on the screen: Chart1 at 1,1, 569 x 250,
# whose client area inside its 2-pixel edge the picture holds.
convert "$out/windows.png" -crop 565x246+3+3 +repage "$out/windows_chart.png"
[ -x "$wmfplay" ] || fail "no GDI player at '$wmfplay'"
"$wmfplay" "$out/windows.wmf" "$out/windows_played.bmp" || fail "GDI cannot play Grafic1.wmf"
QT_QPA_PLATFORM=offscreen "$compare_pictures" "$out/windows_chart.png" "$out/windows_played.bmp" \
    || fail "Grafic1.wmf played through GDI does not look like the chart on the screen"

# The Start button's picture, a green triangle, on the button.
# The count is the last line: ImageMagick 7 (Debian 13) prints a line "list" before it.
green=$(convert "$out/windows.png" -crop 81x33+32+408 +repage -fx '(g-r>0.2 && g-b>0.2) ? 1 : 0' \
    -format '%[fx:mean*w*h]\n' info: | tail -n 1)
echo "green pixels on Start: $green"
[ "${green%.*}" -ge 40 ] || fail "the Start button shows no picture"

# The results shown: vertex, and the roots 1 and 2, read off the screen (the number texts
# themselves, separators included, are the solver tests' business).
read_field() { # x y width height
    # The fields are disabled: grey on grey, so stretched to black and white first.
    convert "$out/windows.png" -crop "$3x$4+$1+$2" +repage -shave 3x3 -colorspace Gray \
        -normalize -resize 600% -threshold 50% "$work/field.png"
    tesseract "$work/field.png" - --psm 7 -c tessedit_char_whitelist='0123456789.,;- ' \
        2>/dev/null | tr -d ' \n\f'
}
for field in "Edit6 64 368 89 21 1.5;-0.25" "Edit4 224 321 65 21 1;0" "Edit5 304 320 65 21 2;0"; do
    read -r name x y w h expected <<<"$field"
    shown=$(read_field "$x" "$y" "$w" "$h")
    echo "$name shows '$shown'"
    # Points, commas and semicolons are a pixel or two at this size: digits and signs only.
    [ "${shown//[^0-9-]/}" = "${expected//[^0-9-]/}" ] \
        || fail "$name shows '$shown', expected '$expected' (digits and signs compared)"
done

# --- Linux, the same input ----------------------------------------------------------------
# The Windows program ends first, so that the search finds Linux's window.
end_wine_server
gone() { ! kill -0 "$windows_pid" 2>/dev/null && ! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; }
wait_until 10 gone || fail "the Windows program did not end"
mkdir "$work/linux"
(cd "$work/linux" && exec "$linux_program" </dev/null >"$work/linux.log" 2>&1) &
linux_pid=$!
track "$linux_pid"
window=$(program_window "$linux_pid" "$work/linux.log")
drive "$window"
timeout 20 import -window "$window" "$out/linux.png"
save_chart "$window" "$work/linux"
cp "$work/linux/Grafic1.wmf" "$out/linux.wmf"

# Records without what follows the fonts: kinds, objects, modes, colours and texts, but no
# coordinates, glyph advances, face names or the family bits read from the face (each system
# has its own faces: Wine, without Arial, draws the title in another one). Nor the clip
# changes and the text state put in force after them: a text's box follows its font's
# metrics, and where it lies within the clip in force no new clip is written (Wine 10's
# metrics, on Debian 13, leave the titles' clips out).
records() {
    "$wmf_dump" "$1" | awk '
        /^placeable/ { next }
        $3 ~ /^(SAVEDC|RESTOREDC|INTERSECTCLIPRECT|SETTEXTALIGN|SETBKMODE)$/ { next }
        $3 ~ /^(RECTANGLE|POLYLINE|POLYGON|LINETO|MOVETO|INTERSECTCLIPRECT|ELLIPSE)$/ { print $3; next }
        $3 ~ /TEXTOUT/ { text = $0; sub(/^[^"]*/, "", text); sub(/" dx.*$/, "\"", text); print $3, text; next }
        $3 == "CREATEFONTINDIRECT" { sub(/^ *[0-9]+ @[0-9]+ +/, ""); sub(/ family .*$/, ""); print; next }
        { sub(/^ *[0-9]+ @[0-9]+ +/, ""); print }'
}
records "$out/windows.wmf" >"$out/windows.records"
records "$out/linux.wmf" >"$out/linux.records"
if ! diff -u "$out/linux.records" "$out/windows.records" >"$out/records.diff"; then
    head -n 60 "$out/records.diff" >&2
    fail "the Windows program's Grafic1.wmf has other records than the Linux build's"
fi
echo "Grafic1.wmf: $(wc -l <"$out/windows.records") records, as the Linux build writes them"
echo "PASS"
