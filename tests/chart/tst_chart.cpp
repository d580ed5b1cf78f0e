// SPDX-License-Identifier: GPL-3.0-or-later
// The chart panel: series data, axes, mouse handling, and the fast series drawing checked
// pixel for pixel against a drawing of every square and segment.
#include "chart_interaction.h"
#include "chart_keys.h"
#include "chart_layout.h"
#include "chart_renderer.h"
#include "chart_size.h"
#include "chart_widget.h"
#include "naive_series_drawing.h"
#include "number_text.h"
#include "parse_number.h"
#include "series_data.h"
#include "solver_window.h"
#include "solving_pass.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <random>

using namespace vizozeda;
using namespace testsupport;
// The tests here put parabolas or plain points into a chart and compare what comes out: its
// ranges, its layout and its pixels. Images are rendered without a window where possible, and the
// tests that count paint events show the widget first. Mouse, wheel and key input is sent to the
// widget and judged by the axis ranges it leaves. The fast series drawing is held against the slow
// reference over fixed, random and zigzag data. The declaration below lets optional ranges travel
// through the columns of a test's data table.
Q_DECLARE_METATYPE(std::optional<vizozeda::AxisRanges>)

namespace {

// The main window's side of a solving pass, over a chart.
class ChartWindow : public SolverWindow
{
public:
    // The chart is kept by reference and must outlive this object. The start-up texts stand for y
    // = -x^2 - 2x + 3 over -4..2, so solvingPass can run on a new window without a call to pass().
    explicit ChartWindow(ChartWidget &chart)
        : m_chart(chart)
    {
        m_texts = { { Field::Edit1, "-1" },
                    { Field::Edit2, "-2" },
                    { Field::Edit3, "3" },
                    { Field::Edit7, "2" },
                    { Field::Edit8, "-4" } };
    }
    void set(Field field, std::string text) { m_texts[field] = std::move(text); }
    // Takes the minimum before the maximum, although the fields are numbered the other way round:
    // Edit8 is the minimum and Edit7 the maximum. The points reach the chart through the
    // overridden methods below.
    void pass(const std::string &a, const std::string &b, const std::string &c,
              const std::string &minX, const std::string &maxX)
    {
        m_texts[Field::Edit1] = a;
        m_texts[Field::Edit2] = b;
        m_texts[Field::Edit3] = c;
        m_texts[Field::Edit8] = minX;
        m_texts[Field::Edit7] = maxX;
        solvingPass(*this, ".");
    }

    std::string text(Field field) const override
    {
        // The method is const, so it cannot use operator[], which would also insert the missing
        // field; a field that was not set reads as empty.
        const auto it = m_texts.find(field);
        return it == m_texts.end() ? std::string() : it->second;
    }
    void setText(Field field, const std::string &text) override { m_texts[field] = text; }
    void setCaption(Caption, const std::string &) override { }
    void setVisible(StaticText, bool) override { }
    void clearSeries() override { m_chart.clearSeries(); }
    void addPoints(const ParabolaPoints &points) override { m_chart.addPoints(points); }
    void repaintChart() override { m_chart.repaintNow(); }

private:
    ChartWidget &m_chart;
    std::map<Field, std::string> m_texts;
};

QImage blankImage()
{
    // RGB32 has no transparency, so comparisons see plain colours. A new QImage holds undefined
    // pixels, hence the fill.
    QImage image(kChartClient.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage renderChart(const ChartWidget &chart)
{
    QImage image = blankImage();
    QPainter painter(&image);
    chart.renderClientArea(painter, kChartClient);
    return image;
}

// Pixels of the colour below the chart's title (whose text is blue as well).
int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    // The title's place is taken from a layout without ranges, so it can be found for a chart with
    // no points too. bottom() is the title's last row, and counting starts one row lower.
    const int below = ChartLayout::compute(kChartClient, std::nullopt, ".").title.bottom() + 1;
    for (int y = below; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// Returns an empty string for equal images; otherwise the number of differing pixels and the first
// of them, reading row by row from the top. Both images must have the same size, as the loops run
// over the size of the first.
QString firstDifference(const QImage &a, const QImage &b)
{
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2)").arg(x).arg(y);
    return count == 0 ? QString()
                      : QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}

AxisRanges ranges(Extended x0, Extended x1, Extended y0, Extended y1)
{
    return { { x0, x1 }, { y0, y1 } };
}

// A widget-coordinate point of the plot, by fractions of its width and height.
QPoint plotPoint(const ChartWidget &chart, double fx, double fy)
{
    // Layout coordinates are whole pixels, so the fraction of the width or height is cut down:
    // half of a width of 301 is 150.
    const QRect p = chart.currentLayout().plot;
    return { p.left() + int(fx * p.width()), p.top() + int(fy * p.height()) };
}

// The stop halfway gives the chart two moves for one drag, so code that scrolls on each move must
// arrive at the same total as a single move would.
void drag(ChartWidget &chart, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(&chart, button, Qt::NoModifier, from);
    QTest::mouseMove(&chart, (from + to) / 2);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, button, Qt::NoModifier, to);
}

// What is wrong with the tick labels the chart draws (those inside the client area): fewer
// than three on an axis, two that overlap or read alike. Empty when nothing is.
QString labelFault(const ChartLayout &l)
{
    for (const auto &[boxes, labels, horizontal] :
         { std::tuple(l.xLabelBoxes, l.xLabels, true),
           std::tuple(l.yLabelBoxes, l.yLabels, false) }) {
        QList<QRect> drawn;
        QStringList texts;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            // A label that sticks out of the client area even in part does not count, neither
            // towards the three nor as a neighbour.
            if (l.client.contains(boxes[i])) {
                drawn << boxes[i];
                texts << labels[i];
            }
        }
        const QString what = (horizontal ? "x: " : "y: ") + texts.join(" | ");
        if (drawn.size() < 3)
            return "too few, " + what;
        // Neighbours are enough, as the labels come in the order of their values. On the x axis
        // each must start right of the one before it. On the y axis larger values are higher on
        // the screen, so each must end above the top of the one before it.
        for (qsizetype i = 1; i < drawn.size(); ++i) {
            const bool apart = horizontal ? drawn[i - 1].right() < drawn[i].left()
                                          : drawn[i].bottom() < drawn[i - 1].top();
            if (!apart)
                return "overlapping, " + what;
            if (texts[i] == texts[i - 1])
                return "alike, " + what;
        }
    }
    return {};
}

// Counts paint events as an event filter on the widget. The filter sees an event before the widget
// does and returns false, so the painting still takes place.
class PaintCounter : public QObject
{
    Q_OBJECT

public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the slot it is named after. compareDrawings is a plain private method, so it is not run by
// itself.
class TestChart : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots. The font has to be settled first because the
    // sizes of titles and labels, and with them the layout, depend on it.
    void initTestCase()
    {
        QFont::insertSubstitutions(QStringLiteral("MS Serif"), { QStringLiteral("Liberation Serif"),
                                                                 QStringLiteral("DejaVu Serif") });
    }
    void texts()
    {
        // Letters one blank apart, the words three; "X" and "Y" are Latin.
        QCOMPARE(chartstyle::title(),
                 QString::fromUtf16(
                         u"\u041a \u0432 \u0430 \u0434 \u0440 \u0430 \u0442 \u043d \u043e "
                         u"\u0435   \u0443 \u0440 \u0430 \u0432 \u043d \u0435 \u043d \u0438 "
                         u"\u0435"));
        QCOMPARE(chartstyle::xAxisTitle(), QString::fromUtf16(u"\u041e\u0441\u044c X"));
        // The Y title ends in a blank and the X title does not; the comparison covers that too.
        QCOMPARE(chartstyle::yAxisTitle(), QString::fromUtf16(u"\u041e\u0441\u044c Y "));
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        // The widget has an edge around the client area, so the size inside is checked against its
        // own constant.
        QCOMPARE(chart.clientSize(), kChartClientSize);
    }

