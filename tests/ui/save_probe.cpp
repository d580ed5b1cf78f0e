// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the chart with the screen the platform reports and prints the screen (in device
// pixels), the picture's bounding box and its window extent: "screen W H WMM HMM",
// "box L T R B" and "window W H".
#include "chart_size.h"
#include "chart_widget.h"
#include "picture_export.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ChartWidget chart;
    chart.resize(testsupport::kChartWidgetSize);
    const vizozeda::ScreenMetrics m = vizozeda::screenMetrics();
    std::printf("screen %d %d %d %d\n", m.widthPixels, m.heightPixels, m.widthMillimetres,
                m.heightMillimetres);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("probe.wmf");
    vizozeda::savePicture(chart, name);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // The placeable header, the standard header, then SETMAPMODE, SETWINDOWORG, SETWINDOWEXT.
    const QByteArray b = file.read(22 + 18 + 8 + 10 + 10);
    if (b.size() != 68)
        return 1;
    auto word = [&](int at) { return int(std::int16_t(quint8(b[at]) | quint8(b[at + 1]) << 8)); };
    std::printf("box %d %d %d %d\n", word(6), word(8), word(10), word(12));
    std::printf("window %d %d\n", word(66), word(64));
    return 0;
}
