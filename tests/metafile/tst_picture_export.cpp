// SPDX-License-Identifier: GPL-3.0-or-later
// Save chart: the file the real chart makes, its name, and every failure with the earlier file
// left byte for byte as it was.

#include "chart_widget.h"
#include "failure.h"
#include "picture_export.h"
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
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizozeda;

namespace {

// The fixed metrics keep the expected sizes independent of the machine: 1920 pixels over 508 mm is
// 1920 * 25.4 / 508 = 96 dpi.
const ScreenMetrics kScreen { 1920, 1080, 508, 286 };
const QByteArray kEarlier = "an earlier picture of this name\n";
// With no directory part the name is resolved against the current folder, so a test calls
// freshDir() before it uses it.
const QString kName = QStringLiteral("Grafic0.wmf");

// The pointer leads into f.errors and lasts only as long as f does. Without errors it is an empty
// string.
const char *firstError(const wmftest::File &f)
{
    return f.errors.empty() ? "" : f.errors.front().c_str();
}

// The chart with the start-up texts' points: x from -4 to 2, y = -x^2 - 2x + 3.
void fillChart(ChartWidget &chart)
{
    // The widget is four pixels larger each way than the 565 by 246 surface that the tests expect
    // in the picture.
    chart.resize(569, 250);
    ParabolaPoints points;
    points.a = -1;
    points.b = -2;
    points.c = 3;
    points.xFirst = -4;
    points.count = 7;
    chart.addPoints(points);
}

// A file that cannot be opened reads as empty, so comparing with kEarlier also fails when the file
// is gone.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check here returns from this helper only: the test is marked as failed, but the caller
// goes on. The file is closed, and so flushed, on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Hidden entries count too, so a temporary file left behind by a save shows up. Sorting by name
// makes the list comparable as a whole.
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
            // The group goes first, while the process is still root: after the user id has changed
            // it could no longer set the group. The third argument keeps 0 as the saved id for the
            // way back.
            m_switched = setresgid(65534, 65534, 0) == 0 && setresuid(65534, 65534, 0) == 0;
            m_ok = m_switched;
        }
    }
    // False only when the process started as root and could not switch. Started as an ordinary
    // user it has nothing to switch, and the permission checks apply anyway.
    bool ok() const { return m_ok; }
    ~AsNobody()
    {
        if (m_switched) {
            // Taking id 0 again is allowed to a process without privileges because its saved id is
            // still 0.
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
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from the old limits leaves the hard limit alone. Only the soft one is lowered,
        // and raising that again needs no privilege.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal gets its default action back, so no write in
        // between can end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    bool m_set = false;
};

// Gives the text of the Failure that f throws. The marker for no failure matches no expected
// message, so a save that wrongly succeeds fails the comparison; other exceptions pass through.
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

// Saves a real chart into fresh folders and checks the file's content, its name and what a failed
// save leaves behind. The tests share one chart, filled once in initTestCase(), and the current
// folder of the process, which freshDir() moves and cleanup() puts back. Failure tests put
// kEarlier in place, provoke one fault, undo it, and then compare the message, the old bytes and
// the folder's entries.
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
    void fullFilesystem();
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
    QVERIFY(QFile::setPermissions(m_root.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                          | QFile::ExeGroup));
    // Noted before the first freshDir() moves the current folder, since cleanup() returns here.
    m_startDir = QDir::currentPath();
    fillChart(m_chart);
    // Fonts are loaded once here, before any test drops its privileges.
    QVERIFY(!pictureBytes(m_chart, kScreen).isEmpty());
}

// QtTest calls this after each test, also a failed or skipped one, so an early return never leaves
// the process in a test's folder.
void TestPictureExport::cleanup()
{
    QDir::setCurrent(m_startDir);
}

// A new empty folder, made current: the picture's name has no directory part.
QString TestPictureExport::freshDir()
{
    const QString dir = m_root.filePath(QString::number(++m_dirs));
    QDir().mkpath(dir);
    // The root folder's mode lets others enter and read but not write; tests that need another
    // mode change it themselves.
    QFile::setPermissions(dir, QFile::permissions(m_root.path()));
    QDir::setCurrent(dir);
    return dir;
}

void TestPictureExport::fileNames_data()
{
    // The column names and types must match the QFETCH lines in fileNames().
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
    // The old content is no metafile, so the read below succeeds only if the save has replaced it.
    writeFile(kName, kEarlier);
    savePicture(m_chart, kName, kScreen);
    const QByteArray first = readAll(kName);
    const wmftest::File f = wmftest::read(first);
    QVERIFY2(f.errors.empty(), firstError(f));
    QCOMPARE(f.box[0], 0);
    QCOMPARE(f.box[1], 0);
    // The box holds the last coordinates, 564 and 245, one less than the window extent of 565 by
    // 246.
    QCOMPARE(f.box[2], 564);
    QCOMPARE(f.box[3], 245);
    QCOMPARE(f.unitsPerInch, 96);
    QCOMPARE(f.records[2].function, wmf::SETWINDOWEXT);
    // The record stores its height before its width.
    QCOMPARE(f.records[2].params, std::vector<std::uint16_t>({ 246, 565 }));
    // Vector records, the series in blue among them.
    bool blue = false;
    for (const auto &d : f.drawings)
        blue |= d.function == wmf::POLYLINE && d.pen.color == wmfColor(0, 0, 255);
    QVERIFY(blue);
    // A second save of the same name replaces the first; nothing else is left in the folder.
    savePicture(m_chart, kName, kScreen);
    // Equal bytes also show that an unchanged chart gives the same file each time.
    QCOMPARE(readAll(kName), first);
    QCOMPARE(entries(dir), QStringList { kName });
}

