// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_file.h"

#include "failure.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace vizozeda {

namespace {

Failure cannotCreate(const QString &fileName)
{
    return Failure(cannotCreateMessage(fileName.toStdString()));
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

int allocateFile(int fd, off_t length)
{
#ifdef __linux__
    // Not posix_fallocate: where the file system cannot reserve space, glibc's stand-in
    // writes a byte into every block, beyond the old end too, and can stop half-way.
    int result;
    do
        result = ::fallocate(fd, 0, 0, length) == 0 ? 0 : errno;
    while (result == EINTR);
    return result;
#else
    Q_UNUSED(fd);
    Q_UNUSED(length);
    return EOPNOTSUPP;
#endif
}

FileCalls g_calls { ::fdatasync, ::close, allocateFile, ::ftruncate };

#ifdef O_PATH
// Only to look up names in and to stat: no read permission needed, as for the kernel's walk.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The kernel's limit on the links followed in one path.
constexpr int kMaxLinks = 40;

class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool writeAt(int fd, const char *at, qsizetype length, off_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, at, std::size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        length -= n;
        offset += n;
    }
    return true;
}

// The first length bytes of fd, or false when they cannot be read.
bool readAt(int fd, off_t length, QByteArray &into)
{
    into.resize(qsizetype(length));
    for (qsizetype done = 0; done < into.size();) {
        const ssize_t n = ::pread(fd, into.data() + done, std::size_t(into.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Flushes fd to disk; a file that cannot be flushed (EINVAL) has nothing to flush.
bool flush(int fd)
{
    return g_calls.sync(fd) == 0 || errno == EINVAL;
}

// Writes, flushes to disk and closes fd, which is closed whatever fails.
bool finish(int fd, const QByteArray &bytes)
{
    const bool written = writeAt(fd, bytes.constData(), bytes.size(), 0) && flush(fd);
    const bool closed = g_calls.close(fd) == 0;
    return written && closed;
}

// The kernel's rule for protected symlinks (fs.protected_symlinks): a link is followed unless
// it lies in a sticky folder that all may write, where only the user's own links and those of
// the folder's owner are. It is applied here whatever the setting, as the kernel never sees
// the links this program resolves itself.
bool mayFollow(const struct stat &folder, const struct stat &link)
{
    if (link.st_uid == ::geteuid())
        return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == folder.st_uid;
}

QByteArray linkText(int folder, const QByteArray &name)
{
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), text.size());
        if (n < 0)
            return {};
        if (n < text.size())
            return text.left(n);
        text.resize(text.size() * 2);
    }
}

// Where path leads from the current folder: folder is set to the folder of its last
// component and name to that component, which is no link (it may not exist). Each link on the
// way, in a folder as in the last place, is followed by the rule above, looked up on the
// folder's descriptor, so that no name on the way can be swapped between check and use. False
// when a link is refused, too many are followed or a folder on the way is missing.
bool resolve(const QByteArray &path, Descriptor &folder, QByteArray &name)
{
    folder.reset(::open(".", kFolderFlags));
    QList<QByteArray> left; // the components still to walk, the next one last
    const auto push = [&left](const QByteArray &text) {
        // A trailing slash names the folder itself.
        if (text.endsWith('/'))
            left.append(".");
        const QList<QByteArray> parts = text.split('/');
        for (auto part = parts.crbegin(); part != parts.crend(); ++part)
            if (!part->isEmpty())
                left.append(*part);
    };
    if (path.startsWith('/'))
        folder.reset(::open("/", kFolderFlags));
    push(path);
    int links = 0;
    while (folder.valid() && !left.isEmpty()) {
        const QByteArray part = left.takeLast();
        struct stat st = {};
        if (::fstatat(folder.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (left.isEmpty() && errno == ENOENT) {
                name = part; // a new file
                return true;
            }
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat here = {};
            if (++links > kMaxLinks || ::fstat(folder.get(), &here) != 0 || !mayFollow(here, st))
                return false;
            const QByteArray target = linkText(folder.get(), part);
            if (target.isEmpty())
                return false;
            if (target.startsWith('/'))
                folder.reset(::open("/", kFolderFlags));
            push(target);
        } else if (left.isEmpty()) {
            name = part;
            return true;
        } else {
            // A folder swapped for a link since the look-up is not followed.
            folder.reset(::openat(folder.get(), part.constData(), kFolderFlags | O_NOFOLLOW));
        }
    }
    return false;
}

// A new file in folder beside target, with a name of its own, hidden; -1 when none can be
// made.
int createBeside(int folder, const QByteArray &target, mode_t mode, QByteArray &name)
{
    const QByteArray stem = "." + target + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::openat(folder, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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

// Makes sure the new picture fits before a byte of the old one is overwritten: its blocks
// reserved, and the part beyond the old end written. Where the file system reserves no space,
// that part alone takes the new blocks: the old bytes sit in blocks the file has (on a
// copy-on-write file system an overwrite takes new blocks too, which no call reserves).
bool makeRoom(int fd, off_t oldSize, const QByteArray &bytes)
{
    const off_t size = bytes.size();
    const int refused = g_calls.allocate(fd, size);
    if (refused != 0 && refused != EOPNOTSUPP && refused != ENOSYS && refused != EINVAL)
        return false;
    return size <= oldSize || writeAt(fd, bytes.constData() + oldSize, size - oldSize, oldSize);
}

// False where the file size limit (ulimit -f) forbids a file of size bytes: a write beyond it
// would fail half-way.
bool withinSizeLimit(off_t size)
{
    rlimit limit = {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
           || rlim_t(size) <= limit.rlim_cur;
}

// Closing tells what a write left undone (NFS reports its deferred errors on every close): a
// copy of fd is closed, so that the file stays open to put the old picture back.
bool closeCopy(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 && g_calls.close(copy) == 0;
}

// Puts the old picture back after a failed rewrite: its bytes, where any was overwritten, and
// its length, where the file grew.
void restore(int fd, const QByteArray &old, bool overwritten)
{
    if (overwritten)
        writeAt(fd, old.constData(), old.size(), 0);
    g_calls.truncate(fd, old.size());
    flush(fd);
}

// The largest old picture kept in memory to be put back; a larger file is not rewritten.
constexpr off_t kMaxKept = 64 * 1024 * 1024;

// Rewrites the old file itself, the regular file checked as old. It is opened without waiting,
// so that a FIFO or device put at the name since is refused, never waited on, and for reading
// too: its bytes are kept, so that the old picture stays as it was whatever step fails.
void writeInPlace(const QString &fileName, int folder, const QByteArray &name,
                  const struct stat &old, const QByteArray &bytes)
{
    const Descriptor file(::openat(folder, name.constData(),
                                   O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st = {};
    QByteArray kept;
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || st.st_dev != old.st_dev || st.st_ino != old.st_ino || st.st_size > kMaxKept
        || !readAt(file.get(), st.st_size, kept))
        throw cannotCreate(fileName);
    // The old picture must fit under the size limit too, to be put back.
    if (!withinSizeLimit(st.st_size))
        throw Failure(kStreamWriteMessage);
    const int fd = file.get();
    const off_t size = bytes.size();
    const bool room = makeRoom(fd, st.st_size, bytes);
    bool written = room && writeAt(fd, bytes.constData(), qsizetype(std::min(size, st.st_size)), 0);
    written = written && (size >= st.st_size || g_calls.truncate(fd, size) == 0);
    written = written && flush(fd) && closeCopy(fd);
    if (!written) {
        restore(fd, kept, room);
        throw Failure(kStreamWriteMessage);
    }
}

// A write beyond the file size limit (ulimit -f) raises SIGXFSZ, which ends the program unless
// it is handled. Held back on this thread while it lives, and taken when raised meanwhile, it
// leaves the write failing with EFBIG, a failure like any other.
class SizeLimitSignalHeld
{
public:
    SizeLimitSignalHeld()
    {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &m_signal, &m_previous);
        sigset_t pending;
        sigemptyset(&pending);
        m_pendingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }
    SizeLimitSignalHeld(const SizeLimitSignalHeld &) = delete;
    SizeLimitSignalHeld &operator=(const SizeLimitSignalHeld &) = delete;
    ~SizeLimitSignalHeld()
    {
        // One raised before is not this save's to take.
        const timespec now {};
        if (!m_pendingBefore)
            while (sigtimedwait(&m_signal, nullptr, &now) == SIGXFSZ) { }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    sigset_t m_signal;
    sigset_t m_previous;
    bool m_pendingBefore = false;
};

void writeResolved(const QString &fileName, int folderFd, const QByteArray &name,
                   const QByteArray &bytes)
{
    struct stat old = {};
    const bool exists = ::fstatat(folderFd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // Only a regular file the user may write is replaced or rewritten: not a folder, a FIFO (a
    // write would wait for a reader), a device, a socket, nor a link that came after the walk.
    if (exists
        && (!S_ISREG(old.st_mode)
            || ::faccessat(folderFd, name.constData(), W_OK, AT_EACCESS) != 0))
        throw cannotCreate(fileName);
    if (!withinSizeLimit(bytes.size()))
        throw Failure(kStreamWriteMessage);

    // Only a refusal sends the picture into the old file itself: in place, a failure that
    // putting the old picture back meets too (a failing disk) loses it.
    auto refused = [] { return errno == EACCES || errno == EPERM; };
    QByteArray temporary;
    const int fd = createBeside(folderFd, name, exists ? 0600 : 0666, temporary);
    if (fd < 0) {
        if (!exists || !refused())
            throw cannotCreate(fileName);
        writeInPlace(fileName, folderFd, name, old, bytes);
        return;
    }
    if (exists && !takeOver(fd, old)) {
        ::close(fd);
        ::unlinkat(folderFd, temporary.constData(), 0);
        writeInPlace(fileName, folderFd, name, old, bytes);
        return;
    }
    if (!finish(fd, bytes)) {
        ::unlinkat(folderFd, temporary.constData(), 0);
        throw Failure(kStreamWriteMessage);
    }
    if (::renameat(folderFd, temporary.constData(), folderFd, name.constData()) != 0) {
        const bool inPlace = exists && refused();
        ::unlinkat(folderFd, temporary.constData(), 0);
        if (!inPlace)
            throw cannotCreate(fileName);
        writeInPlace(fileName, folderFd, name, old, bytes);
    }
}

} // namespace

FileCalls setFileCalls(FileCalls calls)
{
    const FileCalls previous = g_calls;
    g_calls = calls;
    return previous;
}

void writePictureFile(const QString &fileName, const QByteArray &bytes)
{
    // A link stays a link: the file it leads to is the one replaced.
    Descriptor folder;
    QByteArray name;
    if (!resolve(QFile::encodeName(fileName), folder, name))
        throw cannotCreate(fileName);
    const SizeLimitSignalHeld held;
    writeResolved(fileName, folder.get(), name, bytes);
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
        throw Failure(kStreamWriteMessage);
    }
    if (!file.commit())
        throw Failure(kStreamWriteMessage);
}

#endif

} // namespace vizozeda
