// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the picture's file share: the name and bytes written, files read and
// written, a folder's entries, a failure as its message, an ordinary user's rights, and the
// numbered folders the cases run in.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace picturetest {

inline const QString kName = QStringLiteral("Grafic0.wmf");
inline const QString kNoFailure = QStringLiteral("(no failure)");
// What stands at the name before a save.
inline const QByteArray kEarlier = "an earlier picture of this name\n";

// A picture's length of bytes; the file layer does not look into them.
QByteArray newPicture();

// The file's bytes; empty where it cannot be read.
QByteArray readAll(const QString &path);
// Fails the test where the file cannot be written whole.
void writeFile(const QString &path, const QByteArray &bytes);
// Every entry of the folder but . and .., hidden ones too, by name.
QStringList entries(const QString &dir);
// The entry itself, not where a link leads; all zero where there is none.
struct stat statOf(const QString &path);
// The message of the Failure f throws, or kNoFailure.
QString failureOf(const std::function<void()> &f);

// Gives up every capability: root, in a namespace or not, is then held to the permission bits
// as the user is.
bool dropCapabilities();

// Root passes every permission check; for the checks to bite, a save runs as nobody, real and
// effective ids both (access() looks at the real one), and then back: the saved set-user-ID
// stays root. Any other user stays itself.
class AsNobody
{
public:
    AsNobody();
    ~AsNobody();
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_switched = false;
    bool m_ok = true;
};

// The cases' folders, numbered, in a temporary folder that others (nobody) may enter.
class CaseFolders
{
public:
    // Makes the temporary folder; false where it cannot.
    bool prepare();
    // A new empty folder, made current: the picture's name has no directory part.
    QString fresh();
    // Back to the folder the test started in, each case's folder writable again by its owner:
    // one left read-only could not be removed at the end by a user other than root.
    void reset();
    const QString &startDir() const { return m_startDir; }

private:
    QTemporaryDir m_root;
    QString m_startDir;
    int m_count = 0;
};

} // namespace picturetest
