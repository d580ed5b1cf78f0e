#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what users get: the files `cmake --install` puts under a prefix, and the Debian
# package `cpack -G DEB` makes.
#
#   check_install.sh install BUILD_DIR|PREFIX APP_ID [ICON_SIZE...]
#   check_install.sh package BUILD_DIR APP_ID VERSION
#   check_install.sh debian BUILD_DIR APP_ID VERSION CHANGES
#   check_install.sh launch BUILD_DIR|PREFIX APP_ID
#
# Given a build folder, install and launch check what `cmake --install` puts into a temporary
# prefix; given an installed prefix (/usr, where the Debian package put the program), what is
# there. debian checks the packages dpkg-buildpackage made from debian/ (the .changes file
# that lists them) as package checks the CPack one, and holds its .deb to the CPack one of the
# build folder: the same dependencies and the same files.
#
# Only launch needs a display, an Xvfb of its own. Every problem is printed, so one run names
# all of them.
set -uo pipefail
# shellcheck source=../desktop.sh
. "$(dirname "$0")/../desktop.sh"
# Only the launch starts a display; the others read files and need no namespaces.
[ "${1:-}" != launch ] || own_namespaces "$0" "$@"

mode=$1
build=$2
app_id=$3
case $mode in
install) desktop_work install.tree ;;
package) desktop_work install.package ;;
debian) desktop_work install.debian ;;
*) desktop_work "install.menu_$mode" ;;
esac

problems=0
fail() {
    echo "FAIL: $*" >&2
    problems=$((problems + 1))
}
ok() { echo "ok: $*"; }

