// SPDX-License-Identifier: GPL-3.0-or-later
// Copy (Ctrl+C) in the main window after a pass with the start-up texts: the whole command
// ("copy"), the command and its picture pasted ("copy_paste", which encodes the PNG), and the
// chart's picture encoded as the clipboard's PNG ("png") beside the same pixels through Qt's
// default PNG settings ("png_default"). The counter "bytes" is the PNG's
// size. Run with QT_SCALE_FACTOR=2 for the picture at two device pixels per pixel; for
// instruction counts, natively and under qemu, see count_instructions.sh.

#include "chart_clipboard.h"
#include "main_window.h"

#include <QApplication>
#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

void copy(benchmark::State &state)
{
    for (auto _ : state)
        benchwindow::pressCopy();
}

void copy_paste(benchmark::State &state)
{
    for (auto _ : state) {
        benchwindow::pressCopy();
        benchmark::DoNotOptimize(benchwindow::pastedPng().constData());
    }
}

void png(benchmark::State &state)
{
    const QImage picture = benchwindow::chartPicture();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray encoded = vizozeda::pngBytes(picture);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.counters["bytes"] = double(bytes);
}

void png_default(benchmark::State &state)
{
    const QImage picture = benchwindow::chartPicture();
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(copy)->Unit(benchmark::kMillisecond);
BENCHMARK(copy_paste)->Unit(benchmark::kMillisecond);
BENCHMARK(png)->Unit(benchmark::kMillisecond);
BENCHMARK(png_default)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!benchwindow::openSolvedWindow())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchwindow::closeWindow();
    return 0;
}
