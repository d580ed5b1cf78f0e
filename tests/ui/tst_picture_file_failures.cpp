// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's file where it cannot be written: a folder or a file the user may not write, a
// folder in the way, a file size limit, a full file system, a flush or a close that fails. The
// earlier file is left byte for byte as it was, and nothing else is left beside it.

#include "failure.h"
#include "picture_file.h"
#include "picture_file_checks.h"
#include "user_namespace.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vizozeda;
using namespace picturetest;

namespace {

// Writes with the size of files limited, so the write of the new picture fails. SIGXFSZ keeps
// its default action, which ends the process: the save must not let it through.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    bool m_set = false;
};

// Makes one of the file calls fail while it lives: the flush or the close with EIO, the
// flush with EINVAL as for a file that cannot be flushed, the cut to length with EIO, the
// reservation of space as on a file system that cannot reserve any.
class FailingCall
{
public:
    enum Call { Sync, Close, SyncUnsupported, Truncate, AllocateUnsupported, None };
    explicit FailingCall(Call call)
    {
        FileCalls calls = setFileCalls({});
        setFileCalls(calls);
        m_previous = calls;
        if (call == Sync)
            calls.sync = [](int) {
                errno = EIO;
                return -1;
            };
        else if (call == SyncUnsupported)
            calls.sync = [](int) {
                errno = EINVAL;
                return -1;
            };
        else if (call == Close)
            calls.close = [](int fd) {
                ::close(fd);
                errno = EIO;
                return -1;
            };
        else if (call == Truncate)
            calls.truncate = [](int, off_t) {
                errno = EIO;
                return -1;
            };
        else if (call == AllocateUnsupported)
            calls.allocate = [](int, off_t) { return int(EOPNOTSUPP); };
        setFileCalls(calls);
    }
    ~FailingCall() { setFileCalls(m_previous); }

private:
    FileCalls m_previous {};
};

// What a save in a sandbox left: its failure, the picture file's bytes and inode, the folder's
// entries; or why no sandbox could be had.
struct SandboxResult
{
    QString skipped;
    QString failure;
    QByteArray contents;
    bool sameInode = false;
    QStringList entries;
};

// Runs save in a child process, on a tmpfs mounted with options over dir (in a namespace of
// the child's own), after prepare has made the files there; prepare and save see that tmpfs as
// the current folder, and save runs without capabilities. The child is forked from this
// process, so its calls must not need other threads: the picture's bytes are made before.
SandboxResult inSandbox(const QString &dir, const QByteArray &options,
                        const std::function<void()> &prepare, const std::function<void()> &save)
{
    const testsupport::NamespaceResult child = testsupport::runInNamespace([&](QDataStream &out) {
        const QByteArray path = QFile::encodeName(dir);
        if (mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("cannot mount a tmpfs here: ")
                   + QString::fromLocal8Bit(std::strerror(errno));
        if (chdir(path.constData()) != 0)
            return QStringLiteral("cannot enter the tmpfs");
        prepare();
        const ino_t inode = statOf(kName).st_ino;
        const QString failure =
                dropCapabilities() ? failureOf(save) : QStringLiteral("(capabilities kept)");
        out << failure << readAll(kName) << (statOf(kName).st_ino == inode)
            << entries(QStringLiteral("."));
        return QString();
    });
    SandboxResult result;
    result.skipped = child.skipped;
    QDataStream in(child.output);
    in >> result.failure >> result.contents >> result.sameInode >> result.entries;
    if (!child.finished || (child.skipped.isEmpty() && in.status() != QDataStream::Ok))
        result.failure = QStringLiteral("(the sandbox failed)");
    return result;
}

} // namespace

class TestPictureFileFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void readOnlyDirectory();
    void readOnlyFile();
    void directoryInTheWay();
    void fileSizeLimit();
    void fullFilesystem_data();
    void fullFilesystem();
    void inPlaceBeyondTheFileSizeLimit();
    void failedFlushOrClose_data();
    void failedFlushOrClose();

private:
    const QByteArray m_picture = newPicture();
    picturetest::CaseFolders m_folders;
};

void TestPictureFileFailures::initTestCase()
{
    QVERIFY(m_folders.prepare());
}

void TestPictureFileFailures::cleanup()
{
    m_folders.reset();
}

