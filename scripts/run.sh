#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vizozeda (installing what is missing) and starts it. VIZOZEDA_JOBS sets the build's
# parallel jobs (default: one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
"$root/scripts/setup.sh"
run cmake -S "$root" -B "$release_build" -G Ninja -DCMAKE_BUILD_TYPE=Release
run cmake --build "$release_build" -j "$jobs" --target vizozeda
echo "+ $release_build/app/vizozeda"
exec "$release_build/app/vizozeda"
