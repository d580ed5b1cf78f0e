// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_keys.h"

#include "chart_widget.h"

#include <QAction>
#include <QKeySequence>

namespace vizozeda {

namespace {

// The bounds' type is the arithmetic's: written so that it may be any number type with the
// four operations and comparisons.
using Bound = decltype(AxisRange::lo);

// True for every finite value; false for infinities and NaN, whose difference is NaN.
bool isFinite(const Bound &v)
{
    return v - v == Bound(0);
}

std::optional<AxisRange> checked(const AxisRange &r)
{
    if (!isFinite(r.lo) || !isFinite(r.hi) || !(r.lo < r.hi))
        return std::nullopt;
    return r;
}

std::optional<AxisRange> zoomed(const AxisRange &r, bool in)
{
    const Bound width = r.hi - r.lo;
    // A quarter off each end, or half the width added to each: each undoes the other.
    if (in)
        return checked(AxisRange { r.lo + width / Bound(4), r.hi - width / Bound(4) });
    return checked(AxisRange { r.lo - width / Bound(2), r.hi + width / Bound(2) });
}

std::optional<AxisRange> shifted(const AxisRange &r, int sign)
{
    const Bound shift = (r.hi - r.lo) / Bound(10) * Bound(sign);
    return checked(AxisRange { r.lo + shift, r.hi + shift });
}

} // namespace

std::optional<AxisRanges> keyedRanges(const AxisRanges &from, ChartKey key)
{
    std::optional<AxisRange> x = from.x, y = from.y;
    switch (key) {
    case ChartKey::ZoomIn:
    case ChartKey::ZoomOut:
        x = zoomed(from.x, key == ChartKey::ZoomIn);
        y = zoomed(from.y, key == ChartKey::ZoomIn);
        break;
    case ChartKey::ScrollLeft:
    case ChartKey::ScrollRight:
        x = shifted(from.x, key == ChartKey::ScrollRight ? 1 : -1);
        break;
    case ChartKey::ScrollUp:
    case ChartKey::ScrollDown:
        y = shifted(from.y, key == ChartKey::ScrollUp ? 1 : -1);
        break;
    case ChartKey::Reset:
        return std::nullopt;
    }
    if (!x || !y)
        return std::nullopt;
    return AxisRanges { *x, *y };
}

ChartKeys::ChartKeys(ChartWidget *chart)
    : QObject(chart)
    , m_chart(chart)
{
    // Window shortcuts of the chart's actions work wherever the focus is in its window.
    const auto add = [this](ChartKey key, const QList<QKeySequence> &keys) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, key] { press(key); });
        m_chart->addAction(action);
    };
    // A keypad key that no sequence names with Qt::KeypadModifier is matched without it.
    add(ChartKey::ZoomIn,
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) });
    add(ChartKey::ZoomOut, { QKeySequence(Qt::CTRL | Qt::Key_Minus) });
    add(ChartKey::ScrollLeft, { QKeySequence(Qt::CTRL | Qt::Key_Left) });
    add(ChartKey::ScrollRight, { QKeySequence(Qt::CTRL | Qt::Key_Right) });
    add(ChartKey::ScrollUp, { QKeySequence(Qt::CTRL | Qt::Key_Up) });
    add(ChartKey::ScrollDown, { QKeySequence(Qt::CTRL | Qt::Key_Down) });
    add(ChartKey::Reset, { QKeySequence(Qt::CTRL | Qt::Key_0) });
}

void ChartKeys::press(ChartKey key)
{
    if (key == ChartKey::Reset) {
        m_chart->undoZoom();
    } else if (const std::optional<AxisRanges> from = m_chart->axisRanges()) {
        if (const std::optional<AxisRanges> to = keyedRanges(*from, key)) {
            if (key == ChartKey::ZoomIn || key == ChartKey::ZoomOut)
                m_chart->zoomTo(*to);
            else
                m_chart->setFixedRanges(*to);
        }
    }
    emit pressed(key);
}

} // namespace vizozeda
