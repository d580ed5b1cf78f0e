#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows installers as a pupil and a school's IT meet them, under Wine, each in a fresh
# prefix whose Documents is a folder of its own (a new prefix links it to the real home): the
# package installs silently; the Start-menu entry has the program's Russian name, starts the
# installed vizozeda.exe in Documents; started through it, Start (Пуск) and Save chart write a
# placeable Documents\Grafic1.wmf; the uninstall leaves the prefix's files as they were but for
# that picture. The per-user MSI is then replaced by a later version, which must leave one
# product. Before Wine, the MSIs' tables are read back: the Russian names, and the per-user or
# per-machine flags.
# Usage: installers_under_wine.sh PROGRAM_FOLDER SETUP_EXE MACHINE_MSI USER_MSI LATER_USER_MSI
#            LNK_INFO
# PROGRAM_FOLDER is the folder the installers were made from (the zip's), whose files each
# install must put in place.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../desktop.sh
. "$here/../desktop.sh"
own_wine_namespaces "$0" "$@"
program_folder=$(realpath "$1")
setup=$(realpath "$2")
machine_msi=$(realpath "$3")
user_msi=$(realpath "$4")
later_msi=$(realpath "$5")
lnk_info=$6
name='Квадратные уравнения с графиком'

desktop_work installers_under_wine
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# --- the MSIs' tables -------------------------------------------------------------------------
msi_value() { # msi table key [column]: the column (the second) of the row whose first is key
    msiinfo export "$1" "$2" | tr -d '\r' \
        | awk -F'\t' -v key="$3" -v column="${4:-2}" '$1 == key { print $column; exit }'
}
for msi in "$machine_msi" "$user_msi"; do
    shown=$(msi_value "$msi" Property ProductName)
    [ "$shown" = "$name" ] || fail "$(basename "$msi"): ProductName is '$shown'"
    shown=$(msi_value "$msi" Shortcut StartMenu 3)
    [ "$shown" = "$name" ] || fail "$(basename "$msi"): the shortcut is named '$shown'"
    shown=$(msi_value "$msi" Shortcut StartMenu 12)
    [ "$shown" = PersonalFolder ] || fail "$(basename "$msi"): the shortcut starts in '$shown'"
done
# Per machine: ALLUSERS=1 and an install that needs elevation; per user: neither (bit 3 of the
# summary's word count says "no elevation needed").
[ "$(msi_value "$machine_msi" Property ALLUSERS)" = 1 ] || fail "the machine's MSI lacks ALLUSERS=1"
[ -z "$(msi_value "$user_msi" Property ALLUSERS)" ] || fail "the per-user MSI sets ALLUSERS"
word_count() { msiinfo suminfo "$1" | sed -n 's/^Source: \([0-9]*\).*/\1/p'; }
(($(word_count "$machine_msi") & 8)) && fail "the machine's MSI says it needs no elevation"
(($(word_count "$user_msi") & 8)) || fail "the per-user MSI does not say it needs no elevation"
echo "the MSIs' tables name '$name', per machine and per user"

# --- Wine -------------------------------------------------------------------------------------
# Each install in a fresh prefix of its own (fresh_prefix below).
wine_session
# No menu entries of the machine's desktop made from the shortcuts.
WINEDLLOVERRIDES+=';winemenubuilder.exe=d'
start_xvfb 1024x768 || exit 1
start_openbox --config-file /dev/null || exit 1