# Value of a key in the [Desktop Entry] group of a .desktop file.
desktop_value() {
    awk -v key="$2" '
        /^\[/ { inside = ($0 == "[Desktop Entry]") }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# The options that relax appstreamcli validate by the one check in which each AppStream
# release Debian ships differs; nothing else is relaxed.
appstream_relaxed() {
    local version
    version=$(appstreamcli --version | awk '/version/ { print $NF; exit }')
    if [ "${version%%.*}" -ge 1 ]; then
        # The project has no public homepage yet, and no address is made up for one.
        echo --override=url-homepage-missing=pedantic
    else
        # AppStream 0.16 (Debian 12) does not know <developer>, which 1.0 asks for in place of
        # the deprecated <developer_name>; 1.0 and later still report unknown tags.
        echo --override=unknown-tag=pedantic
    fi
}

# Sets prefix to the tree to check: a build folder installed into a temporary prefix, or the
# installed prefix given. Fails when the installation does.
installed_prefix() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        prefix=$build
        return
    fi
    prefix=$work/prefix
    if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        fail "cmake --install failed"
        return 1
    fi
    ok "installed into a temporary prefix"
}

check_install() {
    local sizes=("$@")
    local prefix
    installed_prefix || return

    local exe=$prefix/bin/vizozeda
    local desktop=$prefix/share/applications/$app_id.desktop
    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    local svg=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg

    if [ -x "$exe" ] && file -b "$exe" | grep -q '^ELF .* executable'; then
        ok "bin/vizozeda is an executable"
    else
        fail "bin/vizozeda missing or not an ELF executable: $(file -b "$exe" 2>&1)"
    fi
    # An installed program must not look for libraries in the build tree.
    if readelf -d "$exe" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "bin/vizozeda keeps a run path into the build folder"
    fi

    for f in "$desktop" "$metainfo" "$svg"; do
        [ -f "$f" ] || fail "missing ${f#"$prefix"/}"
    done

    if [ -f "$desktop" ]; then
        local out
        if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
            ok "desktop-file-validate accepts the menu entry"
        else
            fail "desktop-file-validate: $out"
        fi
        # The menu entry must start the installed program and show the installed icon.
        local exec icon
        exec=$(desktop_value "$desktop" Exec)
        exec=${exec%% *}
        if [ -n "$exec" ] && [ -x "$prefix/bin/$exec" ]; then
            ok "Exec=$exec is the installed program"
        else
            fail "Exec '$exec' is not an installed program in bin/"
        fi
        icon=$(desktop_value "$desktop" Icon)
        if [ "$icon" = "$app_id" ]; then
            ok "Icon=$icon names the installed icon"
        else
            fail "Icon '$icon' is not the installed icon $app_id"
        fi
        local categories category
        categories=";$(desktop_value "$desktop" Categories)"
        for category in Education Math; do
            if [[ $categories == *";$category;"* ]]; then
                ok "category $category"
            else
                fail "Categories lack $category: $categories"
            fi
        done
        for key in 'Name[ru]' 'Comment[ru]'; do
            # Russian texts: at least one Cyrillic letter (UTF-8 lead bytes 0xD0, 0xD1).
            if desktop_value "$desktop" "$key" | LC_ALL=C grep -q $'[\xd0\xd1]'; then
                ok "$key is Russian"
            else
                fail "$key missing or not Russian"
            fi
        done
    fi

    if [ -f "$metainfo" ]; then
        local out relaxed
        relaxed=$(appstream_relaxed)
        if out=$(appstreamcli validate --no-net --strict "$relaxed" "$metainfo" 2>&1); then
            ok "appstreamcli validate accepts the metainfo"
        else
            fail "appstreamcli validate: $out"
        fi
        # Across the tree: the metainfo's launchable must be the installed menu entry. An
        # installed prefix holds other programs' metadata too: only this program's is copied.
        local tree=$prefix
        if [ ! -f "$build/CMakeCache.txt" ]; then
            tree=$work/tree
            mkdir -p "$tree/share/applications" "$tree/share/metainfo"
            cp "$desktop" "$tree/share/applications/"
            cp "$metainfo" "$tree/share/metainfo/"
        fi
        if out=$(appstreamcli validate-tree --no-net --strict "$relaxed" "$tree" 2>&1); then
            ok "appstreamcli validate-tree accepts the installed tree"
        else
            fail "appstreamcli validate-tree: $out"
        fi
    fi

    if [ -f "$svg" ]; then
        local kind
        kind=$(file -b "$svg")
        if [[ $kind == *SVG* ]]; then
            ok "scalable icon is SVG"
        else
            fail "scalable icon is not SVG: $kind"
        fi
    fi
    local size png info
    for size in "${sizes[@]}"; do
        png=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
        info=$(file -b "$png" 2>&1)
        if [[ $info == "PNG image data, $size x $size,"* ]]; then
            ok "${size}x$size icon"
        else
            fail "${size}x$size icon: $info"
        fi
    done

    # The licence, the changelog and the manual pages in English and Russian.
    local copyright=$prefix/share/doc/vizozeda/copyright
    if head -n1 "$copyright" 2>/dev/null \
        | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'; then
        ok "share/doc/vizozeda/copyright is machine-readable"
    else
        fail "share/doc/vizozeda/copyright missing or not in the machine-readable format"
    fi
    local page
    for page in doc/vizozeda/changelog man/man1/vizozeda.1 man/ru/man1/vizozeda.1; do
        if gzip -t "$prefix/share/$page.gz" 2>/dev/null; then
            ok "share/$page.gz"
        else
            fail "share/$page.gz missing or not gzip"
        fi
    done
    if zcat "$prefix/share/man/ru/man1/vizozeda.1.gz" 2>/dev/null | grep -q '^\.SH ОПИСАНИЕ'; then
        ok "the Russian manual page is Russian"
    else
        fail "the Russian manual page has no section ОПИСАНИЕ"
    fi

    # Nothing but the program, the freedesktop files and the documentation: a stray header,
    # library or build file here would end up in the package too. (An installed prefix holds
    # other programs too.)
    [ -f "$build/CMakeCache.txt" ] || return 0
    local stray
    stray=$(cd "$prefix" && find . -type f ! -path ./bin/vizozeda \
        ! -path "./share/applications/$app_id.desktop" \
        ! -path "./share/metainfo/$app_id.metainfo.xml" \
        ! -path "./share/icons/hicolor/*/apps/$app_id.*" \
        ! -path ./share/doc/vizozeda/copyright ! -path ./share/doc/vizozeda/changelog.gz \
        ! -path ./share/man/man1/vizozeda.1.gz ! -path ./share/man/ru/man1/vizozeda.1.gz)
    [ -z "$stray" ] || fail "unexpected installed files: $stray"
}

# Sets deb to the package `cpack -G DEB` makes from the build folder.
cpack_package() {
    local out=$work/deb
    if ! (cd "$build" && cpack -G DEB -B "$out") >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        fail "cpack -G DEB failed"
        return 1
    fi
    local debs=("$out"/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one .deb, found: ${debs[*]}"
        return 1
    fi
    deb=${debs[0]}
    ok "built $(basename "$deb")"
}

check_package() {
    local deb
    cpack_package || return
    check_deb "$deb" "$1"
    check_lintian "$deb" "$work/unpacked"
}

check_debian() {
    local version=$1 changes=$2
    local dir deb
    dir=$(dirname "$changes")
    deb=$dir/$(awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 }
        files && $NF ~ /^vizozeda_.*\.deb$/ { print $NF }' "$changes")
    [ -f "$deb" ] || { fail "$changes lists no vizozeda .deb"; return; }
    ok "dpkg-buildpackage made $(basename "$deb")"
    check_deb "$deb" "$version"
    # lintian reads every package the .changes lists: the source package too.
    check_lintian "$changes" "$work/unpacked"

    # The CPack package of the same release is built from the same debian/control: it must
    # name the same relations and hold the same files.
    local ours=$deb deb_cpack
    cpack_package || return
    deb_cpack=$deb
    deb=$ours
    local field theirs
    for field in Depends Recommends Section Priority Description; do
        ours=$(dpkg-deb --field "$deb" "$field" | tr ',' '\n' | sed 's/^ *//' | sort)
        theirs=$(dpkg-deb --field "$deb_cpack" "$field" | tr ',' '\n' | sed 's/^ *//' | sort)
        if [ "$ours" = "$theirs" ]; then
            ok "$field is the CPack package's"
        else
            fail "$field differs from the CPack package's: $(diff <(echo "$theirs") <(echo "$ours"))"
        fi
    done
    # (CPack lists no entry for the root folder.)
    contents() { dpkg-deb --contents "$1" | awk '$NF != "./" { print $1, $NF }' | sort -k2; }
    if diff <(contents "$deb_cpack") <(contents "$deb") >"$work/contents.diff"; then
        ok "the package holds the CPack package's files, with their modes"
    else
        fail "the packages hold other files: $(cat "$work/contents.diff")"
    fi
}

# The fields and the files of the .deb DEB of version VERSION; unpacks it into $work/unpacked.
check_deb() {
    local deb=$1 version=$2

    local field
    field=$(dpkg-deb --field "$deb" Package)
    [ "$field" = vizozeda ] || fail "Package is '$field'"
    field=$(dpkg-deb --field "$deb" Version)
    [ "$field" = "$version" ] || fail "Version is '$field', the project's is $version"
    # A cross build names its target and the dpkg database of its sysroot
    # (tests/install/CMakeLists.txt); the packages that meet the dependencies are looked up there.
    local architecture=${VIZOZEDA_DEB_ARCHITECTURE:-$(dpkg --print-architecture)}
    local admindir=()
    if [ -n "${VIZOZEDA_DPKG_ADMINDIR:-}" ]; then
        admindir=(--admindir="$VIZOZEDA_DPKG_ADMINDIR")
    fi
    field=$(dpkg-deb --field "$deb" Architecture)
    [ "$field" = "$architecture" ] || fail "Architecture is '$field', not $architecture"

    dpkg-deb --info "$deb"
    local depends entry entries=()
    depends=$(dpkg-deb --field "$deb" Depends)
    IFS=, read -ra entries <<<"$depends"
    entries=("${entries[@]# }")
    # The libraries come from dpkg-shlibdeps reading the executable, under the names this
    # release gives them (Debian 13 renamed libqt6core6 to libqt6core6t64 for 64-bit time);
    # the fonts Qt uses at run time, which no tool can see.
    local dep
    for dep in 'libc6' 'libqt6core6(t64)?' 'libqt6gui6(t64)?' 'libqt6widgets6(t64)?' \
        'fonts-liberation' ${VIZOZEDA_SOUND_PACKAGE:+"$VIZOZEDA_SOUND_PACKAGE"}; do
        if printf '%s\n' "${entries[@]}" | grep -qE "^$dep( \(|$)"; then
            ok "depends on $dep"
        else
            fail "Depends lacks $dep: $depends"
        fi
    done
    # The SVG plugins that draw the icon and the Start picture: on this machine (or in the
    # sysroot) the dependency must be met by the package that really holds the icon engine.
    local alternatives=() alternative name op wanted have holder=
    for entry in "${entries[@]}"; do
        [[ $entry == *qt6-svg-plugins* || $entry == *libqt6svg6* ]] && break
        entry=
    done
    IFS='|' read -ra alternatives <<<"$entry"
    for alternative in "${alternatives[@]}"; do
        read -r name op wanted <<<"${alternative//[()]/ }"
        have=$(dpkg-query "${admindir[@]}" -W -f='${Status} ${Version}' "$name" 2>/dev/null) \
            || continue
        [[ $have == "install ok installed "* ]] || continue
        if [ -z "$op" ] || dpkg --compare-versions "${have##* }" "$op" "$wanted"; then
            holder=$name
            break
        fi
    done
    if [ -z "$entry" ]; then
        fail "Depends names no SVG plugins: $depends"
    elif [ -z "$holder" ]; then
        fail "'$entry' is not met on this machine"
    elif dpkg-query "${admindir[@]}" -L "$holder" | grep -q '/qt6/plugins/iconengines/libqsvgicon\.so$'; then
        ok "'$entry' is met here by $holder, which holds the SVG icon engine"
    else
        fail "'$entry' is met here by $holder, which lacks the SVG icon engine"
    fi

    local contents path
    contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
    for path in ./usr/bin/vizozeda "./usr/share/applications/$app_id.desktop" \
        "./usr/share/metainfo/$app_id.metainfo.xml" \
        "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
        ./usr/share/doc/vizozeda/copyright ./usr/share/doc/vizozeda/changelog.gz \
        ./usr/share/man/man1/vizozeda.1.gz ./usr/share/man/ru/man1/vizozeda.1.gz; do
        if grep -qxF "$path" <<<"$contents"; then
            ok "package holds $path"
        else
            fail "package lacks $path"
        fi
    done

    # The changelog's latest entry is this version, released on the date the metainfo gives.
    dpkg-deb -x "$deb" "$work/unpacked"
    local doc=$work/unpacked/usr/share/doc/vizozeda
    zcat "$doc/changelog.gz" >"$work/changelog"
    local logged released
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$logged" = "$version" ] || fail "the changelog's latest version is '$logged', not $version"
    logged=$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F)
    released=$(grep -o "<release version=\"$version\" date=\"[0-9-]*\"" \
        "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml" | grep -o '[0-9-]*"$' | tr -d '"')
    [ "$logged" = "$released" ] \
        || fail "the changelog dates $version $logged, the metainfo '$released'"
}

# Debian's package checker must find no error and no warning in the .deb or .changes file
# DEB, apart from two causes the project accepts for now. Its informational notes are shown,
# not counted. UNPACKED is the .deb's tree.
check_lintian() {
    local deb=$1 unpacked=$2
    local report status=0
    # With --fail-on none, a non-zero exit is lintian itself failing, not a finding.
    report=$(lintian --pedantic --display-info --fail-on none "$deb" 2>"$work/lintian.err") \
        || status=$?
    echo "$report"
    if [ "$status" -ne 0 ]; then
        cat "$work/lintian.err" >&2
        fail "lintian did not run (exit $status)"
        return
    fi
    local maintainer line tag tolerated clean=yes
    if [[ $deb == *.changes ]]; then
        maintainer=$(sed -n 's/^Maintainer: //p' "$deb")
    else
        maintainer=$(dpkg-deb --field "$deb" Maintainer)
    fi
    while read -r line; do
        tag=$(sed -n 's/^[EW]: vizozeda[^:]*: \([^ ]*\).*/\1/p' <<<"$line")
        tolerated=
        case $tag in
        bogus-mail-host | bogus-mail-host-in-debian-changelog)
            # The placeholder maintainer, until a packager sets VIZOZEDA_PACKAGE_CONTACT.
            [[ $maintainer == *@invalid\> ]] && tolerated=yes
            ;;
        appstream-metadata-validation-failed)
            # Lintian runs appstreamcli validate-tree itself; from AppStream 1.0 on it fails on
            # the missing homepage alone. Tolerated only if that is all it finds.
            appstreamcli validate-tree --no-net "$(appstream_relaxed)" "$unpacked" >/dev/null 2>&1 \
                && tolerated=yes
            ;;
        esac
        if [ -n "$tolerated" ]; then
            ok "lintian: $tag (tolerated)"
        else
            fail "lintian: $line"
            clean=
        fi
    done < <(grep '^[EW]: ' <<<"$report")
    if [ -n "$clean" ]; then
        ok "lintian reports no other error or warning"
    fi
}

