#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the README's test command on a fresh Debian: bootstraps a minimal root of the named
# release (bookworm, trixie, sid...) from the mirror this machine's apt uses, clones this
# checkout into it and runs ./scripts/test.sh there as root, with no display, no standard
# input and nothing installed beforehand. Needs root and debootstrap (installed if missing).
#
#   scripts/check-fresh.sh RELEASE
#
# Only what is committed is checked: the checkout is cloned, not copied. The roots live in
# $VIZOZEDA_FRESH_DIR (default /var/tmp/vizozeda-fresh): a pristine tarball of each release,
# made by the first run (remove it to bootstrap anew), and the root of the last run, kept for a
# look afterwards and replaced by the next run, with the run's output beside it as
# RELEASE.log. VIZOZEDA_NO_SANITIZERS, VIZOZEDA_NO_ARCHES, VIZOZEDA_NO_ARM64,
# VIZOZEDA_NO_WINDOWS, VIZOZEDA_NO_DEBIAN, VIZOZEDA_NO_REPRODUCIBLE and VIZOZEDA_JOBS are passed
# on to the test command.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# A release's name only: it becomes a folder that is emptied with rm -rf, so nothing that could
# lead out of the roots' folder (a slash, "..") or name the folder itself (empty) is taken.
if [ $# -ne 1 ] || ! [[ $1 =~ ^[a-z][a-z0-9-]*$ ]]; then
    echo "usage: $0 RELEASE   (a Debian release's name: bookworm, trixie or sid, for example)" >&2
    exit 2
fi
release=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "check-fresh: debootstrap, chroot and mount need root" >&2
    exit 1
fi
src=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
if [ -n "$(git -C "$src" status --porcelain)" ]; then
    echo "check-fresh: warning: uncommitted changes in $src are not part of the check" >&2
fi
if ! command -v debootstrap >/dev/null; then
    run env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi

# The mirror of this machine's own release.
mirror=$(debian_mirror)

dir=${VIZOZEDA_FRESH_DIR:-/var/tmp/vizozeda-fresh}
mkdir -p "$dir"
dir=$(realpath "$dir") # processes inside are found by their root's real path
fresh_root=$dir/$release
pristine=$dir/$release.tar
log=$dir/$release.log
exec 9>"$dir/$release.lock"
if ! flock -n 9; then
    echo "check-fresh: another check of $release is running" >&2
    exit 1
fi

# Mount points under the root, deepest first.
mounts_under() {
    awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r
}
# Ends what still runs inside the root, then unmounts everything mounted there.
release_root() {
    local pid pids=()
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$fresh_root" ] && pids+=("${pid#/proc/}")
    done
    if [ ${#pids[@]} -ne 0 ]; then
        kill -TERM "${pids[@]}" 2>/dev/null || true
        # Up to two seconds to end by themselves, then no longer asked.
        local _ left
        for _ in $(seq 20); do
            left=0
            for pid in "${pids[@]}"; do
                kill -0 "$pid" 2>/dev/null && left=1
            done
            [ "$left" -eq 0 ] && break
            sleep 0.1
        done
        kill -KILL "${pids[@]}" 2>/dev/null || true
    fi
    local m
    while read -r m; do
        [ -n "$m" ] && { umount "$m" || umount -l "$m"; }
    done < <(mounts_under "$fresh_root")
}
# Nothing may stay mounted when the root is removed: the bound /dev is the machine's own.
remove_root() {
    release_root
    if [ -n "$(mounts_under "$fresh_root")" ]; then
        echo "check-fresh: $fresh_root still has mounts; not removing it" >&2
        exit 1
    fi
    rm -rf --one-file-system "$fresh_root"
}

start=$SECONDS
trap release_root EXIT
remove_root
if [ ! -f "$pristine" ]; then
    run debootstrap --variant=minbase "$release" "$fresh_root" "$mirror"
    # Taken before anything is mounted or changed, so every later run starts from the same root.
    tar -C "$fresh_root" --numeric-owner -cf "$pristine.part" . && mv "$pristine.part" "$pristine"
    remove_root
fi
mkdir "$fresh_root"
tar -C "$fresh_root" --numeric-owner -xpf "$pristine"

case $release in
sid | unstable)
    # Unstable's index on a mirror can be past its Valid-Until date while its signature is
    # good; stable releases keep that check.
    echo 'Acquire::Check-Valid-Until "false";' >"$fresh_root/etc/apt/apt.conf.d/99check-fresh"
    ;;
esac

for m in proc sys dev; do
    mkdir -p "$fresh_root/$m"
done
# The root as a mount point of its own, and private: in it the desktop tests' namespaces can
# make their mounts private, as unshare does, which a root under a mount shared with the
# machine's (systemd shares /) would refuse.
mount --bind "$fresh_root" "$fresh_root"
mount --make-rprivate "$fresh_root"
mount -t proc proc "$fresh_root/proc"
mount -t sysfs sysfs "$fresh_root/sys"
mount --bind /dev "$fresh_root/dev"
mount --bind /dev/pts "$fresh_root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$fresh_root/dev/shm"

run git clone --quiet "$src" "$fresh_root/root/vizozeda"
echo "check-fresh: $release: running ./scripts/test.sh in $fresh_root (log: $log)"
status=0
chroot "$fresh_root" /usr/bin/env -i HOME=/root \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${VIZOZEDA_NO_SANITIZERS:+VIZOZEDA_NO_SANITIZERS="$VIZOZEDA_NO_SANITIZERS"} \
    ${VIZOZEDA_NO_ARCHES:+VIZOZEDA_NO_ARCHES="$VIZOZEDA_NO_ARCHES"} \
    ${VIZOZEDA_NO_ARM64:+VIZOZEDA_NO_ARM64="$VIZOZEDA_NO_ARM64"} \
    ${VIZOZEDA_NO_WINDOWS:+VIZOZEDA_NO_WINDOWS="$VIZOZEDA_NO_WINDOWS"} \
    ${VIZOZEDA_NO_DEBIAN:+VIZOZEDA_NO_DEBIAN="$VIZOZEDA_NO_DEBIAN"} \
    ${VIZOZEDA_NO_REPRODUCIBLE:+VIZOZEDA_NO_REPRODUCIBLE="$VIZOZEDA_NO_REPRODUCIBLE"} \
    ${VIZOZEDA_JOBS:+VIZOZEDA_JOBS="$VIZOZEDA_JOBS"} \
    /bin/bash -c 'cd /root/vizozeda && ./scripts/test.sh' </dev/null 2>&1 | tee "$log" \
    || status=$?
elapsed=$((SECONDS - start))
verdict=passed
[ "$status" -eq 0 ] || verdict="FAILED (exit $status)"
printf 'check-fresh: %s: %s in %dm%02ds\n' "$release" "$verdict" $((elapsed / 60)) $((elapsed % 60))
exit "$status"
