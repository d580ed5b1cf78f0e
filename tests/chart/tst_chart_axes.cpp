// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's axes: titles, scale steps and ticks, automatic ranges that follow the points, and
// tick labels that stay readable in every view and take the decimal separator.
#include "chart_checks.h"
#include "chart_layout.h"
#include "chart_size.h"
#include "chart_widget.h"
#include "number_text.h"
#include "scale_engine.h"
#include "solving_pass.h"

#include <QTest>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

using namespace vizozeda;
using namespace testsupport;
using namespace chartcheck;

namespace {

// What is wrong with the tick labels the chart draws (those inside the client area): fewer
// than three on an axis, two that overlap or read alike. Empty when nothing is.
QString labelFault(const ChartLayout &l)
{
    // Both axes go through the same checks, and the flag only picks the direction. Labels come in
    // the order of their ticks, so x boxes run left to right, while y boxes run upwards on the
    // screen, where pixel rows count downwards.
    for (const auto &[boxes, labels, horizontal] :
         { std::tuple(l.xLabelBoxes, l.xLabels, true),
           std::tuple(l.yLabelBoxes, l.yLabels, false) }) {
        QList<QRect> drawn;
        QStringList texts;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            // Only a box that lies wholly inside the client area counts as drawn. Box and text are
            // added together, so drawn[i] and texts[i] belong to the same label although the index
            // no longer matches l.xLabels or l.yLabels.
            if (l.client.contains(boxes[i])) {
                drawn << boxes[i];
                texts << labels[i];
            }
        }
        const QString what = (horizontal ? "x: " : "y: ") + texts.join(" | ");
        if (drawn.size() < 3)
            return "too few, " + what;
        for (qsizetype i = 1; i < drawn.size(); ++i) {
            // QRect::right() and bottom() name the last pixel inside the box, so the strict
            // comparison lets boxes touch without sharing a pixel: one ending at 99 and the next
            // starting at 100 are apart.
            const bool apart = horizontal ? drawn[i - 1].right() < drawn[i].left()
                                          : drawn[i].bottom() < drawn[i - 1].top();
            if (!apart)
                return "overlapping, " + what;
            // Equal neighbours mean that the text has too few digits to tell two ticks apart.
            // Values ascend along an axis, so comparing neighbours is enough.
            if (texts[i] == texts[i - 1])
                return "alike, " + what;
        }
    }
    return {};
}

} // namespace

