// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture's file: written as a new file beside the old one, which it replaces only once it
// is complete and on disk, with the old file's permission bits and owner; in place where the
// folder refuses a new file beside the old one or the new one may not keep the old owner, and
// then only once the new picture is sure to fit, the old one kept to be put back. Only a
// regular file is replaced or rewritten, and nothing waits: not for a FIFO's reader either.

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/types.h>
#endif

class QByteArray;
class QString;

namespace vizozeda {

// Throws a Failure: "Cannot create file <fileName>" when the file can be neither replaced nor
// written, a link on the way may not be followed, or the name leads to no regular file (a
// FIFO, a device, a socket), and nothing was touched; "Stream write error" when the picture
// (or, to be rewritten in place, the old one) would pass the file size limit, or writing,
// flushing or closing fails: the old file stays as it was, the new one removed where it was
// to replace it, the old bytes put back where they were being overwritten.
void writePictureFile(const QString &fileName, const QByteArray &bytes);

#ifdef Q_OS_UNIX
// The calls whose failures a test cannot bring about on a real file system; a test puts
// failing ones in place.
struct FileCalls
{
    int (*sync)(int fd);
    int (*close)(int fd);
    // Reserves the blocks of the first length bytes, growing the file to length if shorter:
    // 0, or an errno value (EOPNOTSUPP where the file system cannot).
    int (*allocate)(int fd, off_t length);
    int (*truncate)(int fd, off_t length);
};

// Uses calls for the writes that follow; returns the ones they replace.
FileCalls setFileCalls(FileCalls calls);
#endif

} // namespace vizozeda
