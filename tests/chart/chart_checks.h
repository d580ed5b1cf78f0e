// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the chart's tests share: a solving pass into a chart, the chart drawn into an image as
// a picture draws it, and ranges in a line.

#include "chart_widget.h"
#include "series_data.h"
#include "solver_window.h"

#include <QColor>
#include <QImage>
#include <map>
#include <string>

namespace chartcheck {

// The main window's side of a solving pass, over a chart; its fields hold the start-up texts
// until set.
class ChartWindow : public vizozeda::SolverWindow
{
public:
    explicit ChartWindow(ChartWidget &chart);
    void pass(const std::string &a, const std::string &b, const std::string &c,
              const std::string &minX, const std::string &maxX);

    std::string text(vizozeda::Field field) const override;
    void setText(vizozeda::Field field, const std::string &text) override;
    void setCaption(vizozeda::Caption, const std::string &) override { }
    void setVisible(vizozeda::StaticText, bool) override { }
    void clearSeries() override { m_chart.clearSeries(); }
    void addPoints(const vizozeda::ParabolaPoints &points) override { m_chart.addPoints(points); }
    void repaintChart() override { m_chart.repaintNow(); }

private:
    ChartWidget &m_chart;
    std::map<vizozeda::Field, std::string> m_texts;
};

vizozeda::AxisRanges ranges(vizozeda::Extended x0, vizozeda::Extended x1, vizozeda::Extended y0,
                            vizozeda::Extended y1);

// The client area's size in white.
QImage blankImage();

// The chart's client area as a picture draws it, at the origin.
QImage renderChart(const ChartWidget &chart);

// Pixels of the colour below the chart's title (whose text is blue as well).
int countColour(const QImage &image, const QColor &colour);

// The chart's serif face, where the system has none of that name (Windows under Wine), drawn
// in a metric-compatible one.
void substituteSerif();

} // namespace chartcheck
