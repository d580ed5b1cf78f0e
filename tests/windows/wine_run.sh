#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program built for Windows under Wine; CTest's emulator for the Windows build.
# Usage: wine_run.sh PREFIX DLL_DIRS PROGRAM [ARGUMENTS...]
# PREFIX is the Wine prefix unless WINEPREFIX names one; DLL_DIRS, separated by ":", hold
# the DLLs the program loads (Qt's, which finds its plugins beside them, and the compiler's).
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$1}
dll_dirs=$2
shift 2
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine_path=
IFS=: read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
    wine_path+="${wine_path:+;}Z:${dir//\//\\}"
done
export WINEPATH=$wine_path
exec wine "$@"
