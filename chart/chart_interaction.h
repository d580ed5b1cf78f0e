// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that reads the mouse or the keyboard on a chart, made in one place: the left
// button's zoom, the right button's scroll, the wheel and the chart keys. Each only changes the
// chart's axis ranges, through the chart's public calls; the chart knows none of them.

class ChartWidget;

namespace vizozeda {

class ChartKeys;

// The interactors a window connects to; all are children of the chart and live as long as it.
struct ChartInteraction
{
    ChartKeys *keys = nullptr;
};

ChartInteraction installChartInteraction(ChartWidget &chart);

} // namespace vizozeda
