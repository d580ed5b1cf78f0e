// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_widget.h"

#include "chart_accessible.h"
#include "chart_renderer.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <algorithm>

using namespace vizozeda;

namespace {

// The ranges t of the way from a to b.
AxisRanges between(const AxisRanges &a, const AxisRanges &b, Extended t)
{
    // Each bound moves in a straight line: from 0 to 10 with t = 0.25 gives 2.5.
    const auto mix = [t](const AxisRange &p, const AxisRange &q) {
        return AxisRange { p.lo + (q.lo - p.lo) * t, p.hi + (q.hi - p.hi) * t };
    };
    return { mix(a.x, b.x), mix(a.y, b.y) };
}

} // namespace

// `fixed` takes a zoom's target at once, and `animation` only alters what the screen draws on the
// way there. An animation needs `fixed` to be set, as screenRanges() reads it unchecked.
struct ChartWidget::PrivateData
{
    SeriesChain series;
    std::optional<AxisRanges> fixed;
    std::string separator = ".";
    ScreenOverlay overlay;

    // A zoom on its way to `fixed` on the screen: where it began, when, and the frame drawn last.
    struct Animation
    {
        AxisRanges from;
        AxisRanges shown;
        QElapsedTimer clock;
    };
    std::optional<Animation> animation;
    QTimer nextFrame;

    // Built anew for each use from the final ranges, so layouts, axisRanges() and
    // renderClientArea() don't see the frames of a running zoom.
    ChartRenderer renderer() const { return ChartRenderer(series, fixed, separator); }

    void stopAnimation()
    {
        animation.reset();
        nextFrame.stop();
    }

    // The ranges the screen draws now: the frame of this moment while a zoom is on its way,
    // asking for the next one; otherwise the view.
    std::optional<AxisRanges> screenRanges()
    {
        if (!animation)
            return fixed;
        const qint64 elapsed = animation->clock.elapsed();
        // Counting from 1 makes the first frame already differ from the start. The step follows
        // the clock, so slow painting skips frames instead of prolonging the zoom. The minimum is
        // taken before the narrowing to int.
        const int step = int(std::min<qint64>(kZoomSteps, 1 + elapsed / kZoomFrameMs));
        if (step == kZoomSteps) {
            // The last step returns the target itself, free of rounding from the interpolation.
            stopAnimation();
            return fixed;
        }
        animation->shown = between(animation->from, *fixed, Extended(step) / kZoomSteps);
        // Waits only for what is left of this step. If a frame took 20 ms and 45 had passed, step
        // would be 3 and the wait 15 ms.
        nextFrame.start(int(step * kZoomFrameMs - elapsed));
        return animation->shown;
    }
};

ChartWidget::ChartWidget(QWidget *parent)
    : QFrame(parent)
    , m_data(std::make_unique<PrivateData>())
{
    // The control's 2-pixel sunken window edge; the client area lies inside it.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Qt no longer clears the background, so paintEvent has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each painted frame starts the timer for the next, so the chain ends by itself when painting
    // stops.
    m_data->nextFrame.setSingleShot(true);
    m_data->nextFrame.setTimerType(Qt::PreciseTimer);
    connect(&m_data->nextFrame, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // The static initialiser installs the factory once per process, with the first chart.
    static const bool accessible = [] {
        QAccessible::installFactory(chartAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
}

ChartWidget::~ChartWidget() = default;

// Fixed ranges stay as they are; only undoZoom() removes them.
void ChartWidget::clearSeries()
{
    m_data->series.clear();
    update();
    emit seriesChanged();
}

void ChartWidget::addPoints(const ParabolaPoints &points)
{
    addSeries(std::make_shared<ParabolaSeries>(points));
}

void ChartWidget::addSeries(std::shared_ptr<const SeriesData> run)
{
    m_data->series.add(std::move(run));
    update();
    emit seriesChanged();
}

const SeriesChain &ChartWidget::Series1() const
{
    return m_data->series;
}

void ChartWidget::repaintNow()
{
    repaint();
}

QSize ChartWidget::clientSize() const
{
    return contentsRect().size();
}

std::optional<AxisRanges> ChartWidget::axisRanges() const
{
    return m_data->renderer().ranges();
}

ChartLayout ChartWidget::currentLayout() const
{
    return m_data->renderer().layout(contentsRect());
}

void ChartWidget::setDecimalSeparator(const std::string &separator)
{
    if (separator == m_data->separator)
        return;
    m_data->separator = separator;
    update();
}

const std::string &ChartWidget::decimalSeparator() const
{
    return m_data->separator;
}

bool ChartWidget::isZoomed() const
{
    return m_data->fixed.has_value();
}

// Stopping the animation makes the view jump. Otherwise a running zoom would carry on from its old
// start towards the new ranges.
void ChartWidget::setFixedRanges(const AxisRanges &ranges)
{
    m_data->stopAnimation();
    m_data->fixed = ranges;
    update();
    emit viewChanged();
}

void ChartWidget::zoomTo(const AxisRanges &target)
{
    // From what the screen shows, so that a zoom on the way to another goes on from there.
    const std::optional<AxisRanges> from =
            m_data->animation ? std::optional(m_data->animation->shown) : axisRanges();
    // Must follow the reading of `from`: stopping discards the frame shown, and once `fixed` is
    // set axisRanges() returns the target.
    m_data->stopAnimation();
    m_data->fixed = target;
    // Without ranges to start from, or while hidden, the view goes straight to the target.
    if (from && isVisible()) {
        m_data->animation = PrivateData::Animation { *from, *from, {} };
        m_data->animation->clock.start();
    }
    update();
    emit viewChanged();
}

void ChartWidget::undoZoom()
{
    m_data->stopAnimation();
    m_data->fixed.reset();
    update();
    emit viewChanged();
}

bool ChartWidget::isAnimating() const
{
    return m_data->animation.has_value();
}

void ChartWidget::renderClientArea(QPainter &painter, const QRect &target) const
{
    m_data->renderer().render(painter, QRectF(target));
}

void ChartWidget::setScreenOverlay(ScreenOverlay overlay)
{
    m_data->overlay = std::move(overlay);
    update(); // drawn anew, or taken away
}

void ChartWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // screenRanges() may end the zoom or start the timer, so it is called once per paint. The
    // overlay's layout comes from the same renderer and therefore matches the frame just drawn,
    // even during a zoom.
    const ChartRenderer renderer(m_data->series, m_data->screenRanges(), m_data->separator);
    renderer.render(painter, QRectF(contentsRect()));
    if (m_data->overlay) {
        // render() has restored the painter and with it dropped its clip, so the overlay needs its
        // own to stay off the frame.
        painter.setClipRect(contentsRect());
        m_data->overlay(painter, renderer.layout(contentsRect()));
    }
}
