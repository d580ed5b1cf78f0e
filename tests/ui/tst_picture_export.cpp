// SPDX-License-Identifier: GPL-3.0-or-later
// Save chart: the file the real chart makes, its name, and every failure with the earlier file
// left byte for byte as it was.

#include "chart_size.h"
#include "chart_widget.h"
#include "failure.h"
#include "picture_export.h"
#include "picture_file.h"
#include "wmf_paint_device.h"
#include "wmf_reader.h"

#include "cp1251.h"
#include "user_namespace.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vizozeda;

namespace {

const ScreenMetrics kScreen { 1920, 1080, 508, 286 };
const QByteArray kEarlier = "an earlier picture of this name\n";
const QString kName = QStringLiteral("Grafic0.wmf");

const char *firstError(const wmftest::File &f)
{
    return f.errors.empty() ? "" : f.errors.front().c_str();
}

// The chart with the start-up texts' points: x from -4 to 2, y = -x^2 - 2x + 3.
void fillChart(ChartWidget &chart)
{
    chart.resize(testsupport::kChartWidgetSize);
    ParabolaPoints points;
    points.a = -1;
    points.b = -2;
    points.c = 3;
    points.xFirst = -4;
    points.count = 7;
    chart.addPoints(points);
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

// Root passes every permission check; for the checks to bite, the save runs as nobody, real
// and effective ids both (access() looks at the real one), and then back: the saved
// set-user-ID stays root.
class AsNobody
{
public:
    AsNobody()
    {
        if (geteuid() == 0) {
            m_switched = setresgid(65534, 65534, 0) == 0 && setresuid(65534, 65534, 0) == 0;
            m_ok = m_switched;
        }
    }
    bool ok() const { return m_ok; }
    ~AsNobody()
    {
        if (m_switched) {
            [[maybe_unused]] const int a = setresuid(0, 0, 0);
            [[maybe_unused]] const int b = setresgid(0, 0, 0);
        }
    }

private:
    bool m_switched = false;
    bool m_ok = true;
};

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
    } catch (const Failure &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no failure)");
}

// Where the links of a test lie. Direct: Grafic0.wmf in the folder leads to the file. Chain:
// the user's own Grafic0.wmf leads to a link in the folder, which leads to the file. Folder:
// the user's own Grafic0.wmf leads through a link to a folder, kept in the folder.
enum LinkLayout { Direct, Chain, Folder };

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

// Gives up every capability: root, in a namespace or not, is then held to the permission bits
// as the user is.
bool dropCapabilities()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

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

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fileNames_data();
    void fileNames();
    void savesTheChartAsAPlaceableMetafile();
    void theChartDrawsNoImages();
    void emptySeriesSavesToo();
    void offscreenScreenCountsAsNinetySixDpi();
    void readOnlyDirectory();
    void readOnlyFile();
    void directoryInTheWay();
    void fileSizeLimit();
    void fullFilesystem_data();
    void fullFilesystem();
    void inPlaceBeyondTheFileSizeLimit();
    void replacingKeepsThePermissionBits_data();
    void replacingKeepsThePermissionBits();
    void aNewFileFollowsTheUmask();
    void replacingKeepsTheOwner();
    void inPlaceWhereNoNewFileCanBeMade();
    void inPlaceWhereTheOwnerCannotBeKept();
    void failedFlushOrClose_data();
    void failedFlushOrClose();
    void aLinkStaysALink();
    void linksFollowedAsTheKernelWould_data();
    void linksFollowedAsTheKernelWould();
    void libwmfRendersThePicture();

private:
    QString freshDir();

    QTemporaryDir m_root;
    QString m_startDir;
    ChartWidget m_chart;
    int m_dirs = 0;
};

