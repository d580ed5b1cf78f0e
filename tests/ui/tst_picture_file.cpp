// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's file against names that hold no picture: a FIFO, a device or a socket, at the
// name or behind a link, is neither replaced nor written and never waited for; a file size
// limit leaves the old picture whole. Each case runs in a tmpfs of a child's own mount
// namespace: as root, or for an ordinary user as the root of a user namespace.

#include "picture_file.h"
#include "picture_file_checks.h"
#include "user_namespace.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vizozeda;
using picturetest::dropCapabilities;
using picturetest::failureOf;
using picturetest::kName;
using picturetest::kNoFailure;
using picturetest::newPicture;

namespace {

// What the name holds, or the link there leads to.
enum class Node { Fifo, Null, Full, NoDriver, Socket, Picture, Huge };
// The node at the name itself; behind a link to the folder "nodes" beside it; behind a link
// to the system's own /dev/null or /dev/full.
enum class Place { AtName, Linked, System };
// Root with its capabilities; or an ordinary user: nobody where the test runs as root, the user
// itself, without capabilities, where it runs as the user.
enum class Saver { Root, User };

QByteArray oldPicture()
{
    return QByteArray("an older, longer picture\n").repeated(200);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QString describe(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (lstat(name.constData(), &st) != 0)
        return QStringLiteral("missing");
    const QString head = QStringLiteral("%1 %2 ").arg(st.st_mode, 0, 8).arg(st.st_ino);
    if (S_ISREG(st.st_mode))
        return head + QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1).toHex();
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return head + QStringLiteral("%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    if (S_ISLNK(st.st_mode))
        return head + QFile::symLinkTarget(path);
    return head;
}

// Every entry of the current folder and of its folder "nodes", and where each link leads.
QMap<QString, QString> snapshot()
{
    QMap<QString, QString> found;
    for (const QString &folder : { QStringLiteral("."), QStringLiteral("nodes") }) {
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                         | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            found.insert(path, describe(path));
            if (QFileInfo(path).isSymLink())
                found.insert(path + QStringLiteral(" leads to"),
                             describe(QFileInfo(path).symLinkTarget()));
        }
    }
    return found;
}

QString systemError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ")
           + QString::fromLocal8Bit(std::strerror(errno));
}

// Makes node at path, for all to read and write; or says why it cannot.
QString make(Node node, const QByteArray &path)
{
    int made = 0;
    switch (node) {
    case Node::Fifo:
        made = mkfifo(path.constData(), 0666);
        break;
    case Node::Null:
    case Node::Full:
        made = mknod(path.constData(), S_IFCHR | 0666, makedev(1, node == Node::Null ? 3 : 7));
        if (made != 0 && errno == EPERM)
            return QStringLiteral("only root makes device nodes");
        break;
    case Node::NoDriver:
        // A device number without a driver, which a user namespace may make too.
        made = mknod(path.constData(), S_IFCHR | 0666, makedev(0, 0));
        break;
    case Node::Socket: {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        made = bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        close(fd);
        break;
    }
    case Node::Picture: {
        QFile f(QFile::decodeName(path));
        const QByteArray old = oldPicture();
        made = f.open(QIODevice::WriteOnly) && f.write(old) == old.size() ? 0 : -1;
        break;
    }
    case Node::Huge: {
        // Sparse: beyond what the save keeps of an old picture to put it back.
        QFile f(QFile::decodeName(path));
        made = f.open(QIODevice::WriteOnly) && f.resize(64 * 1024 * 1024 + 1) ? 0 : -1;
        break;
    }
    }
    // Past the umask.
    if (made == 0)
        made = chmod(path.constData(), 0666);
    return made == 0 ? QString() : systemError("cannot make the node");
}

QString becomeUser(bool realRoot)
{
    if (!realRoot)
        return dropCapabilities() ? QString() : systemError("cannot drop the capabilities");
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0
        || setresuid(65534, 65534, 65534) != 0)
        return systemError("cannot take the ids of nobody");
    return {};
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileTargets_data();
    void hostileTargets();

private:
    QTemporaryDir m_root;
    int m_cases = 0;
};

void TestPictureFile::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Nobody must reach the tmpfs mounted below.
    QVERIFY(QFile::setPermissions(m_root.path(), QFile::permissions(m_root.path()) | QFile::ExeOther
                                                         | QFile::ExeGroup));
}

