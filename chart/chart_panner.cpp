// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_panner.h"

#include "chart_widget.h"

#include <QMouseEvent>

namespace vizozeda {

// Lets a right-button drag move the chart's visible ranges by filtering the chart's mouse events.
// A press stores the ranges, both scale maps and the mouse position; each move computes new ranges
// from that stored state, and the release ends the drag. Handled events return true and go no
// further, while the others reach the chart as usual.
ChartPanner::ChartPanner(ChartWidget *chart)
    : QObject(chart)
    , m_chart(chart)
{
}

bool ChartPanner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_chart)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        const std::optional<AxisRanges> ranges = m_chart->axisRanges();
        // With nothing to scale no drag starts, yet the press is still consumed.
        if (!ranges)
            return true;
        const ChartLayout layout = m_chart->currentLayout();
        m_start = *ranges;
        m_xMap = layout.mapper.xMap();
        m_yMap = layout.mapper.yMap();
        m_origin = mouse->position().toPoint();
        m_active = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The held button is tested as well, so a release that never arrived cannot leave the
        // chart following the mouse.
        if (!m_active || !(mouse->buttons() & Qt::RightButton))
            return false;
        const QPoint at = mouse->position().toPoint();
        // The value under the mouse at the press stays under it.
        const Extended dx = m_xMap.invTransform(m_origin.x()) - m_xMap.invTransform(at.x());
        // Both positions go through the maps of the press, since the chart's own map shifts with
        // each move. Horizontally, with 0 to 10 across 200 pixels, dragging 20 to the right gives
        // dx = -1 and shows -1 to 9.
        const Extended dy = m_yMap.invTransform(m_origin.y()) - m_yMap.invTransform(at.y());
        m_chart->setFixedRanges(AxisRanges { { m_start.x.lo + dx, m_start.x.hi + dx },
                                             { m_start.y.lo + dy, m_start.y.hi + dy } });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        m_active = false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace vizozeda
