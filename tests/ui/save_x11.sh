#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The picture's bounding box through a real X screen's physical size: Xvfb at 1920 x 1080
# reports 508 x 286 mm, which must give exactly 564 x 245 for the 565 x 246 drawing. At a scale
# factor of 2 the chart is drawn in the screen's device pixels: 1130 x 492, in a box of
# 1128 x 490, the same size on that screen.
# Usage: save_x11.sh SAVE_PROBE
set -euo pipefail
# shellcheck source=../desktop.sh
. "$(dirname "$0")/../desktop.sh"
own_namespaces "$0" "$@"

probe=$1
desktop_work save_x11
start_xvfb 1920x1080 || exit 1
export QT_QPA_PLATFORM=xcb

cd "$work"
check() {
    local scale=$1 box=$2 window=$3
    QT_SCALE_FACTOR=$scale "${emulator[@]}" "$probe" Grafic0.wmf </dev/null >out 2>err \
        || { cat out err >&2; echo "save_x11: probe failed at scale $scale" >&2; exit 1; }
    cat out
    grep -qx 'screen 1920 1080 508 286' out || { echo "save_x11: unexpected screen" >&2; exit 1; }
    grep -qx "box 0 0 $box" out || { echo "save_x11: wrong bounding box at scale $scale" >&2; exit 1; }
    grep -qx "window $window" out || { echo "save_x11: wrong window at scale $scale" >&2; exit 1; }
}
check 1 '564 245' '565 246'
check 2 '1128 490' '1130 492'
