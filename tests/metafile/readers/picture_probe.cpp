// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the chart of a named case as the picture Save chart writes and as the image the screen
// shows of the chart's client area, for the readers to be compared with:
//   picture_probe OUTDIR CASE...   writes OUTDIR/CASE.wmf and OUTDIR/CASE.png
// Cases: default (the start-up texts), zoomed (a zoom that leaves points far outside),
// fullrange (every 32-bit x). The screen is a 1920 x 1080 one of 508 x 286 mm, as Xvfb
// reports it, so the picture is placed at 96 dpi; QT_SCALE_FACTOR scales it as on screen.
#include "chart_size.h"
#include "chart_widget.h"
#include "font_substitutes.h"
#include "picture_export.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdio>

using namespace vizozeda;

namespace {

bool prepare(ChartWidget &chart, const QString &name)
{
    // The start-up texts: y = -x^2 - 2x + 3 from x = -4 to 2.
    ParabolaPoints points { -1, -2, 3, -4, 7 };
    if (name == QLatin1String("default")) {
    } else if (name == QLatin1String("zoomed")) {
        // Dragged over the vertex: the outer points lie far beyond the plot and the picture.
        chart.setFixedRanges({ { -2.2, 0.2 }, { 2.6, 4.2 } });
    } else if (name == QLatin1String("fullrange")) {
        points.xFirst = -2147483647 - 1;
        points.count = std::uint64_t(1) << 32;
    } else {
        return false;
    }
    chart.addPoints(points);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_probe OUTDIR CASE...\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const ScreenMetrics screen { 1920, 1080, 508, 286 };
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        ChartWidget chart;
        chart.resize(testsupport::kChartWidgetSize);
        if (!prepare(chart, name)) {
            std::fprintf(stderr, "picture_probe: no case %s\n", argv[i]);
            return 1;
        }
        const QImage shown = chart.grab(chart.contentsRect()).toImage();
        if (!shown.save(out.filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "picture_probe: cannot write the image of %s\n", argv[i]);
            return 1;
        }
        savePicture(chart, out.filePath(name + QStringLiteral(".wmf")), screen);
        std::printf("%s %d %d\n", argv[i], shown.width(), shown.height());
    }
    return 0;
}
