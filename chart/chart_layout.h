// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each part of the chart goes inside a target rectangle, and the look they share.

#include "scale_engine.h"
#include "scale_map.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace vizozeda {

struct AxisRanges
{
    AxisRange x;
    AxisRange y;
    bool operator==(const AxisRanges &) const = default;
};

namespace chartstyle {
QString title();
QString xAxisTitle();
QString yAxisTitle();
QFont titleFont();
QFont axisTitleFont();
QFont labelFont();
inline const QColor kTitleColor { 0, 0, 255 };
inline const QColor kAxisTitleColor { 128, 0, 128 }; // purple
inline const QColor kLabelColor { 0, 0, 0 };
inline const QColor kSeriesColor { 0, 0, 255 };
inline const QColor kGridColor { 128, 128, 128 };
inline const QColor kAxisColor { 0, 0, 0 };
inline const QColor kPanelColor { 192, 192, 192 }; // silver
inline const QColor kHighlight { 255, 255, 255 };
inline const QColor kShadow { 128, 128, 128 };
inline const QColor kBackWall { 255, 255, 255 };
inline const QColor kGradient { 255, 255, 255 }; // start and end colour alike
constexpr int kOuterBevel = 1; // raised
constexpr int kBorderWidth = 4;
constexpr int kInnerBevel = 1; // lowered
constexpr int kFrameWidth = kOuterBevel + kBorderWidth + kInnerBevel;
constexpr int kTickLength = 4;
constexpr int kPointHalfSize = 3; // the point square is 2 * 3 + 1 pixels wide
constexpr int kXTitleSize = 10; // least space kept for an axis title
constexpr int kYTitleSize = 3;
} // namespace chartstyle

struct ChartLayout
{
    QRect client; // the target
    QRect interior; // inside the frame
    QRect title;
    QRect plot; // pixel columns left()..right() and rows top()..bottom(), inclusive
    QRect xTitle;
    QRect yTitle; // the unrotated box the turned text fills
    bool hasScales = false; // false for an empty chart without fixed ranges
    ScaleDiv xDiv;
    ScaleDiv yDiv;
    QStringList xLabels;
    QStringList yLabels;
    // Where each label goes: centred under its tick, or left of it and centred on it. A box that
    // leaves the client area is not drawn.
    QList<QRect> xLabelBoxes;
    QList<QRect> yLabelBoxes;
    PixelMapper mapper;

    // ranges: the axes' ranges, absent when nothing is to be scaled; separator: the decimal
    // separator of the labels.
    static ChartLayout compute(const QRect &target, const std::optional<AxisRanges> &ranges,
                               std::string_view separator);
};

} // namespace vizozeda
