// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_namespace.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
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

// The text goes out in one write because the kernel takes an id map in a single write only; a
// short count is therefore a failure and is not continued.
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
    // The ids are read before unshare(): inside a new user namespace without a map they would read
    // as the overflow id, and the maps below would name the wrong user.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root whose mount namespace is refused falls through to the user namespace too.
    if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
        // Each map line is "inside outside length": for uid 1000 it is "0 1000 1", so id 0 inside
        // stands for 1000 outside and no other id is mapped.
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
    // The order matters: groups and gid go first, since giving up uid 0 also gives up the right to
    // change them. Real, effective and saved ids are all set, so none is left to switch back to.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0
        || ::setresuid(user.uid, user.uid, user.uid) != 0)
        return systemError("cannot take the user's ids");
    // A change of ids makes the process undumpable, which gives its /proc files, the maps
    // among them, to root.
    if (::prctl(PR_SET_DUMPABLE, 1) != 0)
        return systemError("cannot keep the process's files its own");
    return {};
}

// A pipe may take fewer bytes than offered, so the loop goes on from where the last write stopped.
// An interrupted write is repeated; any other failure ends it with false.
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

// Forks a child that enters the namespaces, runs check there and sends its skip reason and output
// back through a pipe as one QDataStream report. The calling process stays in its own namespaces
// with its own ids.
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
        // The ids change before the namespaces are entered, so enterNamespaces() sees the new user
        // and, for a uid other than 0, makes a user namespace owned by it.
        QString skipped = user ? becomeUser(*user) : QString();
        if (skipped.isEmpty())
            skipped = enterNamespaces();
        QByteArray found;
        // check writes into a buffer of its own because its skip reason, which goes first in the
        // report, is known only when it returns.
        if (skipped.isEmpty()) {
            QDataStream out(&found, QIODevice::WriteOnly);
            skipped = check(out);
        }
        QByteArray report;
        QDataStream stream(&report, QIODevice::WriteOnly);
        // The parent reads these two in the same order. The child then leaves through _exit(),
        // which runs none of the exit handlers and flushes none of the stdio buffers copied from
        // the parent.
        stream << skipped << found;
        ::_exit(writeAll(channel[1], report) ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray in;
    char buffer[4096];
    // The report is read to its end before waitpid(): a child with more to say than the pipe holds
    // would block in write and never exit. The end comes only because the parent has closed its
    // own writing end.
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
    // A child ended by its alarm or by a crash fails the exit checks, and a report cut short fails
    // the stream check.
    result.finished =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 && stream.status() == QDataStream::Ok;
    return result;
}

namespace {

// The first range of at least count subordinate ids that file grants the user (by name or
// number): its start, or -1.
qint64 subordinateStart(const char *file, const QByteArray &name, qint64 id, qint64 count)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    while (!f.atEnd()) {
        // A line is "user:start:count": "user:100000:65536" gives 100000 when count is 65536,
        // while a smaller grant is passed over and the search goes on.
        const QList<QByteArray> fields = f.readLine().trimmed().split(':');
        if (fields.size() != 3 || (fields[0] != name && fields[0] != QByteArray::number(id)))
            continue;
        bool startOk = false;
        bool countOk = false;
        const qint64 start = fields[1].toLongLong(&startOk);
        if (startOk && fields[2].toLongLong(&countOk) >= count && countOk)
            return start;
    }
    return -1;
}

// Runs a map tool on the child pid: empty, or why it failed.
QString runMapTool(const QString &tool, const QStringList &arguments)
{
    QProcess run;
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(tool, arguments);
    // False both when the tool cannot be started and when it runs longer than 30 s; errorString()
    // tells which.
    if (!run.waitForFinished(30000))
        return tool + QStringLiteral(" does not run here: ") + run.errorString();
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return tool + QStringLiteral(" refused: ")
               + QString::fromLocal8Bit(run.readAllStandardError()).trimmed();
    return {};
}

// Reads fd to its end, for seconds at most; false when the time ran out.
bool readToEnd(int fd, QByteArray &into, int seconds)
{
    // One deadline covers the whole loop and is not renewed by each read.
    QDeadlineTimer deadline(std::chrono::seconds { seconds });
    char buffer[4096];
    for (;;) {
        pollfd p { fd, POLLIN, 0 };
        // Waits at most a second at a time; after a timeout or an interrupted poll the deadline is
        // checked below.
        const int ready = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 1000)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return true;
            into.append(buffer, n);
        } else if (deadline.hasExpired()) {
            return false;
        }
    }
}

// What the rerun reports of the current test row with kind ("PASS", "SKIP"): the rest of the
// line (a reason), or nothing where it reports no such thing.
std::optional<QString> reported(const QString &output, const QString &kind)
{
    // For function f and data tag x this is "::f(x)", and without a tag "::f()", as the plain text
    // log writes it after the class name.
    const QString row = QStringLiteral("::") + QString::fromLatin1(QTest::currentTestFunction())
                        + QLatin1Char('(') + QString::fromUtf8(QTest::currentDataTag())
                        + QLatin1Char(')');
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(row);
        // A line with nothing after the row gives an empty string, which still counts as reported,
        // unlike nullopt.
        if (line.startsWith(kind) && at >= 0)
            return line.mid(at + row.size()).trimmed();
    }
    return std::nullopt;
}

} // namespace

