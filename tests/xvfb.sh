# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that need a real X server.
#
# start_xvfb WORKDIR [WIDTHxHEIGHT]: starts an Xvfb of its own, waits until it accepts
# connections, exports DISPLAY and sets XVFB_PID for the caller's cleanup to kill. -displayfd
# picks a free display number, since other X servers may run on this machine. Returns non-zero,
# with the server's log on standard error, when the server does not come up.
start_xvfb() {
    local work=$1 size=${2:-1024x768} _
    # X clients hand window titles over in the locale's character set; in one that is not UTF-8
    # (a fresh root with no LANG) Debian 12's xdotool cannot match the Cyrillic captions. Qt
    # itself falls back to C.UTF-8 there, so the programs under test see no difference.
    if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
        export LC_CTYPE=C.UTF-8
    fi
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
        3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        grep -q '^[0-9]' "$work/display" 2>/dev/null && break
        sleep 0.1
    done
    if ! grep -q '^[0-9]' "$work/display" 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}
