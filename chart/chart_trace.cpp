// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_trace.h"

#include "chart_widget.h"
#include "number_text.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <algorithm>
#include <tuple>

namespace vizozeda {

namespace {

using Bound = decltype(AxisRange::lo);

// Infinity or NaN minus itself is NaN, which equals nothing, so only finite values pass.
bool isFinite(const Bound &v)
{
    return v - v == Bound(0);
}

// Both ends count as inside, so a point exactly on the plot's edge causes no scroll.
bool within(const AxisRange &r, const Bound &v)
{
    return !(v < r.lo) && !(r.hi < v);
}

// As wide as r, centred on v.
std::optional<AxisRange> centred(const AxisRange &r, const Bound &v)
{
    // For a range of 0 to 10 and v = 25, half is 5 and the result is 20 to 30. Where v is so large
    // that adding half is lost in rounding, both bounds come out equal and the check below rejects
    // them.
    const Bound half = (r.hi - r.lo) / Bound(2);
    const AxisRange moved { v - half, v + half };
    if (!isFinite(moved.lo) || !isFinite(moved.hi) || !(moved.lo < moved.hi))
        return std::nullopt;
    return moved;
}

// Dark against the plot's white (21:1) and light against the series' blue (8:1).
const QColor kMarkOuter { 0, 0, 0 };
const QColor kMarkInner { 255, 255, 0 };
constexpr int kMarkRadius = 8; // of the outer ring; the inner one lies just inside it
constexpr int kLabelGap = 11; // between the point and its label's corner

} // namespace

// A pure function of its arguments, which changes neither the trace nor the view; press() acts on
// the result. Only a first step reads inView, whose first may be greater than its last when no
// point is in view.
std::optional<TraceStep> traceStep(TraceKey key, std::optional<std::uint64_t> current,
                                   std::uint64_t count, const std::vector<Landmark> &landmarks,
                                   const IndexRange &inView)
{
    if (count == 0)
        return std::nullopt;
    const std::uint64_t last = count - 1;
    // Keeps the current point and reports no move; the given index only stands in when there is no
    // current point.
    const auto stay = [&](std::uint64_t at) { return TraceStep { current.value_or(at), false }; };
    switch (key) {
    case TraceKey::First:
        return TraceStep { 0, true };
    case TraceKey::Last:
        return TraceStep { last, true };
    case TraceKey::Next:
        if (!current)
            return TraceStep { inView.first, true };
        if (*current >= last)
            return stay(last);
        return TraceStep { *current + 1, true };
    case TraceKey::Previous:
        if (!current)
            return TraceStep { inView.last, true };
        if (*current == 0)
            return stay(0);
        return TraceStep { *current - 1, true };
    case TraceKey::NextLandmark: {
        // Searching from one past the current point skips a landmark the trace already stands on.
        // With landmarks 0, 40 and 99 and the trace at 40, the search starts at 41 and finds 99. A
        // first step may land on inView.first itself.
        const std::uint64_t from = current ? *current + 1 : inView.first;
        const auto at =
                std::lower_bound(landmarks.begin(), landmarks.end(), from,
                                 [](const Landmark &l, std::uint64_t i) { return l.index < i; });
        if (at == landmarks.end() || from > last)
            return stay(last);
        return TraceStep { at->index, true };
    }
    case TraceKey::PreviousLandmark: {
        // Without this return the subtraction below would wrap round, as the index is unsigned.
        if (current && *current == 0)
            return stay(0);
        const std::uint64_t to = current ? *current - 1 : inView.last;
        // Finds the first landmark beyond `to`; the one before it is the answer. With landmarks 0,
        // 40 and 99 and the trace at 40, `to` is 39, the search stops at 40 and the step goes to
        // 0.
        const auto after =
                std::upper_bound(landmarks.begin(), landmarks.end(), to,
                                 [](std::uint64_t i, const Landmark &l) { return i < l.index; });
        if (after == landmarks.begin())
            return stay(0);
        return TraceStep { std::prev(after)->index, true };
    }
    }
    return std::nullopt;
}

// Each axis is judged by itself: with a view of 0 to 10 on both, the point (25, 5) changes x to 20
// to 30 and leaves y alone. If one axis can't be centred, neither is moved.
std::optional<AxisRanges> rangesShowing(const AxisRanges &view, double x, double y)
{
    const bool inX = within(view.x, Bound(x));
    const bool inY = within(view.y, Bound(y));
    if (inX && inY)
        return std::nullopt;
    AxisRanges shown = view;
    for (const auto &[in, range, value] :
         { std::tuple(inX, &shown.x, Bound(x)), std::tuple(inY, &shown.y, Bound(y)) }) {
        if (in)
            continue;
        const std::optional<AxisRange> moved = centred(*range, value);
        if (!moved)
            return std::nullopt;
        *range = *moved;
    }
    return shown;
}

std::optional<IndexRange> pointsTowards(const SeriesData &series, const AxisRange &x)
{
    const std::uint64_t n = series.size();
    if (n == 0)
        return std::nullopt;
    if (const std::optional<IndexRange> in = indicesOfX(series, x.lo, x.hi))
        return in;
    // None in view: the first point right of it; the view's left edge is beyond every point
    // when there is none.
    const std::uint64_t right =
            firstFalse(0, n, [&](std::uint64_t i) { return Bound(series.x(i)) < x.lo; });
    // Every point lies left of the view, so both directions start at the last one.
    if (right == n)
        return IndexRange { n - 1, n - 1 };
    if (right == 0)
        return IndexRange { 0, 0 };
    // The view falls in a gap between two points, and first is deliberately greater than last.
    // With x values 0, 1, 2, 3 and a view from 1.2 to 1.8, right is 2 and the result is { 2, 1 }:
    // Next enters at point 2, Previous at point 1.
    return IndexRange { right, right - 1 };
}

ChartTrace::ChartTrace(ChartWidget *chart)
    : QObject(chart)
    , m_chart(chart)
{
    // The action belongs to the trace, but it is added to the chart, because a shortcut works
    // through the widget that holds its action.
    const auto add = [this](const QKeySequence &keys, auto what) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, what);
        m_chart->addAction(action);
    };
    const auto step = [this](TraceKey key) { return [this, key] { press(key); }; };
    add(QKeySequence(Qt::ALT | Qt::Key_Right), step(TraceKey::Next));
    add(QKeySequence(Qt::ALT | Qt::Key_Left), step(TraceKey::Previous));
    add(QKeySequence(Qt::ALT | Qt::Key_Home), step(TraceKey::First));
    add(QKeySequence(Qt::ALT | Qt::Key_End), step(TraceKey::Last));
    add(QKeySequence(Qt::ALT | Qt::Key_Up), step(TraceKey::NextLandmark));
    add(QKeySequence(Qt::ALT | Qt::Key_Down), step(TraceKey::PreviousLandmark));
    add(QKeySequence(Qt::Key_Escape), [this] { clear(); });

    // The index and the landmarks refer to the old points. The landmarks are dropped first, so a
    // receiver of cleared() that asks for them gets those of the new series.
    connect(m_chart, &ChartWidget::seriesChanged, this, [this] {
        m_landmarks.reset();
        clear();
    });
}

