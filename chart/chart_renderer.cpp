// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_renderer.h"

#include "series_drawing.h"

#include <QPainter>
#include <utility>

namespace vizozeda {

using namespace chartstyle;

namespace {

// The right and bottom lines are painted last, so the top right and bottom left corner pixels take
// the bottomRight colour. QRect's right() and bottom() are the last pixels inside, so nothing is
// drawn outside r.
void fillBevel(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// Works from the outside in. With a client area starting at 0 the raised bevel is at pixel 0, the
// panel starts at 1 and the lowered bevel lies at 5, which makes the frame 6 pixels wide. The
// panel fill also covers the interior, so the background has to come after it.
void drawFrame(QPainter &painter, const ChartLayout &l)
{
    const QRect outer = l.client;
    fillBevel(painter, outer, kHighlight, kShadow);
    painter.fillRect(outer.adjusted(kOuterBevel, kOuterBevel, -kOuterBevel, -kOuterBevel),
                     kPanelColor);
    const int inner = kOuterBevel + kBorderWidth;
    fillBevel(painter, outer.adjusted(inner, inner, -inner, -inner), kShadow, kHighlight);
}

// The gradient runs from white at the bottom to white at the top: one colour, filled as such.
void drawBackground(QPainter &painter, const ChartLayout &l)
{
    painter.fillRect(l.interior, kGradient);
}

// The order matters: the wall hides the background, the grid lies on the wall, and the edges come
// after the grid so that a grid line on the plot's border ends up in the axis colour.
void drawAxes(QPainter &painter, const ChartLayout &l)
{
    const QRect &p = l.plot;
    painter.fillRect(p, kBackWall);
    for (const Extended &t : l.xDiv.ticks) {
        const int x = l.mapper.pixelX(t.toDouble());
        painter.fillRect(QRect(x, p.top(), 1, p.height()), kGridColor);
        // The tick starts one row below the plot, because bottom() is still a plot row.
        painter.fillRect(QRect(x, p.bottom() + 1, 1, kTickLength), kAxisColor);
    }
    for (const Extended &t : l.yDiv.ticks) {
        const int y = l.mapper.pixelY(t.toDouble());
        painter.fillRect(QRect(p.left(), y, p.width(), 1), kGridColor);
        painter.fillRect(QRect(p.left() - kTickLength, y, kTickLength, 1), kAxisColor);
    }
    // The walls' edges; the left and bottom ones are the axes.
    fillBevel(painter, p, kAxisColor, kAxisColor);

    painter.setFont(labelFont());
    painter.setPen(kLabelColor);
    for (const auto &[boxes, labels] :
         { std::pair(&l.xLabelBoxes, &l.xLabels), std::pair(&l.yLabelBoxes, &l.yLabels) }) {
        for (qsizetype i = 0; i < labels->size(); ++i) {
            // The whole box has to fit, so a label is left out rather than cut off. Each label
            // needs a box at the same index.
            if (l.client.contains(boxes->at(i)))
                painter.drawText(boxes->at(i), Qt::AlignCenter | Qt::TextDontClip, labels->at(i));
        }
    }
}

void drawTitles(QPainter &painter, const ChartLayout &l)
{
    painter.setFont(titleFont());
    painter.setPen(kTitleColor);
    painter.drawText(l.title, Qt::AlignHCenter | Qt::AlignTop, title());

    painter.setFont(axisTitleFont());
    painter.setPen(kAxisTitleColor);
    const QRect x(l.plot.left(), l.xTitle.top(), l.plot.width(), l.xTitle.height());
    painter.drawText(x, Qt::AlignCenter | Qt::TextDontClip, xAxisTitle());
    // Turned a quarter to the left, so it reads upwards.
    painter.save();
    // The origin moves to the box's lower left corner, one past the inclusive bottom row. After
    // the rotation x runs up the box and y to the right, which is why the text rectangle below
    // swaps height and width.
    painter.translate(l.yTitle.left(), l.yTitle.bottom() + 1);
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, l.yTitle.height(), l.yTitle.width()),
                     Qt::AlignCenter | Qt::TextDontClip, yAxisTitle());
    painter.restore();
}

} // namespace

// The series is held by reference and must outlive the renderer; the ranges and the separator are
// copies.
ChartRenderer::ChartRenderer(const SeriesChain &series, const std::optional<AxisRanges> &fixed,
                             std::string separator)
    : m_series(series)
    , m_fixed(fixed)
    , m_separator(std::move(separator))
{
}

std::optional<AxisRanges> ChartRenderer::ranges() const
{
    // Fixed ranges win even when the series has no points, so a zoomed chart keeps its scales
    // after it is emptied.
    if (m_fixed)
        return m_fixed;
    const auto x = m_series.xBounds();
    const auto y = m_series.yBounds();
    if (!x || !y)
        return std::nullopt;
    return AxisRanges { ScaleEngine::autoRange(x->min, x->max),
                        ScaleEngine::autoRange(y->min, y->max) };
}

ChartLayout ChartRenderer::layout(const QRect &target) const
{
    return ChartLayout::compute(target, ranges(), m_separator);
}

// Everything is placed by one layout computed from the rounded target. The clip is intersected
// with the painter's own, and save and restore leave the caller's painter state as it was. The
// series is drawn last, over grid and titles.
void ChartRenderer::render(QPainter &painter, const QRectF &target) const
{
    const QRect client = target.toRect();
    const ChartLayout l = layout(client);
    painter.save();
    painter.setClipRect(client, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawFrame(painter, l);
    drawBackground(painter, l);
    drawAxes(painter, l);
    drawTitles(painter, l);
    drawSeries(painter, m_series, l.mapper, client);
    painter.restore();
}

} // namespace vizozeda