# Starts the installed program the way an application menu does: the entry's Exec command
# found on PATH, with none of the build's environment. The window it opens must carry the
# class the entry names in StartupWMClass, or X11 task bars show it apart from the menu entry,
# and an icon of its own.
check_launch() {
    local prefix
    installed_prefix || return
    local desktop=$prefix/share/applications/$app_id.desktop
    local exec wmclass
    exec=$(desktop_value "$desktop" Exec)
    wmclass=$(desktop_value "$desktop" StartupWMClass)

    if ! start_xvfb; then
        fail "Xvfb did not start"
        return
    fi
    local display=$DISPLAY

    mkdir -m 700 "$work/run"
    local path="$prefix/bin:/usr/bin:/bin" command
    read -ra command <<<"$exec"
    if [ ${#emulator[@]} -ne 0 ]; then
        # The emulator takes the program's file, not a name to look up: the lookup on PATH
        # is done here.
        command[0]=$(PATH=$path command -v "${command[0]}") || {
            fail "'${command[0]}' from the menu entry is not on PATH"
            return
        }
    fi
    # Sanitizer builds keep their options; nothing else of this environment reaches the program.
    env -i PATH="$path" HOME="$work" XDG_RUNTIME_DIR="$work/run" \
        DISPLAY="$display" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "${emulator[@]}" "${command[@]}" </dev/null >"$work/app.log" 2>&1 &
    app_pid=$!
    track "$app_pid"

    local window=
    shown() { # or the program ended
        window=$(DISPLAY=$display xdotool search --onlyvisible --classname "$wmclass" 2>/dev/null \
            | head -n1)
        [ -n "$window" ] || ! kill -0 "$app_pid" 2>/dev/null
    }
    wait_until 20 shown
    if [ -z "$window" ]; then
        cat "$work/app.log" >&2
        fail "'$exec' from the menu entry showed no window of class '$wmclass'"
        return
    fi
    ok "'$exec' from the menu entry opened a window of class '$wmclass'"
    local props
    props=$(DISPLAY=$display xprop -id "$window" _NET_WM_ICON 2>&1 | head -n2)
    if [[ $props == *"Icon ("* ]]; then
        ok "the window has an icon"
    else
        fail "the window has no icon: $props"
    fi
    if kill -0 "$app_pid" 2>/dev/null; then
        ok "the program is running"
    else
        cat "$work/app.log" >&2
        fail "the program ended by itself"
    fi
}

case $mode in
install) check_install "${@:4}" ;;
package) check_package "$4" ;;
debian) check_debian "$4" "$5" ;;
launch) check_launch ;;
*)
    echo "usage: $0 install|package|launch BUILD_DIR APP_ID [ARG...]" >&2
    exit 2
    ;;
esac

if [ "$problems" -ne 0 ]; then
    echo "$problems problem(s) found" >&2
    exit 1
fi
echo "all checks passed"
