// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's one paint routine, for the screen, offscreen images and pictures alike.

#include "chart_layout.h"
#include "series_data.h"

#include <QRectF>
#include <optional>
#include <string>

class QPainter;

namespace vizozeda {

class ChartRenderer
{
public:
    // fixed: the ranges a zoom or scroll fixed; without them the axes fit the points.
    // separator: the decimal separator of the axis labels.
    ChartRenderer(const SeriesChain &series, const std::optional<AxisRanges> &fixed,
                  std::string separator);

    // The axes' ranges this drawing uses, absent for an empty series without fixed ranges.
    std::optional<AxisRanges> ranges() const;
    ChartLayout layout(const QRect &target) const;

    // Paints the whole target: frame, background, title, axes, grid and the series, which is
    // not clipped to the plot but to target.
    void render(QPainter &painter, const QRectF &target) const;

private:
    const SeriesChain &m_series;
    std::optional<AxisRanges> m_fixed;
    std::string m_separator;
};

} // namespace vizozeda
