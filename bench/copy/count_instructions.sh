#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions of one Copy (Ctrl+C), of one encoding of its picture as PNG, Copy's own and
# Qt's default, and of a Copy with the PNG asked for as a paste asks (see
# ../support/count_instructions.sh).
#
#   bench/copy/count_instructions.sh BUILD [COUNT]
#
# QT_SCALE_FACTOR=2 counts the picture at two device pixels per pixel.
set -euo pipefail
exec "$(dirname "$0")/../support/count_instructions.sh" "${1:?usage: count_instructions.sh BUILD [COUNT]}" \
    bench/copy/copy_probe "${2:-4}" copy copy_paste png png_default
