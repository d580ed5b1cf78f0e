# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts beside it share; each sources it first:
#   . "$(dirname "$0")/lib.sh"
# It sets root (the checkout's top folder) and jobs, and defines run, configure_release and
# locked, and for the packages source_date_epoch, copy_checkout and debian_package.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# How many jobs every build and test run uses: VIZOZEDA_JOBS, by default one per CPU.
jobs=${VIZOZEDA_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "$(basename "$0"): VIZOZEDA_JOBS must be a positive whole number, not \"$jobs\"" >&2
    exit 2
fi

# Prints a command as "+ command", then runs it; its status is the command's.
run() {
    echo "+ $*"
    "$@"
}

# Configures the release build, with the tests and the benchmarks: build/release, as the test
# command makes it.
release_build=$root/build/release
configure_release() {
    run cmake -S "$root" -B "$release_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=ON -DVIZOZEDA_BUILD_BENCH=ON
}

# locked FILE COMMAND...: runs COMMAND (a function too) holding an exclusive lock on FILE, so
# that two copies of the test command filling the same cache take turns: the second waits,
# then finds the first one's work done, as each fill checks its stamp once it holds the lock.
# The lock ends with the command, or with the script however it ends.
locked() {
    local lock=$1 fd
    shift
    mkdir -p "$(dirname "$lock")"
    exec {fd}>>"$lock"
    if ! flock -n "$fd"; then
        echo "$(basename "$0"): waiting for another run to finish with $(dirname "$lock")" >&2
        flock "$fd"
    fi
    # Not "|| status=$?", which would turn set -e off inside the command.
    "$@"
    local status=$?
    exec {fd}>&-
    return "$status"
}

# The packages are built from a copy of the checkout, so that what the build leaves behind (and
# the folder it ran in) never reaches them, and with SOURCE_DATE_EPOCH set, so that two builds
# of one commit give the same bytes: source_date_epoch, copy_checkout, debian_package.

# The time every package dates its files at: SOURCE_DATE_EPOCH where the caller sets it (a
# copy of the checkout is built with its original's), else the last commit's, or where there
# is no history (a source tarball) the latest changelog entry's.
source_date_epoch() {
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH"
    else
        git -C "$root" log -1 --format=%ct 2>/dev/null \
            || dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp
    fi
}

# copy_checkout DEST: the checkout's files, as they are in the tree (uncommitted changes and new
# files that git does not ignore included), copied into the new folder DEST. Like a checkout,
# the copies get the time of copying; their modes are those git keeps (executable or not),
# readable by all whatever the umask, as the source tarball must give them.
copy_checkout() {
    local dest=$1
    mkdir -p "$dest"
    if [ -e "$root/.git" ] && command -v git >/dev/null; then
        (cd "$root" && git ls-files -z --cached --others --exclude-standard \
            | grep -vzxF -f <(git ls-files -z --deleted | tr '\0' '\n') \
            | tar --null -T - -cf -) | tar -x -m --no-same-permissions --no-same-owner -C "$dest"
    else
        tar -C "$root" --exclude=./build -cf - . \
            | tar -x -m --no-same-permissions --no-same-owner -C "$dest"
    fi
    chmod -R u+rwX,go+rX,go-w "$dest"
}

# debian_package OUT: the source package and the binary ones built by dpkg-buildpackage from
# debian/ in OUT/vizozeda-VERSION, a copy of the checkout; the build's log is OUT/build.log.
# VIZOZEDA_PACKAGE_CONTACT, where set, is the maintainer written into the package and its
# changelog. DEB_BUILD_OPTIONS is passed on (nocheck skips the build-time tests).
debian_package() {
    local out=$1 version source
    version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
    rm -rf "$out"
    mkdir -p "$out"
    source=$out/vizozeda-$version
    copy_checkout "$source"
    if [ -n "${VIZOZEDA_PACKAGE_CONTACT:-}" ]; then
        local contact=${VIZOZEDA_PACKAGE_CONTACT//[\\&|]/}
        sed -i "s|^Maintainer: .*|Maintainer: $contact|" "$source/debian/control"
        sed -i "s|^ -- .*  \(.*\)$| -- $contact  \1|" "$source/debian/changelog"
    fi
    local epoch
    epoch=$(source_date_epoch)
    echo "debian: building the packages of vizozeda $version in $source" \
        "(SOURCE_DATE_EPOCH=$epoch; log $out/build.log)"
    if ! (cd "$source" && SOURCE_DATE_EPOCH=$epoch \
        DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
        dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1; then
        tail -n 60 "$out/build.log" >&2
        echo "debian: dpkg-buildpackage failed (log $out/build.log)" >&2
        return 1
    fi
}
