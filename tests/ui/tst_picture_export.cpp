// SPDX-License-Identifier: GPL-3.0-or-later
// Save chart: the file the real chart makes, its name, its size in pixels and at the screen's
// resolution, and libwmf's reading of it. How the file is written is tested beside it, in
// tst_picture_file*.cpp.

#include "chart_size.h"
#include "chart_widget.h"
#include "picture_export.h"
#include "picture_file_checks.h"
#include "wmf_paint_device.h"
#include "wmf_reader.h"

#include "cp1251.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace vizozeda;
using namespace picturetest;

namespace {

const ScreenMetrics kScreen { 1920, 1080, 508, 286 };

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
    void libwmfRendersThePicture();

private:
    picturetest::CaseFolders m_folders;
    ChartWidget m_chart;
};

void TestPictureExport::initTestCase()
{
    QVERIFY(m_folders.prepare());
    fillChart(m_chart);
}

void TestPictureExport::cleanup()
{
    m_folders.reset();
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
    const QString dir = m_folders.fresh();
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
    m_folders.fresh();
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
    m_folders.fresh();
    savePicture(m_chart, kName);
    const wmftest::File f = wmftest::read(readAll(kName));
    QCOMPARE(f.box[2], 564);
    QCOMPARE(f.box[3], 245);
}

// An independent reader: libwmf's wmf2svg.
void TestPictureExport::libwmfRendersThePicture()
{
    const QString wmf2svg = QStringLiteral(VIZOZEDA_WMF2SVG);
    if (wmf2svg.isEmpty() || !QFileInfo(wmf2svg).isExecutable())
        QFAIL("wmf2svg (libwmf-bin) is not installed: scripts/setup.sh installs it");
    m_folders.fresh();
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
