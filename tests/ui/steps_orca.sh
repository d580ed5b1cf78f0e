#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# «Решение по шагам» through Orca, Debian's screen reader, on a display of its own with a window
# manager and a private session bus: after Пуск, Ctrl+R opens the window and Orca reads its
# first line, Down the next, each in words with nothing a voice names aloud; Esc brings the
# focus back to the main window. Orca's log shows what it says.
# Usage: steps_orca.sh VIZOZEDA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_namespaces "$0" "$@"
own_bus "$0" "$@"
program=$(realpath "$1")

desktop_work steps_orca

fail() {
    echo "steps_orca: $*" >&2
    echo "--- program output:" >&2
    cat "$work/app.log" >&2 || true
    exit 1
}

start_xvfb || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox || exit 1

log=$work/orca.log
start_orca "$log" || fail "Orca did not start"

(cd "$work" && exec "${emulator[@]}" "$program" </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
track "$app_pid"

spoken() { orca_spoken "$log"; }
# How often Orca said a line, with or without the stop it closes a sentence with.
times_said() { spoken | sed 's/[.]$//' | grep -cxF -- "$1" || true; }
said() { # what, the line, how often by now
    _enough() { [ "$(times_said "$1")" -ge "$2" ]; }
    wait_until 45 _enough "$2" "$3" && return 0
    spoken >&2
    fail "Orca did not say $1"
}
# The focus on Пуск, told as its name and role.
focus_told() { spoken | grep -c '^Пуск ' || true; }
focus_on_start() { [ "$(focus_told)" -ge "$1" ]; }
wait_until 45 focus_on_start 1 || { spoken >&2; fail "Orca did not say where the focus is"; }

xdotool key Return
said "the outcome" 'Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0. Ветви параболы направлены вниз. Вершина в точке x = −1, y = 4. Нули функции x = −3 и x = 1' 1
before=$(spoken | wc -l)
xdotool key ctrl+r
first='Уравнение −1 x в квадрате минус 2 x плюс 3 равно 0'
said "the first line" "$first" 1
xdotool key Down
said "the second line" \
    'D равно B в квадрате минус 4 A C, равно −2 в квадрате минус 4 умножить на −1 умножить на 3, равно 16' 1
xdotool key Down Down Down Down
said "the first root" 'x один равно 1' 1

# What the window made Orca say: no punctuation a voice names, no hyphen for a minus.
heard=$(spoken | tail -n +"$((before + 1))")
if printf '%s\n' "$heard" | grep -E '[;:…/\\]|\.\.\.|-[0-9]'; then
    fail "Orca read punctuation aloud in the steps"
fi

xdotool key Escape
wait_until 45 focus_on_start 2 || { spoken >&2; fail "the focus did not come back to Пуск"; }
kill -0 "$app_pid" || fail "the program died"
echo "steps_orca: passed"