// Runs the current test row again in a child process that is root of a user namespace with a full
// range of ids, then turns the child's result into this row's skip, pass or failure. The child
// unshares and waits, the parent has the map tools write its id maps, and only then does the child
// exec the test program.
void rerunAsNamespaceRoot(int timeoutSeconds)
{
    const qint64 count = 65536; // nobody (65534) among them
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const passwd *entry = ::getpwuid(uid);
    const QByteArray name = entry ? QByteArray(entry->pw_name) : QByteArray::number(uid);
    const qint64 uidStart = subordinateStart("/etc/subuid", name, uid, count);
    const qint64 gidStart = subordinateStart("/etc/subgid", name, gid, count);
    if (uidStart < 0 || gidStart < 0)
        QSKIP("needs another user's ids: only root has them, or a user granted 65536 "
              "subordinate ids in /etc/subuid and /etc/subgid");
    const QString newuidmap = QStandardPaths::findExecutable(QStringLiteral("newuidmap"));
    const QString newgidmap = QStandardPaths::findExecutable(QStringLiteral("newgidmap"));
    if (newuidmap.isEmpty() || newgidmap.isEmpty())
        QSKIP("needs another user's ids: newuidmap and newgidmap (package uidmap) map them");

    // Everything the child needs is made before the fork: between it and exec, the child
    // only makes system calls.
    QByteArray program(4096, '\0');
    // readlink() adds no terminator, so one byte is kept back for it.
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size() - 1);
    QVERIFY(length > 0);
    program.truncate(length);
    // "function:tag" as an argument makes the test program run this row alone.
    QByteArray row = QTest::currentTestFunction();
    if (QTest::currentDataTag())
        row += ':' + QByteArray(QTest::currentDataTag());
    // Plain text on standard output, the form that reported() searches.
    QByteArray format = "-,txt";
    char *const arguments[] = { program.data(), row.data(), const_cast<char *>("-o"), format.data(),
                                nullptr };
    // ready tells the parent that the child has unshared, go tells the child whether its ids are
    // mapped, and output carries what the rerun prints.
    int ready[2];
    int go[2];
    int output[2];
    QVERIFY(::pipe2(ready, O_CLOEXEC) == 0 && ::pipe2(go, O_CLOEXEC) == 0
            && ::pipe2(output, O_CLOEXEC) == 0);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(nothing, 0);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        // The namespace must exist before the map tools can write its maps, so the child reports
        // here and then blocks on go. The exec has to wait for the maps: a process that is not uid
        // 0 in its namespace loses its capabilities on exec.
        const char entered = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 'y' : 'n';
        char answer = 'x';
        if (::write(ready[1], &entered, 1) == 1 && entered == 'y' && ::read(go[0], &answer, 1) == 1
            && answer == 'g')
            ::execv(arguments[0], arguments);
        ::_exit(127);
    }
    ::close(nothing);
    ::close(ready[1]);
    ::close(go[0]);
    ::close(output[1]);
    QString skipped;
    char entered = 'n';
    if (child < 0)
        skipped = systemError("cannot start a child");
    else if (::read(ready[0], &entered, 1) != 1 || entered != 'y')
        skipped = QStringLiteral("no user namespace here");
    if (skipped.isEmpty()) {
        const QString pid = QString::number(child);
        // Two ranges: 0 inside is the user itself, and 1 to 65536 are the subordinate ids. With
        // uidStart 100000, id 1 is 100000 outside and nobody, 65534, is 165533.
        skipped = runMapTool(newuidmap, { pid, QStringLiteral("0"), QString::number(uid),
                                          QStringLiteral("1"), QStringLiteral("1"),
                                          QString::number(uidStart), QString::number(count) });
        if (skipped.isEmpty())
            skipped = runMapTool(newgidmap, { pid, QStringLiteral("0"), QString::number(gid),
                                              QStringLiteral("1"), QStringLiteral("1"),
                                              QString::number(gidStart), QString::number(count) });
    }
    // On anything but 'g' the child exits with 127 without running the test.
    const char answer = skipped.isEmpty() ? 'g' : 'x';
    [[maybe_unused]] const ssize_t sent = ::write(go[1], &answer, 1);
    ::close(go[1]);
    ::close(ready[0]);
    QByteArray report;
    // The output is drained before the wait, so the child cannot block on a full pipe.
    const bool inTime = child < 0 || readToEnd(output[0], report, timeoutSeconds);
    ::close(output[0]);
    int status = 0;
    if (child > 0) {
        // Killed first, or the wait below would last as long as the hung child.
        if (!inTime)
            ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }
    // QSKIP returns from this function, so it comes after the pipes are closed and the child is
    // reaped.
    if (!skipped.isEmpty())
        QSKIP(qPrintable(skipped));
    const QString text = QString::fromUtf8(report);
    if (const auto skip = reported(text, QStringLiteral("SKIP   :")))
        QSKIP(qPrintable(QStringLiteral("as the root of a user namespace: ") + *skip));
    // Exit code 0 alone is not enough: the row's own PASS line must be there too, so a run that
    // never reached the row does not count as passed.
    const bool passed = inTime && WIFEXITED(status) && WEXITSTATUS(status) == 0
                        && reported(text, QStringLiteral("PASS   :"));
    if (!passed)
        std::fputs(report.constData(), stdout);
    QVERIFY2(passed, inTime ? "failed as the root of a user namespace (its output is above)"
                            : "timed out as the root of a user namespace (its output is above)");
}

} // namespace testsupport
