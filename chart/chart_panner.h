// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Right-button drag on a chart: the axes' ranges follow the mouse, and stay fixed.

#include "chart_layout.h"

#include <QObject>
#include <QPoint>

class ChartWidget;

namespace vizozeda {

class ChartPanner : public QObject
{
    Q_OBJECT

public:
    explicit ChartPanner(ChartWidget *chart);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChartWidget *m_chart;
    bool m_active = false;
    QPoint m_origin;
    AxisRanges m_start;
    ScaleMap m_xMap;
    ScaleMap m_yMap;
};

} // namespace vizozeda
