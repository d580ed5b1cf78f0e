// SPDX-License-Identifier: GPL-3.0-or-later
#include "series_drawing.h"

#include "series_search.h"

#include <QLine>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace vizozeda {

using namespace chartstyle;

namespace {

// The last index of from..to where pred holds, pred holding on a prefix that includes from.
// Galloping keeps the cost logarithmic in the answer's distance, not in the range.
template<class Pred>
std::uint64_t lastTrue(std::uint64_t from, std::uint64_t to, Pred pred)
{
    std::uint64_t good = from;
    std::uint64_t bad = to + 1;
    for (std::uint64_t step = 1; step <= to - good; step *= 2) {
        if (!pred(good + step)) {
            bad = good + step;
            break;
        }
        good += step;
    }
    return firstFalse(good + 1, bad, pred) - 1;
}

// As lastTrue, starting from a guess of the answer: the cost is logarithmic in the guess's
// error, so a good guess makes it constant.
template<class Pred>
std::uint64_t lastTrueNear(std::uint64_t from, std::uint64_t to, Extended guess, Pred pred)
{
    std::uint64_t g = from;
    if (guess >= Extended(to))
        g = to;
    else if (guess > Extended(from))
        g = static_cast<std::uint64_t>(guess.toInt64());
    if (pred(g))
        return lastTrue(g, to, pred);
    // The answer lies in from..g-1: gallop back to a true index, then search between.
    std::uint64_t bad = g;
    std::uint64_t good = from;
    for (std::uint64_t step = 1; step < bad - from; step *= 2) {
        if (pred(bad - step)) {
            good = bad - step;
            break;
        }
        bad -= step;
    }
    return firstFalse(good + 1, bad, pred) - 1;
}

class SeriesDrawing
{
public:
    SeriesDrawing(const SeriesData &series, const PixelMapper &mapper, const QRect &device)
        : m_series(series)
        , m_mapper(mapper)
        , m_device(device)
    {
    }

    int px(std::uint64_t i) const { return m_mapper.pixelX(m_series.x(i)); }
    int py(std::uint64_t i) const { return m_mapper.pixelY(m_series.y(i)); }
    QPoint point(std::uint64_t i) const { return { px(i), py(i) }; }

    void collect()
    {
        const std::uint64_t n = m_series.size();
        // Squares and segments of points left of this column, or right of the other, cannot
        // reach the device: only the segments crossing these bounds need drawing there.
        const int leftmost = m_device.left() - kPointHalfSize - 2;
        const int rightmost = m_device.right() + kPointHalfSize + 2;
        const std::uint64_t first =
                firstFalse(0, n, [&](std::uint64_t i) { return px(i) < leftmost; });
        const std::uint64_t end =
                firstFalse(first, n, [&](std::uint64_t i) { return px(i) <= rightmost; });
        if (first > 0 && first < n)
            m_lines.emplace_back(point(first - 1), point(first));
        if (end < n && end > first)
            m_lines.emplace_back(point(end - 1), point(end));

        if (first == end)
            return;
        // Points are usually evenly spaced in x: a column's end is guessed from the spacing.
        const Extended x0 = m_series.x(first);
        const Extended perIndex =
                end - 1 > first ? (Extended(m_series.x(end - 1)) - x0) / Extended(end - 1 - first)
                                : Extended(0);
        QPoint previous;
        for (std::uint64_t i = first; i < end;) {
            const int column = px(i);
            Extended guess = i;
            if (perIndex > 0)
                guess = Extended(first)
                        + (m_mapper.xMap().invTransform(column + 0.5) - x0) / perIndex;
            const std::uint64_t last = lastTrueNear(
                    i, end - 1, guess, [&](std::uint64_t k) { return px(k) == column; });
            if (i > first)
                m_lines.emplace_back(previous, QPoint(column, py(i)));
            addColumn(i, last, column);
            previous = QPoint(column, py(last));
            i = last + 1;
        }
    }

