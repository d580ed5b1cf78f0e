// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that reads the mouse or the keyboard on a chart, made in one place: the left
// button's zoom, the right button's scroll, the wheel, the chart keys and the trace point. Each
// only changes the chart's axis ranges or the trace point, through the chart's public calls;
// the chart knows none of them.

class ChartWidget;

namespace vizozeda {

class ChartKeys;
class ChartTrace;

// The interactors a window connects to; all are children of the chart and live as long as it.
struct ChartInteraction
{
    ChartKeys *keys = nullptr;
    ChartTrace *trace = nullptr;
};

ChartInteraction installChartInteraction(ChartWidget &chart);

} // namespace vizozeda
