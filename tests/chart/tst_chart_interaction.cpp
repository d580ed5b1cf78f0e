// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's interactors: the mouse's zoom, its undo and its scroll, the wheel and the keys,
// which change only the axes' ranges. They come from installChartInteraction alone: a bare
// chart takes neither the mouse nor the keys, and the interactors act only through the chart's
// ranges and trace.
#include "chart_checks.h"
#include "chart_interaction.h"
#include "chart_keys.h"
#include "chart_size.h"
#include "chart_trace.h"
#include "chart_widget.h"
#include "parse_number.h"
#include "solving_pass.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <vector>

using namespace vizozeda;
using namespace testsupport;
using namespace chartcheck;

namespace {

// A widget-coordinate point of the plot, by fractions of its width and height.
QPoint plotPoint(const ChartWidget &chart, double fx, double fy)
{
    // The plot is read at each call, because its place depends on the labels and so on the current
    // ranges.
    const QRect p = chart.currentLayout().plot;
    // int() drops the fraction. A fraction of 1 would land one pixel past the plot, as right() is
    // left() + width() - 1; the tests use 0.2 and 0.5.
    return { p.left() + int(fx * p.width()), p.top() + int(fy * p.height()) };
}

// Adds the ranges of each frame the screen draws to `frames`, each drawn in at least
// `redrawMs`.
void recordFrames(ChartWidget &chart, std::vector<AxisRanges> &frames, int redrawMs = 0)
{
    // The overlay keeps a reference to `frames`, so the vector has to live for as long as the
    // screen may still draw the chart.
    chart.setScreenOverlay([&frames, redrawMs](QPainter &, const ChartLayout &l) {
        const ScaleMap &x = l.mapper.xMap();
        const ScaleMap &y = l.mapper.yMap();
        frames.push_back({ { x.s1(), x.s2() }, { y.s1(), y.s2() } });
        // Sleeping inside the drawing holds up the event loop as a slow redraw would, so steps of
        // a running zoom fall due while this one is still being drawn.
        QThread::msleep(redrawMs);
    });
}

// A picture of the default pass's points in these ranges.
QImage pictureOf(const AxisRanges &view)
{
    ChartWidget chart;
    chart.resize(kChartWidgetSize);
    // The numbers are a, b, c, the first x and the count: -x² - 2x + 3 at the seven integers from
    // -4 to 2. Its automatic ranges are therefore -4 to 2 and -5 to 4, which the tests below count
    // on.
    chart.addPoints({ -1, -2, 3, -4, 7 });
    // Set directly and not with zoomTo(), so there is no animation and the picture can serve as
    // the reference for a zoomed chart.
    chart.setFixedRanges(view);
    return renderChart(chart);
}

// Sends the whole gesture: press, a move to halfway, a move to the end and the release there. With
// `from` equal to `to` it amounts to a click.
void drag(ChartWidget &chart, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(&chart, button, Qt::NoModifier, from);
    QTest::mouseMove(&chart, (from + to) / 2);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, button, Qt::NoModifier, to);
}

} // namespace

class TestChartInteraction : public QObject
{
    Q_OBJECT

