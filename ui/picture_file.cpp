// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_file.h"

#include "failure.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace vizozeda {

namespace {

constexpr const char *kWriteError = "Stream write error";

Failure cannotCreate(const QString &fileName)
{
    return Failure("Cannot create file " + fileName.toStdString());
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

FileFinishCalls g_finish { ::fdatasync, ::close };

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

// Flushes fd to disk; a file that cannot be flushed (EINVAL) has nothing to flush.
bool flush(int fd)
{
    return g_finish.sync(fd) == 0 || errno == EINVAL;
}

// Writes, flushes to disk and closes fd, which is closed whatever fails.
bool finish(int fd, const QByteArray &bytes)
{
    const bool written = writeAll(fd, bytes) && flush(fd);
    const bool closed = g_finish.close(fd) == 0;
    return written && closed;
}

// A new file beside target with a name of its own, hidden; -1 when none can be made.
int createBeside(const QString &target, mode_t mode, QByteArray &name)
{
    const QFileInfo info(target);
    const QString stem = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(stem
                                 + QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file fd the old file's owner, group and permission bits (not the set-id and
// sticky bits, which mean nothing on a picture); false when that is not allowed.
bool takeOver(int fd, const struct stat &old)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return false;
    const uid_t uid = now.st_uid == old.st_uid ? uid_t(-1) : old.st_uid;
    const gid_t gid = now.st_gid == old.st_gid ? gid_t(-1) : old.st_gid;
    if ((uid != uid_t(-1) || gid != gid_t(-1)) && ::fchown(fd, uid, gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 0777) == 0;
}

void writeInPlace(const QString &fileName, const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw cannotCreate(fileName);
    if (!finish(fd, bytes))
        throw Failure(kWriteError);
}

} // namespace

FileFinishCalls setFileFinishCalls(FileFinishCalls calls)
{
    const FileFinishCalls previous = g_finish;
    g_finish = calls;
    return previous;
}

void writePictureFile(const QString &fileName, const QByteArray &bytes)
{
    // A link stays a link: the file it leads to is the one replaced.
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    if (info.isSymLink())
        throw cannotCreate(fileName);
    const QString target = info.filePath();
    const QByteArray path = QFile::encodeName(target);

    struct stat old = {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    // A folder in the way, or a file the user may not write, is not replaced.
    if (exists
        && (S_ISDIR(old.st_mode) || ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0))
        throw cannotCreate(fileName);

    // Only a refusal sends the picture into the old file itself: in place, a failure would
    // lose the old picture too.
    auto refused = [] { return errno == EACCES || errno == EPERM; };
    QByteArray temporary;
    const int fd = createBeside(target, exists ? 0600 : 0666, temporary);
    if (fd < 0) {
        if (!exists || !refused())
            throw cannotCreate(fileName);
        writeInPlace(fileName, path, bytes);
        return;
    }
    if (exists && !takeOver(fd, old)) {
        ::close(fd);
        ::unlink(temporary.constData());
        writeInPlace(fileName, path, bytes);
        return;
    }
    if (!finish(fd, bytes)) {
        ::unlink(temporary.constData());
        throw Failure(kWriteError);
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const bool inPlace = exists && refused();
        ::unlink(temporary.constData());
        if (!inPlace)
            throw cannotCreate(fileName);
        writeInPlace(fileName, path, bytes);
    }
}

#else

void writePictureFile(const QString &fileName, const QByteArray &bytes)
{
    // A directory in the way would only make the final rename fail; a file that may not be
    // written is not replaced either.
    const QFileInfo existing(fileName);
    if (existing.isDir() || (existing.exists() && !existing.isWritable()))
        throw cannotCreate(fileName);
    QSaveFile file(fileName);
    // Unbuffered, so that a short write shows in write()'s count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw cannotCreate(fileName);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw Failure(kWriteError);
    }
    if (!file.commit())
        throw Failure(kWriteError);
}

#endif

} // namespace vizozeda
