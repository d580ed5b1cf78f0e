#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program on arm64: cross-built with its tests against Debian's own arm64 Qt, the
# tests run under qemu-user, the arm64 Debian package built and checked by them.
#
# The arm64 libraries come from a sysroot: Debian's arm64 packages of the release this machine
# runs, fetched from the mirror its apt sources name (debootstrap --download-only) and unpacked
# with dpkg-deb -x, with a dpkg database of their own beside them for dpkg-shlibdeps. Neither
# this machine's apt nor its dpkg is changed. The sysroot stays in the cache
# ${VIZOZEDA_ARM64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-arm64}, and is made again
# when the release, the mirror, the package list or the versions of this machine's packages
# change. qemu-user comes from its Debian package, unpacked, never installed (emulator in
# lib.sh).
#
# Needs g++-aarch64-linux-gnu and debootstrap (scripts/setup.sh) and network access the first
# time. The build is build/arm64. VIZOZEDA_JOBS sets the parallel jobs (default: one per CPU).
# shellcheck disable=SC2317 # functions run through locked (lib.sh)
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
cache=${VIZOZEDA_ARM64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-arm64}
build=$root/build/arm64
arch=arm64
triplet=aarch64-linux-gnu
echo "test-arm64: cache $cache"

# The release and the mirror this machine's packages come from.
suite=$(debian_suite)
mirror=$(debian_mirror)

# What the build and the tests need, as arm64 packages; their dependencies come with them.
packages=(qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libqt6svg6
    libpulse-dev fonts-liberation fonts-dejavu-core)
# From Debian 13 on, Qt's SVG plugins are a package of their own.
if candidate qt6-svg-plugins >/dev/null; then
    packages+=(qt6-svg-plugins)
fi

sysroot=$cache/sysroot
stamp=$cache/stamp
wanted_stamp() {
    echo "release $suite"
    echo "mirror $mirror"
    echo "packages ${packages[*]}"
    # The versions this machine has: the sysroot must follow them, as the build runs this
    # machine's moc, uic and rcc on the sysroot's Qt.
    local p
    for p in "${packages[@]}"; do
        echo "host $p $(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || echo none)"
    done
}