// Images would be left out of the picture: the chart must draw none.
void TestPictureExport::theChartDrawsNoImages()
{
    // The chart is painted straight onto the device because the call counts are read from it, not
    // from a saved file.
    WmfPaintDevice device(QSize(565, 246));
    {
        QPainter painter(&device);
        m_chart.renderClientArea(painter, QRect(0, 0, 565, 246));
    }
    QCOMPARE(device.calls().images, 0);
    // A chart that drew nothing would also have no images; these two checks rule that out.
    QVERIFY(device.calls().texts > 0);
    QVERIFY(device.calls().polylines + device.calls().lines > 0);
}

void TestPictureExport::emptySeriesSavesToo()
{
    freshDir();
    ChartWidget empty;
    empty.resize(569, 250);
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
    // With a width of 0 mm no resolution can be worked out from the metrics. The box below must
    // equal the one that kScreen gives.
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
    QVERIFY(QFile::setPermissions(dir,
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Declared outside the block, so that the ids are back to root before any check can leave the
    // test.
    QString message;
    {
        AsNobody nobody;
        if (!nobody.ok())
            QSKIP("cannot take the ids of nobody here");
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    // Write permission returns before the comparisons: a failing one would otherwise leave a
    // folder whose content cannot be removed by an ordinary user.
    QFile::setPermissions(dir, QFile::permissions(m_root.path()) | QFile::WriteOwner);
    QCOMPARE(message, QStringLiteral("Cannot create file Grafic0.wmf"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

void TestPictureExport::readOnlyFile()
{
    const QString dir = freshDir();
    writeFile(kName, kEarlier);
    // Replacing a file by renaming needs write permission on the folder only, so the save has to
    // respect the file's own mode as well.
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
    // The file inside makes the folder non-empty and shows whether its content survives.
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
        // The limit holds for every file the process extends, a test log included, so it ends with
        // this block, before the results are checked.
        FileSizeLimit limit(512); // below the picture's size
        QVERIFY(limit.isSet());
        message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    }
    // The message differs from the one for a file that cannot be created: here the failure comes
    // only when data is written.
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(readAll(kName), kEarlier);
    QCOMPARE(entries(dir), QStringList { kName });
}

// A tiny filesystem filled up, mounted in a mount namespace of this thread's own.
void TestPictureExport::fullFilesystem()
{
    const QString dir = freshDir();
    const QByteArray path = QFile::encodeName(dir);
    if (unshare(CLONE_NEWNS) != 0)
        QSKIP(qPrintable(QStringLiteral("no mount namespace here: ") + std::strerror(errno)));
    // Keep the mount from reaching the parent namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot make the mounts private: ")
                         + std::strerror(errno)));
    // With pages of 4 KiB, 32k is eight pages, and the earlier file takes one of them.
    if (mount("tmpfs", path.constData(), "tmpfs", 0, "size=32k,mode=0777") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + std::strerror(errno)));
    // The current folder still means the one beneath the mount. Leaving and entering again
    // resolves the path anew.
    QDir::setCurrent(m_startDir);
    QDir::setCurrent(dir); // the new filesystem, not the folder under it
    writeFile(kName, kEarlier);
    {
        QFile filler(QStringLiteral("filler"));
        // Unbuffered, each write reaches the filesystem and reports at once that it is full; a
        // buffer would accept the block and fail later.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) { }
    }
    const QString message = failureOf([&] { savePicture(m_chart, kName, kScreen); });
    // Content and entries are read before the unmount, after which the path shows the bare folder
    // again.
    const QByteArray earlier = readAll(kName);
    const QStringList left = entries(dir);
    QDir::setCurrent(m_startDir);
    // The thread stays in its own mount namespace for the tests that follow, so the mount is taken
    // away here. MNT_DETACH works even while something still holds it.
    umount2(path.constData(), MNT_DETACH);
    QCOMPARE(message, QStringLiteral("Stream write error"));
    QCOMPARE(earlier, kEarlier);
    // Capital G sorts before small f, because entries() compares with regard to case.
    QCOMPARE(left, (QStringList { kName, QStringLiteral("filler") }));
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
    // The tool gets an empty input, so it cannot wait for one.
    run.setStandardInputFile(QProcess::nullDevice());
    // The relative names work because the child process inherits the current folder set by
    // freshDir().
    run.start(wmf2svg, { QStringLiteral("-o"), QStringLiteral("picture.svg"), kName });
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QByteArray svg = readAll(QStringLiteral("picture.svg"));
    QVERIFY(svg.contains("<svg width=\"564\" height=\"245\""));
    QVERIFY(svg.contains("stroke:blue"));
    // libwmf copies the text's bytes as they are, in code page 1251.
    QString text;
    const QRegularExpression element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    // Latin-1 turns each byte into the character of the same value, so the pattern can run over
    // text that is not UTF-8, and toLatin1() gives the bytes back unchanged. Byte 0xCA then
    // becomes К.
    const QString latin = QString::fromLatin1(svg);
    for (const auto &m : element.globalMatch(latin)) {
        const QByteArray bytes = m.captured(1).trimmed().toLatin1();
        for (char c : bytes)
            text.append(QChar(fromCp1251(std::uint8_t(c))));
        // An element of blanks alone was trimmed to nothing; one space in its place keeps the
        // letters of a spaced title apart.
        if (bytes.isEmpty())
            text.append(QLatin1Char(' '));
    }
    QVERIFY2(text.contains(QStringLiteral("Квадратное"))
                     || text.contains(QStringLiteral("К в а д р а т н о е")),
             qPrintable(text));
}

QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
