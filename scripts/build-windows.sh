#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Windows program on Debian and packs it into
# build/windows/vizozeda-<version>-windows-x86_64.zip, and its installers beside it:
# vizozeda-<version>-setup.exe, vizozeda-<version>-x64.msi and vizozeda-<version>-x64-per-user.msi.
#
# Debian has no Qt for Windows, so Qt's base is built once from Debian's own source of the
# installed Qt (the same version as the moc, rcc and uic the cross build runs) into a cache
# outside the tree: ${VIZOZEDA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-windows}.
# A later run reuses it when its stamp (Qt version, compiler, configure options) matches.
#
# --with-tests also builds the tests (and GoogleTest for Windows) into the same build folder.
# VIZOZEDA_JOBS sets the parallel jobs (default: one per CPU).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
with_tests=OFF
for arg in "$@"; do
    case $arg in
    --with-tests) with_tests=ON ;;
    *) echo "usage: $0 [--with-tests]" >&2; exit 2 ;;
    esac
done

"$root/scripts/setup.sh" --windows

triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${VIZOZEDA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vizozeda-windows}
build=$root/build/windows
echo "windows: cache $cache (set VIZOZEDA_WINDOWS_CACHE to use another)"
mkdir -p "$cache"

no_qt_source=75 # exit status when Debian's source of the installed Qt cannot be fetched

qt_source_package=$(dpkg-query -W -f='${source:Package}' qt6-base-dev-tools)
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
qt_dir=$cache/$qt_source_package-$qt_source_version
qt_prefix=$qt_dir/install
compiler_version=$("$triple-g++-posix" --version | head -n 1)

# Only what the program and its tests use: Core, Gui, Widgets and Test; the windows and
# offscreen platforms and the native Windows style; no widgets, dialogs or document formats the
# program never shows. OpenGL and Direct2D stay (the windows platform plugin of Qt 6.4 does
# not link without them), the Direct2D platform plugin does not; the graphics view, the MDI
# area and the command link button stay too (the Windows 11 style of Qt 6.7 and later includes
# them). Bundled libraries, so that
# no DLL besides Qt's own and the compiler's runtime is needed.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_direct2d1_1=OFF
    -DFEATURE_imageformat_jpeg=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF -DFEATURE_sessionmanager=OFF
    -DFEATURE_style_fusion=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_undoview=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_wizard=OFF -DFEATURE_columnview=OFF
    -DFEATURE_datawidgetmapper=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_dial=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_toolbox=OFF -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF
)
qt_stamp_text=$(printf '%s\n' "$qt_source_package $qt_source_version" "$compiler_version" \
    "$(sha256sum "$toolchain" | cut -d' ' -f1)" "${qt_options[@]}")

# Debian's source of the installed Qt, through a private sources list and lists folder: the
# machine's apt configuration is left as it is. The deb-src entries are those of the Debian
# entries the machine already has (same mirrors, same keys), so apt checks the Release
# signature and the files' hashes as for any package.
fetch_qt_source() {
    local apt_dir=$cache/apt
    rm -rf "$apt_dir/sources.list.d"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local entry
    # shellcheck disable=SC2016 # apt's own placeholders
    while read -r entry; do
        case $entry in
        *.sources) sed 's/^Types:.*/Types: deb-src/' "$entry" ;;
        *) sed -n 's/^deb[[:space:]]/deb-src /p' "$entry" ;;
        esac >"$apt_dir/sources.list.d/$(basename "$entry")"
    done < <(apt-get indextargets --format '$(SOURCESENTRY)' 'Created-By: Packages' 'Origin: Debian' \
        | sed 's/:[0-9]*$//' | sort -u)
    if [ -z "$(ls -A "$apt_dir/sources.list.d")" ]; then
        echo "windows: apt has no Debian entry to take the source of $qt_source_package from" >&2
        exit 1
    fi
    local apt_options=(-o Dir::Etc::SourceList=/dev/null
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
    run apt-get "${apt_options[@]}" update
    rm -rf "$qt_dir/source-unpack"
    mkdir -p "$qt_dir/source-unpack"
    if ! (cd "$qt_dir/source-unpack" \
        && run apt-get "${apt_options[@]}" source --only-source "$qt_source_package=$qt_source_version"); then
        # A mirror may lack the source of what it installs: nothing can be built, and the
        # caller is told so by the status.
        echo "windows: cannot fetch Debian's source of $qt_source_package $qt_source_version;" \
            "the Windows build needs it" >&2
        exit "$no_qt_source"
    fi
    local unpacked
    unpacked=$(find "$qt_dir/source-unpack" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -f "$unpacked/CMakeLists.txt" ] || { echo "windows: no Qt source unpacked" >&2; exit 1; }
    rm -rf "$qt_dir/source"
    mv "$unpacked" "$qt_dir/source"
    rm -rf "$qt_dir/source-unpack"
}

