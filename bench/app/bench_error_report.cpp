// SPDX-License-Identifier: GPL-3.0-or-later
// The error report of a text that is not a number, by the text's length (a pasted text can be
// of a million characters): the time from the call to the box's first paint ("shown", the
// median of the runs, in milliseconds) and from the OK button's click to the call's return
// ("closed"); the iteration time is the whole. Without a display (no DISPLAY, no
// QT_QPA_PLATFORM) the box is drawn offscreen; for times as a user sees them run it on an X
// server with a window manager.

#include "error_report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Clicks OK in the first message box painted, noting when it was painted and clicked.
class BoxCloser : public QObject
{
public:
    BoxCloser() { qApp->installEventFilter(this); }
    ~BoxCloser() override { qApp->removeEventFilter(this); }

    Clock::time_point painted;
    Clock::time_point clicked;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            painted = Clock::now();
            // After the paint has reached the screen.
            QTimer::singleShot(0, box, [this, box] {
                clicked = Clock::now();
                box->button(QMessageBox::Ok)->click();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void reportOfALongText(benchmark::State &state)
{
    const QString typed = QStringLiteral("1234567890").repeated(int(state.range(0) / 10));
    const QString message =
            QLatin1Char('\'') + typed + QStringLiteral("' is not a valid floating point value");
    std::vector<double> shown;
    std::vector<double> closed;
    for (auto _ : state) {
        const BoxCloser closer;
        const Clock::time_point start = Clock::now();
        vizozeda::showErrorReport(message);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        shown.push_back(milliseconds(closer.painted - start));
        closed.push_back(milliseconds(end - closer.clicked));
    }
    state.counters["shown_ms"] = median(shown);
    state.counters["closed_ms"] = median(closed);
}

} // namespace

BENCHMARK(reportOfALongText)
        ->RangeMultiplier(10)
        ->Range(1000, 1000000)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