    // A drag across the middle of the plot, a wheel notch and the keys of both interactors.
    static void handle(ChartWidget &chart)
    {
        const QPoint from = chart.currentLayout().plot.center();
        QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&chart, from + QPoint(40, 30));
        // The release is further out than the last move, and both are past 16 pixels right and
        // down, so the drag counts as a zoom.
        QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 40));
        // An angle of 120 is one notch of an ordinary wheel.
        QWheelEvent wheel(from, chart.mapToGlobal(from), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers the event before it returns, so its effect is there when the keys
        // follow.
        QApplication::sendEvent(&chart, &wheel);
        QTest::keyClick(&chart, Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(&chart, Qt::Key_Up, Qt::ControlModifier);
    }

private slots:
    void initTestCase() { chartcheck::substituteSerif(); }

    void bareChartTakesNothing()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const std::optional<AxisRanges> before = chart.axisRanges();
        handle(chart);
        QCOMPARE(chart.axisRanges(), before);
        QVERIFY(!chart.isZoomed());
        // Keys can be bound through actions of the widget, so a bare chart must not have any
        // either.
        QVERIFY(chart.actions().isEmpty());
    }

    void installedTheyAct()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        const ChartInteraction made = installChartInteraction(chart);
        QVERIFY(made.keys && made.trace);
        chart.show();
        // Waits until the window is active and not merely exposed, because key shortcuts work only
        // in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&chart));
        handle(chart);
        QVERIFY(chart.isZoomed());
        // The trace started at the first point in the zoomed view.
        QVERIFY(made.trace->index().has_value());
        const AxisRange x = chart.axisRanges()->x;
        const double at = chart.Series1().x(*made.trace->index());
        // The points are 1 apart in x, so the first one in view is the one whose left neighbour
        // lies outside. With a lower end of -0.9, say, point 0 passes, as -1 is out of view, while
        // point 1 fails, as 0 is in view.
        QVERIFY(at >= x.lo && at <= x.hi && !(at - 1 >= x.lo));
        // Ctrl+0 undoes the zoom and takes the trace point away; a new series does too.
        QTest::keyClick(&chart, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(!chart.isZoomed());
        QCOMPARE(made.trace->index(), std::nullopt);
        // Reset has just taken the trace point away. Without setting one again, the check after
        // clearSeries() would hold whether or not clearing the series does anything.
        made.trace->moveTo(3);
        chart.clearSeries();
        QCOMPARE(made.trace->index(), std::nullopt);
    }

    void zoomAndUndo_data()
    {
        QTest::addColumn<QPoint>("move"); // from the middle of the plot
        QTest::addColumn<QString>("outcome");
        QTest::newRow("lower right") << QPoint(60, 40) << "zoom";
        // A zoom needs more than 16 pixels both across and down; the next two rows fall short in
        // one direction each.
        QTest::newRow("just past 16 pixels") << QPoint(17, 17) << "zoom";
        QTest::newRow("16 across") << QPoint(16, 40) << "nothing";
        QTest::newRow("16 down") << QPoint(40, 16) << "nothing";
        QTest::newRow("a click") << QPoint(0, 0) << "nothing";
        QTest::newRow("upper left") << QPoint(-40, -30) << "undo";
        QTest::newRow("upper right") << QPoint(40, -30) << "undo";
        QTest::newRow("lower left") << QPoint(-40, 30) << "undo";
        // Any move up or to the left means undo, however small: one pixel up is enough, even with
        // 30 pixels to the right.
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
        // A fixed range other than the automatic one is needed to tell the outcomes apart. Without
        // it, an undo and a drag that does nothing would both end in the automatic ranges.
        chart.setFixedRanges(earlier);

        const QPoint from = plotPoint(chart, 0.5, 0.5);
        // Taken before the drag, since the expected values have to be read with the scales that
        // the mouse moved over, not with those of the new view.
        const ChartLayout before = chart.currentLayout();
        drag(chart, Qt::LeftButton, from, from + move);
        if (outcome == "zoom") {
            const ScaleMap &x = before.mapper.xMap();
            const ScaleMap &y = before.mapper.yMap();
            // The x ends follow the drag from left to right, but the y ends swap: the release
            // point is lower on the screen and gives the smaller value.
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

    void zoomMovesFromTheEventLoop_data()
    {
        QTest::addColumn<int>("redrawMs"); // the least time each redraw takes
        QTest::newRow("fast redraws") << 0;
        // Each redraw lasts longer than the time between steps, so a zoom that drew every step
        // would fall behind its own clock.
        QTest::newRow("redraws of three frames' time") << 3 * ChartWidget::kZoomFrameMs;
    }
    void zoomMovesFromTheEventLoop()
    {
        QFETCH(int, redrawMs);
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        std::vector<AxisRanges> frames;
        recordFrames(chart, frames, redrawMs);
        QTRY_VERIFY(!frames.empty()); // the overlay's own redraw
        // Forgets the redraw caused by setting the overlay, so that what follows holds only frames
        // of the zoom.
        frames.clear();
        const AxisRanges from = *chart.axisRanges();
        const AxisRanges target = ranges(-2, 0, 0, 4);
        QSignalSpy changed(&chart, &ChartWidget::viewChanged);
        chart.zoomTo(target);
        // The view is the target at once, for what is told, saved and copied; the screen has
        // drawn nothing yet, and follows from the event loop.
        QVERIFY(frames.empty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(chart.axisRanges(), std::optional(target));
        // A picture shows the target even while the screen is still on its way there, and taking
        // it does not end the animation, as the next line shows.
        QCOMPARE(renderChart(chart), pictureOf(target));
        QVERIFY(chart.isAnimating());
        QTRY_VERIFY(!chart.isAnimating());

        // A frame a step at most, fewer where redraws are slow; each nearer the target than the
        // one before, the last the target itself.
        const auto drawn = QString::number(frames.size());
        QVERIFY2(!frames.empty() && frames.size() <= std::size_t(ChartWidget::kZoomSteps),
                 qPrintable(drawn));
        // Steps that fall due during a slow redraw are passed over and not queued, so fewer frames
        // than steps are drawn.
        if (redrawMs > 0)
            QVERIFY2(frames.size() < std::size_t(ChartWidget::kZoomSteps), qPrintable(drawn));
        QCOMPARE(frames.back(), target);
        Extended left = from.x.lo;
        // x.lo climbs from -4 to -2 and must be strictly between its last value and the target.
        // The last frame is left out because it equals the target and would fail the strict
        // comparison.
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            QVERIFY(frames[i].x.lo > left && frames[i].x.lo < target.x.lo);
            left = frames[i].x.lo;
        }
    }

    void scrollOrUndoEndsTheZoomsWay()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        std::vector<AxisRanges> frames;
        recordFrames(chart, frames);
        const AxisRanges automatic = *chart.axisRanges();
        const AxisRanges scrolled = ranges(-3, 1, -2, 3);
        chart.zoomTo(ranges(-2, 0, 0, 4));
        // Fixing the ranges stops the running zoom at once. A step still to come would otherwise
        // draw over the scrolled view.
        chart.setFixedRanges(scrolled);
        QVERIFY(!chart.isAnimating());
        QTRY_VERIFY(!frames.empty());
        QCOMPARE(frames.back(), scrolled);

        frames.clear();
        chart.zoomTo(ranges(-2, 0, 0, 4));
        chart.undoZoom();
        QVERIFY(!chart.isAnimating());
        QTRY_VERIFY(!frames.empty());
        // Undo goes to the automatic ranges, not back to the scrolled ones fixed before the zoom:
        // there is one step of undo, not a history.
        QCOMPARE(frames.back(), automatic);
    }

    void rightDragScrolls()
    {
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        installChartInteraction(chart);
        chart.addPoints({ -1, -2, 3, -4, 7 });
        // Kept from before the drag, because the shift is measured in the scales in which it
        // began.
        const ChartLayout l = chart.currentLayout();
        const QPoint from = plotPoint(chart, 0.5, 0.5);
        const QPoint to = from + QPoint(50, 30);
        drag(chart, Qt::RightButton, from, to);
        // The value under the mouse moved with it.
        const Extended dx =
                l.mapper.xMap().invTransform(from.x()) - l.mapper.xMap().invTransform(to.x());
        const Extended dy =
                l.mapper.yMap().invTransform(from.y()) - l.mapper.yMap().invTransform(to.y());
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4 + dx, 2 + dx, -5 + dy, 4 + dy)));
        // Dragging to the right brings smaller x values into view, and dragging down brings larger
        // y values, hence the opposite signs.
        QVERIFY(dx < 0 && dy > 0);
        QVERIFY(chart.isZoomed());
        // Fixed until undone: a new pass plots into it.
        chart.clearSeries();
        // x² from -100 to 100 would need a y axis up to 10000, so a return to automatic ranges
        // could not go unnoticed.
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
        QWheelEvent up(at, chart.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &up);
        // 3% of the vertical range of 9, in extended precision.
        const Extended shift = textToExtended("0.27", ".");
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5 + shift, 4 + shift)));
        // Two notches down after one up leave the view one shift below the start, at -5.27 to
        // 3.73. The repeated additions round, hence the small tolerance below.
        QWheelEvent down(at, chart.mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &down);
        const AxisRange y = chart.axisRanges()->y;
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
        window.pass("2", "1", "-7", "-100", "100");
        QCOMPARE(chart.axisRanges(), zoomed);
        drag(chart, Qt::LeftButton, from, from - QPoint(30, 30));
        // The undo shows the ranges of the newest pass, not of the pass that was zoomed. 2x² + x -
        // 7 is 20093 at x = 100, and its smallest point is -7 at x = 0; only integer x values are
        // plotted, so the curve's own bottom of -7.125 does not count.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-100, 100, -7, 20093)));
    }

    void keyedRanges()
    {
        const AxisRanges start = ranges(-4, 2, -5, 4);
        // The largest finite extended value.
        const Extended kLargest = Extended::fromParts({ false, 0x7FFE, ~std::uint64_t(0) });
        // The width is twice the largest value and so overflows to infinity, although both ends
        // are finite.
        const AxisRanges huge = ranges(-kLargest, kLargest, 0, 1);
        struct Row
        {
            const char *name;
            AxisRanges from;
            ChartKey key;
            // Empty where the key yields no ranges: for Reset, and where the new ends could not be
            // worked out.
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
        // Zooming in takes a quarter of the width off each end: 6 wide, so -4 to 2 becomes -2.5 to
        // 0.5. Zooming out adds half the width at each end, and a scroll moves both ends by a
        // tenth: 0.6 in x, 0.9 in y.
        for (const Row &row : rows) {
            // The namespace is needed here, as this test has the same name and would otherwise be
            // found first.
            const std::optional<AxisRanges> got = vizozeda::keyedRanges(row.from, row.key);
            QVERIFY2(got.has_value() == row.to.has_value(), row.name);
            if (!got)
                continue;
            // To the last bits: a tenth of a width is not exact in binary.
            const auto close = [](const AxisRange &a, const AxisRange &b) {
                const Extended tolerance = (b.hi - b.lo) * 1e-15;
                return fabs(a.lo - b.lo) <= tolerance && fabs(a.hi - b.hi) <= tolerance;
            };
            QVERIFY2(close(got->x, row.to->x) && close(got->y, row.to->y), row.name);
        }
        // In and out undo each other exactly.
        const std::optional<AxisRanges> in = vizozeda::keyedRanges(start, ChartKey::ZoomIn);
        // Halves and quarters are exact in binary, so no tolerance is needed: -2.5 to 0.5 is 3
        // wide, and 1.5 more at each end gives -4 to 2 again.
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
        QCOMPARE(chart.axisRanges(),
                 vizozeda::keyedRanges(ranges(-4, 2, -5, 4), ChartKey::ScrollUp));
        keys.press(ChartKey::Reset);
        QVERIFY(!chart.isZoomed());
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5, 4)));
        // Three presses, three signals: the first is told too, although it found no range to
        // change.
        QCOMPARE(pressed.count(), 3);
    }
};

QTEST_MAIN(TestChartInteraction)
#include "tst_chart_interaction.moc"