void TestPictureFile::hostileTargets_data()
{
    QTest::addColumn<Node>("node");
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("folderMode"); // of the folder and of "nodes"
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<qint64>("sizeLimit"); // bytes, 0 for none
    QTest::addColumn<QString>("message");

    const QString refused = QStringLiteral("Cannot create file Grafic0.wmf");
    const QString writeError = QStringLiteral("Stream write error");
    // Root would replace the node by a new file. A user writes in place where the folder
    // refuses a new file, or a new file could not keep the owner (another's node in a sticky
    // folder all may write): there a FIFO without a reader would hold the save for ever and a
    // device would take the picture.
    QTest::newRow("FIFO, as root")
            << Node::Fifo << Place::AtName << 0777 << Saver::Root << qint64(0) << refused;
    QTest::newRow("FIFO, read-only folder")
            << Node::Fifo << Place::AtName << 0555 << Saver::User << qint64(0) << refused;
    QTest::newRow("FIFO, sticky folder all may write")
            << Node::Fifo << Place::AtName << 01777 << Saver::User << qint64(0) << refused;
    QTest::newRow("link to a FIFO, as root")
            << Node::Fifo << Place::Linked << 0777 << Saver::Root << qint64(0) << refused;
    QTest::newRow("link to a FIFO, read-only folder")
            << Node::Fifo << Place::Linked << 0555 << Saver::User << qint64(0) << refused;
    QTest::newRow("device, as root")
            << Node::Null << Place::AtName << 0777 << Saver::Root << qint64(0) << refused;
    QTest::newRow("device, read-only folder")
            << Node::Null << Place::AtName << 0555 << Saver::User << qint64(0) << refused;
    QTest::newRow("link to a device, as root")
            << Node::Full << Place::Linked << 0777 << Saver::Root << qint64(0) << refused;
    QTest::newRow("device without a driver, as root")
            << Node::NoDriver << Place::AtName << 0777 << Saver::Root << qint64(0) << refused;
    QTest::newRow("link to /dev/null")
            << Node::Null << Place::System << 0777 << Saver::User << qint64(0) << refused;
    QTest::newRow("link to /dev/full")
            << Node::Full << Place::System << 0777 << Saver::User << qint64(0) << refused;
    QTest::newRow("socket, as root")
            << Node::Socket << Place::AtName << 0777 << Saver::Root << qint64(0) << refused;
    QTest::newRow("socket, read-only folder")
            << Node::Socket << Place::AtName << 0555 << Saver::User << qint64(0) << refused;
    QTest::newRow("link to a socket, as root")
            << Node::Socket << Place::Linked << 0777 << Saver::Root << qint64(0) << refused;

    // A file size limit, the old picture longer than the new one: no byte of it is lost. In
    // place, the old picture too must fit, to be put back if a later step fails.
    const qint64 newLength = newPicture().size();
    const qint64 oldLength = oldPicture().size();
    QTest::newRow("size limit below the new picture, replacing")
            << Node::Picture << Place::AtName << 0777 << Saver::Root << newLength - 1 << writeError;
    QTest::newRow("size limit below the new picture, in place")
            << Node::Picture << Place::AtName << 0555 << Saver::User << newLength - 1 << writeError;
    QTest::newRow("size limit below the old picture, in place")
            << Node::Picture << Place::AtName << 0555 << Saver::User << oldLength - 1 << writeError;
    QTest::newRow("size limit the old picture's length, in place")
            << Node::Picture << Place::AtName << 0555 << Saver::User << oldLength << kNoFailure;
    QTest::newRow("huge file, in place")
            << Node::Huge << Place::AtName << 0555 << Saver::User << qint64(0) << refused;
}

void TestPictureFile::hostileTargets()
{
    QFETCH(Node, node);
    QFETCH(Place, place);
    QFETCH(int, folderMode);
    QFETCH(Saver, saver);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, message);
    const QByteArray picture = newPicture();
    QVERIFY(oldPicture().size() > picture.size());
    const QString dir = m_root.filePath(QString::number(++m_cases));
    QVERIFY(QDir().mkpath(dir));
    const bool realRoot = geteuid() == 0;

    const auto check = [&](QDataStream &out) {
        if (mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=1m,mode=0777")
            != 0)
            return systemError("cannot mount a tmpfs here");
        if (chdir(QFile::encodeName(dir).constData()) != 0)
            return systemError("cannot enter the tmpfs");
        QByteArray at = QFile::encodeName(kName);
        if (place == Place::System) {
            at = node == Node::Null ? "/dev/null" : "/dev/full";
        } else if (place == Place::Linked) {
            at = "nodes/node";
            if (mkdir("nodes", 0777) != 0)
                return systemError("cannot make the folder of nodes");
        }
        if (place != Place::System) {
            const QString unmade = make(node, at);
            if (!unmade.isEmpty())
                return unmade;
        }
        if (place != Place::AtName && symlink(at.constData(), "Grafic0.wmf") != 0)
            return systemError("cannot make the link");
        if (chmod(".", mode_t(folderMode)) != 0
            || (place == Place::Linked && chmod("nodes", mode_t(folderMode)) != 0))
            return systemError("cannot set the folder's mode");
        if (saver == Saver::User) {
            const QString kept = becomeUser(realRoot);
            if (!kept.isEmpty())
                return kept;
        }
        const QMap<QString, QString> before = snapshot();
        QString failure;
        {
            rlimit old = {};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limit = old;
            if (sizeLimit > 0)
                limit.rlim_cur = rlim_t(sizeLimit);
            // SIGXFSZ keeps its default action, which would end the child.
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return systemError("cannot limit the file size");
            failure = failureOf([&] { writePictureFile(kName, picture); });
            setrlimit(RLIMIT_FSIZE, &old);
        }
        out << failure << before << snapshot();
        return QString();
    };
    // A save that waits on a FIFO ends the child at the timeout.
    const testsupport::NamespaceResult child = testsupport::runInNamespace(check, {}, 20);
    if (!child.skipped.isEmpty())
        QSKIP(qPrintable(child.skipped));
    QVERIFY2(child.finished, "the child hung or died");
    QString failure;
    QMap<QString, QString> before;
    QMap<QString, QString> after;
    QDataStream in(child.output);
    in >> failure >> before >> after;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(failure, message);
    if (message == kNoFailure) {
        // Written in place: the same file, with the new picture.
        const QString file = QStringLiteral("./") + kName;
        before[file] = before[file].section(QLatin1Char(' '), 0, 1) + QLatin1Char(' ')
                       + QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex();
    }
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
