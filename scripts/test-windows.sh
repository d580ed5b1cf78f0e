#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Windows program with its tests (scripts/build-windows.sh --with-tests) and runs
# them under Wine: the tests that need no Linux-only tool, each on Qt's offscreen platform
# where it draws, then the real vizozeda.exe from the unpacked zip on an X display of its own
# with a window manager, compared with the Linux build (built here when missing); then the
# installers, each installed, used and uninstalled in a fresh prefix.
# Wine runs in a private prefix, build/windows/wine, made on the first run, and with its X
# server in namespaces of their own (tests/desktop.sh); where the machine has none, the runs
# are skipped with a line saying so (status 77). VIZOZEDA_JOBS sets the parallel jobs (default:
# one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
build=$root/build/windows
linux_build=$release_build
if [ "${1:-}" != --run ]; then
    "$root/scripts/build-windows.sh" --with-tests
    # The Linux build the Windows program's picture is compared with.
    if [ ! -f "$linux_build/build.ninja" ]; then
        configure_release
    fi
    run cmake --build "$linux_build" -j "$jobs" --target vizozeda wmf_dump compare_chart_pictures \
        wmfplay
    # The runs, in namespaces of their own: Wine's server and the X server it draws on meet no
    # others of the machine (the builds above need the network, so stay outside).
    status=0
    bash "$0" --run || status=$?
    if [ "$status" -eq 77 ]; then
        echo "test-windows: the Windows build's tests are NOT run: no namespaces to run them in"
    fi
    exit "$status"
fi
# shellcheck source=../tests/desktop.sh
. "$root/tests/desktop.sh"
wine_on_path
own_namespaces "$0" "$@"

work=$(mktemp -d)
XVFB_PID=
export WINEPREFIX=$build/wine WINEDLLOVERRIDES=mscoree,mshtml=
cleanup() {
    wineserver -k 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Wine's windowing needs an X display even for programs that draw offscreen.
start_xvfb "$work"
echo "test-windows: Wine prefix $WINEPREFIX"
WINEDEBUG=-all run wineboot --init
wineserver -w

run ctest --test-dir "$build" --output-on-failure -j "$jobs"

zip=$(ls "$build"/vizozeda-*-windows-x86_64.zip)
run bash "$root/tests/windows/program_under_wine.sh" "$zip" "$linux_build/app/vizozeda" \
    "$linux_build/tests/metafile/wmf_dump" "$linux_build/tests/windows/compare_chart_pictures" \
    "${VIZOZEDA_WMFPLAY:-$linux_build/tools/wmfplay/wmfplay-wine}" "$build/program_under_wine"
run bash "$root/tests/windows/clipboard_under_wine.sh" "$zip" \
    "$build/tests/windows/clipboard_probe.exe"
run bash "$root/tests/windows/reading_under_wine.sh" "$zip"

# The installers, each in a fresh prefix of its own.
version=${zip##*/vizozeda-}
version=${version%-windows-x86_64.zip}
run bash "$root/tests/windows/installers_under_wine.sh" "${zip%.zip}" \
    "$build/vizozeda-$version-setup.exe" "$build/vizozeda-$version-x64.msi" \
    "$build/vizozeda-$version-x64-per-user.msi" "$build/later/vizozeda-$version.1-x64-per-user.msi" \
    "$root/tests/windows/lnk_info.py"
