#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out every C and C++ source of the repository by .clang-format, or with --check only
# lists the files that differ from it and fails. The layout is made with one major version of
# clang-format; other versions place some lines differently, so where only another version is
# installed the check says so and passes instead of failing on a newer release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pinned=14

check=0
case $# in
0) ;;
1) [ "$1" = --check ] && check=1 ;;
esac
if [ $# -gt 1 ] || { [ $# -eq 1 ] && [ "$check" = 0 ]; }; then
    echo "usage: $0 [--check]" >&2
    exit 2
fi

formatter=
for candidate in "clang-format-$pinned" clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then
        version=$("$candidate" --version)
        if [[ $version =~ version\ ([0-9]+)\. ]] && [ "${BASH_REMATCH[1]}" = "$pinned" ]; then
            formatter=$candidate
            break
        fi
    fi
done
if [ -z "$formatter" ]; then
    found=$(command -v clang-format >/dev/null 2>&1 && clang-format --version || echo "none")
    echo "format: not checked: the layout is made with clang-format $pinned; installed: $found"
    exit 0
fi

cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c')
else
    mapfile -t files < <(find app bench chart metafile solver tests tools ui \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
fi

if [ "$check" = 0 ]; then
    "$formatter" -i --style=file "${files[@]}"
    echo "format: ${#files[@]} files laid out with $formatter"
    exit 0
fi

unformatted=()
for f in "${files[@]}"; do
    if ! "$formatter" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
        unformatted+=("$f")
    fi
done
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "format: run scripts/format.sh to lay them out" >&2
    exit 1
fi
echo "format: ${#files[@]} files checked with $formatter, all laid out by .clang-format"
