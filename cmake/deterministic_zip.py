#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# deterministic_zip.py ZIP FOLDER: packs FOLDER (its name the top entry) into ZIP with nothing
# of the build machine in it: the entries sorted by name, each dated SOURCE_DATE_EPOCH (UTC;
# 1980-01-01 where unset), files 0644 and folders 0755, no owner and no extra fields. Two builds
# of the same files give the same bytes, whatever the folder, time, umask, locale or user.
import os
import sys
import time
import zipfile

zip_path, folder = sys.argv[1], sys.argv[2]
epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
date_time = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot date before 1980
top = os.path.basename(os.path.normpath(folder))
parent = os.path.dirname(os.path.normpath(folder))

entries = []
for directory, subdirectories, files in os.walk(folder):
    for name in subdirectories:
        entries.append(os.path.join(directory, name) + "/")
    for name in files:
        entries.append(os.path.join(directory, name))
entries.append(os.path.normpath(folder) + "/")

with zipfile.ZipFile(zip_path + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for path in sorted(os.path.relpath(entry, parent) + ("/" if entry.endswith("/") else "")
                       for entry in entries):
        info = zipfile.ZipInfo(path, date_time)
        info.create_system = 3  # Unix, so that the modes below are read
        if path.endswith("/"):
            info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, b"")
        else:
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(parent, path), "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
os.replace(zip_path + ".part", zip_path)
