#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program on arm64: cross-built with its tests against Debian's own arm64 Qt, the
# tests run under qemu-user, the arm64 Debian package built and checked by them.
#
# The arm64 libraries come from a sysroot: Debian's arm64 packages of the release this machine
# runs, fetched from the mirror its apt sources name (debootstrap --download-only) and unpacked
# with dpkg-deb -x, with a dpkg database of their own beside them for dpkg-shlibdeps. qemu-user
# comes from its Debian package, unpacked too: installed, its maintainer script would register
# binfmt handlers in the kernel, which other users of this machine share. Neither this
# machine's apt nor its dpkg is changed. Both stay in the cache,
# ${VIZOZEDA_ARM64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-arm64}, and are made again
# when the release, the package list or the versions of this machine's packages change.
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
# shellcheck source=/dev/null
. /etc/os-release
suite=${VERSION_CODENAME:-}
[[ ${PRETTY_NAME:-} == */sid ]] && suite=sid
if [ -z "$suite" ]; then
    echo "test-arm64: /etc/os-release names no Debian release" >&2
    exit 1
fi
# apt's view of its sources, whichever form they are written in: "500 URI SUITE/main ARCH Packages".
mirror=$(apt-cache policy | awk -v suite="$suite" '
    $4 == "amd64" && $5 == "Packages" && ($3 == suite "/main" || \
        (suite == "sid" && $3 == "unstable/main")) { print $2; exit }')
if [ -z "$mirror" ]; then
    echo "test-arm64: apt's sources name no mirror of $suite main" >&2
    exit 1
fi

# What the build and the tests need, as arm64 packages; their dependencies come with them.
packages=(qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libqt6svg6
    fonts-liberation fonts-dejavu-core)
# From Debian 13 on, Qt's SVG plugins are a package of their own.
if [[ $(apt-cache policy qt6-svg-plugins 2>/dev/null) =~ Candidate:\ [^\(] ]]; then
    packages+=(qt6-svg-plugins)
fi

# The emulator: Debian 12 has it in qemu-user-static; later releases may keep the static
# emulator in qemu-user, with qemu-user-static a transitional package.
qemu_packages=(qemu-user-static qemu-user)
candidate() { apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ { print $2 }'; }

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
    for p in "${qemu_packages[@]}"; do
        echo "emulator $p $(candidate "$p")"
    done
}

sysroot=$cache/sysroot
qemu=$cache/qemu/qemu-aarch64
stamp=$cache/stamp
# Made, or found made, by one copy of the test command at a time.
fill_cache() {
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(wanted_stamp)" ] && [ -d "$sysroot" ] \
        && [ -x "$qemu" ]; then
        echo "test-arm64: reusing the sysroot and the emulator (the stamp matches)"
        return
    fi
    echo "test-arm64: making the arm64 sysroot from $mirror $suite: ${packages[*]}"
    rm -rf "$cache/work" "$sysroot" "$cache/qemu" "$stamp"
    mkdir -p "$cache/work"
    # debootstrap resolves the dependencies and checks the release's signature; with
    # --download-only it only fetches the packages into the folder.
    include=$(
        IFS=,
        echo "${packages[*]}"
    )
    debootstrap --download-only --arch="$arch" --variant=minbase --include="$include" \
        "$suite" "$cache/work/root" "$mirror" >"$cache/work/debootstrap.log" 2>&1 || {
        tail -n 30 "$cache/work/debootstrap.log" >&2
        exit 1
    }
    debs=("$cache/work/root/var/cache/apt/archives"/*.deb)
    echo "test-arm64: fetched ${#debs[@]} packages, unpacking"

    new=$cache/work/sysroot
    db=$new/var/lib/dpkg
    # The release's own merged /usr: /lib, /bin and /sbin are links into /usr.
    mkdir -p "$new/usr/lib" "$new/usr/bin" "$new/usr/sbin" "$db/info" "$db/updates"
    : >"$db/status"
    echo 1 >"$db/info/format" # the info files of Multi-Arch: same packages are named pkg:arch
    printf '%s\n' "$(dpkg --print-architecture)" "$arch" >"$db/arch"
    for deb in "${debs[@]}"; do
        dpkg-deb -x "$deb" "$new"
        # The package's entry in the sysroot's dpkg database: its control fields, the files
        # it holds (as they lie here, so that dpkg-query -S finds the sysroot's files) and
        # its shlibs and symbols files, which dpkg-shlibdeps reads.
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
        control=$cache/work/control
        rm -rf "$control"
        dpkg-deb -e "$deb" "$control"
        for f in shlibs symbols; do
            [ -f "$control/$f" ] && cp "$control/$f" "$db/info/$info.$f"
        done
    done
    for d in lib bin sbin; do
        if [ -d "$new/$d" ] && [ ! -L "$new/$d" ]; then
            cp -a "$new/$d/." "$new/usr/$d/"
            rm -rf "${new:?}/$d"
        fi
        ln -sfn "usr/$d" "$new/$d"
    done
    # Links to absolute paths would lead out of the sysroot, to this machine's files.
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$new$target")" "$link"
    done < <(find "$new" -type l -lname '/*' -print0)
    # fontconfig's configuration links, which its maintainer script makes: the ones this
    # machine has, where the sysroot has the file.
    mkdir -p "$new/etc/fonts/conf.d"
    for conf in /etc/fonts/conf.d/*.conf; do
        name=$(basename "$conf")
        if [ -f "$new/usr/share/fontconfig/conf.avail/$name" ] && [ ! -e "$new/etc/fonts/conf.d/$name" ]; then
            ln -s "../../../usr/share/fontconfig/conf.avail/$name" "$new/etc/fonts/conf.d/$name"
        fi
    done
    # The host's Qt tools run on the sysroot's Qt: say so when the versions differ.
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    arm_qt=$(DPKG_ADMINDIR=$db dpkg-query -W -f='${Version}' "qt6-base-dev:$arch")
    if [ "$host_qt" != "$arm_qt" ]; then
        echo "test-arm64: warning: the mirror's arm64 Qt is $arm_qt, this machine's $host_qt;" \
            "upgrade this machine's Qt if moc's code does not build" >&2
    fi
    mv "$new" "$sysroot"

    mkdir -p "$cache/work/qemu"
    found=
    for p in "${qemu_packages[@]}"; do
        version=$(candidate "$p")
        if [ -z "$version" ] || [ "$version" = "(none)" ]; then
            continue
        fi
        (cd "$cache/work/qemu" && apt-get download "$p" >/dev/null 2>&1) || continue
        dpkg-deb -x "$cache/work/qemu/${p}_"*.deb "$cache/work/qemu/tree"
        for f in "$cache/work/qemu/tree/usr/bin/qemu-aarch64-static" \
            "$cache/work/qemu/tree/usr/bin/qemu-aarch64"; do
            if [ -x "$f" ] && file -b "$f" | grep -q 'static'; then
                found=$f
                break 2
            fi
        done
    done
    if [ -z "$found" ]; then
        echo "test-arm64: none of ${qemu_packages[*]} holds a static qemu-aarch64" >&2
        exit 1
    fi
    mkdir -p "$cache/qemu"
    cp "$found" "$qemu"
    rm -rf "$cache/work"
    wanted_stamp >"$stamp"
    echo "test-arm64: sysroot and emulator ready"
}
locked "$cache/lock" fill_cache
"$qemu" --version | head -n1

# The build, with the tests and the benchmarks as in the native build. Widget tests draw
# offscreen; the ones that need a display start their own Xvfb.
export QT_QPA_PLATFORM=offscreen
run cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$triplet.cmake" \
    -DVIZOZEDA_ARM64_SYSROOT="$sysroot" -DVIZOZEDA_QEMU_AARCH64="$qemu" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVIZOZEDA_BUILD_BENCH=ON
run cmake --build "$build" -j "$jobs"
run ctest --test-dir "$build" --output-on-failure -j "$jobs"
