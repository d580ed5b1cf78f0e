// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_zoomer.h"

#include "chart_widget.h"

#include <QMouseEvent>
#include <QRubberBand>

namespace vizozeda {

// Turns left-button drags on the chart into zooms by filtering its mouse events. A press stores
// the origin and arms the drag, moves stretch the rubber band, and the release disarms it and lets
// release() choose between zooming, undoing and doing nothing. Positions are widget coordinates,
// as in the chart's current layout.
ChartZoomer::ChartZoomer(ChartWidget *chart)
    : QObject(chart)
    , m_chart(chart)
{
}

bool ChartZoomer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_chart)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_origin = mouse->position().toPoint();
        m_active = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_active || !(mouse->buttons() & Qt::LeftButton))
            return false;
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, m_chart);
        m_band->setGeometry(QRect(m_origin, mouse->position().toPoint()).normalized());
        m_band->show();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_active || mouse->button() != Qt::LeftButton)
            return false;
        // The drag ends and the band disappears before release(), because zoomTo repaints the
        // chart several times before returning.
        m_active = false;
        if (m_band)
            m_band->hide();
        release(mouse->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}

void ChartZoomer::release(const QPoint &end)
{
    const int across = end.x() - m_origin.x();
    const int down = end.y() - m_origin.y();
    // One negative direction is enough: 100 pixels right but 1 up still undoes the zoom.
    if (across < 0 || down < 0) {
        m_chart->undoZoom();
        return;
    }
    if (across <= kMinimumPixels || down <= kMinimumPixels)
        return;
    const ChartLayout layout = m_chart->currentLayout();
    if (!layout.hasScales)
        return;
    const ScaleMap &x = layout.mapper.xMap();
    const ScaleMap &y = layout.mapper.yMap();
    // Pixel y grows downwards, so the lower edge, end.y(), gives the low value of the vertical
    // range.
    m_chart->zoomTo(AxisRanges { { x.invTransform(m_origin.x()), x.invTransform(end.x()) },
                                 { y.invTransform(end.y()), y.invTransform(m_origin.y()) } });
}

} // namespace vizozeda
