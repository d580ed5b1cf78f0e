// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_interaction.h"

#include "chart_keys.h"
#include "chart_panner.h"
#include "chart_wheel.h"
#include "chart_widget.h"
#include "chart_zoomer.h"

namespace vizozeda {

ChartInteraction installChartInteraction(ChartWidget &chart)
{
    chart.installEventFilter(new ChartZoomer(&chart));
    chart.installEventFilter(new ChartPanner(&chart));
    chart.installEventFilter(new ChartWheel(&chart));
    return ChartInteraction { new ChartKeys(&chart) };
}

} // namespace vizozeda
