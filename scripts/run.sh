#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vizozeda (installing what is missing) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/release"
echo "+ cmake -S $root -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
echo "+ cmake --build $build --target vizozeda"
cmake --build "$build" --target vizozeda
echo "+ $build/app/vizozeda"
exec "$build/app/vizozeda"
