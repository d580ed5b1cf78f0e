// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_widget.h"

#include "chart_accessible.h"
#include "chart_renderer.h"

#include <QAccessible>
#include <QPainter>

using namespace vizozeda;

struct ChartWidget::PrivateData
{
    SeriesChain series;
    std::optional<AxisRanges> fixed;
    std::string separator = ".";
    ScreenOverlay overlay;

    ChartRenderer renderer() const { return ChartRenderer(series, fixed, separator); }
};

ChartWidget::ChartWidget(QWidget *parent)
    : QFrame(parent)
    , m_data(std::make_unique<PrivateData>())
{
    // The control's 2-pixel sunken window edge; the client area lies inside it.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool accessible = [] {
        QAccessible::installFactory(chartAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
}

ChartWidget::~ChartWidget() = default;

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

void ChartWidget::setFixedRanges(const AxisRanges &ranges)
{
    m_data->fixed = ranges;
    update();
    emit viewChanged();
}

void ChartWidget::zoomTo(const AxisRanges &target)
{
    const std::optional<AxisRanges> from = axisRanges();
    if (from) {
        const auto mix = [](const AxisRange &a, const AxisRange &b, Extended t) {
            return AxisRange { a.lo + (b.lo - a.lo) * t, a.hi + (b.hi - a.hi) * t };
        };
        for (int step = 1; step < kZoomSteps; ++step) {
            const Extended t = Extended(step) / kZoomSteps;
            m_data->fixed = AxisRanges { mix(from->x, target.x, t), mix(from->y, target.y, t) };
            repaint();
        }
    }
    m_data->fixed = target;
    repaint();
    emit viewChanged();
}

void ChartWidget::undoZoom()
{
    m_data->fixed.reset();
    update();
    emit viewChanged();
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
    renderClientArea(painter, contentsRect());
    if (m_data->overlay) {
        painter.setClipRect(contentsRect());
        m_data->overlay(painter, currentLayout());
    }
}