class TestChartAxes : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots, so the substitution is in place before any of them lays
    // out a chart or measures a label.
    void initTestCase() { chartcheck::substituteSerif(); }

    void texts()
    {
        // Letters one blank apart, the words three; "X" and "Y" are Latin.
        QCOMPARE(chartstyle::title(),
                 QString::fromUtf16(
                         u"\u041a \u0432 \u0430 \u0434 \u0440 \u0430 \u0442 \u043d \u043e "
                         u"\u0435   \u0443 \u0440 \u0430 \u0432 \u043d \u0435 \u043d \u0438 "
                         u"\u0435"));
        QCOMPARE(chartstyle::xAxisTitle(), QString::fromUtf16(u"\u041e\u0441\u044c X"));
        // The y title ends in a blank, which counts in the comparison; the x title has none.
        QCOMPARE(chartstyle::yAxisTitle(), QString::fromUtf16(u"\u041e\u0441\u044c Y "));
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        // Ties the two size constants together. Other tests give a widget kChartWidgetSize but
        // compute the expected layout from kChartClient, which only matches while this holds.
        QCOMPARE(chart.clientSize(), kChartClientSize);
    }

    void axesNarrowAfterAWidePass()
    {
        ChartWidget chart;
        ChartWindow window(chart);
        // x² over -1000 to 1000 reaches 1e6, far beyond what the second pass needs. If ranges only
        // ever widened, the second check would still see this one.
        window.pass("1", "0", "0", "-1000", "1000");
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-1000, 1000, 0, 1e6)));
        window.pass("-1", "-2", "3", "-4", "2");
        // -x² - 2x + 3 has its top of 4 at x = -1 and gives -5 at both ends, -4 and 2. The ranges
        // are exactly these bounds, with no margin added.
        QCOMPARE(chart.axisRanges(), std::optional(ranges(-4, 2, -5, 4)));
    }

    void tickLabels_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("32-bit x range") << -2147483648.0 << 2147483647.0;
        QTest::newRow("1E-300") << 1e-300 << 3e-300;
        // The width, 3.58e308, is more than a double can hold, so it has to be worked out in
        // Extended.
        QTest::newRow("whole double range") << -1.79e308 << 1.79e308;
        QTest::newRow("near the top") << 1e308 << 1.7e308;
        // Labels here need at least eleven decimals to differ. The range is still some 45,000
        // doubles wide, as doubles just above 1 are about 2.2e-16 apart.
        QTest::newRow("narrow at 1") << 1.0 << 1.0 + 1e-11;
        QTest::newRow("default") << -5.0 << 4.0;
    }
    void tickLabels()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        const AxisRange range { lo, hi };
        // One range serves both axes, so each row is tried on the wide axis and on the tall one.
        // The layout is computed directly, without a widget.
        const ChartLayout l = ChartLayout::compute(kChartClient, AxisRanges { range, range }, ".");
        for (const ScaleDiv &div : { l.xDiv, l.yDiv }) {
            // The ends belong to the range: a tick may lie on lo or hi but not beyond, not even by
            // a rounding error.
            for (const Extended &t : div.ticks)
                QVERIFY(t >= range.lo && t <= range.hi);
        }
        const QString fault = labelFault(l);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The widest left label still clears the axis title.
        int widest = 0;
        // This takes in the labels that labelFault() skips for reaching out of the client area, so
        // the left margin has to fit the widest of them all.
        for (const QRect &box : l.yLabelBoxes)
            widest = std::max(widest, box.width());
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
            // In the first four rows a unit is 10 pixels wide, and the step is the smallest of 1,
            // 2, 5 and 10 that meets the spacing. A spacing of 10 is met by step 1, 10.01 needs
            // step 2 (20 pixels), 20.5 needs 5 (50 pixels) and 50.5 needs 10. A step can also
            // stand without ticks: from 2.1 to 2.9 a unit is 12.5 pixels, so the least spacing of
            // 20 asks for step 2, and no multiple of 2 lies in the range.
            const char *name;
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

        // The tolerance is relative, so it works for 1e-300 as for 1e308. It also means that an
        // expected 0 is met only by an exact 0, which is what the rows with no step rely on.
        const auto close = [](Extended a, Extended b) {
            return a == b || fabs(a - b) <= 1e-12 * std::max(fabs(a), fabs(b));
        };
        // The function passed in receives the ticks of a step and answers how many pixels apart
        // they have to be. This lets the labels' own width decide the step.
        const ScaleDiv div = ScaleEngine::divide(
                { lo, hi }, pixels, minSpacing, [spacing](const std::vector<Extended> &ticks) {
                    // A fixed spacing ignores the ticks. In "one tick needs no spacing" it asks
                    // for 50 pixels where step 2 gives only 20, yet the step stands, because the
                    // single tick at 2 has no neighbour to keep clear of.
                    if (spacing > 0)
                        return spacing;
                    std::size_t widest = 0;
                    for (const Extended &t : ticks)
                        widest = std::max(widest, numberText(t, ".").size());
                    // In "wider labels, larger step" a unit is 100 pixels. Labels of three
                    // characters, such as 0.5, need 10 + 18 = 28 pixels, so a step of 0.2 (20
                    // pixels) is too close and 0.5 (50 pixels) is taken.
                    return 10.0 + 6.0 * double(widest);
                });
        const QString seen = QStringLiteral("step %1, %2 ticks from %3 to %4")
                                     .arg(div.step.toDouble())
                                     .arg(div.ticks.size())
                                     .arg(div.ticks.empty() ? 0.0 : div.ticks.front().toDouble())
                                     .arg(div.ticks.empty() ? 0.0 : div.ticks.back().toDouble());
        QVERIFY2(close(div.step, step), qPrintable(seen));
        QCOMPARE(int(div.ticks.size()), count);
        // Stops before front() and back(), which must not be called on an empty vector. The step
        // and the count have been checked by now.
        if (count == 0)
            return;
        QVERIFY2(close(div.ticks.front(), first) && close(div.ticks.back(), last),
                 qPrintable(seen));
        for (std::size_t i = 0; i < div.ticks.size(); ++i) {
            const Extended t = div.ticks[i];
            QVERIFY(t >= lo && t <= hi);
            // One step apart, give or take what rounding the ends to doubles can do.
            const Extended d = t - (i > 0 ? div.ticks[i - 1] : t - div.step);
            // The second term matters far from zero. Near 1000000.07 doubles are about 1.2e-10
            // apart, while a billionth of the step 0.01 is only 1e-11; 1e-15 of the value adds
            // 1e-9 and covers the rounded ends. The first tick has no neighbour, so its difference
            // is the step itself.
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
        // A single value gets a range around it, since one of no width has no ticks. Here it is 1
        // each way, as a hundredth of 3 would be only 0.03; for 500 a hundredth is 5.
        QTest::newRow("one value") << 3.0 << 3.0 << 2.0 << 4.0;
        QTest::newRow("zero") << 0.0 << 0.0 << -1.0 << 1.0;
        QTest::newRow("large: a hundredth each way") << 500.0 << 500.0 << 495.0 << 505.0;
        QTest::newRow("large negative") << -500.0 << -500.0 << -505.0 << -495.0;
        // Infinite bounds are brought back to the largest finite doubles, so that the axis still
        // has ends to divide between.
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
        // The fixed seed repeats the same views on each run with the same standard library, so the
        // trial and level in a failure message can be found again.
        std::mt19937 random(13);
        const auto pick = [&random](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(random);
        };
        const auto check = [](const ChartLayout &l, const QString &view) {
            const QString fault = labelFault(l);
            // On failure QVERIFY2 returns from this lambda only, not from the test. The loop below
            // therefore asks currentTestFailed() after each check.
            QVERIFY2(fault.isEmpty(), qPrintable(view + ": " + fault));
        };
        check(chart.currentLayout(), "automatic");
        for (int trial = 0; trial < 200; ++trial) {
            const int depth = pick(1, 4);
            for (int level = 0; level < depth; ++level) {
                // The ranges a right-drag or a left-drag rectangle would give.
                const ChartLayout l = chart.currentLayout();
                const QRect &p = l.plot;
                const ScaleMap &x = l.mapper.xMap();
                const ScaleMap &y = l.mapper.yMap();
                const bool scroll = pick(0, 2) == 0;
                AxisRanges next;
                if (scroll) {
                    const int dx = pick(-p.width(), p.width());
                    const int dy = pick(-p.height(), p.height());
                    // The shift is the value at the old place minus the value at the new one. With
                    // 100 pixels to the unit, a drag of 50 pixels to the right gives -0.5, and
                    // both ends move down by a half, which keeps the width.
                    const Extended sx = x.invTransform(p.left()) - x.invTransform(p.left() + dx);
                    const Extended sy = y.invTransform(p.top()) - y.invTransform(p.top() + dy);
                    next = { { x.s1() + sx, x.s2() + sx }, { y.s1() + sy, y.s2() + sy } };
                } else {
                    // The sides start at 17 because a drag of 16 pixels does not zoom. They end
                    // one short of the plot's size so that p.right() - w is never left of
                    // p.left(), since pick() needs its bounds in order.
                    const int w = pick(17, p.width() - 1), h = pick(17, p.height() - 1);
                    const int left = pick(p.left(), p.right() - w);
                    const int top = pick(p.top(), p.bottom() - h);
                    // Pixel rows count downwards, so the rectangle's bottom edge gives the lower y
                    // value and has to come first.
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
            // One call goes back to the automatic ranges however many levels were fixed, so that
            // trials do not zoom deeper and deeper into each other.
            chart.undoZoom();
        }
    }

    void labelsUseTheDecimalSeparator()
    {
        // From -4 to 2 the x axis has a tick at -0.5, whose label carries both a sign and a
        // decimal separator.
        const ChartLayout l = ChartLayout::compute(kChartClient, ranges(-4, 2, -5, 4), ",");
        QVERIFY2(l.xLabels.contains(QStringLiteral("-0,5")), qPrintable(l.xLabels.join(' ')));

        // The widget draws with the separator it is given, "." until then.
        ChartWidget chart;
        chart.resize(kChartWidgetSize);
        chart.setFixedRanges(ranges(-4, 2, -5, 4));
        QVERIFY(chart.currentLayout().xLabels.contains(QStringLiteral("-0.5")));
        // The separator changes while the ranges stay, so the labels have to be made anew by this
        // call alone.
        chart.setDecimalSeparator(",");
        QVERIFY2(chart.currentLayout().xLabels.contains(QStringLiteral("-0,5")),
                 qPrintable(chart.currentLayout().xLabels.join(' ')));
    }
};

QTEST_MAIN(TestChartAxes)
#include "tst_chart_axes.moc"