# Made, or found made, by one copy of the test command at a time. The stamps of earlier
# checkouts also named the emulator's version, which the sysroot does not depend on.
fill_cache() {
    if [ -d "$sysroot" ] && [ -f "$stamp" ] \
        && [ "$(grep -v '^emulator ' "$stamp")" = "$(wanted_stamp)" ]; then
        echo "test-arm64: reusing the sysroot (the stamp matches)"
        return
    fi
    echo "test-arm64: making the arm64 sysroot from $mirror $suite: ${packages[*]}"
    rm -rf "$cache/work" "$sysroot" "$stamp"
    mkdir -p "$cache/work"
    download_packages "$cache/work/root"
    local new=$cache/work/sysroot deb
    start_dpkg_database "$new"
    for deb in "$cache/work/root/var/cache/apt/archives"/*.deb; do
        unpack_package "$deb" "$new"
    done
    merge_usr "$new"
    relative_links "$new"
    fontconfig_links "$new"
    compare_qt "$new"
    mv "$new" "$sysroot"
    rm -rf "$cache/work"
    wanted_stamp >"$stamp"
    echo "test-arm64: sysroot ready"
}

# download_packages ROOT: the packages and all they depend on, into ROOT/var/cache/apt/archives.
# debootstrap resolves the dependencies and checks the release's signature; with
# --download-only it only fetches the packages into the folder.
download_packages() {
    local include log=$cache/work/debootstrap.log
    include=$(
        IFS=,
        echo "${packages[*]}"
    )
    if ! debootstrap --download-only --arch="$arch" --variant=minbase --include="$include" \
        "$suite" "$1" "$mirror" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        exit 1
    fi
    local debs=("$1/var/cache/apt/archives"/*.deb)
    echo "test-arm64: fetched ${#debs[@]} packages, unpacking"
}

# start_dpkg_database NEW: an empty dpkg database in the new sysroot NEW, and the release's own
# merged /usr: /lib, /bin and /sbin are links into /usr.
start_dpkg_database() {
    local db=$1/var/lib/dpkg
    mkdir -p "$1/usr/lib" "$1/usr/bin" "$1/usr/sbin" "$db/info" "$db/updates"
    : >"$db/status"
    echo 1 >"$db/info/format" # the info files of Multi-Arch: same packages are named pkg:arch
    printf '%s\n' "$(dpkg --print-architecture)" "$arch" >"$db/arch"
}

# unpack_package DEB NEW: the package's files in the new sysroot NEW, and its entry in the
# sysroot's dpkg database: its control fields, the files it holds (as they will lie in the
# sysroot, so that dpkg-query -S finds them) and its shlibs and symbols files, which
# dpkg-shlibdeps reads.
unpack_package() {
    local deb=$1 new=$2 db=$2/var/lib/dpkg name info control=$cache/work/control f
    dpkg-deb -x "$deb" "$new"
    name=$(dpkg-deb -f "$deb" Package)
    info=$name
    [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] && info=$name:$arch
    {
        dpkg-deb -f "$deb" | sed '/^Package:/a Status: install ok installed'
        echo
    } >>"$db/status"
    dpkg-deb -c "$deb" | awk -v root="$sysroot" '{
        path = $6; sub(/^\./, "", path); sub(/\/$/, "", path)
        if (path == "") next
        print root path
        # Where the merged /usr puts it too.
        if (path ~ /^\/(lib|bin|sbin)(\/|$)/) print root "/usr" path
    }' >"$db/info/$info.list"
    rm -rf "$control"
    dpkg-deb -e "$deb" "$control"
    for f in shlibs symbols; do
        [ -f "$control/$f" ] && cp "$control/$f" "$db/info/$info.$f"
    done
    return 0
}

# merge_usr NEW: what packages put in /lib, /bin and /sbin moved under /usr, and the links made.
merge_usr() {
    local d
    for d in lib bin sbin; do
        if [ -d "$1/$d" ] && [ ! -L "$1/$d" ]; then
            cp -a "$1/$d/." "$1/usr/$d/"
            rm -rf "${1:?}/$d"
        fi
        ln -sfn "usr/$d" "$1/$d"
    done
}

# relative_links NEW: links to absolute paths would lead out of the sysroot, to this machine's
# files; they are made relative.
relative_links() {
    local link target
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$1$target")" "$link"
    done < <(find "$1" -type l -lname '/*' -print0)
}

# fontconfig_links NEW: fontconfig's configuration links, which its maintainer script makes: the
# ones this machine has, where the sysroot has the file.
fontconfig_links() {
    local conf name
    mkdir -p "$1/etc/fonts/conf.d"
    for conf in /etc/fonts/conf.d/*.conf; do
        name=$(basename "$conf")
        if [ -f "$1/usr/share/fontconfig/conf.avail/$name" ] && [ ! -e "$1/etc/fonts/conf.d/$name" ]; then
            ln -s "../../../usr/share/fontconfig/conf.avail/$name" "$1/etc/fonts/conf.d/$name"
        fi
    done
}

# compare_qt NEW: the host's Qt tools run on the sysroot's Qt: says so when the versions differ.
compare_qt() {
    local host_qt arm_qt
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    arm_qt=$(DPKG_ADMINDIR=$1/var/lib/dpkg dpkg-query -W -f='${Version}' "qt6-base-dev:$arch")
    if [ "$host_qt" != "$arm_qt" ]; then
        echo "test-arm64: warning: the mirror's arm64 Qt is $arm_qt, this machine's $host_qt;" \
            "upgrade this machine's Qt if moc's code does not build" >&2
    fi
}

locked "$cache/lock" fill_cache
fetch_emulators
qemu=$(emulator aarch64)
"$qemu" --version | head -n1

# The build, with the tests and the benchmarks as in the native build. Widget tests draw
# offscreen; the ones that need a display start their own Xvfb.
export QT_QPA_PLATFORM=offscreen
run cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$triplet.cmake" \
    -DVIZOZEDA_ARM64_SYSROOT="$sysroot" -DVIZOZEDA_QEMU_AARCH64="$qemu" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVIZOZEDA_BUILD_BENCH=ON
run cmake --build "$build" -j "$jobs"
run ctest --test-dir "$build" --output-on-failure -j "$jobs"
