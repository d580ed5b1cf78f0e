// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse wheel on a chart: each step scrolls the vertical axis by 3% of its range,
// wheel forward towards larger values, and fixes the ranges.

#include <QObject>

class ChartWidget;

namespace vizozeda {

class ChartWheel : public QObject
{
    Q_OBJECT

public:
    explicit ChartWheel(ChartWidget *chart);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChartWidget *m_chart;
};

} // namespace vizozeda
