#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reading the chart in the real program, on a display of its own with a window manager.
#   orca:  Orca, with no sound server to reach: the trace keys, Alt+D and the table of values
#          must be spoken as the program tells them, «Звук недоступен.» once, and nothing
#          else claim the keys (the window manager, Orca, the line edit they are pressed in).
#   sound: a PulseAudio server of the test's own with a null sink, whose monitor is recorded
#          while Alt+P plays the start-up curve and a trace step plays its point: the tones'
#          pitches, pans and length are checked against what the program must play.
# Usage: reading_x11.sh orca|sound VIZOZEDA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_namespaces "$0" "$@"
# A session bus of its own for the accessibility bus and Orca.
[ "$1" != orca ] || own_bus "$0" "$@"
mode=$1
program=$(realpath "$2")

desktop_work "reading_$mode"

fail() {
    echo "reading_x11 $mode: $*" >&2
    echo "--- program output:" >&2
    cat "$work/app.log" >&2 || true
    exit 1
}

start_xvfb || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
start_openbox || exit 1

start_program() {
    (cd "$work" && exec "${emulator[@]}" "$program" </dev/null >"$work/app.log" 2>&1) &
    app_pid=$!
    track "$app_pid"
    window=$(find_window 'Квадратные уравнения с графиком' 30 "$app_pid") \
        || fail "no main window"
}

case $mode in
orca)
    export PULSE_SERVER=unix:$work/no-sound-server
    log=$work/orca.log
    start_orca "$log" || fail "Orca did not start"
    start_program
    spoken() { orca_spoken "$log"; }
    # After KEY, Orca says each TEXT, in this order, among whatever else (the key's own name, a
    # field's state, its role's words, which differ between Orca's versions): each within a
    # line, several in one line, a closing stop left out as Orca drops it where more follows.
    said() {
        local key=$1 before
        shift
        before=$(spoken | wc -l)
        xdotool key "$key"
        _in_order() {
            local line i=0 expected=("$@")
            while IFS= read -r line; do
                while [ "$i" -lt "${#expected[@]}" ] && [[ $line == *"${expected[i]%.}"* ]]; do
                    line=${line#*"${expected[i]%.}"}
                    i=$((i + 1))
                done
                [ "$i" -eq "${#expected[@]}" ] && return 0
            done < <(spoken | tail -n +"$((before + 1))")
            return 1
        }
        wait_until 30 _in_order "$@" && return 0
        spoken | tail -n +"$((before + 1))" >&2
        fail "after $key Orca did not say: $*"
    }
    focus_told() { spoken | grep -q '^Пуск '; }
    wait_until 45 focus_told || { spoken >&2; fail "Orca did not say where the focus is"; }
    said Return 'Ветви параболы направлены вниз'

    # The key table, from the Start button: the first step tries to play and finds no sound.
    said alt+Right 'Точка 1 из 7. x = −4, y = −5. Звук недоступен.'
    said alt+Right 'Точка 2 из 7. x = −3, y = 0. Ноль функции.'
    said alt+Up 'Точка 4 из 7. x = −1, y = 4. Вершина, наибольшее значение.'
    said alt+Up 'Точка 5 из 7. x = 0, y = 3. Пересечение с осью Y.'
    said alt+End 'Точка 7 из 7. x = 2, y = −5.'
    said alt+Right 'Последняя точка.'
    said alt+Down 'Точка 6 из 7. x = 1, y = 0. Ноль функции.'
    said alt+Home 'Точка 1 из 7. x = −4, y = −5.'
    said alt+Left 'Первая точка.'
    said alt+d 'Парабола, ветви вниз. Слева направо y возрастает от −5 при x = −4 до 4 при x = −1, затем убывает до −5 при x = 2. Ось X пересекается при x = −3 и x = 1, ось Y при y = 3.'
    # From a field: the field keeps the keys it edits with, these reach the chart.
    said Tab 'Сохранить график'
    said Tab 'Коэффициент А'
    said alt+Right 'Точка 2 из 7. x = −3, y = 0. Ноль функции.'

    # The table, at the trace point's row; a row is read whole, a cell with its column's
    # header, and where-am-I tells the cell's column and row.
    said ctrl+t 'Таблица значений' '-3' '0'
    said Down '-2' '3'
    said Right 'y' 'column header' '3'
    said KP_Enter 'column 2 of 2' 'row 3 of 7'
    said ctrl+c 'Скопирована 1 строка.'
    said Escape 'Квадратные уравнения с графиком'
    said alt+Right 'Точка 4 из 7. x = −1, y = 4. Вершина, наибольшее значение.'

    # The missing sound was told once: Alt+P then says nothing (the next key's sentence comes
    # after whatever it would have said).
    xdotool key alt+p
    said alt+Left 'Точка 3 из 7. x = −2, y = 3.'
    [ "$(spoken | grep -c 'Звук недоступен')" -eq 1 ] || { spoken >&2; fail "«Звук недоступен.» told more than once"; }
    ;;
sound)
    # The test's own sound server: a null sink, recorded from its monitor.
    start_sound_server || fail "no sound server"
    record_sound "$work/sound.raw" || fail "no recording"
    start_program
    # The focus is on Пуск once the window is active; the keys are handled in their order.
    active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
    wait_until 30 active || fail "the window did not become active"
    recorded() { stat -c %s "$work/sound.raw"; }
    second=$((44100 * 4))
    # The curve, then a step once it has ended: 2.5 s and a margin.
    xdotool key Return alt+p
    mark=$(recorded)
    enough() { [ "$(recorded)" -ge "$1" ]; }
    wait_until 30 enough $((mark + 3 * second)) || fail "nothing recorded"
    xdotool key alt+Right
    mark=$(recorded)
    wait_until 30 enough $((mark + second)) || fail "nothing recorded"
    python3 "$here/sound_check.py" "$work/sound.raw" || fail "the sound is not the curve's"
    ;;
*)
    fail "unknown mode"
    ;;
esac
kill -0 "$app_pid" || fail "the program died"
echo "reading_x11 $mode: passed"
