#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian source package and the .deb from debian/ (dpkg-buildpackage, with the
# build-time tests) into build/debian, checks them against the CPack package of build/release
# and with lintian (tests/install/check_install.sh debian), then runs the package's autopkgtest
# on it: its tests against the installed program, in a throw-away root of this machine's
# Debian release, unpacked anew for every run, so that nothing is installed on the machine.
# As root the root is entered with autopkgtest's chroot server, inside a mount namespace of
# this script's own (the root's /proc, /dev and /sys vanish with it); as another user with
# its unshare server, which needs subordinate ids (/etc/subuid). Without either, autopkgtest is
# skipped with a line saying so. The root's tarball is made once by mmdebstrap and kept in
# ${VIZOZEDA_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-debian}, with the packages
# the tests install. VIZOZEDA_JOBS sets the parallel jobs (default: one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
out=$root/build/debian
cache=${VIZOZEDA_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-debian}

# The testbed, as root: the unpacked root with the machine's name service, entered in the
# mount namespace this script runs in from here (see below).
if [ "${1:-}" = --chroot ]; then
    testbed=$2
    changes=$3
    for m in proc sys dev; do
        mkdir -p "$testbed/$m"
    done
    mount -t proc proc "$testbed/proc"
    mount --rbind /sys "$testbed/sys"
    mount --rbind /dev "$testbed/dev"
    cp -L /etc/resolv.conf "$testbed/etc/resolv.conf"
    mount --bind "$cache/archives" "$testbed/var/cache/apt/archives"
    # The tarball keeps no package lists: -U fetches them.
    exec autopkgtest -U --output-dir "$out/autopkgtest" "$changes" -- chroot "$testbed"
fi

"$root/scripts/setup.sh"
# The CPack package the .deb is held to is made from the release build.
[ -f "$release_build/build.ninja" ] || configure_release
run cmake --build "$release_build" -j "$jobs"
start=$SECONDS
debian_package "$out"
echo "debian: packages built in $((SECONDS - start)) s"
changes=$(ls "$out"/vizozeda_*.changes)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
# A failure's evidence is kept in build/debian.
(cd "$out" && run bash "$root/tests/install/check_install.sh" debian "$release_build" \
    org.vizozeda.Vizozeda "$version" "$changes")

# The root the tests run in: this machine's release, from the mirror its apt uses.
mkdir -p "$cache/archives/partial"
codename=$(debian_suite)
mirror=$(debian_mirror)
architecture=$(dpkg --print-architecture)
tarball=$cache/$codename-$architecture.tar
apt_options=()
case $codename in
# Unstable's index on a mirror can be past its Valid-Until date while its signature is good.
sid) apt_options=(--aptopt='Acquire::Check-Valid-Until "false"') ;;
esac

if [ "$(id -u)" -eq 0 ]; then
    virt=chroot
elif grep -q "^$(id -un):" /etc/subuid 2>/dev/null && unshare --user --map-root-user true 2>/dev/null; then
    virt=unshare
else
    echo "test-debian: autopkgtest NOT run: neither root nor subordinate ids in /etc/subuid"
    exit 0
fi
exec 9>"$cache/lock"
flock 9 # another checkout's run makes or uses the same root
stamp_text="$codename $architecture $mirror $(mmdebstrap --version)"
if [ ! -f "$tarball" ] || [ "$(cat "$tarball.stamp" 2>/dev/null)" != "$stamp_text" ]; then
    rm -f "$tarball" "$tarball.stamp"
    run mmdebstrap --mode=unshare --variant=apt --format=tar "${apt_options[@]}" "$codename" \
        "$tarball.part" "$mirror"
    mv "$tarball.part" "$tarball"
    echo "$stamp_text" >"$tarball.stamp"
fi
start=$SECONDS
rm -rf "$out/autopkgtest" "$out/testbed"
if [ "$virt" = chroot ]; then
    mkdir "$out/testbed"
    tar -C "$out/testbed" --numeric-owner -xpf "$tarball"
    status=0
    run unshare --mount --propagation private -- "$0" --chroot "$out/testbed" "$changes" || status=$?
    rm -rf --one-file-system "$out/testbed"
    [ "$status" -eq 0 ] || exit "$status"
else
    # The packages the tests install are kept for the next run.
    run autopkgtest -U --output-dir "$out/autopkgtest" "$changes" -- \
        unshare --release "$codename" --arch "$architecture" --tarball "$tarball" \
        --bind "$cache/archives" /var/cache/apt/archives
fi
echo "debian: autopkgtest passed in $((SECONDS - start)) s"
