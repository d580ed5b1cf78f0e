// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Left-button rubber band on a chart: released more than kMinimumPixels away both across and
// down, towards the lower right, it zooms to the rectangle; released up or left of the start
// it undoes the zoom; a shorter drag towards the lower right does nothing.

#include <QObject>
#include <QPoint>

class ChartWidget;
class QRubberBand;

namespace vizozeda {

class ChartZoomer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMinimumPixels = 16;

    explicit ChartZoomer(ChartWidget *chart);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release(const QPoint &end);

    ChartWidget *m_chart;
    QRubberBand *m_band = nullptr;
    QPoint m_origin;
    bool m_active = false;
};

} // namespace vizozeda
