#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions of a zoom key at 2^32 points up to its return, and of one redraw of the zoomed
# chart (see ../support/count_instructions.sh).
#
#   bench/zoom/count_instructions.sh BUILD [COUNT]
set -euo pipefail
exec "$(dirname "$0")/../support/count_instructions.sh" "${1:?usage: count_instructions.sh BUILD [COUNT]}" \
    bench/zoom/zoom_probe "${2:-4}" press frame
