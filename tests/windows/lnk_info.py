#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# lnk_info.py FILE.lnk: prints what a Windows shortcut starts, as Explorer reads it (the Shell
# Link format): "target: PATH" and "workdir: PATH", each where the shortcut has one.
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 32, 64, 128

data = open(sys.argv[1], "rb").read()
header_size, = struct.unpack_from("<I", data, 0)
if header_size != 0x4C:
    sys.exit(f"{sys.argv[1]}: not a shortcut (header size {header_size})")
flags, = struct.unpack_from("<I", data, 20)
at = header_size
if flags & HAS_ID_LIST:
    size, = struct.unpack_from("<H", data, at)
    at += 2 + size


def c_string(offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("cp1252")


if flags & HAS_LINK_INFO:
    info_size, info_header_size, _, _, base_offset, _, suffix_offset = struct.unpack_from(
        "<7I", data, at)
    wide = info_header_size >= 0x24
    if wide:
        base_offset, suffix_offset = struct.unpack_from("<2I", data, at + 28)
    target = c_string(at + base_offset, wide) + c_string(at + suffix_offset, wide)
    if target:
        print(f"target: {target}")
    at += info_size

strings = {}
for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
    if flags & flag:
        count, = struct.unpack_from("<H", data, at)
        at += 2
        width = 2 if flags & IS_UNICODE else 1
        raw = data[at:at + count * width]
        # Wine counts the terminating null too.
        strings[flag] = raw.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
        at += count * width
if HAS_WORKING_DIR in strings:
    print(f"workdir: {strings[HAS_WORKING_DIR]}")