void TestPictureExport::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Others (nobody) may enter the folders the tests make.
    QVERIFY(QFile::setPermissions(
            m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                   | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    m_startDir = QDir::currentPath();
    fillChart(m_chart);
    // Fonts are loaded once here, before any test drops its privileges.
    QVERIFY(!pictureBytes(m_chart, kScreen).isEmpty());
}

void TestPictureExport::cleanup()
{
    QDir::setCurrent(m_startDir);
    // Folders left read-only could not be removed at the end by a user other than root.
    QDirIterator it(m_root.path(),
                    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        const struct stat st = statOf(it.filePath());
        if (st.st_uid == geteuid())
            chmod(path.constData(), (st.st_mode & 07777) | S_IRWXU);
    }
}

// A new empty folder, made current: the picture's name has no directory part.
QString TestPictureExport::freshDir()
{
    const QString dir = m_root.filePath(QString::number(++m_dirs));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::permissions(m_root.path()));
    QDir::setCurrent(dir);
    return dir;
}

void TestPictureExport::fileNames_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::newRow("right after start-up") << 0 << "Grafic0.wmf";
    QTest::newRow("two presses") << 2 << "Grafic2.wmf";
    QTest::newRow("no leading zeros") << 10 << "Grafic10.wmf";
    QTest::newRow("negative") << -1 << "Grafic-1.wmf";
    QTest::newRow("largest") << 2147483647 << "Grafic2147483647.wmf";
}

void TestPictureExport::fileNames()
{
    QFETCH(int, count);
    QFETCH(QString, name);
    QCOMPARE(pictureFileName(count), name);
}

void TestPictureExport::savesTheChartAsAPlaceableMetafile()
{
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    savePicture(m_chart, kName, kScreen);
    const QByteArray first = readAll(kName);
    const wmftest::File f = wmftest::read(first);
    QVERIFY2(f.errors.empty(), firstError(f));
    QCOMPARE(f.box[0], 0);
    QCOMPARE(f.box[1], 0);
    QCOMPARE(f.box[2], 564);
    QCOMPARE(f.box[3], 245);
    QCOMPARE(f.unitsPerInch, 96);
    QCOMPARE(f.records[2].function, wmf::SETWINDOWEXT);
    QCOMPARE(f.records[2].params, std::vector<std::uint16_t>({ 246, 565 }));
    // Vector records, the series in blue among them.
    bool blue = false;
    for (const auto &d : f.drawings)
        blue |= d.function == wmf::POLYLINE && d.pen.color == wmfColor(0, 0, 255);
    QVERIFY(blue);
    // A second save of the same name replaces the first; nothing else is left in the folder.
    savePicture(m_chart, kName, kScreen);
    QCOMPARE(readAll(kName), first);
    QCOMPARE(entries(dir), QStringList { kName });
}

// Images would be left out of the picture: the chart must draw none.
void TestPictureExport::theChartDrawsNoImages()
{
    WmfPaintDevice device(testsupport::kChartClientSize);
    {
        QPainter painter(&device);
        m_chart.renderClientArea(painter, testsupport::kChartClient);
    }
    QCOMPARE(device.calls().images, 0);
    QVERIFY(device.calls().texts > 0);
    QVERIFY(device.calls().polylines + device.calls().lines > 0);
}

void TestPictureExport::emptySeriesSavesToo()
{
    freshDir();
    ChartWidget empty;
    empty.resize(testsupport::kChartWidgetSize);
    savePicture(empty, kName, kScreen);
    const wmftest::File f = wmftest::read(readAll(kName));
    QVERIFY2(f.errors.empty(), firstError(f));
    QCOMPARE(f.box[2], 564);
}

void TestPictureExport::offscreenScreenCountsAsNinetySixDpi()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("runs on the offscreen platform");
    // Qt's offscreen screen claims 100 dpi, a placeholder: the picture keeps 96 dpi.
    const ScreenMetrics m = screenMetrics();
    QVERIFY(m.widthPixels > 0);
    QCOMPARE(m.widthMillimetres, 0);
    freshDir();
    savePicture(m_chart, kName);
    const wmftest::File f = wmftest::read(readAll(kName));
    QCOMPARE(f.box[2], 564);
    QCOMPARE(f.box[3], 245);
}

