// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's file replacing an earlier one: it keeps the permission bits and the owner, a
// new one follows the umask, and where no new file could be made or keep the owner it is
// written in place; a link stays a link and is followed as the kernel would follow it.

#include "failure.h"
#include "picture_file.h"
#include "picture_file_checks.h"
#include "user_namespace.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizozeda;
using namespace picturetest;

namespace {

// Where the links of a test lie. Direct: Grafic0.wmf in the folder leads to the file. Chain:
// the user's own Grafic0.wmf leads to a link in the folder, which leads to the file. Folder:
// the user's own Grafic0.wmf leads through a link to a folder, kept in the folder.
enum LinkLayout { Direct, Chain, Folder };

} // namespace

class TestPictureFileReplacing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void replacingKeepsThePermissionBits_data();
    void replacingKeepsThePermissionBits();
    void aNewFileFollowsTheUmask();
    void replacingKeepsTheOwner();
    void inPlaceWhereNoNewFileCanBeMade();
    void inPlaceWhereTheOwnerCannotBeKept();
    void aLinkStaysALink();
    void linksFollowedAsTheKernelWould_data();
    void linksFollowedAsTheKernelWould();

private:
    const QByteArray m_picture = newPicture();
    picturetest::CaseFolders m_folders;
};

void TestPictureFileReplacing::initTestCase()
{
    QVERIFY(m_folders.prepare());
}

void TestPictureFileReplacing::cleanup()
{
    m_folders.reset();
}

void TestPictureFileReplacing::replacingKeepsThePermissionBits_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("0644") << 0644 << 0644;
    QTest::newRow("0600") << 0600 << 0600;
    QTest::newRow("0640") << 0640 << 0640;
    QTest::newRow("0666") << 0666 << 0666;
    QTest::newRow("0755") << 0755 << 0755;
    // Only root may write a read-only file, and replaces it read-only: the user's own file
    // is root's in a user namespace, which root takes as a user would.
    QTest::newRow("0444 as root") << 0444 << 0444;
    QTest::newRow("0444 as the root of a user namespace") << 0444 << 0444;
    // The set-id and sticky bits stay behind: they mean nothing on a picture.
    QTest::newRow("06755") << 06755 << 0755;
    QTest::newRow("01644") << 01644 << 0644;
}

void TestPictureFileReplacing::replacingKeepsThePermissionBits()
{
    QFETCH(int, before);
    QFETCH(int, after);
    const QString dir = m_folders.fresh();
    const QByteArray picture = m_picture;
    const auto replace = [&](QDataStream &out) {
        writeFile(kName, kEarlier);
        if (chmod(QFile::encodeName(kName).constData(), mode_t(before)) != 0)
            return QStringLiteral("cannot change the file's mode");
        const ino_t inode = statOf(kName).st_ino;
        const QString failure = failureOf([&] { writePictureFile(kName, picture); });
        const struct stat st = statOf(kName);
        out << failure << int(st.st_mode & 07777) << (st.st_ino != inode) << readAll(kName)
            << entries(QStringLiteral("."));
        return QString();
    };
    const bool userNamespace = QByteArray(QTest::currentDataTag()).contains("namespace");
    std::optional<testsupport::ChildUser> user;
    if (userNamespace && geteuid() == 0) {
        user = testsupport::ChildUser { 65534, 65534 };
        QVERIFY(chown(QFile::encodeName(dir).constData(), user->uid, user->gid) == 0);
    }
    QByteArray found;
    if (userNamespace || (!(before & 0200) && geteuid() != 0)) {
        const testsupport::NamespaceResult child = testsupport::runInNamespace(replace, user);
        if (!child.skipped.isEmpty())
            QSKIP(qPrintable(child.skipped));
        QVERIFY(child.finished);
        found = child.output;
    } else {
        QDataStream out(&found, QIODevice::WriteOnly);
        QCOMPARE(replace(out), QString());
    }
    QString failure;
    int mode = 0;
    bool replaced = false;
    QByteArray contents;
    QStringList left;
    QDataStream in(found);
    in >> failure >> mode >> replaced >> contents >> left;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(failure, QStringLiteral("(no failure)"));
    QCOMPARE(mode, after);
    QVERIFY(replaced); // not written over
    QCOMPARE(contents, picture);
    QCOMPARE(left, QStringList { kName });
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureFileReplacing::aNewFileFollowsTheUmask()
{
    m_folders.fresh();
    const mode_t previous = umask(027);
    writePictureFile(kName, m_picture);
    umask(previous);
    QCOMPARE(int(statOf(kName).st_mode & 07777), 0640);
}

void TestPictureFileReplacing::replacingKeepsTheOwner()
{
    if (geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
    m_folders.fresh();
    writeFile(kName, kEarlier);
    QVERIFY(chown(QFile::encodeName(kName).constData(), 65534, 65534) == 0);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0640) == 0);
    writePictureFile(kName, m_picture);
    const struct stat st = statOf(kName);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(readAll(kName), m_picture);
}

// A file the user may write in a folder the user may not: written in place.
void TestPictureFileReplacing::inPlaceWhereNoNewFileCanBeMade()
{
    const QString dir = m_folders.fresh();
    writeFile(kName, kEarlier);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0666) == 0);
    QVERIFY(chmod(QFile::encodeName(dir).constData(), 0555) == 0);
    const ino_t inode = statOf(kName).st_ino;
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok())
            QSKIP("cannot take the ids of nobody here");
        message = failureOf([&] { writePictureFile(kName, m_picture); });
    }
    QCOMPARE(message, QStringLiteral("(no failure)"));
    QCOMPARE(statOf(kName).st_ino, inode);
    QCOMPARE(readAll(kName), m_picture);
    QCOMPARE(entries(dir), QStringList { kName });
}

