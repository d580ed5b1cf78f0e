// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart as the main window lays it out: the widget, and inside its 2-pixel frame the client
// area that the screen image and the saved picture cover.

#include <QRect>
#include <QSize>

namespace testsupport {

inline constexpr QSize kChartWidgetSize(569, 250);
inline constexpr QSize kChartClientSize(565, 246);
inline constexpr QRect kChartClient(QPoint(0, 0), kChartClientSize);

} // namespace testsupport
