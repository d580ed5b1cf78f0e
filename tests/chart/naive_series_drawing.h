// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slow reference: every square and every segment of a series, one by one.

#include "chart_layout.h"
#include "series_data.h"
#include "series_drawing.h"

#include <QPainter>

// Draws a series the slow way: in index order, a filled square at each point and then the line to
// the next. Pixels come from the caller's mapper, and the painter's state is saved and restored
// around the work.
inline void drawNaively(QPainter &painter, const vizozeda::SeriesData &series,
                        const vizozeda::PixelMapper &mapper)
{
    using namespace vizozeda;
    painter.save();
    setSeriesLook(painter);
    const int h = chartstyle::kPointHalfSize;
    const auto point = [&](std::uint64_t i) {
        return QPoint(mapper.pixelX(series.x(i)), mapper.pixelY(series.y(i)));
    };
    for (std::uint64_t i = 0; i < series.size(); ++i) {
        const QPoint p = point(i);
        // 2 * h + 1 pixels a side, so the point's own pixel is the centre.
        painter.fillRect(QRect(p.x() - h, p.y() - h, 2 * h + 1, 2 * h + 1),
                         chartstyle::kSeriesColor);
        if (i + 1 < series.size())
            painter.drawLine(p, point(i + 1));
    }
    painter.restore();
}
