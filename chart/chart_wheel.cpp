// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_wheel.h"

#include "chart_widget.h"
#include "nearest_extended.h"

#include <QWheelEvent>

namespace vizozeda {

ChartWheel::ChartWheel(ChartWidget *chart)
    : QObject(chart)
    , m_chart(chart)
{
}

namespace {

// The share of the vertical range one wheel step scrolls: 0.03, in extended precision.
Extended stepShare()
{
    static const Extended share = *nearestExtended("3", -1);
    return share;
}

} // namespace

bool ChartWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_chart || event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    std::optional<AxisRanges> ranges = m_chart->axisRanges();
    if (!ranges)
        return true;
    // One notch is 120 eighths of a degree; finer wheels scroll by their share of it.
    const Extended steps = Extended(wheel->angleDelta().y()) / 120;
    const Extended shift = (ranges->y.hi - ranges->y.lo) * stepShare() * steps;
    ranges->y.lo += shift;
    ranges->y.hi += shift;
    m_chart->setFixedRanges(*ranges);
    return true;
}

} // namespace vizozeda
