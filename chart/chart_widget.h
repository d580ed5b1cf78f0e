// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chart1: a line chart of one series (Series1) with automatic axes, zoom and scroll. Screen
// readers meet it as a chart; its name and description are the window's to give. The mouse and
// the keys reach it through the interactors of chart_interaction.h, which it does not know.

#include "chart_layout.h"
#include "parabola_points.h"
#include "series_data.h"

#include <QFrame>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPainter;

class ChartWidget : public QFrame
{
    Q_OBJECT

public:
    // A zoom moves to its range on the screen in kZoomSteps frames, one each kZoomFrameMs and the
    // last at the range itself, drawn from the event loop: as long on a slow processor as on a
    // fast one, where a frame whose time passed during a slow redraw is left out.
    static constexpr int kZoomSteps = 8;
    static constexpr int kZoomFrameMs = 16;

    explicit ChartWidget(QWidget *parent = nullptr);
    ~ChartWidget() override;

    // The operations the program uses.
    void clearSeries();
    void addPoints(const vizozeda::ParabolaPoints &points); // appended after the points held
    void repaintNow();

    // Paints the client area (the control less its sunken edge) into target on any device.
    void renderClientArea(QPainter &painter, const QRect &target) const;
    QSize clientSize() const;

    // Any other run of points, placed after every held point whose x is not greater.
    void addSeries(std::shared_ptr<const vizozeda::SeriesData> run);
    const vizozeda::SeriesChain &Series1() const; // the chart's one line series

    // The axes' ranges the next redraw uses: the fixed ones after a zoom or scroll, otherwise
    // the points' bounds; absent while the series is empty and nothing is fixed.
    std::optional<vizozeda::AxisRanges> axisRanges() const;
    // The layout of the client area in widget coordinates for axisRanges(), for mapping mouse
    // positions.
    vizozeda::ChartLayout currentLayout() const;

    // The decimal separator of the axis labels, "." until set.
    void setDecimalSeparator(const std::string &separator);
    const std::string &decimalSeparator() const;

    // A zoom or scroll fixes the ranges until the zoom is undone.
    bool isZoomed() const;
    void setFixedRanges(const vizozeda::AxisRanges &ranges);
    // The ranges are the view at once (axisRanges(), pictures, viewChanged); the screen moves
    // to them from what it shows, and a scroll or an undo on the way ends the move.
    void zoomTo(const vizozeda::AxisRanges &ranges);
    void undoZoom();
    // True until the screen has drawn the end of the last zoom.
    bool isAnimating() const;

    // Drawn over the client area on the screen only, never into a picture: what an interactor
    // marks there, given the layout the chart was just drawn with; an empty one draws nothing.
    using ScreenOverlay = std::function<void(QPainter &, const vizozeda::ChartLayout &)>;
    void setScreenOverlay(ScreenOverlay overlay);

signals:
    // A zoom, a scroll or an undo changed the axes' ranges.
    void viewChanged();
    // The series was emptied or points were added.
    void seriesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct PrivateData;
    std::unique_ptr<PrivateData> m_data;
};
