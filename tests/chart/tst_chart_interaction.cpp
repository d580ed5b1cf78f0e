// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's interactors come from installChartInteraction alone: a bare chart takes neither
// the mouse nor the keys, and the interactors act only through the chart's ranges and trace.
#include "chart_interaction.h"
#include "chart_keys.h"
#include "chart_size.h"
#include "chart_trace.h"
#include "chart_widget.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using namespace vizozeda;
using testsupport::kChartWidgetSize;

class TestChartInteraction : public QObject
{
    Q_OBJECT

    // A drag across the middle of the plot, a wheel notch and the keys of both interactors.
    static void handle(ChartWidget &chart)
    {
        const QPoint from = chart.currentLayout().plot.center();
        QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&chart, from + QPoint(40, 30));
        QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 40));
        QWheelEvent wheel(from, chart.mapToGlobal(from), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &wheel);
        QTest::keyClick(&chart, Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(&chart, Qt::Key_Up, Qt::ControlModifier);
    }

private slots:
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
        QVERIFY(QTest::qWaitForWindowActive(&chart));
        handle(chart);
        QVERIFY(chart.isZoomed());
        // The trace started at the first point in the zoomed view.
        QVERIFY(made.trace->index().has_value());
        const AxisRange x = chart.axisRanges()->x;
        const double at = chart.Series1().x(*made.trace->index());
        QVERIFY(at >= x.lo && at <= x.hi && !(at - 1 >= x.lo));
        // Ctrl+0 undoes the zoom and takes the trace point away; a new series does too.
        QTest::keyClick(&chart, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(!chart.isZoomed());
        QCOMPARE(made.trace->index(), std::nullopt);
        made.trace->moveTo(3);
        chart.clearSeries();
        QCOMPARE(made.trace->index(), std::nullopt);
    }
};

QTEST_MAIN(TestChartInteraction)
#include "tst_chart_interaction.moc"
