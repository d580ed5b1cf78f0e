// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_namespace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

QString systemError(const char *what)
{
    return QString::fromUtf8(what) + QStringLiteral(": ")
           + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), std::size_t(text.size())) == text.size();
    return ::close(fd) == 0 && ok;
}

// Root keeps its ids and needs the mount namespace alone; another user becomes root of a user
// namespace, holding its own uid and gid only. Empty, or why not.
QString enterNamespaces()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return systemError("neither a mount nor a user namespace here");
        // The group map may be written only once setgroups() is refused.
        if (!writeText("/proc/self/setgroups", "deny")
            || !writeText("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !writeText("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return systemError("cannot map the user into a user namespace");
    }
    // Mounts made here must not reach the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError("cannot make the mounts private");
    return {};
}

QString becomeUser(const ChildUser &user)
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0
        || ::setresuid(user.uid, user.uid, user.uid) != 0)
        return systemError("cannot take the user's ids");
    // A change of ids makes the process undumpable, which gives its /proc files, the maps
    // among them, to root.
    if (::prctl(PR_SET_DUMPABLE, 1) != 0)
        return systemError("cannot keep the process's files its own");
    return {};
}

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

} // namespace

NamespaceResult runInNamespace(const std::function<QString(QDataStream &out)> &check,
                               std::optional<ChildUser> user, int timeoutSeconds)
{
    NamespaceResult result;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        result.skipped = systemError("no pipe");
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        result.skipped = systemError("cannot start a child");
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(unsigned(timeoutSeconds)); // a child that hangs ends
        QString skipped = user ? becomeUser(*user) : QString();
        if (skipped.isEmpty())
            skipped = enterNamespaces();
        QByteArray found;
        if (skipped.isEmpty()) {
            QDataStream out(&found, QIODevice::WriteOnly);
            skipped = check(out);
        }
        QByteArray report;
        QDataStream stream(&report, QIODevice::WriteOnly);
        stream << skipped << found;
        ::_exit(writeAll(channel[1], report) ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray in;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        in.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    QDataStream stream(in);
    stream >> result.skipped >> result.output;
    result.finished =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 && stream.status() == QDataStream::Ok;
    return result;
}

} // namespace testsupport
