#include "chart_widget.h"

#include <QPainter>
#include <vector>

// Placeholder until the chart lands: keeps the points, draws an empty white area.
struct ChartWidget::PrivateData
{
    std::vector<vizozeda::ParabolaPoints> runs;
};

ChartWidget::ChartWidget(QWidget *parent) : QFrame(parent), m_data(std::make_unique<PrivateData>())
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

ChartWidget::~ChartWidget() = default;

void ChartWidget::clearSeries()
{
    m_data->runs.clear();
    update();
}

void ChartWidget::addPoints(const vizozeda::ParabolaPoints &points)
{
    m_data->runs.push_back(points);
    update();
}

void ChartWidget::repaintNow()
{
    repaint();
}

QSize ChartWidget::clientSize() const
{
    return contentsRect().size();
}

void ChartWidget::renderClientArea(QPainter &painter, const QRect &target) const
{
    painter.fillRect(target, Qt::white);
}

void ChartWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    renderClientArea(painter, contentsRect());
}
