// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the chart in the real main window (offscreen), after a Пуск over all 2^32 x: a trace
// step until its sentence is told and the chart with its mark is painted; the table of values'
// window to its first painted frame; Alt+P's curve until its first samples reach the output;
// and the memory the table and the trace add.
#include "Unit1.h"
#include "chart_reading.h"
#include "chart_trace.h"
#include "chart_widget.h"
#include "curve_tones.h"
#include "shell.h"
#include "tone_player.h"
#include "value_table.h"
#include "value_table_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>

using namespace vizozeda;

namespace {

ChartWidget *chart()
{
    return Form1->findChild<ChartWidget *>(QStringLiteral("Chart1"));
}

// The main window after a pass over every 32-bit x, made once.
void wholeRange()
{
    static const bool done = [] {
        createWindows();
        Form1->show();
        Form1->findChild<QLineEdit *>(QStringLiteral("Edit8"))
                ->setText(QStringLiteral("-2147483648"));
        Form1->findChild<QLineEdit *>(QStringLiteral("Edit7"))
                ->setText(QStringLiteral("2147483647"));
        Form1->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        QApplication::processEvents();
        return true;
    }();
    Q_UNUSED(done);
}

void traceStep(benchmark::State &state)
{
    wholeRange();
    ChartTrace *trace = chart()->findChild<ChartTrace *>();
    trace->press(TraceKey::Last);
    bool back = true;
    for (auto _ : state) {
        // To and fro about the last point: a step told, its tone handed over, the mark drawn.
        trace->press(back ? TraceKey::Previous : TraceKey::Next);
        back = !back;
        // The frame: the chart painted whole, as an exposed window paints it.
        benchmark::DoNotOptimize(chart()->grab());
    }
    state.counters["points"] = double(chart()->Series1().size());
}

void tableFirstFrame(benchmark::State &state)
{
    wholeRange();
    for (auto _ : state) {
        auto *window = new TValueTable(Form1);
        window->table()->setSource(&chart()->Series1(), [] { return std::string("."); });
        window->table()->setCurrentRow(chart()->Series1().size() - 1);
        window->show();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(chart()->Series1().size());
}

// An output that tells when its first samples arrive.
struct FirstWrite
{
    std::mutex mutex;
    std::condition_variable arrived;
    bool written = false;
};

class TimedOutput : public AudioOutput
{
public:
    explicit TimedOutput(FirstWrite &first)
        : m_first(first)
    {
    }
    bool write(const std::int16_t *, std::size_t) override
    {
        std::lock_guard lock(m_first.mutex);
        m_first.written = true;
        m_first.arrived.notify_all();
        return true;
    }
    void discard() override { }
    void finish() override { }

private:
    FirstWrite &m_first;
};

void soundStarts(benchmark::State &state)
{
    wholeRange();
    FirstWrite first;
    TonePlayer player(nullptr, [&first] { return std::make_unique<TimedOutput>(first); });
    ChartTrace *trace = chart()->findChild<ChartTrace *>();
    const SeriesChain &series = chart()->Series1();
    for (auto _ : state) {
        // Alt+P's work in the window, then the player's until its first write.
        player.play(curveSound(series, trace->landmarks(), *chart()->axisRanges()));
        std::unique_lock lock(first.mutex);
        first.arrived.wait(lock, [&] { return first.written; });
        first.written = false;
        lock.unlock();
        state.PauseTiming();
        player.stop();
        state.ResumeTiming();
    }
}

// Resident memory in KiB, from the kernel.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

void memoryWithTheTable(benchmark::State &state)
{
    wholeRange();
    long before = 0, after = 0;
    for (auto _ : state) {
        before = residentKiB();
        ChartTrace *trace = chart()->findChild<ChartTrace *>();
        trace->press(TraceKey::First);
        trace->press(TraceKey::NextLandmark);
        QApplication::processEvents();
        auto *window = new TValueTable(Form1);
        window->table()->setSource(&chart()->Series1(), [] { return std::string("."); });
        window->show();
        for (std::uint64_t row :
             { std::uint64_t(0), std::uint64_t(1) << 31, chart()->Series1().size() - 1 }) {
            window->table()->setCurrentRow(row);
            benchmark::DoNotOptimize(window->grab());
        }
        QApplication::processEvents();
        after = residentKiB();
        delete window;
        trace->clear();
    }
    state.counters["before_KiB"] = double(before);
    state.counters["added_KiB"] = double(after - before);
}

} // namespace

BENCHMARK(traceStep)->Unit(benchmark::kMillisecond);
BENCHMARK(tableFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(soundStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(memoryWithTheTable)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Offscreen, without a sound server: nothing but the program's own work is timed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PULSE_SERVER", "unix:/nonexistent/vizozeda-bench");
    QApplication application(argc, argv);
    setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
