#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real paste: the program on an X display of its own under a window manager, Start and
# Ctrl+C pressed as keys, then LibreOffice Writer (its X11 back end, invisible, driven over
# UNO) pastes from the X clipboard: the picture, the metafile as a vector, the result lines.
# Usage: paste_x11.sh PROGRAM
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
XVFB_PID= WM_PID= APP_PID= OFFICE_PID=
cleanup() {
    # The office runs in a process group of its own: the wrapper and soffice.bin.
    [ -n "$OFFICE_PID" ] && kill -- "-$OFFICE_PID" 2>/dev/null || true
    for pid in $APP_PID $WM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for tool in soffice xdotool openbox; do
    command -v "$tool" >/dev/null || { echo "paste_x11: $tool is missing" >&2; exit 1; }
done
# Debian's python3 with the uno module, not another python3 earlier on PATH.
python=/usr/bin/python3
"$python" -c 'import uno' 2>/dev/null || { echo "paste_x11: python3-uno is missing" >&2; exit 1; }

# shellcheck source=../xvfb.sh
. "$here/../xvfb.sh"
# shellcheck source=../emulator.sh
. "$here/../emulator.sh"
start_xvfb "$work" 1280x1024 || exit 1
start_openbox "$work" || exit 1

cd "$work"
QT_QPA_PLATFORM=xcb "${emulator[@]}" "$program" >"$work/program.log" 2>&1 &
APP_PID=$!
window=$(timeout "$(scaled 30)" xdotool search --sync --onlyvisible --name 'Квадратные уравнения с графиком' | head -n1)
[ -n "$window" ] || { cat "$work/program.log" >&2; echo "paste_x11: no window" >&2; exit 1; }
xdotool windowactivate --sync "$window"
# The focus is on Start: the worked example of the start-up texts, then Copy.
xdotool key --clearmodifiers space
xdotool key --clearmodifiers ctrl+c

printf '%s\n' '-1X²-2X+3' 'Ветви параболы направлены вниз' '-1 ; 4' '1; 0' '-3; 0' >"$work/expected.txt"

pipe="vizozeda_paste_$$"
SAL_USE_VCLPLUGIN=gen setsid soffice "-env:UserInstallation=file://$work/profile" --invisible \
    --norestore --nologo --nodefault --nolockcheck "--accept=pipe,name=$pipe;urp;" \
    </dev/null >"$work/office.log" 2>&1 &
OFFICE_PID=$!

if ! "$python" "$here/paste_libreoffice.py" "$pipe" "$work" "$work/expected.txt"; then
    cat "$work/program.log" "$work/office.log" >&2
    exit 1
fi