    void draw(QPainter &painter) const
    {
        painter.save();
        setSeriesLook(painter);
        painter.drawLines(m_lines.data(), int(m_lines.size()));
        painter.setPen(Qt::NoPen);
        painter.drawRects(m_rects.data(), int(m_rects.size()));
        painter.restore();
    }

private:
    // Points first..last share one pixel column. The segments between them are vertical, so
    // together they are one run from the column's top to its bottom point; their squares merge
    // wherever neighbouring rows lie within a square's height.
    void addColumn(std::uint64_t first, std::uint64_t last, int column)
    {
        const int h = kPointHalfSize;
        if (column + h < m_device.left() || column - h > m_device.right())
            return;
        if (last > first && column >= m_device.left() && column <= m_device.right()) {
            const ValueRange r = m_series.yRange(first, last);
            const int top = clampRow(m_mapper.pixelY(r.max));
            const int bottom = clampRow(m_mapper.pixelY(r.min));
            if (top != bottom)
                m_lines.emplace_back(QPoint(column, top), QPoint(column, bottom));
        }
        const int lowest = m_device.top() - h; // rows whose square touches the device
        const int highest = m_device.bottom() + h;
        for (std::uint64_t k = first; k <= last;) {
            const std::uint64_t e = std::min(m_series.monotoneEnd(k), last);
            std::uint64_t from;
            std::uint64_t to; // one past
            if (py(k) <= py(e)) {
                from = firstFalse(k, e + 1, [&](std::uint64_t m) { return py(m) < lowest; });
                to = firstFalse(from, e + 1, [&](std::uint64_t m) { return py(m) <= highest; });
            } else {
                from = firstFalse(k, e + 1, [&](std::uint64_t m) { return py(m) > highest; });
                to = firstFalse(from, e + 1, [&](std::uint64_t m) { return py(m) >= lowest; });
            }
            addSquares(from, to, column);
            k = e + 1;
        }
    }

    // The squares of from..to-1, whose rows are monotone, as the runs their union makes.
    void addSquares(std::uint64_t from, std::uint64_t to, int column)
    {
        const int h = kPointHalfSize;
        bool open = false;
        int runTop = 0;
        int runBottom = 0;
        if (from == to)
            return;
        // Within a column the values change almost linearly with the index: a row's last
        // point is guessed along the chord of the stretch.
        const Extended yFirst = m_series.y(from);
        const Extended yLast = m_series.y(to - 1);
        const Extended perIndex =
                to - 1 > from ? (yLast - yFirst) / Extended(to - 1 - from) : Extended(0);
        const bool down = py(to - 1) >= py(from); // rows grow with the index
        for (std::uint64_t m = from; m < to;) {
            const int row = py(m);
            Extended guess = m;
            if (perIndex != 0) {
                const Extended edge = m_mapper.yMap().invTransform(down ? row + 0.5 : row - 0.5);
                guess = Extended(from) + (edge - yFirst) / perIndex;
                // One secant step from this row's first point corrects most of the curvature.
                if (guess > Extended(m + 1) && guess < Extended(to - 1)) {
                    const auto g = static_cast<std::uint64_t>(guess.toInt64());
                    const Extended yM = m_series.y(m);
                    const Extended yG = m_series.y(g);
                    if (yG != yM)
                        guess = Extended(m) + (edge - yM) * Extended(g - m) / (yG - yM);
                }
            }
            m = lastTrueNear(m, to - 1, guess, [&](std::uint64_t t) { return py(t) == row; }) + 1;
            const int top = row - h;
            const int bottom = row + h;
            if (open && top <= runBottom + 1 && bottom >= runTop - 1) {
                runTop = std::min(runTop, top);
                runBottom = std::max(runBottom, bottom);
                continue;
            }
            if (open)
                addRun(column, runTop, runBottom);
            runTop = top;
            runBottom = bottom;
            open = true;
        }
        if (open)
            addRun(column, runTop, runBottom);
    }

    void addRun(int column, int top, int bottom)
    {
        const int h = kPointHalfSize;
        m_rects.emplace_back(QPoint(column - h, clampRow(top)),
                             QPoint(column + h, clampRow(bottom)));
    }

    // Rows beyond the device draw nothing; keeping one row outside leaves the rest unchanged.
    int clampRow(int row) const
    {
        return std::clamp(row, m_device.top() - 1, m_device.bottom() + 1);
    }

    const SeriesData &m_series;
    const PixelMapper &m_mapper;
    const QRect m_device;
    std::vector<QLine> m_lines;
    std::vector<QRect> m_rects;
};

} // namespace

void setSeriesLook(QPainter &painter)
{
    // One logical pixel wide, as the grid's lines are: as many device pixels as the device has
    // to a pixel, one at 1×, two at 2×. Cosmetic, so that the metafile, drawn scaled into a
    // device of one pixel to a pixel, keeps its line of one unit.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPen pen(kSeriesColor, ratio, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(kSeriesColor);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void drawSeries(QPainter &painter, const SeriesData &series, const PixelMapper &mapper,
                const QRect &device)
{
    if (series.size() == 0 || device.isEmpty())
        return;
    SeriesDrawing drawing(series, mapper, device);
    drawing.collect();
    drawing.draw(painter);
}

} // namespace vizozeda