    void defaultPass()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        ChartWindow window(chart);
        solvingPass(window, ".");
        const SeriesChain &s = chart.Series1();
        QCOMPARE(s.size(), std::uint64_t(7));
        QCOMPARE(s.x(0), -4.0);
        QCOMPARE(s.x(6), 2.0);
        // The values are -5 0 3 4 3 0 -5, so the search stops at index 3, which is x = -1 and y =
        // 4.
        std::uint64_t highest = 0;
        for (std::uint64_t i = 1; i < s.size(); ++i)
            if (s.y(i) > s.y(highest))
                highest = i;
        QCOMPARE(s.x(highest), -1.0);
        QCOMPARE(s.y(highest), 4.0);
        // With several distinct values the automatic ranges are the bounds of the data, without a
        // margin.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5, 4)));

        // Seven squares: blue at each point, the highest one at the top of the plot.
        const QImage image = renderChart(chart);
        // Computed from the same client area, ranges and separator as the rendered image, so its
        // mapper gives the pixels where the squares were drawn.
        const ChartLayout l = ChartLayout::compute(kChartClient, chart.axisRanges(), ".");
        for (std::uint64_t i = 0; i < s.size(); ++i) {
            const QPoint p(l.mapper.pixelX(s.x(i)), l.mapper.pixelY(s.y(i)));
            QCOMPARE(image.pixelColor(p), chartstyle::kSeriesColor);
            // The outermost pixel on the right of the square, to show that it has its full half
            // size.
            QCOMPARE(image.pixelColor(p + QPoint(chartstyle::kPointHalfSize, 0)),
                     chartstyle::kSeriesColor);
        }
        QCOMPARE(l.mapper.pixelY(4.0), l.plot.top());
        // x = -1 is the middle of -4..2; the added 1 rounds the half pixel up.
        QCOMPARE(l.mapper.pixelX(-1.0), (l.plot.left() + l.plot.right() + 1) / 2);
    }