void TestPictureExport::readOnlyDirectory()
{
    const QString dir = freshDir();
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
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QFile::setPermissions(dir, QFile::permissions(m_root.path()) | QFile::WriteOwner);
    QCOMPARE(message, QStringLiteral("Cannot create file Grafic0.wmf"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::readOnlyFile()
{
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    QVERIFY(QFile::setPermissions(kName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The folder is writable by all: only the file stands in the way.
    QVERIFY(chmod(QFile::encodeName(dir).constData(), 0777) == 0);
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok())
            QSKIP("cannot take the ids of nobody here");
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QCOMPARE(message, QStringLiteral("Cannot create file Grafic0.wmf"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::directoryInTheWay()
{
    const QString dir = freshDir();
    QVERIFY(QDir().mkdir(kName));
    writeFile(kName + QStringLiteral("/inside"), kEarlier);
    QCOMPARE(failureOf([&] { savePicture(m_chart, kName, kScreen); }),
             QStringLiteral("Cannot create file Grafic0.wmf"));
    QVERIFY(QFileInfo(kName).isDir());
    QCOMPARE(readAll(kName + QStringLiteral("/inside")), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::fileSizeLimit()
{
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    QString message;
    {
        FileSizeLimit limit(512); // below the picture's size
        QVERIFY(limit.isSet());
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::fullFilesystem_data()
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
void TestPictureExport::fullFilesystem()
{
    QFETCH(QByteArray, options);
    QFETCH(int, oldPages);
    QFETCH(bool, fill);
    QFETCH(bool, inPlace);
    QFETCH(int, call);
    QFETCH(QString, message);
    // Bytes of four pictures' length: the file takes pages that the old one has not.
    const QByteArray picture = pictureBytes(m_chart, kScreen).repeated(4);
    constexpr int kPage = 4096;
    QVERIFY(picture.size() > 2 * kPage);
    QByteArray earlier;
    for (int i = 0; earlier.size()
                    < (oldPages < 0 ? picture.size() - kPage : picture.size() + oldPages * kPage);
         ++i)
        earlier.append(char('a' + i % 26));
    const QString dir = freshDir();
    QDir::setCurrent(m_startDir);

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
void TestPictureExport::inPlaceBeyondTheFileSizeLimit()
{
    const QByteArray picture = pictureBytes(m_chart, kScreen);
    const QByteArray earlier = picture.left(picture.size() / 2);
    const QString dir = freshDir();
    QDir::setCurrent(m_startDir);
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

void TestPictureExport::replacingKeepsThePermissionBits_data()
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

void TestPictureExport::replacingKeepsThePermissionBits()
{
    QFETCH(int, before);
    QFETCH(int, after);
    const QString dir = freshDir();
    const QByteArray picture = pictureBytes(m_chart, kScreen);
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

void TestPictureExport::aNewFileFollowsTheUmask()
{
    freshDir();
    const mode_t previous = umask(027);
    savePicture(m_chart, kName, kScreen);
    umask(previous);
    QCOMPARE(int(statOf(kName).st_mode & 07777), 0640);
}

void TestPictureExport::replacingKeepsTheOwner()
{
    if (geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
    freshDir();
    writeFile(kName, kEarlier);
    QVERIFY(chown(QFile::encodeName(kName).constData(), 65534, 65534) == 0);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0640) == 0);
    savePicture(m_chart, kName, kScreen);
    const struct stat st = statOf(kName);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(readAll(kName), pictureBytes(m_chart, kScreen));
}

// A file the user may write in a folder the user may not: written in place.
void TestPictureExport::inPlaceWhereNoNewFileCanBeMade()
{
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0666) == 0);
    QVERIFY(chmod(QFile::encodeName(dir).constData(), 0555) == 0);
    const ino_t inode = statOf(kName).st_ino;
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok())
            QSKIP("cannot take the ids of nobody here");
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QCOMPARE(message, QStringLiteral("(no failure)"));
    QCOMPARE(statOf(kName).st_ino, inode);
    QCOMPARE(readAll(kName), pictureBytes(m_chart, kScreen));
    QCOMPARE(entries(dir), QStringList { kName });
}

// Another user's file that nobody may write, in a folder all may write: a new file would be
// nobody's, so the file is written in place and stays its owner's.
void TestPictureExport::inPlaceWhereTheOwnerCannotBeKept()
{
    if (geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), 0666) == 0);
    QVERIFY(chmod(QFile::encodeName(dir).constData(), 0777) == 0);
    const struct stat before = statOf(kName);
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok() || geteuid() == before.st_uid)
            QSKIP("cannot take the ids of another user here");
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QCOMPARE(message, QStringLiteral("(no failure)"));
    const struct stat after = statOf(kName);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(readAll(kName), pictureBytes(m_chart, kScreen));
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::failedFlushOrClose_data()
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
void TestPictureExport::failedFlushOrClose()
{
    QFETCH(int, call);
    QFETCH(bool, inPlace);
    QFETCH(bool, fails);
    const QString dir = freshDir();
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
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QCOMPARE(message,
             fails ? QStringLiteral("Stream write error") : QStringLiteral("(no failure)"));
    QCOMPARE(readAll(kName), fails ? kEarlier : pictureBytes(m_chart, kScreen));
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::aLinkStaysALink()
{
    const QString dir = freshDir();
    const QString target = QStringLiteral("kept.wmf");
    writeFile(target, kEarlier);
    QVERIFY(QFile::link(target, kName));
    savePicture(m_chart, kName, kScreen);
    QVERIFY(QFileInfo(kName).isSymLink());
    QCOMPARE(readAll(target), pictureBytes(m_chart, kScreen));
    QCOMPARE(entries(dir), (QStringList { kName, target }));
}

void TestPictureExport::linksFollowedAsTheKernelWould_data()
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
void TestPictureExport::linksFollowedAsTheKernelWould()
{
    QFETCH(int, layout);
    QFETCH(int, folderMode);
    QFETCH(bool, folderOthers);
    QFETCH(bool, linkOthers);
    QFETCH(bool, followed);
    if ((folderOthers || linkOthers) && geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
    const QString dir = freshDir();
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
    const QString failure = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    QVERIFY(QFileInfo(kName).isSymLink());
    QDir::setCurrent(dir);
    if (followed) {
        QCOMPARE(failure, QStringLiteral("(no failure)"));
        QCOMPARE(readAll(target), pictureBytes(m_chart, kScreen));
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

// An independent reader: libwmf's wmf2svg.
void TestPictureExport::libwmfRendersThePicture()
{
    const QString wmf2svg = QStringLiteral(VIZOZEDA_WMF2SVG);
    if (wmf2svg.isEmpty() || !QFileInfo(wmf2svg).isExecutable())
        QFAIL("wmf2svg (libwmf-bin) is not installed: scripts/setup.sh installs it");
    freshDir();
    savePicture(m_chart, kName, kScreen);
    QProcess run;
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(wmf2svg, { QStringLiteral("-o"), QStringLiteral("picture.svg"), kName });
    if (!run.waitForStarted() && !qEnvironmentVariableIsEmpty("VIZOZEDA_EMULATOR"))
        QSKIP("under qemu-user 7.2 (Debian 12) no process starts: it refuses the clone() with "
              "CLONE_PIDFD that Qt starts processes with");
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QByteArray svg = readAll(QStringLiteral("picture.svg"));
    QVERIFY(svg.contains("<svg width=\"564\" height=\"245\""));
    QVERIFY(svg.contains("stroke:blue"));
    // libwmf copies the text's bytes as they are, in code page 1251.
    QString text;
    const QRegularExpression element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    const QString latin = QString::fromLatin1(svg);
    for (const auto &m : element.globalMatch(latin)) {
        const QByteArray bytes = m.captured(1).trimmed().toLatin1();
        for (char c : bytes)
            text.append(QChar(fromCp1251(std::uint8_t(c))));
        if (bytes.isEmpty())
            text.append(QLatin1Char(' '));
    }
    QVERIFY2(text.contains(QStringLiteral("Квадратное"))
                     || text.contains(QStringLiteral("К в а д р а т н о е")),
             qPrintable(text));
}

QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
