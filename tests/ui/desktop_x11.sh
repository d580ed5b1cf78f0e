#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a display of its own with a window manager (so the focus is real) and a
# private session bus with the accessibility bus on it.
#   bus:  desktop_check.py drives the window with xdotool and reads it through the bus.
#   orca: Orca, Debian's screen reader: Start pressed twice with Enter must be spoken twice as
#         the outcome of the pass, and nothing else but the key; Save chart pressed twice must
#         be spoken once a save with the file's name; a chart key with the range it leaves; the
#         About box with its version; a field's value whole as it takes the focus; a failure
#         with the field to mend; and none of the program's texts with what a voice reads out
#         as punctuation. Speech stays on, as
#         Orca 48 presents announcements only then; its log shows what it says, with or
#         without sound.
# Usage: desktop_x11.sh bus|orca VIZOZEDA [SCREENSHOT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_namespaces "$0" "$@"
own_bus "$0" "$@"
mode=$1
program=$(realpath "$2")
shot=${3:-}
outcome='Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0. Ветви параболы направлены вниз. Вершина в точке x = −1, y = 4. Нули функции x = −3 и x = 1.'

desktop_work "main_window_$mode"

fail() {
    echo "desktop_x11 $mode: $*" >&2
    echo "--- program output:" >&2
    cat "$work/app.log" >&2 || true
    if [ -n "$shot" ]; then import -window root "$shot" || true; fi
    exit 1
}

start_xvfb || exit 1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox || exit 1

# The program writes its pictures into $work.
start_program() {
    (cd "$work" && exec "${emulator[@]}" "$program" </dev/null >"$work/app.log" 2>&1) &
    app_pid=$!
    track "$app_pid"
}

case $mode in
bus)
    # Accessibility on, as a reader turns it on.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # The check listens before the program starts, so that the program's bridge knows of its
    # listeners from the start and sends every event.
    /usr/bin/python3 "$here/desktop_check.py" "$work" &
    check_pid=$!
    track "$check_pid"
    listening() { [ -e "$work/listening" ] || ! kill -0 "$check_pid" 2>/dev/null; }
    wait_until 60 listening || true
    [ -e "$work/listening" ] || fail "the check did not start listening"
    start_program
    wait "$check_pid" || fail "the check failed"
    ;;
orca)
    log=$work/orca.log
    start_orca "$log" || fail "Orca did not start"
    start_program

    spoken() { orca_spoken "$log"; }
    told() { spoken | grep -cxF -- "$outcome" || true; }
    focus_told() { spoken | grep -c '^Пуск ' || true; }
    save_focus_told() { spoken | grep -c '^Сохранить график ' || true; }
    about_focus_told() { spoken | grep -c '^О программе ' || true; }
    said() { # what, a count command, the count
        _counted() { [ "$($1)" -ge "$2" ]; }
        wait_until 45 _counted "$2" "$3" && return 0
        spoken >&2
        fail "Orca did not say $1"
    }
    said "where the focus is" focus_told 1
    before=$(spoken | wc -l)
    xdotool key Return
    said "the outcome" told 1
    xdotool key Return
    said "the outcome again" told 2

    # Save chart, twice: each save is told once, with the file's and its folder's names.
    saved="График сохранён в файл Grafic2.wmf в папке $(basename "$(realpath "$work")")"
    # Orca closes a sentence that lacks its stop.
    saves_told() { spoken | sed 's/[.]$//' | grep -cxF -- "$saved" || true; }
    xdotool key Tab
    said "the focus on Save chart" save_focus_told 1
    # Orca speaks in the order things happen: whatever the two presses made it say came before
    # the focus on Save chart. After the first press, but for the keys' own names (with or
    # without a blank, by version), the outcome once per press and nothing else.
    after=$(spoken | tail -n +"$((before + 1))" | sed '/^Сохранить график /,$d' \
        | grep -vix -e 'return *' -e 'tab *' || true)
    expected=$(printf '%s\n' "$outcome" "$outcome")
    [ "$after" = "$expected" ] || { printf '%s\n' "$after" >&2; fail "Orca said more than the outcome"; }
    xdotool key Return
    said "the save" saves_told 1
    xdotool key Return
    said "the second save" saves_told 2
    [ -s "$work/Grafic2.wmf" ] || fail "no Grafic2.wmf"

    # A chart key from the button: the range it leaves, in the window's separator.
    zoomed='^Масштаб изменён, x от −2[.,]5 до 0[.,]5, y от −2[.,]75 до 1[.,]75[.]$'
    zoom_told() { spoken | grep -cE -- "$zoomed" || true; }
    xdotool key ctrl+plus
    said "the zoomed range" zoom_told 1
    # Said after both saves: had one been told twice, that would have come before.
    [ "$(saves_told)" -eq 2 ] || { spoken >&2; fail "Orca told a save more than once"; }

    # Through the fields to About: the box opens with its name and version.
    xdotool key Tab Tab Tab Tab Tab Tab
    said "the focus on About" about_focus_told 1
    version_told() { spoken | grep -c 'Версия 1' || true; }
    xdotool key Return
    said "the About box's version" version_told 1
    # Closed, the box gives the focus back to the button; a key sent before that went to the
    # box, or was lost with it.
    about_before=$(about_focus_told)
    xdotool key Return
    said "the focus back on About" about_focus_told $((about_before + 1))

    # A field's value whole as the field takes the focus: "-1" once heard as "-" (the line
    # ends its sentence, "selected" or not as the keys come).
    value_told() { spoken | grep -cxE -e "$1( selected)?[.]" || true; }
    # Each key once the last one's focus is told: a reader drops what a quicker key overtakes.
    focus_told_on() { spoken | grep -c -- "^$1 " || true; }
    _told_more() { [ "$(focus_told_on "$1")" -gt "$2" ]; }
    back_to() { # the control's name: Shift+Tab reaches it
        local count
        count=$(focus_told_on "$1")
        xdotool key shift+Tab
        wait_until 45 _told_more "$1" "$count" && return 0
        spoken >&2
        fail "Orca did not say the focus on $1"
    }
    for name in 'Минимальное значение X' 'Максимальное значение X' 'Коэффициент С' \
        'Коэффициент В' 'Коэффициент А'; do
        back_to "$name"
    done
    for value in -1 3 -12,5; do
        xdotool key ctrl+a
        xdotool type -- "$value"
        back_to 'Сохранить график'
        told=$(value_told "$value")
        xdotool key Tab
        said "the field's $value whole" "value_told $value" $((told + 1))
    done

    # A failure: beside the box's own text, which field to mend and how.
    xdotool key ctrl+a
    xdotool type abc
    xdotool key Return
    mend_told() {
        spoken | grep -c 'Коэффициент А[.] Нужно число, например 2[.,]5[.] Сейчас введено abc[.]' \
            || true
    }
    said "what to mend" mend_told 1
    xdotool key Return

    # What the program says holds nothing a voice reads out as punctuation; the fields' values
    # are read as they stand.
    noisy=$(spoken | grep -vxE -e '-?[0-9,]+( selected)?[.]?' -e 'selected' \
        | grep -E -e '[;:…]' -e '\.\.\.' -e '-[0-9]' || true)
    [ -z "$noisy" ] || { printf '%s\n' "$noisy" >&2; fail "Orca read out punctuation"; }
    ;;
*)
    fail "unknown mode"
    ;;
esac
[ -n "$shot" ] && import -window root "$shot"
kill -0 "$app_pid" || fail "the program died"
echo "desktop_x11 $mode: passed"
