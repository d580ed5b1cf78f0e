// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_file_checks.h"

#include "failure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace picturetest {

// Gives picture file tests known bytes to write, a new folder per case, and ways to inspect the
// disk or run with fewer rights. prepare() comes before fresh() and reset(): it sets the mode that
// fresh() copies and the directory that reset() returns to. AsNobody changes the process's ids
// only while the object lives.
QByteArray newPicture()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(char('A' + i % 26));
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Describes a symbolic link itself, not its target.
struct stat statOf(const QString &path)
{
    struct stat st = {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QString failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const vizozeda::Failure &e) {
        return QString::fromStdString(e.message());
    }
    return kNoFailure;
}

bool dropCapabilities()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    // Version 3 splits each 64-bit set over two structs; all zeros clear the effective, permitted
    // and inheritable sets.
    __user_cap_data_struct data[2] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

AsNobody::AsNobody()
{
    if (geteuid() == 0) {
        // The group goes first, as changing it needs the rights that leaving uid 0 gives up; the
        // saved ids stay 0 so that the destructor can switch back.
        m_switched = setresgid(65534, 65534, 0) == 0 && setresuid(65534, 65534, 0) == 0;
        m_ok = m_switched;
    }
}

AsNobody::~AsNobody()
{
    if (m_switched) {
        [[maybe_unused]] const int a = setresuid(0, 0, 0);
        [[maybe_unused]] const int b = setresgid(0, 0, 0);
    }
}

bool CaseFolders::prepare()
{
    m_startDir = QDir::currentPath();
    // Others (nobody) may enter the folders the tests make.
    return m_root.isValid()
           && QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner
                                                           | QFile::ExeOwner | QFile::ReadOther
                                                           | QFile::ExeOther | QFile::ReadGroup
                                                           | QFile::ExeGroup);
}

QString CaseFolders::fresh()
{
    const QString dir = m_root.filePath(QString::number(++m_count));
    QDir().mkpath(dir);
    // The mode mkpath gives depends on the umask, so the root's 0755 is copied.
    QFile::setPermissions(dir, QFile::permissions(m_root.path()));
    QDir::setCurrent(dir);
    return dir;
}

void CaseFolders::reset()
{
    QDir::setCurrent(m_startDir);
    QDirIterator it(m_root.path(),
                    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        const struct stat st = statOf(it.filePath());
        // Gives the owner full access again, for example 0500 becomes 0700, so that the folder's
        // entries can be removed.
        if (st.st_uid == geteuid())
            chmod(path.constData(), (st.st_mode & 07777) | S_IRWXU);
    }
}

} // namespace picturetest
