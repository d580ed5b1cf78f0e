// SPDX-License-Identifier: GPL-3.0-or-later
// Save chart by number of points: the chart drawn into the metafile device (render), and the
// whole command with the file written (save). The counter "bytes" is the file's size.
#include "chart_size.h"
#include "chart_widget.h"
#include "picture_export.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vizozeda;

namespace {

const ScreenMetrics kScreen { 1920, 1080, 508, 286 };

// The chart with y = -x^2 - 2x + 3 at count integer x centred on 0; the full 32-bit range
// for 2^32 points.
void fill(ChartWidget &chart, std::uint64_t count)
{
    chart.resize(testsupport::kChartWidgetSize);
    const auto first = static_cast<std::int32_t>(-static_cast<std::int64_t>(count / 2));
    chart.addPoints(ParabolaPoints { -1, -2, 3, first, count });
}

void render(benchmark::State &state)
{
    ChartWidget chart;
    fill(chart, std::uint64_t(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray picture = chartMetafile(chart, kScreen).bytes;
        bytes = picture.size();
        benchmark::DoNotOptimize(picture.constData());
    }
    state.counters["bytes"] = double(bytes);
}

void save(benchmark::State &state)
{
    ChartWidget chart;
    fill(chart, std::uint64_t(state.range(0)));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Grafic1.wmf"));
    for (auto _ : state)
        savePicture(chart, name, kScreen);
    state.counters["bytes"] = double(QFile(name).size());
}

} // namespace

BENCHMARK(render)->Arg(7)->Arg(1000000)->Arg(4294967296)->Unit(benchmark::kMillisecond);
BENCHMARK(save)->Arg(7)->Arg(1000000)->Arg(4294967296)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
