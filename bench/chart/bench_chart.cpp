// SPDX-License-Identifier: GPL-3.0-or-later
// A full redraw of the chart's client area (565 x 246) into an image, by number of points,
// beside the naive drawing of every square and segment.
#include "chart_renderer.h"
#include "chart_size.h"
#include "naive_series_drawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace vizozeda;
using testsupport::kChartClient;

namespace {

// x from -count/2 on; the full 32-bit range for 2^32 points.
SeriesChain parabola(std::uint64_t count)
{
    SeriesChain series;
    const auto first = static_cast<std::int32_t>(-static_cast<std::int64_t>(count / 2));
    series.add(std::make_shared<ParabolaSeries>(ParabolaPoints { -1, -2, 3, first, count }));
    return series;
}

void fastRedraw(benchmark::State &state)
{
    const SeriesChain series = parabola(std::uint64_t(state.range(0)));
    QImage image(kChartClient.size(), QImage::Format_RGB32);
    const ChartRenderer renderer(series, std::nullopt, ".");
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(painter, kChartClient);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(series.size());
}

void naiveRedraw(benchmark::State &state)
{
    const SeriesChain series = parabola(std::uint64_t(state.range(0)));
    const SeriesChain empty;
    QImage image(kChartClient.size(), QImage::Format_RGB32);
    const ChartRenderer renderer(series, std::nullopt, ".");
    const ChartRenderer background(empty, renderer.ranges(), ".");
    for (auto _ : state) {
        QPainter painter(&image);
        background.render(painter, kChartClient);
        const ChartLayout l = renderer.layout(kChartClient);
        painter.setClipRect(kChartClient);
        drawNaively(painter, series, l.mapper);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(series.size());
}

} // namespace

BENCHMARK(fastRedraw)
        ->Arg(7)
        ->Arg(1000)
        ->Arg(1000000)
        ->Arg(std::int64_t(1) << 32)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(naiveRedraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