// The reference stays good only until the series next changes, which drops the stored list.
const std::vector<Landmark> &ChartTrace::landmarks() const
{
    if (!m_landmarks)
        m_landmarks = findLandmarks(m_chart->Series1());
    return *m_landmarks;
}

Landmark ChartTrace::landmarkAt(std::uint64_t index) const
{
    const std::vector<Landmark> &all = landmarks();
    const auto at =
            std::lower_bound(all.begin(), all.end(), index,
                             [](const Landmark &l, std::uint64_t i) { return l.index < i; });
    if (at != all.end() && at->index == index)
        return *at;
    return Landmark { index, 0, 0 };
}

// stepped() is emitted even when nothing moved, and after the movedTo() that place() sends.
void ChartTrace::press(TraceKey key)
{
    const SeriesChain &series = m_chart->Series1();
    const std::uint64_t n = series.size();
    std::optional<IndexRange> inView;
    if (const std::optional<AxisRanges> ranges = m_chart->axisRanges(); ranges && n != 0)
        inView = pointsTowards(series, ranges->x);
    // For an empty series n - 1 wraps round, but traceStep returns on a zero count before it reads
    // the range.
    const std::optional<TraceStep> step =
            traceStep(key, m_index, n, landmarks(), inView.value_or(IndexRange { 0, n - 1 }));
    bool scrolled = false;
    if (step && step->moved)
        scrolled = place(step->index);
    emit stepped(key, step ? std::optional(step->index) : std::nullopt, step && step->moved,
                 scrolled);
}

