// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the chart of one pass into a PNG, for looking at it: chart_preview out.png [a b c min max]
#include "chart_size.h"
#include "chart_widget.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), { QStringLiteral("Liberation Serif"),
                                                             QStringLiteral("DejaVu Serif") });
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("chart.png");
    const auto arg = [&](int i, double fallback) {
        // Text that is not a number reads as 0; only a missing argument takes the fallback.
        return argc > i ? std::atof(argv[i]) : fallback;
    };
    const double a = arg(2, -1), b = arg(3, -2), c = arg(4, 3);
    const auto minX = static_cast<std::int32_t>(arg(5, -4));
    const auto maxX = static_cast<std::int32_t>(arg(6, 2));
    ChartWidget chart;
    chart.resize(testsupport::kChartWidgetSize);
    // Both ends count, so -4 to 2 gives 2 + 4 + 1 = 7; widening to 64 bits first keeps the widest
    // range from overflowing. A reversed range adds nothing, and the image is still saved.
    if (maxX >= minX)
        chart.addPoints({ a, b, c, minX, std::uint64_t(std::int64_t(maxX) - minX + 1) });
    QImage image(chart.size(), QImage::Format_RGB32);
    // A new QImage starts with uninitialised pixels, which would show wherever the widget paints
    // nothing.
    image.fill(Qt::black);
    chart.render(&image);
    return image.save(out) ? 0 : 1;
}
