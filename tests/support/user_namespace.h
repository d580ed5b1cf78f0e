// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that need root, another user or mounts of their own, made by an ordinary user too.
//
// runInNamespace() runs a check in a child process with a mount namespace of its own, so that
// what it mounts and how it changes its ids are seen by nobody else and end with it. Root gets
// the mount namespace alone and stays the real root; any other user gets it inside a user
// namespace whose root is that user, with the user's own uid and gid mapped and nothing else:
// the user's files are root's there, and every other file belongs to the overflow id (nobody),
// so no file of another user can be made. rerunAsNamespaceRoot() makes them where the user has
// subordinate ids.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace testsupport {

struct NamespaceResult
{
    // Why no namespace could be had, or why the check could not be made in it; empty when it
    // was made.
    QString skipped;
    // What the check wrote.
    QByteArray output;
    // The child ended normally after sending its report.
    bool finished = false;
};

// An ordinary user that root becomes in the child before it enters the namespaces (real,
// effective and saved ids, no supplementary groups), so that a test run as root takes the way
// the user's run takes.
struct ChildUser
{
    uid_t uid;
    gid_t gid;
};

// Forks; the child enters the namespaces, makes every mount private and calls check, which
// returns a reason to skip (empty when it made its check) and writes what it found to out;
// the parent waits for the child, which ends after timeoutSeconds at the latest. The child is
// a copy of this process with one thread: check must not wait on the others (no event loop,
// no fonts loaded for the first time). A user is taken only by root.
NamespaceResult runInNamespace(const std::function<QString(QDataStream &out)> &check,
                               std::optional<ChildUser> user = {}, int timeoutSeconds = 60);

// Runs the current test function and row again, in a new process of this program that is the
// root of a user namespace of its own holding, beside the user's own id (its root), the user's
// subordinate ids (from 1 on, as /etc/subuid and /etc/subgid grant them, mapped by newuidmap
// and newgidmap): there, the checks that give files to another user run as they do for root.
// The test passes, fails or skips as that run does, and skips saying why where no such
// namespace can be had. The caller returns right after it.
void rerunAsNamespaceRoot(int timeoutSeconds = 120);

} // namespace testsupport
