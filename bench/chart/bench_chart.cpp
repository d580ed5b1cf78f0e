// SPDX-License-Identifier: GPL-3.0-or-later
// A full redraw of the chart's client area (565 x 246) into an image, by number of points,
// beside the naive drawing of every square and segment; and a Start press from the fields'
// texts to the chart's pixels.
#include "chart_renderer.h"
#include "chart_size.h"
#include "naive_series_drawing.h"
#include "solving_pass.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace vizozeda;
using testsupport::kChartClient;

namespace {

// x from -count/2 on; the full 32-bit range for 2^32 points.
SeriesChain parabola(std::uint64_t count)
{
    SeriesChain series;
    // Halving comes first: 2^32 points start at -2147483648, which just fits 32 bits, and 7 points
    // start at -3 and so end at 3.
    const auto first = static_cast<std::int32_t>(-static_cast<std::int64_t>(count / 2));
    series.add(std::make_shared<ParabolaSeries>(ParabolaPoints { -1, -2, 3, first, count }));
    return series;
}

// Times the painter and render() alone: the chain, image and renderer are made once, before the
// loop.
void fastRedraw(benchmark::State &state)
{
    const SeriesChain series = parabola(std::uint64_t(state.range(0)));
    QImage image(kChartClient.size(), QImage::Format_RGB32);
    const ChartRenderer renderer(series, std::nullopt, ".");
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(painter, kChartClient);
        // Painting must be finished before the pixels are read; the destructor would end it only
        // after that.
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
    // An empty chain has no points to take ranges from, so it is given the full chart's; the
    // background then agrees with the mapper that places the points below.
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

// The pass's window with the chart's series behind it, drawn into an image at the repaint.
class ChartWindow : public SolverWindow
{
public:
    ChartWindow(const char *minX, const char *maxX)
        : m_image(kChartClient.size(), QImage::Format_RGB32)
    {
        // The coefficients match parabola(). Edit7 takes the maximum and Edit8 the minimum, the
        // reverse of the parameters' order.
        m_texts = { { Field::Edit1, "-1" },
                    { Field::Edit2, "-2" },
                    { Field::Edit3, "3" },
                    { Field::Edit7, maxX },
                    { Field::Edit8, minX } };
    }
    // at() throws for a field without a text, so a pass can read only the five set above or ones
    // set since.
    std::string text(Field field) const override { return m_texts.at(field); }
    void setText(Field field, const std::string &text) override { m_texts[field] = text; }
    // Stores nothing, but keeps the making of the caption in the measured work.
    void setCaption(Caption, const std::string &caption) override
    {
        benchmark::DoNotOptimize(caption.data());
    }
    void setVisible(StaticText, bool) override { }
    void clearSeries() override { m_series.clear(); }
    void addPoints(const ParabolaPoints &points) override
    {
        m_series.add(std::make_shared<ParabolaSeries>(points));
    }
    // Makes a new renderer each time, as the series may have changed, so unlike in fastRedraw its
    // construction is timed too.
    void repaintChart() override
    {
        QPainter painter(&m_image);
        ChartRenderer(m_series, std::nullopt, ".").render(painter, kChartClient);
    }

    SeriesChain m_series;
    QImage m_image;

private:
    std::map<Field, std::string> m_texts;
};

// One window serves every pass, so the chain holds a single pass's points only if clearSeries()
// comes before addPoints().
void pressToPixels(benchmark::State &state)
{
    ChartWindow window("-2147483648", "2147483647");
    for (auto _ : state) {
        solvingPass(window, ".");
        benchmark::DoNotOptimize(window.m_image.constBits());
    }
    state.counters["points"] = double(window.m_series.size());
}

} // namespace

BENCHMARK(pressToPixels)->Unit(benchmark::kMillisecond);
// The largest count is shifted as a 64-bit value, since 1 << 32 does not fit an int.
BENCHMARK(fastRedraw)
        ->Arg(7)
        ->Arg(1000)
        ->Arg(1000000)
        ->Arg(std::int64_t(1) << 32)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(naiveRedraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is made, so the default must be set before
    // that; a value already given wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
