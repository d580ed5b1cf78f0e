// SPDX-License-Identifier: GPL-3.0-or-later
// The series drawing, checked pixel for pixel against a drawing of every square and segment,
// and the chart's drawing on the screen and into a picture.
#include "chart_checks.h"
#include "chart_layout.h"
#include "chart_renderer.h"
#include "chart_size.h"
#include "chart_widget.h"
#include "naive_series_drawing.h"
#include "paint_counter.h"
#include "series_data.h"
#include "series_drawing.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <random>

using namespace vizozeda;
using namespace testsupport;
using namespace chartcheck;
// Draws the same series twice with one shared mapper, once through drawSeries and once through
// drawNaively, and requires the two images to match in every pixel. The table rows, the seeded
// random trials and the plain points all end in compareDrawings, which does the drawing and the
// check. The remaining tests go through ChartWidget: one compares renderClientArea at an offset
// with the picture drawn at the origin, the other counts paints after repaintNow. The fixed ranges
// travel through the test table as an optional, which needs the metatype declared here.
Q_DECLARE_METATYPE(std::optional<vizozeda::AxisRanges>)

namespace {

// Returns an empty string when the images agree. The bounds come from a alone, so b must be at
// least as large.
QString firstDifference(const QImage &a, const QImage &b)
{
    int count = 0;
    QString first;
    // The count goes up only where pixels differ, since && stops before it otherwise. Rows are
    // scanned from the top, so the point named is the leftmost one in the topmost differing row.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2)").arg(x).arg(y);
    return count == 0 ? QString()
                      : QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}

} // namespace

class TestSeriesDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { chartcheck::substituteSerif(); }

    void fastDrawingEqualsNaive_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<int>("xFirst");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<AxisRanges>>("fixed");
        const std::optional<AxisRanges> automatic;
        // Seven points from x = -4 to 2, with y = -5, 0, 3, 4, 3, 0, -5.
        QTest::newRow("7, default pass") << -1.0 << -2.0 << 3.0 << -4 << 7 << automatic;
        QTest::newRow("1000, opening up") << 1.0 << 0.0 << 0.0 << -500 << 1000 << automatic;
        QTest::newRow("10^4, vertex off centre")
                << 0.5 << -3000.0 << 7.0 << -2000 << 10000 << automatic;
        QTest::newRow("10^5, opening down") << -2.0 << 5.0 << 1e6 << -50000 << 100000 << automatic;
        QTest::newRow("10^5, nearly a line") << 1e-9 << 1.0 << 0.0 << 0 << 100000 << automatic;
        QTest::newRow("10^5, tiny values")
                << 1e-300 << 1e-295 << 0.0 << -50000 << 100000 << automatic;
        // At x = -50000 the square term is 2.5e307, so y reaches 1.5e307, still below the double
        // limit of about 1.8e308.
        QTest::newRow("10^5, huge values")
                << 1e298 << 0.0 << -1e307 << -50000 << 100000 << automatic;
        QTest::newRow("10^5, vertex at the start") << 3.0 << 0.0 << 0.0 << 0 << 100000 << automatic;
        QTest::newRow("10^5, zoomed in, points far outside")
                << 1.0 << 0.0 << 0.0 << -50000 << 100000
                << std::optional(ranges(-300, 500, 0, 2e5));
        // Only x from 31623 to 31638, and the same on the negative side, has its square in this
        // band: 16 points on each arm out of 100000.
        QTest::newRow("10^5, zoomed onto a steep stretch")
                << 1.0 << 0.0 << 0.0 << -50000 << 100000
                << std::optional(ranges(-60000, 60000, 1.0e9, 1.001e9));
        // The last point is at x = 49999, so the curve ends about halfway across the view.
        QTest::newRow("10^5, scrolled off the side")
                << -1.0 << 0.0 << 0.0 << -50000 << 100000
                << std::optional(ranges(40000, 60000, -3e9, -1e9));
        // No point lies in view: the segment from (10, 100) to (11, 121) crosses it with both ends
        // outside, and must still be drawn.
        QTest::newRow("100, zoomed between two points")
                << 1.0 << 0.0 << 0.0 << -50 << 100 << std::optional(ranges(10.2, 10.8, 100, 120));
        // Points up to |x| = 14 (y = 196) are in view; from 15 (y = 225) on they lie above the top
        // though their x is in range.
        QTest::newRow("10^4, sparse points beyond the top")
                << 1.0 << 0.0 << 0.0 << -5000 << 10000 << std::optional(ranges(-20, 20, -10, 200));
        QTest::newRow("10^5, zoomed out") << 1.0 << -7.0 << 2.0 << -50000 << 100000
                                          << std::optional(ranges(-1e6, 1e6, -1e10, 5e10));
    }
    void fastDrawingEqualsNaive()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(int, xFirst);
        QFETCH(int, count);
        QFETCH(std::optional<AxisRanges>, fixed);
        SeriesChain series;
        series.add(std::make_shared<ParabolaSeries>(
                ParabolaPoints { a, b, c, xFirst, std::uint64_t(count) }));
        compareDrawings(series, fixed);
    }

    void fastDrawingEqualsNaiveAtRandom()
    {
        // Seeded random parabolas and views, zoomed in and out around the points.
        std::mt19937_64 random(21);
        // All draws share one engine, so adding or removing a draw changes every later trial.
        const auto uniform = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(random);
        };
        for (int trial = 0; trial < 300; ++trial) {
            // Every other trial with magnitudes from the whole double range.
            const bool wide = trial % 2;
            const double a = (random() % 2 ? 1 : -1)
                             * std::pow(10.0, wide ? uniform(-300, 290) : uniform(-8, 3));
            const double b = uniform(-1, 1) * std::pow(10.0, uniform(-3, 12));
            const double c = uniform(-1e4, 1e4);
            // Drawing the exponent evenly makes short series as likely as long ones, from 3 points
            // up to 100000.
            const auto count = std::uint64_t(std::pow(10.0, uniform(0.5, 5)));
            // The upper limit is 100000 below the largest 32-bit integer, so the last x still fits
            // for the longest series.
            const auto xFirst = std::int32_t(uniform(-2147483648.0, 2147383647.0));
            SeriesChain series;
            series.add(std::make_shared<ParabolaSeries>(ParabolaPoints { a, b, c, xFirst, count }));
            std::optional<AxisRanges> fixed;
            // About two trials in three get a view of their own; the rest keep the automatic
            // ranges.
            if (random() % 3) {
                const AxisRanges all = *ChartRenderer(series, std::nullopt, ".").ranges();
                // Picks a view relative to the full range: with 0 to 100, a factor of 0.01 and an
                // offset of 0.5 give 50 to 51. Factors above 1 zoom out.
                const auto zoom = [&](const AxisRange &r) {
                    const Extended span = (r.hi - r.lo) * std::pow(10.0, uniform(-4, 0.5));
                    const Extended lo = r.lo + (r.hi - r.lo) * uniform(-0.2, 1.0);
                    return AxisRange { lo, lo + span };
                };
                fixed = AxisRanges { zoom(all.x), zoom(all.y) };
            }
            // A random view can miss the series altogether, so an empty drawing is accepted here
            // as long as both are empty.
            compareDrawings(series, fixed, false);
            // A failed check in compareDrawings returns only from that function. Without this test
            // the loop would go on and a later failure could overwrite the saved images.
            if (QTest::currentTestFailed()) {
                // 17 significant digits are enough to restore each double exactly.
                qWarning("trial %d: a=%.17g b=%.17g c=%.17g xFirst=%d count=%llu", trial, a, b, c,
                         xFirst, (unsigned long long)count);
                return;
            }
        }
    }

    void fastDrawingEqualsNaiveForPlainPoints()
    {
        // Zigzags make many short monotone stretches inside one pixel column.
        std::mt19937 random(11);
        std::vector<PointSeries::Point> points;
        double y = 0;
        // The integer division gives three successive points the same x (i = 0, 1, 2 all at 0), so
        // vertical segments occur too.
        for (int i = 0; i < 20000; ++i) {
            y += std::uniform_real_distribution<double>(-40, 40)(random);
            points.push_back({ double(i / 3), y });
        }
        SeriesChain series;
        series.add(std::make_shared<PointSeries>(points));
        compareDrawings(series, std::nullopt);
        const auto yb = *series.yBounds();
        // Takes 603 of the points, x from 1000 to 1200, with the y bounds cut to a quarter so that
        // the walk can leave the view.
        compareDrawings(series, ranges(1000, 1200, yb.min / 4, yb.max / 4));
    }

    void drawingFollowsTheTarget()
    {
        // The screen draws the client area at the sunken edge's offset, a picture at the
        // origin: the same pixels either way.
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        // y falls from 68 at x = -9 to -42 at x = 1 and 2, then rises to 30 at x = 10, so the
        // series leaves the view set next at the left, right and top.
        chart.addPoints({ 1, -3, -40, -9, 20 });
        chart.setFixedRanges(ranges(-5, 5, -60, 10)); // points spill over the whole client area
        const QImage atOrigin = renderChart(chart);
        QImage shifted(kChartWidgetSize, QImage::Format_RGB32);
        // The black serves as a marker: any other colour outside the target is counted below as a
        // stray pixel.
        shifted.fill(Qt::black);
        {
            QPainter painter(&shifted);
            chart.renderClientArea(painter, kChartClient.translated(2, 2));
        }
        QCOMPARE(shifted.copy(kChartClient.translated(2, 2)), atOrigin);
        // Nothing outside the target, though the series runs off it.
        int outside = 0;
        for (int y = 0; y < shifted.height(); ++y)
            for (int x = 0; x < shifted.width(); ++x)
                outside += !kChartClient.translated(2, 2).contains(x, y)
                           && shifted.pixelColor(x, y) != QColor(Qt::black);
        QCOMPARE(outside, 0);
    }

    void repaintNowPaintsAtOnce()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Installed only after the window is exposed, so that paints made while showing it are not
        // counted.
        PaintCounter counter(&chart);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        chart.repaintNow();
        // No event loop runs after addPoints, so a paint merely scheduled would leave the count at
        // 0.
        QCOMPARE(counter.paints, 1);
    }

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    void compareDrawings(const SeriesChain &series, const std::optional<AxisRanges> &fixed,
                         bool mustDraw = true)
    {
        // The layout is worked out once for both drawings, so a difference can come only from the
        // drawing and not from the scaling.
        const ChartLayout l = ChartRenderer(series, fixed, ".").layout(kChartClient);
        QImage fast = blankImage();
        QImage naive = blankImage();
        {
            // The painter's scope ends before the image is read or saved. Both drawings get the
            // same clip, so what runs outside the client area does not count.
            QPainter painter(&fast);
            painter.setClipRect(kChartClient);
            drawSeries(painter, series, l.mapper, kChartClient);
        }
        {
            QPainter painter(&naive);
            painter.setClipRect(kChartClient);
            drawNaively(painter, series, l.mapper);
        }
        // Two blank images would compare equal, so the naive drawing must show some of the series
        // colour first.
        if (mustDraw)
            QVERIFY2(countColour(naive, chartstyle::kSeriesColor) > 0, "nothing drawn");
        const QString difference = firstDifference(fast, naive);
        if (!difference.isEmpty()) {
            // Kept for a look at the difference.
            fast.save(QDir::temp().filePath(QStringLiteral("chart_fast.png")));
            naive.save(QDir::temp().filePath(QStringLiteral("chart_naive.png")));
        }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// Supplies the application object that the widget tests need.
QTEST_MAIN(TestSeriesDrawing)
#include "tst_series_drawing.moc"
