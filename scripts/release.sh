#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes every file a user downloads, into one folder (build/release-files, or the one given),
# with their SHA256SUMS:
#   vizozeda_VERSION.tar.xz, vizozeda_VERSION.dsc   the source, as a Debian source package
#   vizozeda_VERSION_amd64.deb                      from debian/ (dpkg-buildpackage)
#   vizozeda_VERSION_arm64.deb                      from the arm64 cross build (scripts/test-arm64.sh)
#   vizozeda-VERSION-windows-x86_64.zip             the Windows program, unpacked anywhere
#   vizozeda-VERSION-setup.exe                      its installer for one user
#   vizozeda-VERSION-x64.msi, ...-x64-per-user.msi  its Windows Installer packages
# Each is built from this checkout with SOURCE_DATE_EPOCH the last commit's time, so that
# another checkout of the same commit makes the same bytes (scripts/check-reproducible.sh
# holds the test command to that). The packages' builds run their tests: the Debian package's
# build-time tests and autopkgtest's checks are scripts/test-debian.sh's, the arm64 build's
# tests run under qemu-user. VIZOZEDA_PACKAGE_CONTACT sets the Debian packages' maintainer.
# VIZOZEDA_JOBS sets the parallel jobs (default: one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
out=$(realpath -m "${1:-$root/build/release-files}")
"$root/scripts/setup.sh" --windows
SOURCE_DATE_EPOCH=$(source_date_epoch)
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
echo "release: vizozeda $version into $out (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
rm -rf "$out"
mkdir -p "$out"

# The source package and the amd64 .deb.
debian_package "$root/build/debian-release"
cp "$root/build/debian-release/vizozeda_$version.tar.xz" "$root/build/debian-release/vizozeda_$version.dsc" \
    "$root/build/debian-release/vizozeda_${version}_amd64.deb" "$out/"

# The arm64 .deb, from the cross build, built and tested by test-arm64.sh.
"$root/scripts/test-arm64.sh"
(cd "$root/build/arm64" && run cpack -G DEB -B "$root/build/arm64/release-package")
cp "$root/build/arm64/release-package/vizozeda_${version}_arm64.deb" "$out/"

# The Windows program and its installers.
"$root/scripts/build-windows.sh"
for file in "vizozeda-$version-windows-x86_64.zip" "vizozeda-$version-setup.exe" \
    "vizozeda-$version-x64.msi" "vizozeda-$version-x64-per-user.msi"; do
    cp "$root/build/windows/$file" "$out/"
done

(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "release: the files of vizozeda $version, in $out:"
(cd "$out" && ls -l)
