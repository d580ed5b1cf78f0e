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

#include <QApplication>
#include <QDir>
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
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Writes with the size of files limited, so the write of the new picture fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    bool m_set = false;
};

// Makes the flush or the close of written files fail while it lives: with EIO, or for a
// flush with EINVAL, as for a file that cannot be flushed.
class FailingFinish
{
public:
    enum Call { Sync, Close, SyncUnsupported };
    explicit FailingFinish(Call call)
    {
        FileFinishCalls calls { ::fdatasync, ::close };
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
        else
            calls.close = [](int fd) {
                ::close(fd);
                errno = EIO;
                return -1;
            };
        m_previous = setFileFinishCalls(calls);
    }
    ~FailingFinish() { setFileFinishCalls(m_previous); }

private:
    FileFinishCalls m_previous {};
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
    void replacingKeepsThePermissionBits_data();
    void replacingKeepsThePermissionBits();
    void aNewFileFollowsTheUmask();
    void replacingKeepsTheOwner();
    void inPlaceWhereNoNewFileCanBeMade();
    void inPlaceWhereTheOwnerCannotBeKept();
    void failedFlushOrClose_data();
    void failedFlushOrClose();
    void aLinkStaysALink();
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
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QString>("message");
    QTest::newRow("no space left")
            << QByteArray("size=32k,mode=0777") << true << QStringLiteral("Stream write error");
    // No new file can be made, and it is not refused: the old one is not written over either.
    QTest::newRow("no file left") << QByteArray("size=1m,nr_inodes=2,mode=0777") << false
                                  << QStringLiteral("Cannot create file Grafic0.wmf");
}

// A tiny filesystem filled up, mounted in a mount namespace of this thread's own.
void TestPictureExport::fullFilesystem()
{
    QFETCH(QByteArray, options);
    QFETCH(bool, fill);
    QFETCH(QString, message);
    const QString dir = freshDir();
    const QByteArray path = QFile::encodeName(dir);
    if (unshare(CLONE_NEWNS) != 0)
        QSKIP(qPrintable(QStringLiteral("no mount namespace here: ") + std::strerror(errno)));
    // Keep the mount from reaching the parent namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot make the mounts private: ")
                         + std::strerror(errno)));
    if (mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + std::strerror(errno)));
    QDir::setCurrent(m_startDir);
    QDir::setCurrent(dir); // the new filesystem, not the folder under it
    writeFile(kName, kEarlier);
    if (fill) {
        QFile filler(QStringLiteral("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) { }
    }
    const QString failure = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    const QByteArray earlier = readAll(kName);
    const QStringList left = entries(dir);
    QDir::setCurrent(m_startDir);
    umount2(path.constData(), MNT_DETACH);
    QCOMPARE(failure, message);
    QCOMPARE(earlier, kEarlier);
    const QStringList expected =
            fill ? QStringList { kName, QStringLiteral("filler") } : QStringList { kName };
    QCOMPARE(left, expected);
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
    // Only root may write a read-only file, and replaces it read-only.
    QTest::newRow("0444 as root") << 0444 << 0444;
    // The set-id and sticky bits stay behind: they mean nothing on a picture.
    QTest::newRow("06755") << 06755 << 0755;
    QTest::newRow("01644") << 01644 << 0644;
}

void TestPictureExport::replacingKeepsThePermissionBits()
{
    QFETCH(int, before);
    QFETCH(int, after);
    if (!(before & 0200) && geteuid() != 0)
        QSKIP("only root may write a read-only file");
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    QVERIFY(chmod(QFile::encodeName(kName).constData(), mode_t(before)) == 0);
    const ino_t inode = statOf(kName).st_ino;
    savePicture(m_chart, kName, kScreen);
    const struct stat st = statOf(kName);
    QCOMPARE(int(st.st_mode & 07777), after);
    QVERIFY(st.st_ino != inode); // replaced, not written over
    QCOMPARE(readAll(kName), pictureBytes(m_chart, kScreen));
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
        QSKIP("only root may give a file to another user");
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
    QTest::newRow("flush, replacing") << int(FailingFinish::Sync) << false << true;
    QTest::newRow("close, replacing") << int(FailingFinish::Close) << false << true;
    QTest::newRow("flush, in place") << int(FailingFinish::Sync) << true << true;
    QTest::newRow("close, in place") << int(FailingFinish::Close) << true << true;
    // Nothing to flush is no failure.
    QTest::newRow("no flush there") << int(FailingFinish::SyncUnsupported) << false << false;
}

// The old picture stays when the new one may not be on disk; written in place, what was
// written stays.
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
        FailingFinish failing { FailingFinish::Call(call) };
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    QCOMPARE(message,
             fails ? QStringLiteral("Stream write error") : QStringLiteral("(no failure)"));
    QCOMPARE(readAll(kName), inPlace || !fails ? pictureBytes(m_chart, kScreen) : kEarlier);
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
