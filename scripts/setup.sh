#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the program need, and only those
# that are missing. Safe to run again: with everything present it changes nothing.
# --windows adds what the Windows build and its tests under Wine need, --arches the cross
# compilers of the solver's tests on the other architectures (scripts/test-arches.sh).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
    libgtest-dev libgmock-dev libbenchmark-dev
    # the sanitizer build's compiler (scripts/test.sh) and its sanitizer runtimes, which
    # clang only recommends; both name the release's default version
    clang libclang-rt-dev
    # fonts the windows are drawn with (Cyrillic, metric-compatible with the classic Windows faces)
    fonts-liberation fonts-dejavu-core
    # tests: a display of their own, clicks, screenshots, an independent metafile reader
    xvfb xauth xdotool x11-utils imagemagick libwmf-bin
    fonts-urw-base35 # the fonts libwmf draws text with; it renders nothing without them
    locales # localedef and its sources: a comma locale for the solver's locale test
    # tests: the real window under a window manager, on a private accessibility bus, and Orca
    openbox dbus-daemon at-spi2-core python3-pyatspi orca
    # the sound: PulseAudio's client library to build with; a server with a null sink and its
    # recorder for the test that listens to the program
    libpulse-dev pulseaudio pulseaudio-utils
    # the saved picture in other readers: GDI (a player built with mingw-w64, run under Wine)
    # and LibreOffice
    gcc-mingw-w64-x86-64-posix wine wine64 libreoffice-draw
    # a real paste of a copied chart: Writer, driven over UNO from Python
    libreoffice-writer python3-uno
    # installation checks and the Debian package; the package from debian/, and its
    # autopkgtest in a root of its own (mmdebstrap makes it)
    desktop-file-utils appstream dpkg-dev file lintian debhelper autopkgtest mmdebstrap
    git # the files of the checkout, and its last commit's time, which the packages are dated by
    # the application icon rendered at the fixed sizes of the icon theme
    librsvg2-bin
    # the arm64 build (scripts/test-arm64.sh): its cross compiler, and the tool that fetches
    # Debian's arm64 packages into a folder of its own, with neither apt nor dpkg touched
    g++-aarch64-linux-gnu debootstrap
    # newuidmap and newgidmap: a user granted subordinate ids (/etc/subuid, /etc/subgid) runs
    # the save checks that need files of other owners in a user namespace of their own
    uidmap
)
if [ "${1:-}" = --windows ]; then
    packages+=(
        # the cross compiler; Debian's source of Qt (apt-get source unpacks with dpkg-source)
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev
        googletest # its source, built for Windows for the tests
        icoutils # icotool: the program's icon for the .exe
        # the tests: Windows programs on a display of their own with a window manager
        wine wine64 xvfb xauth xdotool x11-utils openbox imagemagick
        tesseract-ocr # reads the results off the Windows program's screen
        # the installers: setup.exe (makensis), the MSIs (wixl, msibuild), the MSIs' summary
        # made reproducible (olefile) and read back in the tests (msiinfo)
        nsis wixl msitools python3-olefile
    )
fi

# Packages that only some releases have, installed wherever apt knows them.
where_available=(
    # Qt's SVG icon engine and image plugin, which draw the icon and the Start picture. From
    # qt6-svg 6.7.2-5 on (Debian 13 and later) they are split out of libqt6svg6, which no
    # longer brings them; Debian 12 has no such package, its libqt6svg6 holds them.
    qt6-svg-plugins
    # The version the source layout is made with; other releases have other versions, whose
    # layout differs, and the test command then says it cannot check the layout.
    clang-format-14
)
if [ "${1:-}" = --arches ]; then
    packages+=(googletest g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-powerpc64le-linux-gnu
        g++-s390x-linux-gnu g++-riscv64-linux-gnu)
    # No longer release architectures from Debian 13 on (MIPS is gone there).
    where_available+=(g++-arm-linux-gnueabi g++-i686-linux-gnu g++-mips64el-linux-gnuabi64
        g++-mipsel-linux-gnu)
fi

# It reads the whole answer: grep -q in a pipe would leave before the writer finishes, and
# pipefail would count the writer's broken pipe as a "no".
installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
# Asked again after the lists are updated, when something else is missing anyway.
optional_missing() {
    local p
    for p in "${where_available[@]}"; do
        if ! installed "$p" && candidate "$p" >/dev/null; then
            echo "$p"
        fi
    done
}
mapfile -t optional < <(optional_missing)

if [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ]; then
    echo "setup: all required Debian packages are installed."
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        sudo=(sudo)
    else
        echo "setup: missing packages: ${missing[*]} ${optional[*]}" >&2
        echo "setup: not root and no sudo; install them as root and run again." >&2
        exit 1
    fi
fi

# Another apt (unattended-upgrades, a second checkout's set-up) holds its lock for a while: wait
# for it rather than fail.
apt_wait=(-o DPkg::Lock::Timeout=600)
run "${sudo[@]}" apt-get "${apt_wait[@]}" update
mapfile -t optional < <(optional_missing)
missing+=("${optional[@]}")
echo "setup: installing missing Debian packages: ${missing[*]}"
run "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_wait[@]}" install -y \
    --no-install-recommends "${missing[@]}"