build_qt() {
    if [ -f "$qt_dir/stamp" ] && [ "$(cat "$qt_dir/stamp")" = "$qt_stamp_text" ]; then
        echo "windows: Qt $qt_source_version for Windows is in $qt_prefix"
        return
    fi
    echo "windows: building Qt $qt_source_version for Windows into $qt_prefix"
    rm -rf "$qt_dir"
    mkdir -p "$qt_dir"
    fetch_qt_source
    run cmake -S "$qt_dir/source" -B "$qt_dir/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}"
    run cmake --build "$qt_dir/build" -j "$jobs"
    run cmake --install "$qt_dir/build"
    # Only the installed Qt is kept; the stamp, written last, says it is complete.
    rm -rf "$qt_dir/build" "$qt_dir/source"
    printf '%s\n' "$qt_stamp_text" >"$qt_dir/stamp"
}

# GoogleTest has no Windows package; Debian's source of it is built with the cross compiler.
googletest_prefix=
build_googletest() {
    local version
    version=$(dpkg-query -W -f='${Version}' googletest)
    local dir=$cache/googletest-$version
    local stamp_text
    stamp_text=$(printf '%s\n' "googletest $version" "$compiler_version")
    googletest_prefix=$dir/install
    if [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp_text" ]; then
        echo "windows: GoogleTest $version for Windows is in $googletest_prefix"
        return
    fi
    rm -rf "$dir"
    run cmake -S /usr/src/googletest -B "$dir/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$googletest_prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
    run cmake --build "$dir/build" -j "$jobs"
    run cmake --install "$dir/build"
    rm -rf "$dir/build"
    printf '%s\n' "$stamp_text" >"$dir/stamp"
}

# Another copy of the test command may be filling the same cache: one at a time.
locked "$cache/lock" build_qt
prefix_path=$qt_prefix
if [ "$with_tests" = ON ]; then
    locked "$cache/lock" build_googletest
    prefix_path="$qt_prefix;$googletest_prefix"
fi

# Reproducible: the linker's and strip's PE time stamps and rcc's file times are this time,
# the last commit's, so that two checkouts of one commit give the same zip.
SOURCE_DATE_EPOCH=$(source_date_epoch)
export SOURCE_DATE_EPOCH
# rcc's outputs carry the time they were made with: made again when it changes (the build
# knows only their inputs).
if [ "$(cat "$build/source-date-epoch" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
    find "$build" -name 'qrc_*.cpp' -delete 2>/dev/null || true
    mkdir -p "$build"
    echo "$SOURCE_DATE_EPOCH" >"$build/source-date-epoch"
fi

run cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix_path" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_TESTING="$with_tests" -DVIZOZEDA_BUILD_BENCH=OFF
run cmake --build "$build" -j "$jobs"
run cmake --build "$build" --target windows_zip
# The installers of the zip's folder: setup.exe and the two MSIs, and for the tests a later
# version of the per-user MSI, which they install over it.
run cmake --build "$build" --target windows_installers
if [ "$with_tests" = ON ]; then
    run cmake --build "$build" --target windows_later_msi
fi
