#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# msi_summary.py MSI: sets the creation and last-saved times in the summary of the Windows
# Installer package MSI to SOURCE_DATE_EPOCH (now where unset). wixl takes them from the clock;
# this makes two builds of the same files the same package. The summary stream is rewritten in
# place, at its size.
import os
import struct
import sys
import time

import olefile

VT_FILETIME = 64
PID_CREATE_DTM, PID_LASTSAVE_DTM = 12, 13

msi = sys.argv[1]
epoch = int(os.environ.get("SOURCE_DATE_EPOCH", int(time.time())))
filetime = (epoch + 11644473600) * 10_000_000  # 100 ns since 1601

with olefile.OleFileIO(msi, write_mode=True) as ole:
    name = "\x05SummaryInformation"
    stream = bytearray(ole.openstream(name).read())
    # The property set's first section: its offset, then its properties' ids and offsets.
    (section,) = struct.unpack_from("<I", stream, 44)
    (count,) = struct.unpack_from("<I", stream, section + 4)
    found = set()
    for index in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * index)
        (kind,) = struct.unpack_from("<I", stream, section + offset)
        if pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
            struct.pack_into("<Q", stream, section + offset + 4, filetime)
            found.add(pid)
    if found != {PID_CREATE_DTM, PID_LASTSAVE_DTM}:
        sys.exit(f"{msi}: its summary has no creation or last-saved time")
    ole.write_stream(name, bytes(stream))
