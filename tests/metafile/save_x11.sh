#!/usr/bin/env bash
# The picture's bounding box through a real X screen's physical size: Xvfb at 1920 x 1080
# reports 508 x 286 mm, which must give exactly 564 x 245.
# Usage: save_x11.sh SAVE_PROBE
set -euo pipefail

probe=$1
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display number: other X servers may run on this machine.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" </dev/null 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    grep -q '^[0-9]' "$work/display" 2>/dev/null && break
    sleep 0.1
done
grep -q '^[0-9]' "$work/display" || { cat "$work/xvfb.log" >&2; echo "save_x11: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR

cd "$work"
"$probe" Grafic0.wmf </dev/null >out 2>err || { cat out err >&2; echo "save_x11: probe failed" >&2; exit 1; }
cat out
grep -qx 'screen 1920 1080 508 286' out || { echo "save_x11: unexpected screen" >&2; exit 1; }
grep -qx 'box 0 0 564 245' out || { echo "save_x11: wrong bounding box" >&2; exit 1; }
