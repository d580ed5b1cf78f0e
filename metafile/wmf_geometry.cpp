// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmf_geometry.h"

#include <algorithm>
#include <cmath>

namespace vizozeda::wmfgeometry {

// Cuts figures to a box while they are still in floating point, then rounds them to 16-bit points
// and thins those. strokeRuns does all of this for lines, using clipSegment on each segment and
// joining what is left. A filled figure goes through finitePoints, clipPolygon and closedPoints in
// that order; clipPolygon does not test for NaN or infinity, so the filter has to come first. The
// functions share no state, but clipSegment and appendThinned change their arguments in place.
std::int16_t toLogical(double v)
{
    // NaN has no nearest integer and must be gone before the clamp and lround; infinities may go
    // on and end at -32767 or 32767.
    if (std::isnan(v))
        return 0;
    return std::int16_t(std::lround(std::clamp(v, -32767.0, 32767.0)));
}

WmfPoint toPoint(QPointF p)
{
    return { toLogical(p.x()), toLogical(p.y()) };
}

bool isFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // One entry per edge: left, right, top, bottom. The point a + t * (dx, dy) is on the inner
    // side of edge i while t * p[i] <= q[i].
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                          box.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is wholly on one side of it; this also
        // keeps the zero out of the division below.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // A negative p[i] means the segment enters across this edge, a positive one that it
        // leaves. From (-10, 0) to (10, 0) with the left edge at 0, r is -10 / -20 = 0.5, t0
        // becomes 0.5 and a moves to (0, 0).
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the original a. An end that needs no cut keeps its exact
    // coordinates.
    const QPointF start = a;
    if (t1 < 1)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

QPolygonF clipPolygon(const QPolygonF &polygon, const QRectF &box)
{
    QPolygonF out = polygon;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        auto inside = [&](QPointF p) {
            switch (edge) {
            case 0:
                return p.x() >= box.left();
            case 1:
                return p.x() <= box.right();
            case 2:
                return p.y() >= box.top();
            default:
                return p.y() <= box.bottom();
            }
        };
        // Called only when a and b lie on different sides of the edge, so the divisor is not zero.
        // The edge's own coordinate is used directly, which puts the new point exactly on it.
        auto cross = [&](QPointF a, QPointF b) {
            double t;
            switch (edge) {
            case 0:
                t = (box.left() - a.x()) / (b.x() - a.x());
                return QPointF(box.left(), a.y() + t * (b.y() - a.y()));
            case 1:
                t = (box.right() - a.x()) / (b.x() - a.x());
                return QPointF(box.right(), a.y() + t * (b.y() - a.y()));
            case 2:
                t = (box.top() - a.y()) / (b.y() - a.y());
                return QPointF(a.x() + t * (b.x() - a.x()), box.top());
            default:
                t = (box.bottom() - a.y()) / (b.y() - a.y());
                return QPointF(a.x() + t * (b.x() - a.x()), box.bottom());
            }
        };
        QPolygonF in;
        // The result of the previous edge becomes the input of this one, and out starts empty
        // again.
        in.swap(out);
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF cur = in[i];
            // For i = 0 this is the last point, so the closing side is cut as well.
            const QPointF prev = in[(i + in.size() - 1) % in.size()];
            const bool curIn = inside(cur), prevIn = inside(prev);
            if (curIn) {
                if (!prevIn)
                    out.append(cross(prev, cur));
                out.append(cur);
            } else if (prevIn) {
                out.append(cross(prev, cur));
            }
        }
    }
    return out;
}

QPolygonF finitePoints(const QPolygonF &polygon)
{
    QPolygonF out;
    out.reserve(polygon.size());
    for (QPointF p : polygon) {
        if (isFinite(p))
            out.append(p);
    }
    return out;
}

void appendThinned(std::vector<WmfPoint> &run, WmfPoint p)
{
    if (!run.empty() && run.back() == p)
        return;
    if (run.size() >= 2) {
        const WmfPoint a = run[run.size() - 2], b = run.back();
        const long abx = b.x - a.x, aby = b.y - a.y, bcx = p.x - b.x, bcy = p.y - b.y;
        // Zero cross product means one straight line, positive dot product the same direction.
        // After (0,0), (5,0) the point (9,0) replaces (5,0); going back to (2,0) gives a dot
        // product of -15, so the turning point stays.
        if (abx * bcy - aby * bcx == 0 && abx * bcx + aby * bcy > 0) {
            run.back() = p;
            return;
        }
    }
    run.push_back(p);
}

std::vector<WmfPoint> closedPoints(const QPolygonF &polygon)
{
    std::vector<WmfPoint> pts;
    pts.reserve(polygon.size());
    for (QPointF p : polygon)
        appendThinned(pts, toPoint(p));
    // Points that differed before rounding can meet here. A figure that shrinks to one point keeps
    // that point, so callers must check the size.
    while (pts.size() > 1 && pts.front() == pts.back())
        pts.pop_back();
    return pts;
}

std::vector<std::vector<WmfPoint>> strokeRuns(const QPolygonF &points, bool closed,
                                              const QRectF &box)
{
    std::vector<std::vector<WmfPoint>> runs;
    const qsizetype n = points.size();
    if (n < 2)
        return runs;
    const qsizetype segments = closed ? n : n - 1;
    for (qsizetype i = 0; i < segments; ++i) {
        QPointF a = points[i], b = points[(i + 1) % n];
        if (!isFinite(a) || !isFinite(b) || !clipSegment(a, b, box))
            continue;
        const WmfPoint pa = toPoint(a), pb = toPoint(b);
        // The comparison uses rounded points. A skipped segment or a cut end normally makes the
        // next start differ, which opens a new run.
        if (runs.empty() || runs.back().back() != pa) {
            // A run holds a single point when its segments all rounded to that point; it is
            // dropped here, or after the loop if it is the last.
            if (!runs.empty() && runs.back().size() < 2)
                runs.pop_back();
            runs.emplace_back(1, pa);
        }
        appendThinned(runs.back(), pb);
    }
    if (!runs.empty() && runs.back().size() < 2)
        runs.pop_back();
    return runs;
}

std::vector<WmfPoint> rectCorners(const QRectF &rect, const QRectF &box)
{
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return {};
    // A negative width or height is turned round first: x 10 with width -5 becomes 5 to 10.
    const QRectF r = rect.normalized();
    // Edges on the box count as inside, as for lines: a rectangle of no width still outlines.
    const double left = std::max(r.left(), box.left()), right = std::min(r.right(), box.right());
    const double top = std::max(r.top(), box.top()), bottom = std::min(r.bottom(), box.bottom());
    if (left > right || top > bottom)
        return {};
    return { toPoint(QPointF(left, top)), toPoint(QPointF(right, bottom)) };
}

} // namespace vizozeda::wmfgeometry
