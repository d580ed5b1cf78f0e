#pragma once
// Chart1: a line chart of one series (Series1) with automatic axes, zoom and scroll.

#include "parabola_points.h"

#include <QFrame>
#include <memory>

class QPainter;

class ChartWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ChartWidget(QWidget *parent = nullptr);
    ~ChartWidget() override;

    // The operations the program uses.
    void clearSeries();
    void addPoints(const vizozeda::ParabolaPoints &points); // appended after the points held
    void repaintNow();

    // Paints the client area (the control less its sunken edge) into target on any device.
    void renderClientArea(QPainter &painter, const QRect &target) const;
    QSize clientSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct PrivateData;
    std::unique_ptr<PrivateData> m_data;
};
