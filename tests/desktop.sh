# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests and scripts that start an X server, a session or accessibility bus, a
# screen reader, an office suite or Wine.
#
# own_namespaces "$0" "$@": first thing, before anything is started. Runs the calling script
# again in PID, network, IPC and mount namespaces of its own (with a user namespace where it is
# not root), with a private /tmp, /dev/shm, /var/lib/xkb and /var/spool/libreoffice, and a new
# home folder in that /tmp. X servers and D-Bus listen on abstract sockets, which belong to the
# network namespace; X locks, Wine's and LibreOffice's sockets and the X keymaps live in those
# folders; Orca looks for "another screen reader" in /proc. So the test sees no other X server,
# bus or reader of the machine, and none sees its own; whatever it leaves running ends with it,
# and what its programs keep of themselves stays out of the user's home. Where the machine
# gives no such namespaces, the script says so in one line and exits 77, which CTest counts as
# a skip.
#
# own_bus "$0" "$@": next, for a test that needs a session bus (the accessibility bus, Orca):
# runs the calling script again on a bus of its own, so that no desktop's reader or
# accessibility settings take part, and exits with its status.
#
# own_wine_namespaces "$0" "$@": in place of own_namespaces, for a test that runs Windows
# programs; wine_session, after desktop_work: Wine set up for them (below);
# start_windows_program ZIP: the program from its zip under Wine.
#
# desktop_work NAME: makes the work folder $work and arranges for the end: on a failure the
# files in $work and a picture of the screen are kept in NAME.failure beside where the script
# was started (the test's folder in the build tree, under CTest), and removed by a pass; then
# the commands given to at_end run, every process given to track is ended, the newest first,
# and $work is removed.
#
# start_xvfb [WIDTHxHEIGHT], start_openbox [ARGUMENTS...]: an X server on a free display, which
# DISPLAY then names, and a window manager on it, each waited for.
# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds, for at
# most SECONDS (scaled) however long COMMAND takes; fails when the time is up. Every wait of the
# tests goes through it.
# find_window TITLE_PATTERN SECONDS [PID]: the id of a shown window whose title matches; given
# PID, the search ends when that process does.
# placeable_saved FILE: waits until FILE is a placeable metafile (as Save chart writes it).
# settled_picture WINDOW GEOMETRY [BEFORE]: waits until the window's area GEOMETRY
# (WxH+X+Y) is painted and looks the same twice in a row, and other than BEFORE where given;
# prints its digest.
# start_orca LOG, orca_spoken LOG: Orca with its log, and what it said. start_sound_server,
# record_sound FILE: a sound server of the test's own with a null sink, and its recording.

# In a build for another architecture, CTest hands the scripts the emulator's command line
# (VIZOZEDA_EMULATOR, e.g. "qemu-aarch64 -L SYSROOT ...", no spaces inside its words) and how
# much slower programs run there (VIZOZEDA_TIMEOUT_SCALE); natively both are unset.
# emulator: the words to put before the program, as an array: "${emulator[@]}" "$program".
# scaled N: N times the scale, for the bounds a script waits within.
# shellcheck disable=SC2034 # used by the scripts that source this
read -ra emulator <<<"${VIZOZEDA_EMULATOR:-}"
scaled() { echo $(($1 * ${VIZOZEDA_TIMEOUT_SCALE:-1})); }

# Where the script was started: failures leave their evidence here.
evidence_root=$PWD

