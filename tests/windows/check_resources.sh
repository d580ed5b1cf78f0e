#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The .exe as Explorer and the taskbar read it: the icon IDI_ICON1 at every size, and the
# version information with the product's name, version and licence.
# Usage: check_resources.sh PROGRAM.exe VERSION
set -euo pipefail
exe=$1
version=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

listing=$(wrestool -l "$exe")
echo "$listing"
grep -q "type=14 --name='IDI_ICON1'" <<<"$listing" || fail "no icon group IDI_ICON1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x -t 14 -n IDI_ICON1 -o "$work/icon.ico" "$exe"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
echo "icon sizes: $sizes"
[ "$sizes" = "16 20 24 32 40 48 64 256 " ] || fail "icon sizes $sizes"

strings=$(wrestool -x --raw -t 16 "$exe" | iconv -f UTF-16LE -t UTF-8 | tr -c '[:print:]' '\n' | grep -v '^$')
for pair in "ProductName Vizozeda" "ProductVersion $version" "FileVersion $version" \
            "OriginalFilename vizozeda.exe"; do
    read -r key value <<<"$pair"
    grep -A1 -x "$key" <<<"$strings" | grep -q -x -F "$value" \
        || fail "version information: $key is not '$value'"
done
grep -A1 -x LegalCopyright <<<"$strings" | grep -q 'GPL-3.0-or-later' \
    || fail "version information: no licence"
echo PASS
