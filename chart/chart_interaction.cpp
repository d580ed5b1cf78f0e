// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_interaction.h"

#include "chart_keys.h"
#include "chart_panner.h"
#include "chart_trace.h"
#include "chart_wheel.h"
#include "chart_widget.h"
#include "chart_zoomer.h"

namespace vizozeda {

ChartInteraction installChartInteraction(ChartWidget &chart)
{
    chart.installEventFilter(new ChartZoomer(&chart));
    chart.installEventFilter(new ChartPanner(&chart));
    chart.installEventFilter(new ChartWheel(&chart));
    ChartInteraction made { new ChartKeys(&chart), new ChartTrace(&chart) };
    // Restoring the automatic axes starts the reading afresh, as a new pass does.
    QObject::connect(made.keys, &ChartKeys::pressed, made.trace,
                     [trace = made.trace](ChartKey key) {
                         if (key == ChartKey::Reset)
                             trace->clear();
                     });
    return made;
}

} // namespace vizozeda
