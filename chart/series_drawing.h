// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The series on the chart: its squares and segments drawn as the pixels a drawing of every one
// of them would cover, with a few primitives per pixel column, so that a redraw stays fast at
// 2^32 points.

#include "chart_layout.h"
#include "series_data.h"

#include <QRect>

class QPainter;

namespace vizozeda {

// Draws the series on the painter's clip device (device, in the painter's coordinates), which
// it is not clipped to further: points beyond the plot are drawn where the device shows them.
void drawSeries(QPainter &painter, const SeriesData &series, const PixelMapper &mapper,
                const QRect &device);

// The pen and brush of the series: cosmetic, flat-capped, no antialiasing.
void setSeriesLook(QPainter &painter);

} // namespace vizozeda