void TestPictureFileFailures::readOnlyDirectory()
{
    const QString dir = m_folders.fresh();
    writeFile(kName, kEarlier);
    // Read-only for its owner too: a file the user may write would be written in place.
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0444) == 0);
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::ExeOther));
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok())
            QSKIP("cannot take the ids of nobody here");
        message = failureOf([&] { writePictureFile(kName, m_picture); });
    }
    QFile::setPermissions(dir, QFile::permissions(dir) | QFile::WriteOwner);
    QCOMPARE(message, QStringLiteral("Cannot create file Grafic0.wmf"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureFileFailures::readOnlyFile()
{
    const QString dir = m_folders.fresh();
    writeFile(kName, kEarlier);
    QVERIFY(QFile::setPermissions(kName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The folder is writable by all: only the file stands in the way.
    QVERIFY(chmod(QFile::encodeName(dir).constData(), 0777) == 0);
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok())
            QSKIP("cannot take the ids of nobody here");
        message = failureOf([&] { writePictureFile(kName, m_picture); });
    }
    QCOMPARE(message, QStringLiteral("Cannot create file Grafic0.wmf"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureFileFailures::directoryInTheWay()
{
    const QString dir = m_folders.fresh();
    QVERIFY(QDir().mkdir(kName));
    writeFile(kName + QStringLiteral("/inside"), kEarlier);
    QCOMPARE(failureOf([&] { writePictureFile(kName, m_picture); }),
             QStringLiteral("Cannot create file Grafic0.wmf"));
    QVERIFY(QFileInfo(kName).isDir());
    QCOMPARE(readAll(kName + QStringLiteral("/inside")), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureFileFailures::fileSizeLimit()
{
    const QString dir = m_folders.fresh();
    writeFile(kName, kEarlier);
    QString message;
    {
        FileSizeLimit limit(512); // below the picture's size
        QVERIFY(limit.isSet());
        message = failureOf([&] { writePictureFile(kName, m_picture); });
    }
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureFileFailures::fullFilesystem_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<int>("oldPages"); // the old file's length in 4 KiB pages, before the picture's
    QTest::addColumn<bool>("fill");
    QTest::addColumn<bool>("inPlace"); // the folder read-only, the file writable
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("message");
    const QString writeError = QStringLiteral("Stream write error");
    const int none = int(FailingCall::None);
    QTest::newRow("no space left")
            << QByteArray("size=64k,mode=0777") << -1 << true << false << none << writeError;
    // No new file can be made, and it is not refused: the old one is not written over either.
    QTest::newRow("no file left") << QByteArray("size=1m,nr_inodes=2,mode=0777") << -1 << false
                                  << false << none
                                  << QStringLiteral("Cannot create file Grafic0.wmf");
    // In place, the new picture longer than the old one: a full disk is found before the old
    // bytes are overwritten, whether or not the file system reserves space.
    QTest::newRow("in place, no space left")
            << QByteArray("size=64k,mode=0777") << -1 << true << true << none << writeError;
    QTest::newRow("in place, no space left, no reservation")
            << QByteArray("size=64k,mode=0777") << -1 << true << true
            << int(FailingCall::AllocateUnsupported) << writeError;
    // With room, longer or shorter than the old file, the file holds the picture alone.
    QTest::newRow("in place, longer") << QByteArray("size=1m,mode=0777") << -1 << false << true
                                      << none << QStringLiteral("(no failure)");
    QTest::newRow("in place, longer, no reservation")
            << QByteArray("size=1m,mode=0777") << -1 << false << true
            << int(FailingCall::AllocateUnsupported) << QStringLiteral("(no failure)");
    QTest::newRow("in place, shorter") << QByteArray("size=1m,mode=0777") << 2 << false << true
                                       << none << QStringLiteral("(no failure)");
    // A failure after the old bytes are overwritten is told, and the old picture put back.
    QTest::newRow("in place, the cut fails") << QByteArray("size=1m,mode=0777") << 2 << false
                                             << true << int(FailingCall::Truncate) << writeError;
}

// A tiny filesystem, filled up, in a namespace of a child's own, with the folder read-only
// where the picture is to be written in place. The old picture is shorter than the new one by
// a page at least (oldPages -1), or longer by oldPages pages.
void TestPictureFileFailures::fullFilesystem()
{
    QFETCH(QByteArray, options);
    QFETCH(int, oldPages);
    QFETCH(bool, fill);
    QFETCH(bool, inPlace);
    QFETCH(int, call);
    QFETCH(QString, message);
    // Bytes of four pictures' length: the file takes pages that the old one has not.
    const QByteArray picture = m_picture.repeated(4);
    constexpr int kPage = 4096;
    QVERIFY(picture.size() > 2 * kPage);
    QByteArray earlier;
    for (int i = 0; earlier.size()
                    < (oldPages < 0 ? picture.size() - kPage : picture.size() + oldPages * kPage);
         ++i)
        earlier.append(char('a' + i % 26));
    const QString dir = m_folders.fresh();
    QDir::setCurrent(m_folders.startDir());

    const SandboxResult result = inSandbox(
            dir, options,
            [&] {
                writeFile(kName, earlier);
                if (fill) {
                    QFile filler(QStringLiteral("filler"));
                    if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                        const QByteArray block(1024, 'x');
                        while (filler.write(block) == block.size()) { }
                    }
                }
                if (inPlace)
                    chmod(".", 0555);
            },
            [&] {
                FailingCall failing { FailingCall::Call(call) };
                writePictureFile(kName, picture);
            });
    if (!result.skipped.isEmpty())
        QSKIP(qPrintable(result.skipped));
    QCOMPARE(result.failure, message);
    QCOMPARE(result.contents, message == QStringLiteral("(no failure)") ? picture : earlier);
    QCOMPARE(result.sameInode, inPlace || message != QStringLiteral("(no failure)"));
    const QStringList expected =
            fill ? QStringList { kName, QStringLiteral("filler") } : QStringList { kName };
    QCOMPARE(result.entries, expected);
}

// The size limit is found before the old bytes are overwritten, as a full disk is.
void TestPictureFileFailures::inPlaceBeyondTheFileSizeLimit()
{
    const QByteArray picture = m_picture;
    const QByteArray earlier = picture.left(picture.size() / 2);
    const QString dir = m_folders.fresh();
    QDir::setCurrent(m_folders.startDir());
    const SandboxResult result = inSandbox(
            dir, "size=1m,mode=0777",
            [&] {
                writeFile(kName, earlier);
                chmod(".", 0555);
            },
            [&] {
                FileSizeLimit limit(rlim_t(earlier.size() + 1));
                if (limit.isSet())
                    writePictureFile(kName, picture);
            });
    if (!result.skipped.isEmpty())
        QSKIP(qPrintable(result.skipped));
    QCOMPARE(result.failure, QStringLiteral("Stream write error"));
    QCOMPARE(result.contents, earlier);
    QCOMPARE(result.entries, QStringList { kName });
}

void TestPictureFileFailures::failedFlushOrClose_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("fails");
    QTest::newRow("flush, replacing") << int(FailingCall::Sync) << false << true;
    QTest::newRow("close, replacing") << int(FailingCall::Close) << false << true;
    QTest::newRow("flush, in place") << int(FailingCall::Sync) << true << true;
    QTest::newRow("close, in place") << int(FailingCall::Close) << true << true;
    // Nothing to flush is no failure.
    QTest::newRow("no flush there") << int(FailingCall::SyncUnsupported) << false << false;
}

// The old picture stays when the new one may not be on disk: replaced only once the new one is,
// or put back where it was written in place.
void TestPictureFileFailures::failedFlushOrClose()
{
    QFETCH(int, call);
    QFETCH(bool, inPlace);
    QFETCH(bool, fails);
    const QString dir = m_folders.fresh();
    writeFile(kName, kEarlier);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0666) == 0);
    if (inPlace)
        QVERIFY(chmod(QFile::encodeName(dir).constData(), 0555) == 0);
    QString message;
    {
        std::optional<AsNobody> nobody;
        if (inPlace && !nobody.emplace().ok())
            QSKIP("cannot take the ids of nobody here");
        FailingCall failing { FailingCall::Call(call) };
        message = failureOf([&] { writePictureFile(kName, m_picture); });
    }
    QCOMPARE(message,
             fails ? QStringLiteral("Stream write error") : QStringLiteral("(no failure)"));
    QCOMPARE(readAll(kName), fails ? kEarlier : m_picture);
    QCOMPARE(entries(dir), QStringList { kName });
}

QTEST_GUILESS_MAIN(TestPictureFileFailures)
#include "tst_picture_file_failures.moc"