# A fresh prefix; its user's folders made real folders inside it.
fresh_prefix() { # name
    end_wine_server
    export WINEPREFIX=$work/$1
    wineboot --init >/dev/null 2>&1
    wineserver -w
    local user_dir link
    user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)
    for link in "$user_dir"/*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
    documents=$user_dir/Documents
    { [ -d "$documents" ] && [ ! -L "$documents" ]; } || fail "no Documents folder in the prefix"
    appdata=$user_dir/AppData
}
# The prefix's files and folders, without Wine's own temporary files, nor Windows Installer's
# cache folders, the machine's and the user's (the packages cached there are listed).
prefix_files() {
    (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/temp/*' ! -path './users/*/Temp/*' \
        ! -path './users/*/AppData/Local/Temp/*' ! -path ./windows/Installer \
        ! -path './users/*/AppData/Roaming/Microsoft/Installer' | sort)
}
# Starts the shortcut as Explorer does, presses Start and Save chart, ends the program.
run_shortcut() { # lnk
    (cd "$work" && exec wine start "$(winepath -w "$1")" </dev/null >"$work/program.log" 2>&1)
    local window
    window=$(find_window "^$name\$" 60) || { cat "$work/program.log" >&2; fail "no window titled '$name'"; }
    local before
    before=$(settled_picture "$window" 565x246+3+3) || fail "the window never settled"
    xdotool mousemove --window "$window" 72 424 click 1 # Start (BitBtn1)
    settled_picture "$window" 565x246+3+3 "$before" >/dev/null || fail "Start drew no chart"
    xdotool mousemove --window "$window" 188 424 click 1 # Save chart (BitBtn3)
    placeable_saved "$documents/Grafic1.wmf" \
        || fail "Save chart wrote no placeable Grafic1.wmf in Documents: $(ls "$documents")"
    # Closed as the user would; Wine's own helpers stay, so its server is ended after.
    xdotool windowclose "$window" 2>/dev/null || true
    gone() { ! xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; }
    wait_until 20 gone || fail "the program did not end when its window was closed"
    end_wine_server
}
# Every file of the program folder is installed in the folder given, and nothing else but the
# files given.
check_installed() { # folder [extra file...]
    local folder=$1
    shift
    diff <({ (cd "$program_folder" && find . -type f); for f in "$@"; do echo "./$f"; done; } | sort) \
        <(cd "$folder" && find . -type f | sort) >"$work/installed.diff" \
        || fail "$folder holds other files than the program's: $(cat "$work/installed.diff")"
}
check_shortcut() { # lnk installed-exe
    [ -f "$1" ] || fail "no Start-menu entry '$1'; shortcuts in the prefix:" \
        "$(cd "$WINEPREFIX/drive_c" && find . -name '*.lnk')"
    cp "$1" "$work/" # kept on a failure
    local info target workdir
    info=$(/usr/bin/python3 "$lnk_info" "$1")
    target=$(sed -n 's/^target: //p' <<<"$info")
    workdir=$(sed -n 's/^workdir: //p' <<<"$info")
    unix_path() { realpath -m "$(winepath -u "$1" 2>/dev/null)"; }
    [ "$(unix_path "$target")" = "$2" ] || fail "the shortcut starts '$target', not $2"
    [ "$(unix_path "$workdir")" = "$documents" ] \
        || fail "the shortcut starts in '$workdir', not Documents"
    echo "shortcut '$(basename "$1")': $target, in $workdir"
}
# The prefix's files after the uninstall are those before the install, and the picture, and
# any empty folders given (relative to drive_c).
check_left() { # before-list [empty folder...]
    local before=$1 folder
    shift
    prefix_files >"$work/after"
    local picture=./${documents#"$WINEPREFIX"/drive_c/}/Grafic1.wmf
    for folder in "$@"; do
        if [ -d "$WINEPREFIX/drive_c/$folder" ] && [ -z "$(ls -A "$WINEPREFIX/drive_c/$folder")" ]; then
            echo "the uninstall left the empty folder $folder"
            echo "./$folder" >>"$before"
        fi
    done
    if ! diff <(sort "$before" - <<<"$picture") "$work/after" >"$work/left.diff"; then
        cat "$work/left.diff" >&2
        fail "the uninstall left other files than $picture"
    fi
}

start_menu_user=Microsoft/Windows/Start\ Menu/Programs

# setup.exe, for one user.
fresh_prefix setup
prefix_files >"$work/before"
wine "$setup" /S
wineserver -w
installed=$appdata/Local/Programs/Vizozeda
# A 32-bit stub under a 64-bit-only Wine exits 0 and installs nothing: files, not status.
[ -f "$installed/vizozeda.exe" ] || fail "setup.exe /S installed no $installed/vizozeda.exe"
check_installed "$installed" uninstall.exe
check_shortcut "$appdata/Roaming/$start_menu_user/$name.lnk" "$installed/vizozeda.exe"
run_shortcut "$appdata/Roaming/$start_menu_user/$name.lnk"
uninstall=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vizozeda' \
    /v QuietUninstallString | sed -n 's/.*REG_SZ *//p' | tr -d '\r')
# The quoted program and its arguments, as the list of programs runs them.
[[ $uninstall =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is '$uninstall'"
read -ra arguments <<<"${BASH_REMATCH[2]}"
wine "${BASH_REMATCH[1]}" "${arguments[@]}"
wineserver -w
check_left "$work/before"
echo "setup.exe: installed, started from the Start menu, saved into Documents, uninstalled"

# The MSIs. A product's uninstall entry names it by its product code.
msi_product() { msi_value "$1" Property ProductCode; }
registered() { # product code: whether the list of programs has it, the machine's or the user's
    local hive
    for hive in HKLM HKCU; do
        wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" \
            >/dev/null 2>&1 && return 0
    done
    return 1
}
for scope in machine user; do
    fresh_prefix "msi-$scope"
    prefix_files >"$work/before"
    if [ "$scope" = machine ]; then
        msi=$machine_msi
        installed=$WINEPREFIX/drive_c/Program\ Files/Vizozeda
        lnk=$WINEPREFIX/drive_c/ProgramData/$start_menu_user/$name.lnk
    else
        msi=$user_msi
        installed=$appdata/Local/Programs/Vizozeda
        lnk=$appdata/Roaming/$start_menu_user/$name.lnk
    fi
    wine msiexec /i "$msi" /qn
    wineserver -w
    [ -f "$installed/vizozeda.exe" ] || fail "$(basename "$msi") installed no $installed/vizozeda.exe"
    check_installed "$installed"
    # For the machine: every user's Start menu, where Windows puts it. Wine's msi resolves
    # ProgramMenuFolder to the installing user's whatever ALLUSERS says (a FIXME in its
    # source): the tables above hold what Windows reads; under Wine the entry is looked for
    # where Wine puts it.
    if [ "$scope" = machine ] && [ ! -f "$lnk" ] \
        && [ -f "$appdata/Roaming/$start_menu_user/$name.lnk" ]; then
        echo "the machine's MSI: Wine put the Start-menu entry in the user's menu"
        lnk=$appdata/Roaming/$start_menu_user/$name.lnk
    fi
    check_shortcut "$lnk" "$installed/vizozeda.exe"
    run_shortcut "$lnk"
    product=$(msi_product "$msi")
    if [ "$scope" = user ]; then
        # A later version replaces it: one product, the later one.
        registered "$product" || fail "the list of programs lacks the MSI's product $product"
        wine msiexec /i "$later_msi" /qn
        wineserver -w
        later=$(msi_product "$later_msi")
        ! registered "$product" || fail "the upgrade left the earlier version $product"
        registered "$later" || fail "the upgrade did not register the later version $later"
        check_installed "$installed"
        product=$later
    fi
    wine msiexec /x "$product" /qn
    wineserver -w
    if [ "$scope" = user ]; then
        # Wine's Windows Installer removes the program's folder but not the user's programs
        # folder it made for it (setup.exe removes it): an empty folder, left alone here.
        check_left "$work/before" "${appdata#"$WINEPREFIX"/drive_c/}/Local/Programs"
    else
        check_left "$work/before"
    fi
    echo "$(basename "$msi"): installed, started from the Start menu, saved into Documents," \
        "$([ "$scope" = user ] && echo "upgraded, ")uninstalled"
done
echo "PASS"
