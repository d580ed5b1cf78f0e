// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a picture of the chart shows, measured on any rendering of it: the screen image, GDI's,
// LibreOffice's or libwmf's. Everything is found by colour, and lines and squares are measured
// by the ink they hold, not by counting pixels, so that a reader that places the picture at a
// fraction of a pixel and smooths its edges measures as one that does not. A reader's own
// scale and placement do not matter: measures are compared after mapping one frame onto the
// other.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <vector>

namespace readers {

// A line across the picture: the middle of its ink and how many pixels wide the ink is.
struct Line
{
    double centre = 0;
    double width = 0;
};

// A solid blue block: a point square, or several merged where they touch; its centre and the
// blue ink in a fixed square around it.
struct Mark
{
    QPointF centre;
    double ink = 0;
};

struct PictureGeometry
{
    QRect frame; // everything that is not paper: the panel's edge inwards
    bool hasPlot = false;
    Line edges[4]; // the black frame of the plot: top, bottom, left, right
    std::vector<Line> gridColumns; // the grey grid lines inside the plot
    std::vector<Line> gridRows;
    std::vector<Mark> marks;
    QRect title; // ink boxes of the texts; empty when there is no ink
    QRect xTitle;
    QRect yTitle;
    QRect xLabels;
    QRect yLabels;
};

// scale: device pixels per screen pixel of the chart (1, or 2 at a scale factor of 2).
PictureGeometry measure(const QImage &image, int scale);

struct Tolerances
{
    int plot = 1; // line and square positions, in screen pixels
    int text = 2; // the ink boxes of the texts; negative: not compared
    bool ink = true; // line widths and the squares' ink as on screen
};

// The differences between a reader's picture and the screen's beyond the tolerances, one line
// each; empty when they agree.
QStringList compare(const PictureGeometry &screen, const PictureGeometry &reader, int scale,
                    const Tolerances &tolerances);

} // namespace readers
