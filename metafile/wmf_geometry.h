// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device geometry on its way into metafile records: cut to the picture, rounded to 16-bit
// logical units (one unit per device pixel), thinned of points that add nothing.

#include "wmf_writer.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <vector>

namespace vizozeda::wmfgeometry {

// Nearest logical unit, clamped to the format's signed 16-bit range.
std::int16_t toLogical(double v);
WmfPoint toPoint(QPointF p);
bool isFinite(QPointF p);

// Cuts segment a-b to box (Liang-Barsky); false when nothing of it lies inside. Points on the
// box's edges are inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box);

// Cuts a closed figure to box (Sutherland-Hodgman), keeping its winding.
QPolygonF clipPolygon(const QPolygonF &polygon, const QRectF &box);

// The points that are finite, in order.
QPolygonF finitePoints(const QPolygonF &polygon);

// Appends p to a run of logical points, dropping repeats and middle points that lie on the
// straight way between their neighbours: lossless once the points are rounded.
void appendThinned(std::vector<WmfPoint> &run, WmfPoint p);

// The rounded, thinned corners of a closed figure already cut to the picture, without the
// closing repeat of the first point.
std::vector<WmfPoint> closedPoints(const QPolygonF &polygon);

// A polyline (closed: its last point joins its first) cut to box at points that are not
// finite and where it leaves the box, as runs of rounded, thinned points, each of at least
// two points.
std::vector<std::vector<WmfPoint>> strokeRuns(const QPolygonF &points, bool closed,
                                              const QRectF &box);

// The corners of rect cut to box, in logical units: left-top and right-bottom. Empty when
// nothing of it is inside or it is not finite.
std::vector<WmfPoint> rectCorners(const QRectF &rect, const QRectF &box);

} // namespace vizozeda::wmfgeometry