own_namespaces() {
    local script=$1 name
    shift
    name=$(basename "$script" .sh)
    case ${VIZOZEDA_OWN_NAMESPACES:-} in
    ready) return 0 ;;
    new)
        # The first process of a PID namespace gets only the signals it has handlers for.
        trap 'exit 130' INT
        trap 'exit 143' TERM
        _private_folders "$script" "$@"
        export VIZOZEDA_OWN_NAMESPACES=ready
        return 0
        ;;
    esac
    local flags=(--pid --fork --kill-child --mount-proc --net --ipc) more=() why
    [ "$(id -u)" -eq 0 ] || more=(--map-root-user)
    if ! why=$(unshare "${flags[@]}" "${more[@]}" true 2>&1); then
        if [ ${#more[@]} -eq 0 ] && unshare "${flags[@]}" --map-root-user true 2>/dev/null; then
            # Root without the right to make namespaces, as in some containers.
            more=(--map-root-user)
        elif ! grep -q ' shared:' /proc/self/mountinfo \
            && unshare "${flags[@]}" "${more[@]}" --propagation unchanged true 2>/dev/null; then
            # A chroot whose root is no mount point: its propagation cannot be changed, and
            # need not be, as no mount here is shared with another namespace.
            more+=(--propagation unchanged)
        else
            echo "$name: skipped: no namespaces of its own to run in (${why//$'\n'/ })"
            exit 77
        fi
    fi
    exec unshare "${flags[@]}" "${more[@]}" -- \
        env VIZOZEDA_OWN_NAMESPACES=new "$BASH" "$script" "$@"
}

own_bus() {
    [ -z "${VIZOZEDA_OWN_BUS:-}" ] || return 0
    local script=$1 status=0
    shift
    # Not exec'd: the first process of the namespace takes in what others leave behind, which
    # the bus's runner would report.
    env VIZOZEDA_OWN_BUS=1 dbus-run-session -- "$BASH" "$script" "$@" || status=$?
    exit "$status"
}

# Wine's own programs on PATH: Debian's wine 10 in unstable names no wineserver there; it lives
# with Wine's libraries.
wine_on_path() { PATH=$PATH:/usr/lib/x86_64-linux-gnu/wine:/usr/lib/wine; }

# A Wine server left running for a shared prefix (by the tests before) ends first: the one
# started in the new namespaces could not see it and would run beside it.
own_wine_namespaces() {
    wine_on_path
    [ -z "${WINEPREFIX:-}" ] || end_wine_server
    own_namespaces "$@"
}

# Wine in the prefix WINEPREFIX names, else in a new one in $work; quiet, with no offer to
# install Mono or Gecko, and none of the build's Qt or Wine path settings reaching its programs.
# Its server ends at the end, before the display it draws on and the sound server it plays to.
wine_session() {
    export WINEPREFIX=${WINEPREFIX:-$work/wine} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH QT_SCALE_FACTOR
    at_end end_wine_server
}

# The program unpacked from its zip into $work/unpacked and started in its folder, which folder
# then names, with its output in $work/windows.log; windows_pid is its process, which ends with
# the Wine server, without a word from the shell.
start_windows_program() {
    mkdir "$work/unpacked"
    (cd "$work/unpacked" && cmake -E tar xf "$1")
    folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
    if [ ! -f "$folder/vizozeda.exe" ]; then
        echo "no vizozeda.exe in the zip's folder" >&2
        return 1
    fi
    (cd "$folder" && exec wine vizozeda.exe </dev/null >"$work/windows.log" 2>&1) &
    windows_pid=$!
    disown "$windows_pid"
}

# Fresh /tmp, /dev/shm and /var/lib/xkb. What the test reaches under the old /tmp (its own
# files, its folder, anything its arguments or environment name) is bound into the new one.
_private_folders() {
    local old words names name path
    mapfile -t words < <({
        printf '%s\n' "$PWD" "$@"
        env | sed 's/^[^=]*=//; s/[:=, ;]/\n/g'
    } | grep '^/' | sort -u)
    mapfile -t names < <({
        printf '%s\n' "${words[@]}"
        printf '%s\n' "${words[@]}" | xargs -r -d '\n' realpath -m -- 2>/dev/null
    } | sed -n 's|^/tmp/\([^/.][^/]*\).*|\1|p' | sort -u)
    exec {old}</tmp
    mount -t tmpfs -o mode=1777 vizozeda-tmp /tmp
    for name in "${names[@]}"; do
        path=/proc/self/fd/$old/$name
        if [ -d "$path" ]; then
            mkdir "/tmp/$name" && mount -c --rbind "$path" "/tmp/$name"
        elif [ -e "$path" ]; then
            : >"/tmp/$name" && mount -c --bind "$path" "/tmp/$name"
        fi
    done
    exec {old}<&-
    cd "$PWD" 2>/dev/null || true
    # LibreOffice started as root updates the machine's cache of shared extensions there.
    for path in /dev/shm /var/lib/xkb /var/spool/libreoffice; do
        if [ -d "$path" ]; then
            mount -t tmpfs -o mode=1777 vizozeda-tmp "$path"
        fi
    done
    # Nothing here needs the network, but some tools resolve localhost.
    ip link set lo up 2>/dev/null || true
    # Nor the desktop's display, session bus or runtime folder (a bus may listen there).
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/runtime.XXXXXX)
    # Nor the user's home: what the programs started here keep (openbox's log, Mesa's shaders,
    # GStreamer's registry, settings) goes into a home of the test's own.
    HOME=$(mktemp -d /tmp/home.XXXXXX)
    export XDG_RUNTIME_DIR HOME
    unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
}

