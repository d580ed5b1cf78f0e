#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The X server the desktop tests start keeps a client that is still connecting when another
# one leaves. A server that resets once its last client has gone closes every connection still
# in its handshake: openbox, started while a short-lived client (xprop, xdotool) came and went,
# then failed with "Failed to open the display", now and then and more often on a loaded
# machine. Here the handshake is held open on purpose across such a client's visit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop.sh
. "$here/desktop.sh"
own_namespaces "$0" "$@"
desktop_work display_kept
start_xvfb || exit 1
python3 - <<'PY'
import os, socket, struct, subprocess, sys

number = os.environ["DISPLAY"].lstrip(":")
client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
try:
    client.connect("\0/tmp/.X11-unix/X" + number)
except OSError:
    client.connect("/tmp/.X11-unix/X" + number)
# Connected, the handshake not sent yet: a client the server counts as still connecting.
# Another client comes and goes; the server has seen it leave once a third one gets through.
for _ in range(2):
    subprocess.run(["xprop", "-root"], check=True, capture_output=True)
# Byte order, protocol 11.0, no authorization.
client.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
try:
    status = client.recv(8)[:1]
except ConnectionError:
    status = b""
if status != b"\x01":
    sys.exit("display_kept: the server closed a connection still in its handshake "
             "when another client left" if not status else
             f"display_kept: the server refused the connection ({status[0]})")
print("display_kept: a client still connecting is kept while others come and go")
PY
