// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's series: the points of a pass, where they land and what an empty or a one-point
// series draws; runs of points kept in order of x; a parabola's exact bounds of any stretch.
#include "chart_checks.h"
#include "chart_layout.h"
#include "chart_size.h"
#include "chart_widget.h"
#include "series_data.h"
#include "solving_pass.h"

#include <QTest>
#include <random>

using namespace vizozeda;
using namespace testsupport;
using namespace chartcheck;

class TestChartSeries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { chartcheck::substituteSerif(); }

    void defaultPass()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        ChartWindow window(chart);
        solvingPass(window, ".");
        const SeriesChain &s = chart.Series1();
        // The values from x = -4 to 2 are -5, 0, 3, 4, 3, 0, -5, so the highest point is the
        // fourth.
        QCOMPARE(s.size(), std::uint64_t(7));
        QCOMPARE(s.x(0), -4.0);
        QCOMPARE(s.x(6), 2.0);
        std::uint64_t highest = 0;
        for (std::uint64_t i = 1; i < s.size(); ++i)
            if (s.y(i) > s.y(highest))
                highest = i;
        QCOMPARE(s.x(highest), -1.0);
        QCOMPARE(s.y(highest), 4.0);
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5, 4)));

        // Seven squares: blue at each point, the highest one at the top of the plot.
        const QImage image = renderChart(chart);
        // Computed apart from the widget, so the points are looked for where the layout puts them
        // in a client area of the expected size.
        const ChartLayout l = ChartLayout::compute(kChartClient, chart.axisRanges(), ".");
        for (std::uint64_t i = 0; i < s.size(); ++i) {
            const QPoint p(l.mapper.pixelX(s.x(i)), l.mapper.pixelY(s.y(i)));
            QCOMPARE(image.pixelColor(p), chartstyle::kSeriesColor);
            // The right edge of the square, which shows that it reaches its full half-size and is
            // not just a dot.
            QCOMPARE(image.pixelColor(p + QPoint(chartstyle::kPointHalfSize, 0)),
                     chartstyle::kSeriesColor);
        }
        QCOMPARE(l.mapper.pixelY(4.0), l.plot.top());
        // -1 is halfway between -4 and 2. Adding 1 rounds an odd sum up: plot edges at 50 and 651
        // give 351.
        QCOMPARE(l.mapper.pixelX(-1.0), (l.plot.left() + l.plot.right() + 1) / 2);
    }

    void reversedRangeLeavesEmptyPlot()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        ChartWindow window(chart);
        solvingPass(window, ".");
        // The range runs from 3 down to 2, so there is nothing to plot. The seven points of the
        // pass before must go all the same.
        window.pass("-1", "-2", "3", "3", "2");
        QCOMPARE(chart.Series1().size(), std::uint64_t(0));
        QCOMPARE(chart.axisRanges(), std::nullopt);
        const QImage image = renderChart(chart);
        QCOMPARE(countColour(image, chartstyle::kSeriesColor), 0);
        // The walls and axes are still there.
        const ChartLayout l = ChartLayout::compute(kChartClient, std::nullopt, ".");
        // With no ranges the layout still yields a plot rectangle, which is what lets the empty
        // chart draw its walls and axes.
        QCOMPARE(image.pixelColor(l.plot.bottomLeft()), chartstyle::kAxisColor);
        QCOMPARE(image.pixelColor(l.plot.center()), chartstyle::kBackWall);
    }

    void singlePointSitsInTheMiddle()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ 1, 0, 0, 5, 1 });
        // The single point is (5, 25). Neither axis has any width, so each is widened by 1 both
        // ways.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(4, 6, 24, 26)));
        const ChartLayout l = chart.currentLayout();
        const QImage image = renderChart(chart);
        const QPoint p(l.mapper.pixelX(5), l.mapper.pixelY(25));
        // A plot with an even number of pixels has no middle one, so a pixel either way is
        // allowed.
        QVERIFY(qAbs(p.x() - l.plot.center().x()) <= 1 && qAbs(p.y() - l.plot.center().y()) <= 1);
        QCOMPARE(image.pixelColor(p), chartstyle::kSeriesColor);
        const int side = 2 * chartstyle::kPointHalfSize + 1;
        // The exact count shows that the square has no blended edges and that nothing else is
        // drawn in the series colour, such as a line.
        QCOMPARE(countColour(image, chartstyle::kSeriesColor), side * side);
    }

    void seriesOrder_data()
    {
        QTest::addColumn<QList<double>>("first");
        QTest::addColumn<QList<double>>("second");
        QTest::addColumn<QList<double>>("expectedY");
        // x values are given; y is the position in its run plus 100 for the second run.
        QTest::newRow("after") << QList<double> { 1, 2 } << QList<double> { 2, 3 }
                               << QList<double> { 0, 1, 100, 101 };
        QTest::newRow("before") << QList<double> { 5, 6 } << QList<double> { 1, 2 }
                                << QList<double> { 100, 101, 0, 1 };
        // In order of x this is 1, 3, 3, 4, 5. The 3 held first stays before the added one, which
        // gives y values 0, 1, 100, 101, 2 and splits the first run in two.
        QTest::newRow("interleaved, equal x after the held")
                << QList<double> { 1, 3, 5 } << QList<double> { 3, 4 }
                << QList<double> { 0, 1, 100, 101, 2 };
    }
    void seriesOrder()
    {
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        QFETCH(QList<double>, expectedY);
        // The base makes y tell which run a point came from and where it stood there, which x
        // alone cannot do for equal values.
        const auto run = [](const QList<double> &xs, double base) {
            std::vector<PointSeries::Point> points;
            for (qsizetype i = 0; i < xs.size(); ++i)
                points.push_back({ xs[i], base + double(i) });
            return std::make_shared<PointSeries>(points);
        };
        SeriesChain chain;
        chain.add(run(first, 0));
        chain.add(run(second, 100));
        QList<double> ys;
        for (std::uint64_t i = 0; i < chain.size(); ++i) {
            ys << chain.y(i);
            if (i > 0)
                QVERIFY(chain.x(i - 1) <= chain.x(i));
        }
        QCOMPARE(ys, expectedY);
    }

    void parabolaRangeIsExact_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<int>("xFirst");
        QTest::addColumn<int>("count");
        QTest::newRow("vertex inside") << -1.0 << -2.0 << 3.0 << -4 << 7;
        // The vertex is at -0.5, so x = -1 and x = 0 share the lowest value, 0. Taking the curve's
        // own minimum of -0.25 would be wrong.
        QTest::newRow("vertex between integers") << 1.0 << 1.0 << 0.0 << -50 << 100;
        QTest::newRow("vertex before the range") << 1.0 << 0.0 << 0.0 << 10 << 50;
        // The vertex is at 250 while the points end at 29, so the bounds of any stretch are at its
        // two ends.
        QTest::newRow("vertex after the range") << 2.0 << -1000.0 << 0.0 << -30 << 60;
        // Near the vertex at -2^31 the values round to equal doubles.
        QTest::newRow("flat at the double's resolution")
                << 1.0 << 4294967296.0 << 0.0 << int(-2147483647 - 1) << 200;
        QTest::newRow("huge values") << 1e300 << -3e300 << 0.0 << -40 << 90;
        // With a = 0 there is no vertex, and -b / 2a would divide by zero.
        QTest::newRow("a line") << 0.0 << 3.0 << 1.0 << -10 << 20;
    }
    void parabolaRangeIsExact()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(int, xFirst);
        QFETCH(int, count);
        const ParabolaSeries s({ a, b, c, xFirst, std::uint64_t(count) });
        std::mt19937 random(7);
        for (int trial = 0; trial < 200; ++trial) {
            std::uint64_t i = random() % s.size();
            std::uint64_t j = random() % s.size();
            // yRange() takes the first and last index of the stretch, both included, so they have
            // to be in order. Equal indices are left in as a stretch of one point.
            if (i > j)
                std::swap(i, j);
            // The expected bounds come from going through every point's y, so they contain the
            // rounding of the values themselves and not that of a formula for the vertex.
            double lo = s.y(i), hi = s.y(i);
            for (std::uint64_t k = i; k <= j; ++k) {
                lo = std::min(lo, s.y(k));
                hi = std::max(hi, s.y(k));
            }
            const ValueRange r = s.yRange(i, j);
            QCOMPARE(r.min, lo);
            QCOMPARE(r.max, hi);
        }
    }
};

QTEST_MAIN(TestChartSeries)
#include "tst_chart_series.moc"
