# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts beside it share; each sources it first:
#   . "$(dirname "$0")/lib.sh"
# It sets root (the checkout's top folder) and jobs, and defines run, configure_release and
# locked; for Debian's archive candidate, debian_suite and debian_mirror; for programs of other
# architectures fetch_emulators and emulator; and for the packages source_date_epoch,
# copy_checkout and debian_package.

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

# candidate PACKAGE: the version of PACKAGE apt would install now; fails where its package lists
# offer none. It reads the whole answer: grep -q in a pipe would leave before apt-cache finishes,
# and pipefail would count apt-cache's broken pipe as a "no".
candidate() {
    local policy
    policy=$(apt-cache policy "$1" 2>/dev/null)
    [[ $policy =~ Candidate:\ ([^[:space:]]+) ]] && [ "${BASH_REMATCH[1]}" != "(none)" ] \
        && echo "${BASH_REMATCH[1]}"
}

# The Debian release this machine runs, by its suite's name on the mirror: its codename, or sid
# for unstable, whose os-release names the next release ("forky/sid").
debian_suite() {
    local suite
    # shellcheck source=/dev/null
    suite=$(. /etc/os-release && if [[ ${PRETTY_NAME:-} == */sid ]]; then echo sid
    else echo "${VERSION_CODENAME:-}"; fi)
    if [ -z "$suite" ]; then
        echo "$(basename "$0"): /etc/os-release names no Debian release" >&2
        return 1
    fi
    echo "$suite"
}

# The mirror this machine's Debian release comes from (without a trailing slash), as apt reads
# its sources, in either format: the first Debian archive whose suite is a release's own, not
# its updates or security.
debian_mirror() {
    local mirror
    # shellcheck disable=SC2016 # apt's own placeholders
    mirror=$(apt-get indextargets --format '$(LABEL) $(RELEASE) $(REPO_URI)' 'Identifier: Packages' \
        | awk '$1 == "Debian" && $2 !~ /-/ { sub(/\/$/, "", $3); print $3; exit }')
    if [ -z "$mirror" ]; then
        echo "$(basename "$0"): no Debian mirror in this machine's apt sources" \
            "(run apt-get update?)" >&2
        return 1
    fi
    echo "$mirror"
}

# fetch_emulators, then emulator NAME: the path of the static qemu-user emulator qemu-NAME
# (qemu's name of the architecture: aarch64, arm, ppc64le...). The emulators come from Debian's
# package, fetched with apt-get download, which checks it like any package, and unpacked with
# dpkg-deb: never installed, as its maintainer scripts would register them with the kernel's
# binfmt_misc, which the whole machine shares. Each version apt offers is unpacked once into the
# cache ${VIZOZEDA_QEMU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-qemu}, which every script
# that runs other architectures' programs shares, filled by one copy of the test command at a
# time.
qemu_cache=${VIZOZEDA_QEMU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-qemu}
fetch_emulators() { locked "$qemu_cache/lock" _fetch_emulators; }
emulator() {
    if ! _emulator_in "${_qemu_tree:?fetch_emulators first}" "$1"; then
        echo "$(basename "$0"): no static qemu-$1 in $_qemu_tree" >&2
        return 1
    fi
}

# Whether a file is a statically linked program: one without a program interpreter.
_is_static() {
    local headers
    [ -f "$1" ] || return 1
    headers=$(LC_ALL=C readelf -lW "$1" 2>/dev/null) || return 1
    [[ $headers != *"program interpreter"* ]]
}

# _emulator_in TREE NAME: the unpacked package's static emulator for qemu's name NAME:
# qemu-NAME-static (Debian 12's qemu-user-static) or qemu-NAME (Debian 13's qemu-user, built
# statically), either of which may be a link to the other.
_emulator_in() {
    local tree=$1 name file target
    for name in "qemu-$2-static" "qemu-$2"; do
        file=$tree/usr/bin/$name
        if [ -L "$file" ]; then
            target=$(readlink "$file")
            case $target in
            /*) file=$tree$target ;;
            *) file=$tree/usr/bin/$target ;;
            esac
        fi
        if _is_static "$file"; then
            echo "$file"
            return 0
        fi
    done
    return 1
}

# Sets _qemu_tree to the unpacked package that holds the static emulators, fetched when the
# cache has none of the version apt offers now. Debian 12 has them in qemu-user-static; later
# releases in qemu-user, with qemu-user-static a transitional package. A tree the arches cache
# of earlier checkouts holds is taken over by hard links, not fetched again.
_fetch_emulators() {
    local package version tree earlier
    local arches_cache=${VIZOZEDA_ARCHES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-arches}
    for package in qemu-user-static qemu-user; do
        if ! version=$(candidate "$package"); then
            echo "$(basename "$0"): apt offers no $package"
            continue
        fi
        tree=$qemu_cache/${package}_${version//:/_}
        earlier=$arches_cache/qemu/${tree##*/}
        if [ -f "$tree/.unpacked" ]; then
            echo "$(basename "$0"): emulators from $package $version, cached in $tree"
        else
            rm -rf "$tree" "$tree.download"
            if [ -f "$earlier/.unpacked" ]; then
                cp -al "$earlier" "$tree.download" 2>/dev/null \
                    || { rm -rf "$tree.download" && cp -a "$earlier" "$tree.download"; }
                mv "$tree.download" "$tree"
                echo "$(basename "$0"): emulators from $package $version, taken from $earlier"
            else
                mkdir -p "$tree.download"
                (cd "$tree.download" && run apt-get download "$package=$version")
                run dpkg-deb -x "$tree.download"/*.deb "$tree"
                rm -rf "$tree.download"
                touch "$tree/.unpacked"
            fi
        fi
        if _emulator_in "$tree" aarch64 >/dev/null; then
            _qemu_tree=$tree
            return 0
        fi
        echo "$(basename "$0"): $package $version holds no static emulators;" \
            "trying the next package"
    done
    echo "$(basename "$0"): no Debian package offers qemu-user's static emulators" \
        "(apt-get update first?)" >&2
    return 1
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
