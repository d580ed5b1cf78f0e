#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real paste: the program on an X display of its own under a window manager, Start and
# Ctrl+C pressed as keys, then LibreOffice Writer (its X11 back end, invisible, driven over
# UNO) pastes from the X clipboard: the picture, the metafile as a vector, the result lines.
# Usage: paste_x11.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_namespaces "$0" "$@"

program=$1
desktop_work clipboard_paste_x11

for tool in soffice xdotool openbox; do
    command -v "$tool" >/dev/null || { echo "paste_x11: $tool is missing" >&2; exit 1; }
done
# Debian's python3 with the uno module, not another python3 earlier on PATH.
python=/usr/bin/python3
"$python" -c 'import uno' 2>/dev/null || { echo "paste_x11: python3-uno is missing" >&2; exit 1; }

start_xvfb 1280x1024 || exit 1
start_openbox || exit 1

cd "$work"
QT_QPA_PLATFORM=xcb "${emulator[@]}" "$program" >"$work/program.log" 2>&1 &
app_pid=$!
track "$app_pid"
window=$(find_window '^Квадратные уравнения с графиком$' 30 "$app_pid") || { cat "$work/program.log" >&2; echo "paste_x11: no window" >&2; exit 1; }
xdotool windowactivate --sync "$window"
# The focus is on Start: the worked example of the start-up texts, then Copy.
xdotool key --clearmodifiers space
xdotool key --clearmodifiers ctrl+c

printf '%s\n' 'Уравнение -1X²-2X+3 = 0' 'Ветви параболы направлены вниз' 'Вершина параболы -1 ; 4' \
    'Нули функции 1; 0 и -3; 0' >"$work/expected.txt"

pipe="vizozeda_paste_${work##*.}"
SAL_USE_VCLPLUGIN=gen setsid soffice "-env:UserInstallation=file://$work/profile" --invisible \
    --norestore --nologo --nodefault --nolockcheck "--accept=pipe,name=$pipe;urp;" \
    </dev/null >"$work/office.log" 2>&1 &
# In a process group of its own: the wrapper and soffice.bin, ended together.
track "-$!"

if ! "$python" "$here/paste_libreoffice.py" "$pipe" "$work" "$work/expected.txt"; then
    cat "$work/program.log" "$work/office.log" >&2
    exit 1
fi
