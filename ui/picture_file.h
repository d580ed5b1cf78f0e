// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture's file: written as a new file beside the old one, which it replaces only once it
// is complete and on disk, with the old file's permission bits and owner; in place, as the
// original program always wrote, where the folder refuses a new file beside the old one or the
// new one may not keep the old owner.

#include <QtGlobal>

class QByteArray;
class QString;

namespace vizozeda {

// Throws a Failure: "Cannot create file <fileName>" when the file can be neither replaced nor
// written, and nothing was touched; "Stream write error" when writing, flushing or closing
// fails: a file being replaced stays as it was and the new one is removed, a file written in
// place keeps what was written.
void writePictureFile(const QString &fileName, const QByteArray &bytes);

#ifdef Q_OS_UNIX
// The calls that finish a written file, whose results are checked; a test puts failing ones in
// place.
struct FileFinishCalls
{
    int (*sync)(int fd);
    int (*close)(int fd);
};

// Uses calls for the writes that follow; returns the ones they replace.
FileFinishCalls setFileFinishCalls(FileFinishCalls calls);
#endif

} // namespace vizozeda
