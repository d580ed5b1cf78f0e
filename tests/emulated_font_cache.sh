#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under emulation, a program that draws text leaves this machine's font caches alone: the
# emulated fontconfig keeps its cache in the build folder (cmake/aarch64-linux-gnu.cmake), not
# in /var/cache/fontconfig or the user's, where the next native program would find it and
# scan every font again. In namespaces of its own, /var/cache, the home folder and the build's
# font cache are empty folders of the test's; once the program has drawn its text, the
# build's font cache holds what the emulated fontconfig wrote, and the others are still empty.
# Usage: emulated_font_cache.sh PROGRAM [ARGUMENTS...], with VIZOZEDA_EMULATOR set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop.sh
. "$here/desktop.sh"
own_namespaces "$0" "$@"
desktop_work emulated_font_cache
fail() {
    echo "emulated_font_cache: $*" >&2
    exit 1
}

config=
for word in "${emulator[@]}"; do
    case $word in
    FONTCONFIG_FILE=*) config=${word#FONTCONFIG_FILE=} ;;
    esac
done
[ -f "$config" ] || fail "the emulator's command line names no fontconfig configuration: ${emulator[*]}"
own=$(sed -n 's|^[[:space:]]*<cachedir>\(.*\)</cachedir>[[:space:]]*$|\1|p' "$config")
[ -n "$own" ] || fail "$config names no cache folder"

mkdir -p "$own" "$work/home"
for dir in /var/cache "$own"; do
    mount -t tmpfs vizozeda-test "$dir"
done
export HOME=$work/home
unset XDG_CACHE_HOME
# In $work, where the program writes what it is asked to.
program=$(realpath "$1")
shift
(cd "$work" && QT_QPA_PLATFORM=offscreen exec "${emulator[@]}" "$program" "$@") \
    >"$work/program.log" 2>&1 \
    || { cat "$work/program.log" >&2; fail "the program failed"; }

[ -n "$(find "$own" -name '*.cache-*')" ] || fail "the emulated fontconfig wrote no cache in $own"
written=$(find /var/cache "$HOME" -mindepth 1)
[ -z "$written" ] || fail "the program wrote outside the build folder: $written"
echo "emulated_font_cache: the font cache is in $own alone"