// An index past the end or the one already marked is ignored. Unlike a key, this emits no
// stepped().
void ChartTrace::moveTo(std::uint64_t index)
{
    if (index < m_chart->Series1().size() && index != m_index)
        place(index);
}

// The index must lie within the series; both callers see to that. It is stored before the ranges
// change, so receivers of viewChanged() already find the new point.
bool ChartTrace::place(std::uint64_t index)
{
    m_index = index;
    bool scrolled = false;
    const SeriesChain &series = m_chart->Series1();
    if (const std::optional<AxisRanges> ranges = m_chart->axisRanges()) {
        if (const std::optional<AxisRanges> shown =
                    rangesShowing(*ranges, series.x(index), series.y(index))) {
            m_chart->setFixedRanges(*shown);
            scrolled = true;
        }
    }
    // The mark, while there is a point: a chart without one paints nothing more.
    m_chart->setScreenOverlay([this](QPainter &painter, const ChartLayout &layout) {
        // The overlay looks up the point at each paint instead of keeping a copy. That relies on
        // clear() removing the overlay whenever it resets m_index.
        const SeriesChain &series = m_chart->Series1();
        paintMark(painter, layout, series.x(*m_index), series.y(*m_index),
                  m_chart->decimalSeparator());
    });
    emit movedTo(index);
    return scrolled;
}

void ChartTrace::clear()
{
    // With no point there is nothing to take away, and cleared() is not sent a second time.
    if (!m_index)
        return;
    m_index.reset();
    m_chart->setScreenOverlay({});
    emit cleared();
}

void ChartTrace::paintMark(QPainter &painter, const ChartLayout &layout, double x, double y,
                           const std::string &separator)
{
    if (!layout.hasScales)
        return;
    const QPoint at(layout.mapper.pixelX(x), layout.mapper.pixelY(y));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The radii are 8 and 6. With a pen 2 wide the rings cover about 7 to 9 and 5 to 7 pixels from
    // the point, so they meet without a gap.
    for (const auto &[colour, radius] :
         { std::pair(kMarkOuter, kMarkRadius), std::pair(kMarkInner, kMarkRadius - 2) }) {
        // Two logical pixels, so as wide at every scale as the ring it draws.
        painter.setPen(QPen(colour, 2));
        painter.drawEllipse(at, radius, radius);
    }

    const QStringList lines {
        QStringLiteral("x = ") + QString::fromStdString(numberText(x, separator)),
        QStringLiteral("y = ") + QString::fromStdString(numberText(y, separator))
    };
    const QFont font = chartstyle::labelFont();
    const QFontMetrics metrics(font);
    // The extra 6 and 4 pixels are the margins of 3 at each side and 2 above and below, which the
    // text rectangle takes off again.
    const int width =
            std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1])) + 6;
    const int height = 2 * metrics.height() + 4;
    // Above and right of the point, turned over where the plot ends.
    int left = at.x() + kLabelGap;
    int top = at.y() - kLabelGap - height;
    if (left + width > layout.plot.right())
        left = at.x() - kLabelGap - width;
    if (top < layout.plot.top())
        top = at.y() + kLabelGap;
    // The upper limit is raised to at least the lower one, since std::clamp is undefined when they
    // are reversed. So a label wider than the client area starts at its left edge.
    left = std::clamp(left, layout.client.left(),
                      std::max(layout.client.left(), layout.client.right() - width));
    top = std::clamp(top, layout.client.top(),
                     std::max(layout.client.top(), layout.client.bottom() - height));
    const QRect box(left, top, width, height);
    painter.setPen(kMarkOuter);
    painter.setBrush(Qt::white);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size each way,
    // hence the -1.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.drawText(box.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop,
                     lines.join(QLatin1Char('\n')));
    painter.restore();
}

} // namespace vizozeda
