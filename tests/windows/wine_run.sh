#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program built for Windows under Wine; CTest's emulator for the Windows build.
# Usage: wine_run.sh PREFIX DLL_DIRS FONT_DIR PROGRAM [ARGUMENTS...]
# PREFIX is the Wine prefix unless WINEPREFIX names one; DLL_DIRS, separated by ":", hold
# the DLLs the program loads (Qt's, which finds its plugins beside them, and the compiler's);
# FONT_DIR is the one folder of fonts Qt's offscreen platform reads on Windows.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$1}
dll_dirs=$2
font_dir=$3
shift 3
# QtTest writes to the debugger, not to standard output, when the program has no console (as
# under Wine with its output in a pipe): Wine's report of those strings is turned back into
# the plain lines.
export WINEDEBUG=${WINEDEBUG:--all,+debugstr}
# No offer to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine_path=
IFS=: read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
    wine_path+="${wine_path:+;}Z:${dir//\//\\}"
done
export WINEPATH=$wine_path
# Wine keeps the build machine's QT_ variables from Windows programs; WINEQT_ ones reach them
# without the prefix (QT_QPA_PLATFORM=offscreen for the widget tests).
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-Z:$font_dir}
exec wine "$@" 2> >(sed -u -e '/:debugstr:OutputDebugString[AW] "/!b' \
    -e 's/^[^"]*"//; s/"$//; s/\\n$//; s/\\n/\n/g; s/\\"/"/g; s/\\t/\t/g' >&2)