// Another user's file that nobody may write, in a folder all may write: a new file would be
// nobody's, so the file is written in place and stays its owner's.
void TestPictureFileReplacing::inPlaceWhereTheOwnerCannotBeKept()
{
    if (geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
    const QString dir = m_folders.fresh();
    writeFile(kName, kEarlier);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0666) == 0);
    QVERIFY(chmod(QFile::encodeName(dir).constData(), 0777) == 0);
    const struct stat before = statOf(kName);
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok() || geteuid() == before.st_uid)
            QSKIP("cannot take the ids of another user here");
        message = failureOf([&] { writePictureFile(kName, m_picture); });
    }
    QCOMPARE(message, QStringLiteral("(no failure)"));
    const struct stat after = statOf(kName);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(readAll(kName), m_picture);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureFileReplacing::aLinkStaysALink()
{
    const QString dir = m_folders.fresh();
    const QString target = QStringLiteral("kept.wmf");
    writeFile(target, kEarlier);
    QVERIFY(QFile::link(target, kName));
    writePictureFile(kName, m_picture);
    QVERIFY(QFileInfo(kName).isSymLink());
    QCOMPARE(readAll(target), m_picture);
    QCOMPARE(entries(dir), (QStringList { kName, target }));
}

void TestPictureFileReplacing::linksFollowedAsTheKernelWould_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOthers"); // the folder is another user's
    QTest::addColumn<bool>("linkOthers"); // the link in it is another user's
    QTest::addColumn<bool>("followed");
    QTest::newRow("another's link, sticky folder all may write")
            << int(Direct) << 01777 << false << true << false;
    QTest::newRow("own link, sticky folder all may write")
            << int(Direct) << 01777 << false << false << true;
    QTest::newRow("the folder owner's link") << int(Direct) << 01777 << true << true << true;
    QTest::newRow("another's link, folder not sticky")
            << int(Direct) << 0777 << false << true << true;
    QTest::newRow("another's link, sticky folder not all may write")
            << int(Direct) << 01775 << false << true << true;
    QTest::newRow("own link to another's link") << int(Chain) << 01777 << false << true << false;
    QTest::newRow("own link to an own link") << int(Chain) << 01777 << false << false << true;
    QTest::newRow("own link through another's folder link")
            << int(Folder) << 01777 << false << true << false;
}

// Links in a sticky folder that all may write (as the shared temporary folder) that another
// user made are not followed; all others are, and the file they lead to is replaced.
void TestPictureFileReplacing::linksFollowedAsTheKernelWould()
{
    QFETCH(int, layout);
    QFETCH(int, folderMode);
    QFETCH(bool, folderOthers);
    QFETCH(bool, linkOthers);
    QFETCH(bool, followed);
    if ((folderOthers || linkOthers) && geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
    const QString dir = m_folders.fresh();
    const auto give = [](const QString &path) {
        return lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
    };
    QVERIFY(QDir().mkdir(QStringLiteral("box")) && QDir().mkdir(QStringLiteral("plain"))
            && QDir().mkdir(QStringLiteral("real")));
    QString target = QStringLiteral("secret.wmf");
    QString start = QStringLiteral("plain");
    if (layout == Direct) {
        start = QStringLiteral("box");
        QVERIFY(QFile::link(QStringLiteral("../secret.wmf"), QStringLiteral("box/") + kName));
        QVERIFY(!linkOthers || give(QStringLiteral("box/") + kName));
    } else if (layout == Chain) {
        QVERIFY(QFile::link(QStringLiteral("../box/x.wmf"), QStringLiteral("plain/") + kName));
        QVERIFY(QFile::link(QStringLiteral("../secret.wmf"), QStringLiteral("box/x.wmf")));
        QVERIFY(!linkOthers || give(QStringLiteral("box/x.wmf")));
    } else {
        target = QStringLiteral("real/secret.wmf");
        QVERIFY(QFile::link(QStringLiteral("../box/sub/secret.wmf"),
                            QStringLiteral("plain/") + kName));
        QVERIFY(QFile::link(QStringLiteral("../real"), QStringLiteral("box/sub")));
        QVERIFY(!linkOthers || give(QStringLiteral("box/sub")));
    }
    writeFile(target, kEarlier);
    QVERIFY(chmod(QFile::encodeName(target).constData(), 0600) == 0);
    QVERIFY(!folderOthers || give(QStringLiteral("box")));
    QVERIFY(chmod("box", mode_t(folderMode)) == 0);
    const QStringList boxBefore = entries(QStringLiteral("box"));

    QDir::setCurrent(start);
    const QString failure = failureOf([&] { writePictureFile(kName, m_picture); });
    QVERIFY(QFileInfo(kName).isSymLink());
    QDir::setCurrent(dir);
    if (followed) {
        QCOMPARE(failure, QStringLiteral("(no failure)"));
        QCOMPARE(readAll(target), m_picture);
    } else {
        QCOMPARE(failure, QStringLiteral("Cannot create file Grafic0.wmf"));
        QCOMPARE(readAll(target), kEarlier);
        QCOMPARE(int(statOf(target).st_mode & 07777), 0600);
        QCOMPARE(entries(QStringLiteral("real")),
                 layout == Folder ? QStringList { QStringLiteral("secret.wmf") } : QStringList {});
    }
    QCOMPARE(entries(QStringLiteral("box")), boxBefore);
    QStringList top { QStringLiteral("box"), QStringLiteral("plain"), QStringLiteral("real") };
    if (layout != Folder)
        top.append(QStringLiteral("secret.wmf"));
    QCOMPARE(entries(dir), top);
}

QTEST_GUILESS_MAIN(TestPictureFileReplacing)
#include "tst_picture_file_replacing.moc"
