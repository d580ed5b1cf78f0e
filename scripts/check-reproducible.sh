#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Holds the packages the test command built to being reproducible: a second checkout, copied
# into another folder, is built again later with another umask (077), locale (C), time zone
# and SOURCE_DATE_EPOCH the same (the last commit's), and each of its packages must be the same
# bytes as the first: the Debian package and its source tarball (build/debian, made by
# scripts/test-debian.sh), and where scripts/test-windows.sh built them, the Windows zip,
# setup.exe and both MSIs (build/windows). The second builds reuse the caches (Qt for Windows)
# and skip the tests (DEB_BUILD_OPTIONS=nocheck), which change nothing that is packed.
# VIZOZEDA_JOBS sets the parallel jobs (default: one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
SOURCE_DATE_EPOCH=$(source_date_epoch)
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
architecture=$(dpkg --print-architecture)

# What this run built: VIZOZEDA_NO_DEBIAN and VIZOZEDA_NO_WINDOWS say what it did not (a
# package left from an earlier run is no proof).
first=()
debian=no
if [ "${VIZOZEDA_NO_DEBIAN:-0}" != 1 ] && [ -f "$root/build/debian/vizozeda_${version}_$architecture.deb" ]; then
    debian=yes
    first+=("debian/vizozeda_${version}_$architecture.deb" "debian/vizozeda_$version.tar.xz")
fi
windows=no
if [ "${VIZOZEDA_NO_WINDOWS:-0}" != 1 ] && [ -f "$root/build/windows/vizozeda-$version-setup.exe" ]; then
    windows=yes
    first+=("windows/vizozeda-$version-windows-x86_64.zip" "windows/vizozeda-$version-setup.exe"
        "windows/vizozeda-$version-x64.msi" "windows/vizozeda-$version-x64-per-user.msi")
fi
if [ ${#first[@]} -eq 0 ]; then
    echo "check-reproducible: no package built yet (scripts/test-debian.sh, scripts/test-windows.sh)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vizozeda-second-checkout.XXXXXX")
trap 'rm -rf "$work"' EXIT
other=$work/elsewhere/vizozeda
start=$SECONDS
(
    umask 077
    copy_checkout "$other"
    export LC_ALL=C TZ=Asia/Vladivostok
    cd "$other"
    if [ "$debian" = yes ]; then
        # The second checkout's own helpers, whose root is that checkout.
        # shellcheck source=lib.sh
        . "$other/scripts/lib.sh"
        DEB_BUILD_OPTIONS=nocheck debian_package "$other/build/debian"
    fi
    if [ "$windows" = yes ]; then
        ./scripts/build-windows.sh >"$work/windows.log" 2>&1 || {
            tail -n 40 "$work/windows.log" >&2
            exit 1
        }
    fi
)
echo "check-reproducible: the second checkout built in $((SECONDS - start)) s"

differ=0
# shellcheck disable=SC2031 # the subshell above set the second checkout's root, not this one
for file in "${first[@]}"; do
    if cmp -s "$root/build/$file" "$other/build/$file"; then
        echo "check-reproducible: $(basename "$file") is the same in both: $(sha256sum <"$root/build/$file" | cut -c1-16)"
    else
        echo "check-reproducible: $(basename "$file") DIFFERS between the checkouts:" \
            "$(cmp "$root/build/$file" "$other/build/$file" 2>&1 | head -n 1)" >&2
        differ=$((differ + 1))
    fi
done
[ "$differ" -eq 0 ] || exit 1
echo "check-reproducible: ${#first[@]} packages built twice, the same bytes"