    void reversedRangeLeavesEmptyPlot()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        ChartWindow window(chart);
        solvingPass(window, ".");
        // The minimum 3 is greater than the maximum 2. The ordinary pass before it put seven
        // points into the chart, so this also shows that old points and ranges are gone.
        window.pass("-1", "-2", "3", "3", "2");
        QCOMPARE(chart.Series1().size(), std::uint64_t(0));
        QCOMPARE(chart.axisRanges(), std::nullopt);
        const QImage image = renderChart(chart);
        QCOMPARE(countColour(image, chartstyle::kSeriesColor), 0);
        // The walls and axes are still there.
        const ChartLayout l = ChartLayout::compute(kChartClient, std::nullopt, ".");
        // The two axes meet in this corner, so it has the axis colour whichever of them is drawn
        // last.
        QCOMPARE(image.pixelColor(l.plot.bottomLeft()), chartstyle::kAxisColor);
        QCOMPARE(image.pixelColor(l.plot.center()), chartstyle::kBackWall);
    }

    void singlePointSitsInTheMiddle()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        // One point at x = 5, y = 25. The arguments are a, b, c, the first x and the count.
        chart.addPoints({ 1, 0, 0, 5, 1 });
        // A single value has no width of its own, so each axis is widened by 1 both ways: 5
        // becomes 4..6 and 25 becomes 24..26.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(4, 6, 24, 26)));
        const ChartLayout l = chart.currentLayout();
        const QImage image = renderChart(chart);
        const QPoint p(l.mapper.pixelX(5), l.mapper.pixelY(25));
        // One pixel of play, as the middle of the plot can fall between two pixels.
        QVERIFY(qAbs(p.x() - l.plot.center().x()) <= 1 && qAbs(p.y() - l.plot.center().y()) <= 1);
        QCOMPARE(image.pixelColor(p), chartstyle::kSeriesColor);
        const int side = 2 * chartstyle::kPointHalfSize + 1;
        // Exactly one square: with a single point there is no line that could add pixels of this
        // colour.
        QCOMPARE(countColour(image, chartstyle::kSeriesColor), side * side);
    }

    void axesNarrowAfterAWidePass()
    {
        ChartWidget chart;
        ChartWindow window(chart);
        // The wide pass comes first, so that ranges kept from it, or merged with the next, would
        // show up in the second comparison.
        window.pass("1", "0", "0", "-1000", "1000");
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-1000, 1000, 0, 1e6)));
        window.pass("-1", "-2", "3", "-4", "2");
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5, 4)));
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
        QTest::newRow("interleaved, equal x after the held")
                << QList<double> { 1, 3, 5 } << QList<double> { 3, 4 }
                << QList<double> { 0, 1, 100, 101, 2 };
    }
    // Adds two runs to a chain and reads it back by index. As the y values tell which run a point
    // came from, the result shows the order. In the interleaved case x = 1 3 5 meets x = 3 4: the
    // second run's 3 goes after the held 3 and its 4 before the 5, so y reads 0 1 100 101 2.
    void seriesOrder()
    {
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        QFETCH(QList<double>, expectedY);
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
            // Equal x values may stand side by side, so the order need not be strict.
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
        // The vertex is at x = -0.5, between two points, so the least value is found at the points
        // -1 and 0.
        QTest::newRow("vertex between integers") << 1.0 << 1.0 << 0.0 << -50 << 100;
        QTest::newRow("vertex before the range") << 1.0 << 0.0 << 0.0 << 10 << 50;
        // The vertex is at x = 250 and the last point at x = 29, so the values only fall along the
        // range.
        QTest::newRow("vertex after the range") << 2.0 << -1000.0 << 0.0 << -30 << 60;
        // Near the vertex at -2^31 the values round to equal doubles.
        QTest::newRow("flat at the double's resolution")
                << 1.0 << 4294967296.0 << 0.0 << int(-2147483647 - 1) << 200;
        QTest::newRow("huge values") << 1e300 << -3e300 << 0.0 << -40 << 90;
        // With a = 0 there is no vertex, and the ends of the stretch hold the extremes.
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
        // A fixed seed makes a failing stretch come back on the next run.
        std::mt19937 random(7);
        for (int trial = 0; trial < 200; ++trial) {
            std::uint64_t i = random() % s.size();
            std::uint64_t j = random() % s.size();
            // yRange takes its two indices in rising order and includes both; i may equal j, which
            // is a stretch of one point.
            if (i > j)
                std::swap(i, j);
            double lo = s.y(i), hi = s.y(i);
            // The reference visits the whole stretch point by point, so it relies on nothing about
            // the shape of the curve.
            for (std::uint64_t k = i; k <= j; ++k) {
                lo = std::min(lo, s.y(k));
                hi = std::max(hi, s.y(k));
            }
            const ValueRange r = s.yRange(i, j);
            QCOMPARE(r.min, lo);
            QCOMPARE(r.max, hi);
        }
    }

    void fastDrawingEqualsNaive_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<int>("xFirst");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<AxisRanges>>("fixed");
        // An empty optional leaves the ranges to the data.
        const std::optional<AxisRanges> automatic;
        QTest::newRow("7, default pass") << -1.0 << -2.0 << 3.0 << -4 << 7 << automatic;
        QTest::newRow("1000, opening up") << 1.0 << 0.0 << 0.0 << -500 << 1000 << automatic;
        QTest::newRow("10^4, vertex off centre")
                << 0.5 << -3000.0 << 7.0 << -2000 << 10000 << automatic;
        QTest::newRow("10^5, opening down") << -2.0 << 5.0 << 1e6 << -50000 << 100000 << automatic;
        QTest::newRow("10^5, nearly a line") << 1e-9 << 1.0 << 0.0 << 0 << 100000 << automatic;
        QTest::newRow("10^5, tiny values")
                << 1e-300 << 1e-295 << 0.0 << -50000 << 100000 << automatic;
        // At the ends y is 1e298 * 2.5e9 - 1e307 = 1.5e307, still a finite double.
        QTest::newRow("10^5, huge values")
                << 1e298 << 0.0 << -1e307 << -50000 << 100000 << automatic;
        QTest::newRow("10^5, vertex at the start") << 3.0 << 0.0 << 0.0 << 0 << 100000 << automatic;
        QTest::newRow("10^5, zoomed in, points far outside")
                << 1.0 << 0.0 << 0.0 << -50000 << 100000
                << std::optional(ranges(-300, 500, 0, 2e5));
        // In this view y = x^2 passes from 1.0e9 to 1.001e9 between about |x| = 31623 and 31638,
        // so 16 points on each side are in view and the rest are above or below.
        QTest::newRow("10^5, zoomed onto a steep stretch")
                << 1.0 << 0.0 << 0.0 << -50000 << 100000
                << std::optional(ranges(-60000, 60000, 1.0e9, 1.001e9));
        // The last point is x = 49999, so the curve ends in the middle of the view.
        QTest::newRow("10^5, scrolled off the side")
                << -1.0 << 0.0 << 0.0 << -50000 << 100000
                << std::optional(ranges(40000, 60000, -3e9, -1e9));
        // The points x = 10 and x = 11 are left and right of the view. What crosses it is the line
        // between them, so a drawing that skips points outside must still keep that line.
        QTest::newRow("100, zoomed between two points")
                << 1.0 << 0.0 << 0.0 << -50 << 100 << std::optional(ranges(10.2, 10.8, 100, 120));
        // y = x^2 passes 200 between x = 14 and x = 15, so within the x range the outer points lie
        // beyond the top while their lines still reach into view.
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
        // Each call draws from the one shared engine, so the order of the calls is part of what
        // the seed reproduces.
        const auto uniform = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(random);
        };
        for (int trial = 0; trial < 300; ++trial) {
            // Every other trial with magnitudes from the whole double range.
            const bool wide = trial % 2;
            // A random sign and a random power of ten, so small and large magnitudes come up
            // equally often; a uniform draw of the value itself would hardly ever give a small
            // one.
            const double a = (random() % 2 ? 1 : -1)
                             * std::pow(10.0, wide ? uniform(-300, 290) : uniform(-8, 3));
            const double b = uniform(-1, 1) * std::pow(10.0, uniform(-3, 12));
            const double c = uniform(-1e4, 1e4);
            // From 10^0.5, cut down to 3 points, up to 10^5.
            const auto count = std::uint64_t(std::pow(10.0, uniform(0.5, 5)));
            // The upper bound is 2^31 - 1 less 100000, so the last x of the longest series still
            // fits in 32 bits.
            const auto xFirst = std::int32_t(uniform(-2147483648.0, 2147383647.0));
            SeriesChain series;
            series.add(std::make_shared<ParabolaSeries>(ParabolaPoints { a, b, c, xFirst, count }));
            std::optional<AxisRanges> fixed;
            // Two trials in three, on average, get a view of their own; the others use the
            // automatic ranges.
            if (random() % 3) {
                // A renderer without fixed ranges gives the automatic ones, and the series has at
                // least three points, so there is a value to take.
                const AxisRanges all = *ChartRenderer(series, std::nullopt, ".").ranges();
                const auto zoom = [&](const AxisRange &r) {
                    // The view is between a ten-thousandth and about three times as wide as the
                    // data, and starts anywhere from a fifth of the width before the data to its
                    // far end.
                    const Extended span = (r.hi - r.lo) * std::pow(10.0, uniform(-4, 0.5));
                    const Extended lo = r.lo + (r.hi - r.lo) * uniform(-0.2, 1.0);
                    return AxisRange { lo, lo + span };
                };
                fixed = AxisRanges { zoom(all.x), zoom(all.y) };
            }
            // Such a view can miss the curve altogether, so an empty drawing is accepted here.
            compareDrawings(series, fixed, false);
            // A failed check inside compareDrawings returns from that method alone, so the loop
            // has to ask for the result and stop itself.
            if (QTest::currentTestFailed()) {
                // 17 significant digits give back the very same double, so the values can be
                // copied into a fixed row.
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
        for (int i = 0; i < 20000; ++i) {
            y += std::uniform_real_distribution<double>(-40, 40)(random);
            // The integer division gives three points in a row the same x, which makes upright
            // lines as well as slanted ones.
            points.push_back({ double(i / 3), y });
        }
        SeriesChain series;
        series.add(std::make_shared<PointSeries>(points));
        compareDrawings(series, std::nullopt);
        const auto yb = *series.yBounds();
        // A stretch of x with a quarter of the y bounds, so the zigzag can run out of the view at
        // the top and bottom and come back.
        compareDrawings(series, ranges(1000, 1200, yb.min / 4, yb.max / 4));
    }

    void tickLabels_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("32-bit x range") << -2147483648.0 << 2147483647.0;
        QTest::newRow("1E-300") << 1e-300 << 3e-300;
        // The width, 3.58e308, is more than a double can hold, so it has to be worked out in the
        // extended type.
        QTest::newRow("whole double range") << -1.79e308 << 1.79e308;
        QTest::newRow("near the top") << 1e308 << 1.7e308;
        // The labels differ only far behind the decimal point, so rounding them to too few digits
        // would make neighbours read alike.
        QTest::newRow("narrow at 1") << 1.0 << 1.0 + 1e-11;
        QTest::newRow("default") << -5.0 << 4.0;
    }
    void tickLabels()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        const AxisRange range { lo, hi };
        // The same range goes on both axes, so each row tests labels side by side and labels one
        // above another.
        const ChartLayout l = ChartLayout::compute(kChartClient, AxisRanges { range, range }, ".");
        for (const ScaleDiv &div : { l.xDiv, l.yDiv }) {
            for (const Extended &t : div.ticks)
                QVERIFY(t >= range.lo && t <= range.hi);
        }
        const QString fault = labelFault(l);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The widest left label still clears the axis title.
        int widest = 0;
        for (const QRect &box : l.yLabelBoxes)
            widest = std::max(widest, box.width());
        // Left of the plot come the tick mark, a gap of 3 pixels and then the label; what is left
        // after the widest of them must still be right of the title.
        QVERIFY(l.plot.left() - chartstyle::kTickLength - 3 - widest > l.yTitle.right());
    }

    void scaleSteps_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("minSpacing");
        QTest::addColumn<double>("spacing"); // 0: ten pixels plus six a character of the widest
        QTest::addColumn<double>("step"); // 0: no ticks at all
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("count");

        const double max = DBL_MAX;
        // name: lo, hi, pixels, least spacing, spacing; step, first and last tick, how many
        const struct
        {
            const char *name;
            // The step must put ticks at least the spacing apart. For 0..10 over 100 pixels a step
            // of 1 gives 10 pixels, which meets a spacing of 10 exactly. A spacing of 10.01 needs
            // step 2 with 20 pixels, 20.5 needs step 5 with 50, and 50.5 needs step 10.
            double lo, hi, pixels, minSpacing, spacing, step, first, last;
            int count;
        } rows[] = {
            { "spacing met exactly", 0, 10, 100, 10, 10, 1, 0, 10, 11 },
            { "just over: 1 to 2", 0, 10, 100, 10.01, 10.01, 2, 0, 10, 6 },
            { "2 to 5", 0, 10, 100, 20.5, 20.5, 5, 0, 10, 3 },
            { "5 to 10", 0, 10, 100, 50.5, 50.5, 10, 0, 10, 2 },
            { "a power of ten below one", 0, 1, 100, 10, 10, 0.1, 0, 1, 11 },
            { "ends off the binary grid", 0.3, 0.7, 40, 10, 10, 0.1, 0.3, 0.7, 5 },
            { "ends between ticks", -3.7, 12.2, 159, 10, 10, 1, -3, 12, 16 },
            { "ends off the grid far out", 1000000.01, 1000000.07, 60, 10, 10, 0.01, 1000000.01,
              1000000.07, 7 },
            { "negative", -250, -30, 220, 20, 20, 20, -240, -40, 11 },
            { "wider labels, larger step", 0, 10, 1000, 1, 0, 0.5, 0, 10, 21 },
            { "15 digits must differ", 1e6, 1e6 + 3e-6, 1000, 1, 1, 2e-7, 1e6, 1e6 + 3e-6, 16 },
            { "whole double range", -max, max, 500, 50, 50, 5e307, -1.5e308, 1.5e308, 7 },
            { "near the smallest", 1e-300, 3e-300, 200, 50, 50, 5e-301, 1e-300, 3e-300, 5 },
            { "one tick needs no spacing", 1.5, 2.5, 10, 20, 50, 2, 2, 2, 1 },
            { "no tick on a short axis", 2.1, 2.9, 10, 20, 20, 2, 0, 0, 0 },
            { "empty range", 1, 1, 100, 10, 10, 0, 0, 0, 0 },
            { "reversed range", 2, 1, 100, 10, 10, 0, 0, 0, 0 },
            { "no pixels", 0, 1, 0, 10, 10, 0, 0, 0, 0 },
            { "no least spacing", 0, 1, 100, 0, 10, 0, 0, 0, 0 },
            { "not a number", std::nan(""), 1, 100, 10, 10, 0, 0, 0, 0 },
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.lo << r.hi << r.pixels << r.minSpacing << r.spacing << r.step
                                  << r.first << r.last << r.count;
    }
    void scaleSteps()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, pixels);
        QFETCH(double, minSpacing);
        QFETCH(double, spacing);
        QFETCH(double, step);
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(int, count);

        // The tolerance is relative, so it serves a step of 5e-301 as well as one of 5e307.
        const auto close = [](Extended a, Extended b) {
            return a == b || fabs(a - b) <= 1e-12 * std::max(fabs(a), fabs(b));
        };
        const ScaleDiv div = ScaleEngine::divide(
                { lo, hi }, pixels, minSpacing, [spacing](const std::vector<Extended> &ticks) {
                    // A positive column value is the spacing whatever the labels are. Otherwise it
                    // follows from the ticks on trial: for 0..10 over 1000 pixels the widest label
                    // at step 0.5 has three characters, as in 9.5, and needs 10 + 18 = 28 pixels.
                    // Step 0.5 gives 50 and passes, while step 0.2 gives 20 and does not.
                    if (spacing > 0)
                        return spacing;
                    std::size_t widest = 0;
                    for (const Extended &t : ticks)
                        widest = std::max(widest, numberText(t, ".").size());
                    return 10.0 + 6.0 * double(widest);
                });
        // Built before the checks so that a failure shows the whole division. The fallback to 0 is
        // needed because front() and back() are undefined for an empty vector.
        const QString seen = QStringLiteral("step %1, %2 ticks from %3 to %4")
                                     .arg(div.step.toDouble())
                                     .arg(div.ticks.size())
                                     .arg(div.ticks.empty() ? 0.0 : div.ticks.front().toDouble())
                                     .arg(div.ticks.empty() ? 0.0 : div.ticks.back().toDouble());
        QVERIFY2(close(div.step, step), qPrintable(seen));
        QCOMPARE(int(div.ticks.size()), count);
        // Rows without ticks end here, as the checks below read the first and last tick.
        if (count == 0)
            return;
        QVERIFY2(close(div.ticks.front(), first) && close(div.ticks.back(), last),
                 qPrintable(seen));
        for (std::size_t i = 0; i < div.ticks.size(); ++i) {
            const Extended t = div.ticks[i];
            QVERIFY(t >= lo && t <= hi);
            // One step apart, give or take what rounding the ends to doubles can do.
            const Extended d = t - (i > 0 ? div.ticks[i - 1] : t - div.step);
            // The first tick has no neighbour and is compared with the step itself. The second
            // term of the tolerance matters far from zero: near 1e6 with a step of 2e-7 it allows
            // 1e-9, while the first allows only 2e-16.
            QVERIFY2(fabs(d - div.step) <= 1e-9 * div.step + 1e-15 * fabs(t), qPrintable(seen));
        }
    }

    void autoRanges_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("the bounds themselves") << -4.0 << 2.0 << -4.0 << 2.0;
        // A single value gets a margin of 1 each way, as a hundredth of 3 would be only 0.03; for
        // 500 the hundredth is 5 and is used instead.
        QTest::newRow("one value") << 3.0 << 3.0 << 2.0 << 4.0;
        QTest::newRow("zero") << 0.0 << 0.0 << -1.0 << 1.0;
        QTest::newRow("large: a hundredth each way") << 500.0 << 500.0 << 495.0 << 505.0;
        QTest::newRow("large negative") << -500.0 << -500.0 << -505.0 << -495.0;
        // Infinite bounds are cut to the largest finite double, since no scale could be laid over
        // an infinite width.
        QTest::newRow("infinite bounds") << -inf << inf << -DBL_MAX << DBL_MAX;
    }
    void autoRanges()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, lo);
        QFETCH(double, hi);
        const AxisRange range = ScaleEngine::autoRange(min, max);
        QCOMPARE(range.lo.toDouble(), lo);
        QCOMPARE(range.hi.toDouble(), hi);
    }

    void everyViewKeepsSeveralLabels()
    {
        // The default pass's automatic view, then zooms (nested up to four deep) and scrolls
        // drawn at random: each axis keeps at least three labels, none overlapping another.
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        ChartWindow window(chart);
        solvingPass(window, ".");
        std::mt19937 random(13);
        // Both ends are included, and from must not exceed to, which uniform_int_distribution
        // requires.
        const auto pick = [&random](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(random);
        };
        // QVERIFY2 returns from the lambda alone, so the loops below test for a failure after
        // calling it.
        const auto check = [](const ChartLayout &l, const QString &view) {
            const QString fault = labelFault(l);
            QVERIFY2(fault.isEmpty(), qPrintable(view + ": " + fault));
        };
        check(chart.currentLayout(), "automatic");
        for (int trial = 0; trial < 200; ++trial) {
            const int depth = pick(1, 4);
            for (int level = 0; level < depth; ++level) {
                // The ranges a right-drag or a left-drag rectangle would give.
                const ChartLayout l = chart.currentLayout();
                // The layout is read anew at each level, so a zoom starts from the view the level
                // before left behind; l is a copy, which keeps this reference valid.
                const QRect &p = l.plot;
                const ScaleMap &x = l.mapper.xMap();
                const ScaleMap &y = l.mapper.yMap();
                const bool scroll = pick(0, 2) == 0;
                AxisRanges next;
                if (scroll) {
                    const int dx = pick(-p.width(), p.width());
                    const int dy = pick(-p.height(), p.height());
                    // The value under the starting pixel less the value dx pixels further on. A
                    // move to the right gives a negative shift, so the range moves down and the
                    // curve follows the mouse.
                    const Extended sx = x.invTransform(p.left()) - x.invTransform(p.left() + dx);
                    const Extended sy = y.invTransform(p.top()) - y.invTransform(p.top() + dy);
                    next = { { x.s1() + sx, x.s2() + sx }, { y.s1() + sy, y.s2() + sy } };
                } else {
                    // 17 pixels is the smallest drag that zooms. The upper limit of one less than
                    // the width keeps p.right() - w at or right of p.left(), so the bounds of the
                    // next draw stay in order.
                    const int w = pick(17, p.width() - 1), h = pick(17, p.height() - 1);
                    const int left = pick(p.left(), p.right() - w);
                    const int top = pick(p.top(), p.bottom() - h);
                    // Pixel rows count downwards while values grow upwards, so the lower end of
                    // the y range comes from the bottom edge of the rectangle.
                    next = { { x.invTransform(left), x.invTransform(left + w) },
                             { y.invTransform(top + h), y.invTransform(top) } };
                }
                chart.setFixedRanges(next);
                check(chart.currentLayout(), QStringLiteral("trial %1 level %2 %3")
                                                     .arg(trial)
                                                     .arg(level)
                                                     .arg(scroll ? "scroll" : "zoom"));
                if (QTest::currentTestFailed())
                    return;
            }
            // Back to the automatic view, so that each trial nests its zooms from the same start.
            chart.undoZoom();
        }
    }

    void labelsUseTheDecimalSeparator()
    {
        const ChartLayout l = ChartLayout::compute(kChartClient, ranges(-4, 2, -5, 4), ",");
        QVERIFY2(l.xLabels.contains(QStringLiteral("-0,5")), qPrintable(l.xLabels.join(' ')));

        // The widget draws with the separator it is given, "." until then.
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.setFixedRanges(ranges(-4, 2, -5, 4));
        // Checked before the separator is set, to show that the later change comes from
        // setDecimalSeparator.
        QVERIFY(chart.currentLayout().xLabels.contains(QStringLiteral("-0.5")));
        chart.setDecimalSeparator(",");
        QVERIFY2(chart.currentLayout().xLabels.contains(QStringLiteral("-0,5")),
                 qPrintable(chart.currentLayout().xLabels.join(' ')));
    }

    void zoomAndUndo_data()
    {
        // A move right and down by more than 16 pixels both ways zooms in. A move to the left or
        // upwards undoes, even by one pixel, and what remains, such as 16 across, does nothing.
        QTest::addColumn<QPoint>("move"); // from the middle of the plot
        QTest::addColumn<QString>("outcome");
        QTest::newRow("lower right") << QPoint(60, 40) << "zoom";
        QTest::newRow("just past 16 pixels") << QPoint(17, 17) << "zoom";
        QTest::newRow("16 across") << QPoint(16, 40) << "nothing";
        QTest::newRow("16 down") << QPoint(40, 16) << "nothing";
        QTest::newRow("a click") << QPoint(0, 0) << "nothing";
        QTest::newRow("upper left") << QPoint(-40, -30) << "undo";
        QTest::newRow("upper right") << QPoint(40, -30) << "undo";
        QTest::newRow("lower left") << QPoint(-40, 30) << "undo";
        QTest::newRow("a pixel up") << QPoint(30, -1) << "undo";
    }
    void zoomAndUndo()
    {
        QFETCH(QPoint, move);
        QFETCH(QString, outcome);
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        installChartInteraction(chart);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        const AxisRanges automatic = *chart.axisRanges();
        const AxisRanges earlier = ranges(-3, 1, -2, 3);
        // A fixed view unlike the automatic one tells the three outcomes apart: undo must give the
        // automatic ranges, and nothing must leave these.
        chart.setFixedRanges(earlier);

        const QPoint from = plotPoint(chart, 0.5, 0.5);
        // Taken before the drag, as the zoom changes the mapping from pixels to values that the
        // expected ranges are built on.
        const ChartLayout before = chart.currentLayout();
        drag(chart, Qt::LeftButton, from, from + move);
        if (outcome == "zoom") {
            const ScaleMap &x = before.mapper.xMap();
            const ScaleMap &y = before.mapper.yMap();
            const AxisRanges expected {
                { x.invTransform(from.x()), x.invTransform(from.x() + move.x()) },
                { y.invTransform(from.y() + move.y()), y.invTransform(from.y()) }
            };
            QCOMPARE(chart.axisRanges(), std::optional(expected));
            QVERIFY(chart.isZoomed());
        } else if (outcome == "undo") {
            QCOMPARE(chart.axisRanges(), std::optional(automatic));
            QVERIFY(!chart.isZoomed());
        } else {
            QCOMPARE(chart.axisRanges(), std::optional(earlier));
        }
    }

    void zoomAnimatesInEightRedraws()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        chart.show();
        // The paints that come with showing the window must be over before the counter is
        // installed, or they would be counted too.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        PaintCounter counter;
        chart.installEventFilter(&counter);
        const AxisRanges target = ranges(-2, 0, 0, 4);
        chart.zoomTo(target);
        // The count is read straight after zoomTo, with no event loop in between, so the steps
        // must have been painted inside the call.
        QCOMPARE(counter.count, ChartWidget::kZoomSteps);
        QCOMPARE(chart.axisRanges(), std::optional(target));
    }

    void repaintNowPaintsAtOnce()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        PaintCounter counter;
        chart.installEventFilter(&counter);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        chart.repaintNow();
        // One paint and no more: repaintNow must not wait for the event loop, and addPoints must
        // not paint at once by itself.
        QCOMPARE(counter.count, 1);
    }

    void drawingFollowsTheTarget()
    {
        // The screen draws the client area at the sunken edge's offset, a picture at the
        // origin: the same pixels either way.
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ 1, -3, -40, -9, 20 });
        chart.setFixedRanges(ranges(-5, 5, -60, 10)); // points spill over the whole client area
        const QImage atOrigin = renderChart(chart);
        QImage shifted(kChartWidgetSize, QImage::Format_RGB32);
        // Black marks what was not painted, so drawing outside the target can be found below.
        shifted.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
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

    void rightDragScrolls()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        installChartInteraction(chart);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        // The mapping before the drag, which turns the two mouse positions into the values they
        // stood for.
        const ChartLayout l = chart.currentLayout();
        const QPoint from = plotPoint(chart, 0.5, 0.5);
        const QPoint to = from + QPoint(50, 30);
        drag(chart, Qt::RightButton, from, to);
        // The value under the mouse moved with it.
        const Extended dx =
                l.mapper.xMap().invTransform(from.x()) - l.mapper.xMap().invTransform(to.x());
        const Extended dy =
                l.mapper.yMap().invTransform(from.y()) - l.mapper.yMap().invTransform(to.y());
        // Both ends of an axis move by the same amount, so the widths stay 6 and 9. The drag goes
        // right and down, so the x range falls and the y range rises.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4 + dx, 2 + dx, -5 + dy, 4 + dy)));
        QVERIFY(dx < 0 && dy > 0);
        QVERIFY(chart.isZoomed());
        // Fixed until undone: a new pass plots into it.
        chart.clearSeries();
        // Its own automatic ranges would be -100..100 and 0..10000, so the comparison shows that
        // the scrolled view was kept.
        chart.addPoints({ 1, 0, 0, -100, 201 });
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4 + dx, 2 + dx, -5 + dy, 4 + dy)));
    }

    void wheelScrollsThreePercent()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        installChartInteraction(chart);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        const QPointF at = plotPoint(chart, 0.5, 0.5);
        // 120 is the angle Qt reports for one notch of an ordinary wheel, and a positive one means
        // away from the user.
        QWheelEvent up(at, chart.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &up);
        // 3% of the vertical range of 9, in extended precision.
        const Extended shift = textToExtended("0.27", ".");
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5 + shift, 4 + shift)));
        // Two notches the other way: from 0.27 above the start, down by 0.54, to 0.27 below it,
        // which is -5.27..3.73.
        QWheelEvent down(at, chart.mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &down);
        const AxisRange y = chart.axisRanges()->y;
        // The shifts are added one after another and rounded each time, so the ends are compared
        // with a small tolerance.
        QVERIFY(qAbs((y.lo - (-5 - shift)).toDouble()) < 1e-12
                && qAbs((y.hi - (4 - shift)).toDouble()) < 1e-12);
        QVERIFY(chart.isZoomed());
    }

    void passAfterZoomKeepsTheRange()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        installChartInteraction(chart);
        ChartWindow window(chart);
        solvingPass(window, ".");
        const QPoint from = plotPoint(chart, 0.2, 0.2);
        drag(chart, Qt::LeftButton, from, from + QPoint(100, 80));
        const std::optional<AxisRanges> zoomed = chart.axisRanges();
        // The new points reach far beyond the zoomed view, which has to stay as it is.
        window.pass("2", "1", "-7", "-100", "100");
        QCOMPARE(chart.axisRanges(), zoomed);
        drag(chart, Qt::LeftButton, from, from - QPoint(30, 30));
        // The drag up and to the left undoes the zoom, and the automatic ranges are those of the
        // new pass: y is least at x = 0 with -7 and greatest at x = 100 with 20000 + 100 - 7 =
        // 20093.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-100, 100, -7, 20093)));
    }

    void keyedRanges()
    {
        const AxisRanges start = ranges(-4, 2, -5, 4);
        // The largest finite extended value.
        const Extended kLargest = Extended::fromParts({ false, 0x7FFE, ~std::uint64_t(0) });
        // The width is twice the largest value and overflows, so a key that needs the width of x
        // has no usable result.
        const AxisRanges huge = ranges(-kLargest, kLargest, 0, 1);
        struct Row
        {
            const char *name;
            AxisRanges from;
            ChartKey key;
            // The ranges after the key, or empty where it gives none. For x = -4..2 the middle is
            // -1 and the width 6: zooming in gives -1 - 1.5 to -1 + 1.5, zooming out -1 - 6 to -1
            // + 6, and scrolling moves both ends by a tenth of the width, 0.6.
            std::optional<AxisRanges> to;
        } rows[] = {
            { "in: the middle half", start, ChartKey::ZoomIn, ranges(-2.5, 0.5, -2.75, 1.75) },
            { "out: twice the range", start, ChartKey::ZoomOut, ranges(-7, 5, -9.5, 8.5) },
            { "right: larger x", start, ChartKey::ScrollRight, ranges(-3.4, 2.6, -5, 4) },
            { "left", start, ChartKey::ScrollLeft, ranges(-4.6, 1.4, -5, 4) },
            { "up: larger y", start, ChartKey::ScrollUp, ranges(-4, 2, -4.1, 4.9) },
            { "down", start, ChartKey::ScrollDown, ranges(-4, 2, -5.9, 3.1) },
            { "in, far from zero", ranges(1e6, 1e6 + 1, -1e-9, 3e-9), ChartKey::ZoomIn,
              ranges(1e6 + 0.25, 1e6 + 0.75, 0, 2e-9) },
            { "reset: no range of its own", start, ChartKey::Reset, std::nullopt },
            // Where the width overflows, the view stays as it is.
            { "out past the largest value", huge, ChartKey::ZoomOut, std::nullopt },
            { "scroll past the largest value", huge, ChartKey::ScrollRight, std::nullopt },
            { "scroll the other axis", huge, ChartKey::ScrollUp,
              ranges(-kLargest, kLargest, 0.1, 1.1) },
        };
        for (const Row &row : rows) {
            const std::optional<AxisRanges> got = vizozeda::keyedRanges(row.from, row.key);
            // Whether there is a result is settled first, since the comparison below reads both
            // values.
            QVERIFY2(got.has_value() == row.to.has_value(), row.name);
            if (!got)
                continue;
            // To the last bits: a tenth of a width is not exact in binary.
            const auto close = [](const AxisRange &a, const AxisRange &b) {
                // Measured by the width of the range and not by the size of its ends, so a narrow
                // view far from zero is held to the same precision.
                const Extended tolerance = (b.hi - b.lo) * 1e-15;
                return fabs(a.lo - b.lo) <= tolerance && fabs(a.hi - b.hi) <= tolerance;
            };
            QVERIFY2(close(got->x, row.to->x) && close(got->y, row.to->y), row.name);
        }
        // In and out undo each other exactly.
        const std::optional<AxisRanges> in = vizozeda::keyedRanges(start, ChartKey::ZoomIn);
        // Halving and doubling are exact in binary: -4..2 becomes -2.5..0.5 and then -4..2 again,
        // so no tolerance is needed.
        QCOMPARE(vizozeda::keyedRanges(*in, ChartKey::ZoomOut), std::optional(start));
    }

    void keysChangeOnlyTheRanges()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        vizozeda::ChartKeys keys(&chart);
        QSignalSpy pressed(&keys, &vizozeda::ChartKeys::pressed);
        keys.press(ChartKey::ZoomIn); // no points, no range: nothing to zoom
        QVERIFY(!chart.isZoomed());
        chart.addPoints({ -1, -2, 3, -4, 7 });
        keys.press(ChartKey::ScrollUp);
        QVERIFY(chart.isZoomed());
        // The key press must give the chart what the function alone gives for the automatic
        // ranges.
        QCOMPARE(chart.axisRanges(),
                 vizozeda::keyedRanges(ranges(-4, 2, -5, 4), ChartKey::ScrollUp));
        keys.press(ChartKey::Reset);
        QVERIFY(!chart.isZoomed());
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5, 4)));
        // Three presses, three signals: the first one is reported as well, although it changed
        // nothing.
        QCOMPARE(pressed.count(), 3);
    }

private:
    // Draws the series by the fast way and by the reference through one mapper and compares the
    // images. A failed check returns from this method alone, so a caller that loops has to ask Qt
    // Test whether the test failed.
    void compareDrawings(const SeriesChain &series, const std::optional<AxisRanges> &fixed,
                         bool mustDraw = true)
    {
        const ChartLayout l = ChartRenderer(series, fixed, ".").layout(kChartClient);
        QImage fast = blankImage();
        QImage naive = blankImage();
        {
            QPainter painter(&fast);
            // The reference draws points outside the view too, so both painters get the same clip.
            painter.setClipRect(kChartClient);
            ChartRenderer::drawSeries(painter, series, l.mapper, kChartClient);
        }
        {
            QPainter painter(&naive);
            painter.setClipRect(kChartClient);
            drawNaively(painter, series, l.mapper);
        }
        // Two blank images would be equal, so the reference must show some of the series unless
        // the caller says that the view may be empty.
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

// The main function it makes creates the application object that widgets and fonts need, then runs
// the tests of the class.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
