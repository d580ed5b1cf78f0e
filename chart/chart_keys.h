// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart by keyboard, from anywhere in its window (the chart itself takes no focus):
// Ctrl+Plus, Ctrl+= and Ctrl with the keypad's + zoom in, Ctrl+Minus and Ctrl with the keypad's
// - zoom out, both about the centre of the plot; Ctrl+arrows scroll by a tenth of the visible
// range, Ctrl+Right and Ctrl+Up bringing larger values into view; Ctrl+0 undoes the zoom. Like the
// mouse's zoom and scroll, the keys only change the chart's axis ranges, through the same calls.

#include "chart_layout.h"

#include <QObject>
#include <optional>

class ChartWidget;

namespace vizozeda {

enum class ChartKey { ZoomIn, ZoomOut, ScrollLeft, ScrollRight, ScrollUp, ScrollDown, Reset };

// The ranges `key` shows after `from`: zooming in shows the middle half of each axis, zooming
// out twice its range, a scroll shifts one axis by a tenth of its range. Absent for Reset, and
// where the result would not be a range of finite, distinct bounds (the view then stays).
std::optional<AxisRanges> keyedRanges(const AxisRanges &from, ChartKey key);

class ChartKeys : public QObject
{
    Q_OBJECT

public:
    // The keys as shortcuts of the chart's whole window. Fields keep the keys they edit with:
    // in a line edit Ctrl+Left and Ctrl+Right still move by words.
    explicit ChartKeys(ChartWidget *chart);

    // What the key does: a zoom animated as the mouse's, a scroll, or the zoom undone.
    void press(ChartKey key);

signals:
    // A key was pressed and has done what it could; the view may be unchanged (no points).
    void pressed(vizozeda::ChartKey key);

private:
    ChartWidget *m_chart;
};

} // namespace vizozeda