_tracked=()
track() { _tracked+=("$@"); }
_at_end=()
at_end() { _at_end+=("$1"); }

desktop_work() {
    _work_name=$1
    work=$(mktemp -d)
    trap _desktop_end EXIT
}

_desktop_end() {
    local status=$? i
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        keep_evidence
    elif [ "$status" -eq 0 ]; then
        # A pass makes an earlier failure's evidence stale.
        rm -rf "${evidence_root:?}/$_work_name.failure"
    fi
    for ((i = 0; i < ${#_at_end[@]}; i++)); do
        eval "${_at_end[i]}" || true
    done
    for ((i = ${#_tracked[@]} - 1; i >= 0; i--)); do
        kill -- "${_tracked[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}

# The files of $work (not its folders: profiles, prefixes) and the screen, kept for a look.
keep_evidence() {
    local dir=$evidence_root/$_work_name.failure
    rm -rf "$dir"
    mkdir -p "$dir" || return 0
    find "$work" -maxdepth 1 -type f -exec cp -t "$dir" {} + 2>/dev/null
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "$dir/screen.png" 2>/dev/null || true
    fi
    echo "$_work_name: its logs and a picture of the screen are kept in $dir" >&2
}

# The clock in microseconds (EPOCHREALTIME's point is the locale's).
_now() { echo "${EPOCHREALTIME//[!0-9]/}"; }

wait_until() {
    local end
    end=$(($(_now) + $(scaled "$1") * 1000000))
    shift
    until "$@"; do
        [ "$(_now)" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# shellcheck disable=SC2120 # the size is optional
start_xvfb() {
    # Also start_xvfb WORKDIR [SIZE], for a script with a work folder of its own.
    if [ -d "${1:-}" ]; then
        work=$1
        shift
    fi
    local size=${1:-1024x768}
    # X clients hand window titles over in the locale's character set; in one that is not UTF-8
    # (a fresh root with no LANG) Debian 12's xdotool cannot match the Cyrillic captions. Qt
    # itself falls back to C.UTF-8 there, so the programs under test see no difference.
    if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
        export LC_CTYPE=C.UTF-8
    fi
    # -noreset: by default the server resets when its last client leaves, and a reset closes
    # every connection still being set up, so a client that connects just as a short-lived
    # one (xprop, xdotool) leaves could not open the display.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
    XVFB_PID=$!
    track "$XVFB_PID"
    if ! wait_until 10 grep -q '^[0-9]' "$work/display"; then
        cat "$work/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# A window mapped while openbox is still starting is never managed, so never shown: openbox
# reads its map request during its start-up and leaves it queued until some later event.
# Openbox runs its --startup command once it has started, just before it waits for events;
# only then are the programs under test started.
_wm_started() { [ -e "$work/openbox.started" ] || ! kill -0 "$WM_PID" 2>/dev/null; }

# shellcheck disable=SC2120 # so are openbox's options
start_openbox() {
    if [ -d "${1:-}" ]; then
        work=$1
        shift
    fi
    rm -f "$work/openbox.started"
    openbox --sm-disable --startup "touch $(printf '%q' "$work/openbox.started")" "$@" \
        </dev/null >"$work/openbox.log" 2>&1 &
    WM_PID=$!
    track "$WM_PID"
    if ! wait_until 10 _wm_started || [ ! -e "$work/openbox.started" ]; then
        cat "$work/openbox.log" >&2
        echo "openbox did not start" >&2
        return 1
    fi
}

find_window() {
    _window=
    wait_until "$2" _window_shown "$1" "${3:-}" || true
    [ -n "$_window" ] && echo "$_window"
}
# Searched again when a window goes away under the search (X's BadWindow).
_window_shown() {
    _window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$_window" ] || { [ -n "$2" ] && ! kill -0 "$2" 2>/dev/null; }
}

# A placeable metafile begins with its key, 0x9AC6CDD7, little-endian.
_placeable() { [ "$(od -An -tx1 -N4 "$1" 2>/dev/null | tr -d ' ')" = d7cdc69a ]; }
placeable_saved() { wait_until 10 _placeable "$1"; }

settled_picture() {
    _picture='' _last_picture=''
    wait_until 30 _picture_settled "$@" && [ -n "$_picture" ] && echo "$_picture"
}
_picture_settled() {
    local window=$1 geometry=$2 before=${3:-} now colours
    # import waits for a click to choose a window when its own has gone: the wait ends, with
    # no picture.
    xwininfo -id "$window" >/dev/null 2>&1 || return 0
    # The pixels' digest and how many colours: one alone is a window not painted yet.
    read -r now colours < <(timeout 10 import -window "$window" -crop "$geometry" +repage \
        miff:- 2>/dev/null | identify -format '%# %k\n' - 2>/dev/null || true) || true
    if [ -n "$now" ] && [ "${colours:-1}" -gt 1 ] && [ "$now" = "$_last_picture" ] \
        && [ "$now" != "$before" ]; then
        _picture=$now
        return 0
    fi
    _last_picture=$now
    return 1
}

# Ends the Wine server of $WINEPREFIX and its programs, and waits (bounded) until it is gone,
# so that it has written its registry back.
end_wine_server() {
    wineserver -k 2>/dev/null || true
    timeout "$(scaled 30)" wineserver -w 2>/dev/null || true
}

# start_orca LOG: Orca, Debian's screen reader, on the session bus the test runs in, writing
# its debug log, which holds what it says, to LOG; waited for until it listens, and ended with
# the test. Orca writes that log through a buffer it never flushes before it is killed; written
# to a terminal, the log is line-buffered: script(1) gives it one and copies it to LOG.
# orca_spoken LOG: what Orca has said, a text a line.
# Ready once it listens for windows going away, the last of its listeners; a loaded machine can
# take well over 20 s.
_orca_ready() { [ -s "$1.pid" ] && grep -q 'registering listener for: window:destroy' "$1" 2>/dev/null; }
start_orca() {
    local log=$1
    script -qfc "echo \$\$ >'$log.pid'; exec orca -d braille --debug-file /dev/tty" \
        "$log" </dev/null >/dev/null 2>&1 &
    track "$!"
    if ! wait_until 90 _orca_ready "$log"; then
        tail -n 40 "$log" >&2
        echo "Orca did not start" >&2
        return 1
    fi
    track "$(cat "$log.pid")"
}

# Each line: ... SPEECH OUTPUT: 'text'{'established': False}. Orca 43 speaks an announcement as
# "notification" and the message, later versions the message alone.
orca_spoken() {
    grep -a 'SPEECH OUTPUT:' "$1" \
        | sed "s/\r$//; s/^.*SPEECH OUTPUT: '//; s/' *{'established.*$//; s/^notification //"
}

# start_sound_server: a PulseAudio server of the test's own, in $work, with a null sink named
# "record", which PULSE_SERVER then names for the programs started after; waited for.
# record_sound FILE: records what the sink plays (16-bit stereo at 44,100 Hz) into FILE until
# the test ends, from once the recording has begun.
start_sound_server() {
    local socket=$work/pulse.sock
    pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --disable-shm=yes \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        --load="module-null-sink sink_name=record rate=44100 channels=2" \
        </dev/null >"$work/pulseaudio.log" 2>&1 &
    track "$!"
    export PULSE_SERVER=unix:$socket
    if ! wait_until 30 pactl info >/dev/null 2>&1; then
        cat "$work/pulseaudio.log" >&2
        echo "the sound server did not start" >&2
        return 1
    fi
}

record_sound() {
    # A silent stream keeps the sink running: a sink that has idled starts its monitor only a
    # moment after a sound wakes it, and the sound's first tenth of a second would be lost.
    pacat --playback --device=record --format=s16le --rate=44100 --channels=2 --raw \
        --latency-msec=20 /dev/zero \
        2>"$work/pacat.log" &
    track "$!"
    parec --device=record.monitor --format=s16le --rate=44100 --channels=2 --raw \
        --latency-msec=20 >"$1" 2>"$work/parec.log" &
    track "$!"
    # The recorder takes a moment to start: a sound before it would be lost.
    if ! wait_until 30 test -s "$1"; then
        cat "$work/parec.log" >&2
        echo "nothing recorded" >&2
        return 1
    fi
}
