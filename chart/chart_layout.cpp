// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_layout.h"

#include "font_faces.h"

#include "number_text.h"

#include <QFontMetrics>
#include <algorithm>

namespace vizozeda {

namespace chartstyle {

// Turns a target rectangle, optional axis ranges and a decimal separator into the position of each
// chart part, the tick labels and the value-to-pixel mapper. The vertical extent comes from font
// heights alone, so it is fixed first. The y labels are then made, and the widest of them sets the
// plot's left edge; only after that is the plot's width known and the x axis divided. Label boxes
// come last, because they need the finished mapper.
QString title()
{
    return QStringLiteral("К в а д р а т н о е   у р а в н е н и е");
}

QString xAxisTitle()
{
    return QStringLiteral("Ось X");
}

QString yAxisTitle()
{
    return QStringLiteral("Ось Y ");
}

namespace {
QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    // A size in pixels keeps the text equally large whatever the screen's DPI, as the layout's
    // pixel constants assume.
    QFont font(standInFamily(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

// The axis texts are the chart's own words and numbers. The title keeps merging: it shares the
// fields' face and size, and so the font already loaded for them.
QFont titleFont()
{
    return pixelFont(QStringLiteral("Arial"), 11, false);
}

QFont axisTitleFont()
{
    return ownTextFont(pixelFont(QStringLiteral("MS Serif"), 13, true));
}

QFont labelFont()
{
    return ownTextFont(pixelFont(QStringLiteral("MS Serif"), 13, false));
}

} // namespace chartstyle

namespace {

constexpr int kGap = 3;
constexpr int kXLabelGap = 10; // least blank between neighbouring bottom labels

// Gives one text per tick in the same order, so a label's index also finds its tick and its box.
QStringList labelTexts(const std::vector<Extended> &ticks, std::string_view separator)
{
    QStringList texts;
    for (const Extended t : ticks)
        texts << QString::fromStdString(numberText(t, separator));
    return texts;
}

} // namespace

ChartLayout ChartLayout::compute(const QRect &target, const std::optional<AxisRanges> &ranges,
                                 std::string_view separator)
{
    using namespace chartstyle;
    ChartLayout l;
    l.client = target;
    l.interior = target.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics axisTitleMetrics(axisTitleFont());
    const QFontMetrics labelMetrics(labelFont());
    const int labelHeight = labelMetrics.height();

    l.title = QRect(l.interior.left(), l.interior.top() + kGap, l.interior.width(),
                    titleMetrics.height());
    // The constants are only minimums: a taller font widens the strip. The y title is turned, so
    // its font's height becomes its width.
    const int xTitleHeight = std::max(kXTitleSize, axisTitleMetrics.height());
    const int yTitleWidth = std::max(kYTitleSize, axisTitleMetrics.height());
    l.xTitle = QRect(l.interior.left(), l.interior.bottom() - kGap - xTitleHeight + 1,
                     l.interior.width(), xTitleHeight);

    // The topmost y label may be centred on the plot's first row, so half its height is kept free
    // below the title.
    const int plotTop = l.title.bottom() + 1 + std::max(2 * kGap, labelHeight / 2 + 1);
    // Leaves room for the ticks, a blank row and the labels: with labels 16 high and the x title
    // at row 300, the plot ends at row 278 and the labels fill rows 284 to 299.
    const int plotBottom = l.xTitle.top() - 1 - labelHeight - kTickLength - 1;
    // A distance between the first and last rows, one less than their count; hence the + 1 in the
    // y title's height.
    const int plotHeight = plotBottom - plotTop;

    l.hasScales = ranges.has_value();
    // Without ranges a default pair stands in, so the plot and mapper are still set while ticks
    // and labels stay empty.
    const AxisRanges r = ranges.value_or(AxisRanges {});
    if (l.hasScales) {
        const double ySpacing = labelHeight + 8;
        // Stacked labels need the same height whatever their text, so the callback ignores the
        // ticks.
        l.yDiv =
                ScaleEngine::divide(r.y, plotHeight, ySpacing,
                                    [ySpacing](const std::vector<Extended> &) { return ySpacing; });
        l.yLabels = labelTexts(l.yDiv.ticks, separator);
    }
    int labelWidth = 0;
    for (const QString &text : std::as_const(l.yLabels))
        labelWidth = std::max(labelWidth, labelMetrics.horizontalAdvance(text));

    l.yTitle = QRect(l.interior.left() + kGap, plotTop, yTitleWidth, plotHeight + 1);
    // Left to right from the title: a gap, the widest label, a gap and the tick marks. Without
    // labels the width is 0.
    const int plotLeft = l.yTitle.right() + 1 + kGap + labelWidth + kGap + kTickLength;

    int rightMargin = 4 * kGap;
    if (l.hasScales) {
        const QStringList ends = labelTexts({ r.x.lo, r.x.hi }, separator);
        const int widest = std::max(labelMetrics.horizontalAdvance(ends[0]),
                                    labelMetrics.horizontalAdvance(ends[1]));
        // A label centred on the right edge sticks out by half its width: at 40 pixels wide the
        // margin is 20 + 3 = 23 instead of the minimum 12.
        rightMargin = std::max(rightMargin, widest / 2 + kGap);
    }
    const int plotRight = l.interior.right() - rightMargin;
    l.plot = QRect(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));

    if (l.hasScales) {
        // The least spacing is that of one-digit labels. The range's ends are no guide: after a
        // zoom or scroll they carry up to 15 digits, while the ticks sit on round values.
        const double xSpacing = labelMetrics.horizontalAdvance(QLatin1Char('0')) + kXLabelGap;
        // Label width depends on the ticks chosen, so the callback measures the texts of the ticks
        // it is given: a widest label of 32 pixels asks for a spacing of 42.
        l.xDiv = ScaleEngine::divide(
                r.x, plotRight - plotLeft, xSpacing, [&](const std::vector<Extended> &ticks) {
                    int widest = 0;
                    for (const QString &text : labelTexts(ticks, separator))
                        widest = std::max(widest, labelMetrics.horizontalAdvance(text));
                    return double(widest + kXLabelGap);
                });
        l.xLabels = labelTexts(l.xDiv.ticks, separator);
    }
    // Pixel rows grow downwards, so the low y bound maps to the plot's bottom and the high one to
    // its top.
    l.mapper = PixelMapper(ScaleMap(r.x.lo, r.x.hi, plotLeft, plotRight),
                           ScaleMap(r.y.lo, r.y.hi, plotBottom, plotTop));
    for (qsizetype i = 0; i < l.xLabels.size(); ++i) {
        const int x = l.mapper.pixelX(l.xDiv.ticks[std::size_t(i)].toDouble());
        const int width = labelMetrics.horizontalAdvance(l.xLabels[i]);
        l.xLabelBoxes << QRect(x - width / 2, plotBottom + 1 + kTickLength + 1, width, labelHeight);
    }
    for (qsizetype i = 0; i < l.yLabels.size(); ++i) {
        const int y = l.mapper.pixelY(l.yDiv.ticks[std::size_t(i)].toDouble());
        const int width = labelMetrics.horizontalAdvance(l.yLabels[i]);
        // The box ends a gap short of the tick mark, which right-aligns labels of different
        // widths.
        l.yLabelBoxes << QRect(plotLeft - kTickLength - kGap - width, y - labelHeight / 2, width,
                               labelHeight);
    }
    return l;
}

} // namespace vizozeda
