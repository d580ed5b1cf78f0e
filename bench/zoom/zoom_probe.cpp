// SPDX-License-Identifier: GPL-3.0-or-later
// For count_instructions.sh: zoom_probe press|frame COUNT opens the main window, plots the
// whole 32-bit range of x (2^32 points) and counts (counted.h) either a zoom key as the user
// presses it, Ctrl+Plus and Ctrl+Minus by turns, up to its return, which is as long as the
// keyboard and the mouse wait (its animation's frames follow uncounted); or one redraw of the
// zoomed chart, what each frame of the animation costs.

#include "chart_widget.h"
#include "counted.h"
#include "main_window.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zoom_probe press|frame COUNT\n");
        return 2;
    }
    const char *what = argv[1];
    const int count = std::atoi(argv[2]);
    if (!benchwindow::openSolvedWindow(QStringLiteral("-2147483648"), QStringLiteral("2147483647")))
        return 1;
    ChartWidget &chart = benchwindow::chart();
    if (chart.Series1().size() != std::uint64_t(1) << 32)
        return 1;
    // What the key leaves to the event loop, its animation's frames, run before the next one.
    const auto settle = [&chart] {
        QApplication::processEvents();
        while (chart.isAnimating())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    std::function<void()> operation;
    if (std::strcmp(what, "press") == 0) {
        operation = [in = true]() mutable {
            benchwindow::pressKey(in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
            in = !in;
        };
    } else if (std::strcmp(what, "frame") == 0) {
        benchwindow::pressKey(Qt::Key_Plus, Qt::ControlModifier);
        settle();
        operation = [&chart] { chart.repaint(); };
    } else {
        std::fprintf(stderr, "zoom_probe: no operation %s\n", what);
        return 2;
    }
    benchprobe::runCounted(operation, count, settle);
    benchwindow::closeWindow();
    return 0;
}
