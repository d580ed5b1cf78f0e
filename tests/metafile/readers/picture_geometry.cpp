// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_geometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace readers {

namespace {

// Strict limits on all three channels: (236,236,236) is paper, while one channel at 235 makes the
// pixel count as picture. The slack below 255 keeps faint smoothing near white from enlarging the
// frame that measure() builds.
bool isPaper(QRgb c)
{
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

// Green and blue are each compared with red only, so they may differ from one another by up to 58.
// The test keeps coloured text and the blue series out of blackInk() and greyInk().
bool isNeutral(QRgb c)
{
    return std::abs(qRed(c) - qGreen(c)) < 30 && std::abs(qRed(c) - qBlue(c)) < 30;
}

// How much of a pixel black ink covers, on white.
double blackInk(QRgb c)
{
    // The grid's grey 128 gives 127 / 255, about 0.5, so a grid line also registers here as
    // half-strength black.
    return isNeutral(c) ? (255 - qGray(c)) / 255.0 : 0;
}

// How much of a pixel the grid's grey (128) covers, on white.
double greyInk(QRgb c)
{
    // Grey 128 gives exactly 1. Black would give about 2 and is clamped to 1, so this function
    // cannot tell black from grey.
    return isNeutral(c) ? std::clamp((255 - qGray(c)) / 127.0, 0.0, 1.0) : 0;
}

// How much of a pixel the series' blue covers, on white, grey or black.
double blueInk(QRgb c)
{
    // White, grey and black have equal channels and give 0, and pure blue gives 1. Blue smoothed
    // half over white, (128,128,255), gives about 0.5, so partial cover adds up to the true area.
    return std::clamp((qBlue(c) - std::max(qRed(c), qGreen(c))) / 255.0, 0.0, 1.0);
}

// Text ink, with the edges a reader's smoothing leaves.
bool isBluish(QRgb c)
{
    return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60;
}

bool isPurplish(QRgb c)
{
    return qRed(c) > qGreen(c) + 40 && qBlue(c) > qGreen(c) + 40;
}

bool isDarkInk(QRgb c)
{
    // The colour tests are needed beside the brightness limit: pure blue has a qGray of only 39
    // and would otherwise pass as dark label ink.
    return qGray(c) < 110 && !isBluish(c) && !isPurplish(c);
}

// Takes a copy because nth_element reorders it. With an even count the upper of the two middle
// values is returned, so {0, 1} gives 1; an empty span gives 0, which reads as no ink.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The lines across lo..hi-1: runs where an index's ink is above the threshold, each widened by
// a pixel on both sides for the smoothed edges, as the centre and the sum of their ink.
std::vector<Line> lines(int lo, int hi, const std::function<double(int)> &inkAt, double threshold)
{
    std::vector<double> ink(std::size_t(std::max(0, hi - lo)));
    for (int i = lo; i < hi; ++i)
        ink[std::size_t(i - lo)] = inkAt(i);
    std::vector<Line> out;
    for (std::size_t i = 0; i < ink.size();) {
        if (ink[i] <= threshold) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < ink.size() && ink[end] > threshold)
            ++end;
        // The widening stays inside the ink array. The extra pixels hold ink too faint for the
        // threshold that still belongs to the line's width.
        const std::size_t first = i > 0 ? i - 1 : i, last = std::min(end + 1, ink.size());
        double sum = 0, moment = 0;
        for (std::size_t k = first; k < last; ++k) {
            sum += ink[k];
            moment += ink[k] * (double(lo) + double(k) + 0.5);
        }
        // The centre is weighted by ink at pixel middles, hence the 0.5 above. With lo = 10 and
        // ink {0, 0.5, 0.5, 0}, the centre is 12 and the width 1, the same width as a sharp
        // one-pixel line. The sum cannot be zero, as the run holds an index above a positive
        // threshold.
        out.push_back({ moment / sum, sum });
        // Continues after the run itself, not after its widened end, so a line that starts one
        // pixel later is still found.
        i = end;
    }
    return out;
}

// The area is clipped to the image first, so callers may pass rectangles that reach outside it.
// With no matching pixel the box stays null, which compare() takes as a missing text.
QRect inkBox(const QImage &image, const QRect &area, bool (*ink)(QRgb))
{
    QRect box;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (ink(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Solid blue blocks: groups of pixels whose whole (2 * scale + 1) square is mostly blue; a
// line, scale pixels wide, never fills such a square.
std::vector<Mark> blueMarks(const QImage &image, int scale)
{
    const int w = image.width(), h = image.height();
    std::vector<double> blue(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            blue[std::size_t(y) * w + x] = blueInk(image.pixel(x, y));
    std::vector<char> core(blue.size());
    // The margin of scale pixels keeps the whole tested square inside the image. A solid 7 x 7
    // block at scale 1 leaves a 5 x 5 core, and a thin line joining two blocks leaves none, so
    // they stay separate marks.
    for (int y = scale; y < h - scale; ++y)
        for (int x = scale; x < w - scale; ++x) {
            bool all = true;
            for (int dy = -scale; dy <= scale && all; ++dy)
                for (int dx = -scale; dx <= scale && all; ++dx)
                    all = blue[std::size_t(y + dy) * w + x + dx] > 0.7;
            core[std::size_t(y) * w + x] = all;
        }
    std::vector<Mark> marks;
    std::vector<int> stack;
    const int reach = 5 * scale; // beyond a square's half size and its smoothed edge
    for (int start = 0; start < int(core.size()); ++start) {
        if (!core[start])
            continue;
        QRect box;
        stack.push_back(start);
        // A pixel is cleared when it is pushed, not when it is popped, so it enters the stack once
        // and the outer loop cannot start a second mark from it.
        core[start] = 0;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            box |= QRect(x, y, 1, 1);
            for (const int next : { at - 1, at + 1, at - w, at + w }) {
                // The column check stops the fill from wrapping round a row's end. In an image 100
                // wide, index 200 is column 0 and its left neighbour 199 is column 99 of the row
                // above.
                if (next >= 0 && next < int(core.size()) && std::abs(next % w - x) <= 1
                    && core[next]) {
                    core[next] = 0;
                    stack.push_back(next);
                }
            }
        }
        Mark m;
        m.centre = QRectF(box).center();
        // QRectF's centre lies between pixel edges: columns 10 to 14 give 12.5, and the floor
        // gives the middle pixel, 12. At scale 1 the ink is then summed over columns 7 to 17, from
        // the blue array and not the core, so the block's smoothed rim counts, as does any series
        // line in the window.
        const int cx = int(std::floor(m.centre.x())), cy = int(std::floor(m.centre.y()));
        for (int y = std::max(0, cy - reach); y <= std::min(h - 1, cy + reach); ++y)
            for (int x = std::max(0, cx - reach); x <= std::min(w - 1, cx + reach); ++x)
                m.ink += blue[std::size_t(y) * w + x];
        marks.push_back(m);
    }
    // A fixed order, left to right and then top to bottom, lets compare() pair the marks of two
    // pictures by index.
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) {
        return a.centre.x() != b.centre.x() ? a.centre.x() < b.centre.x()
                                            : a.centre.y() < b.centre.y();
    });
    return marks;
}

} // namespace

// Each stage bounds the next: the frame of all ink, rough plot lines, exact edges, then the grid,
// marks and texts. An early return hands back what was found so far with hasPlot still false, and
// compare() checks that flag before it uses anything else.
PictureGeometry measure(const QImage &source, int scale)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // Paper beyond the image's edges.
    auto pixel = [&](int x, int y) {
        return image.valid(x, y) ? image.pixel(x, y) : qRgb(255, 255, 255);
    };
    PictureGeometry g;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isPaper(image.pixel(x, y)))
                g.frame |= QRect(x, y, 1, 1);
    if (g.frame.isEmpty())
        return g;
    const QRect f = g.frame;
    // Inside the panel's bevels, whose grey is the grey of a black line smoothed over two
    // pixels.
    const QRect inner = f.adjusted(8 * scale, 8 * scale, -8 * scale, -8 * scale);

    // The median ink of a row from x0 to x1, or of a column from y0 to y1.
    using Ink = double (*)(QRgb);
    auto alongRow = [&](Ink ink, int x0, int x1) {
        // Captures the ink function and the ends by value, since they are parameters that are gone
        // once the closure is returned; pixel is a local of measure() and outlives it. The median
        // means a line must cover about half the span to register, so texts and lines crossing at
        // right angles drop out.
        return [=, &pixel](int y) {
            std::vector<double> v;
            for (int x = x0; x <= x1; ++x)
                v.push_back(ink(pixel(x, y)));
            return median(v);
        };
    };
    auto alongColumn = [&](Ink ink, int y0, int y1) {
        return [=, &pixel](int x) {
            std::vector<double> v;
            for (int y = y0; y <= y1; ++y)
                v.push_back(ink(pixel(x, y)));
            return median(v);
        };
    };

    // The plot's frame: the rows and columns mostly black across the picture, then measured
    // by their ink along the middle of their length.
    const std::vector<Line> rows = lines(inner.top(), inner.bottom() + 1,
                                         alongRow(blackInk, inner.left(), inner.right()), 0.2);
    if (rows.size() < 2)
        return g;
    // Grid lines can pass the 0.2 threshold too, but they lie between the outermost rows, and only
    // those are used. Truncating a centre of 40.5 gives pixel row 40.
    const int top = int(rows.front().centre), bottom = int(rows.back().centre);
    // Searched only between the top and bottom just found, so that the median is taken over the
    // plot's height and not the whole picture's.
    const std::vector<Line> columns =
            lines(inner.left(), inner.right() + 1, alongColumn(blackInk, top, bottom), 0.2);
    if (columns.size() < 2)
        return g;
    const int left = int(columns.front().centre), right = int(columns.back().centre);
    // A tenth is left off at each end: with left 50 and right 450, rows are measured from 90 to
    // 410, away from the corners.
    const int insetX = (right - left) / 10, insetY = (bottom - top) / 10;
    // The widest line near each guess.
    auto widest = [&](int near, const std::function<double(int)> &inkAt, Line &into) {
        // Looks 3 * scale pixels to either side of the guess, seven indices at scale 1. The lower
        // threshold admits lines that smoothing has made fainter.
        const std::vector<Line> found = lines(near - 3 * scale, near + 3 * scale + 1, inkAt, 0.1);
        if (found.empty())
            return false;
        into = *std::max_element(found.begin(), found.end(),
                                 [](const Line &a, const Line &b) { return a.width < b.width; });
        return true;
    };
    const auto edgeRow = alongRow(blackInk, left + insetX, right - insetX);
    const auto edgeColumn = alongColumn(blackInk, top + insetY, bottom - insetY);
    // The order top, bottom, left, right is relied on by compare(), which treats indices 2 and 3
    // as vertical. The first edge not found ends the chain and leaves the later ones at their
    // defaults.
    if (!widest(top, edgeRow, g.edges[0]) || !widest(bottom, edgeRow, g.edges[1])
        || !widest(left, edgeColumn, g.edges[2]) || !widest(right, edgeColumn, g.edges[3]))
        return g;
    g.hasPlot = true;

    // The grid inside the plot, clear of its frame.
    const int inL = left + 2 * scale, inR = right - 2 * scale;
    const int inT = top + 2 * scale, inB = bottom - 2 * scale;
    // Measured with greyInk(), so a solid grey line one pixel wide has width 1; blackInk() would
    // make it about 0.5. The plot's black frame would count as full grey here, hence the gap left
    // around it.
    g.gridColumns = lines(inL, inR + 1, alongColumn(greyInk, inT, inB), 0.15);
    g.gridRows = lines(inT, inB + 1, alongRow(greyInk, inL, inR), 0.15);
    // Searches the whole image, so blocks on the plot's edge or outside it are counted as well.
    g.marks = blueMarks(image, scale);

    // Texts by colour and place: the title above the plot (clear of the squares on its top
    // edge), the axis titles in purple, the labels below and left of the ticks, apart.
    const int tick = 5 * scale;
    g.title = inkBox(image, QRect(QPoint(f.left(), f.top()), QPoint(f.right(), top - tick)),
                     isBluish);
    g.xTitle = inkBox(image, QRect(QPoint(f.left(), bottom + 1), f.bottomRight()), isPurplish);
    g.yTitle = inkBox(image, QRect(f.topLeft(), QPoint(left - 1, f.bottom())), isPurplish);
    // The axis titles have to be found before the labels, because each title bounds its label
    // area. Without a title the area runs on towards the frame's edge.
    const int xLabelsBottom = g.xTitle.isEmpty() ? f.bottom() : g.xTitle.top() - 1;
    g.xLabels = inkBox(image,
                       QRect(QPoint(f.left() + tick, bottom + tick + 2 * scale),
                             QPoint(f.right() - tick, xLabelsBottom)),
                       isDarkInk);
    const int yLabelsLeft = g.yTitle.isEmpty() ? f.left() + tick : g.yTitle.right() + 1;
    // Reaches above and below the plot, where labels of the end ticks stick out. With bottom at
    // 300 and scale 1 this area ends at row 306 and the x labels start at row 307, so no label
    // pixel falls in both.
    g.yLabels = inkBox(
            image,
            QRect(QPoint(yLabelsLeft, top - 2 * tick), QPoint(left - tick, bottom + tick + scale)),
            isDarkInk);
    return g;
}

QStringList compare(const PictureGeometry &screen, const PictureGeometry &reader, int scale,
                    const Tolerances &tolerances)
{
    QStringList out;
    // Without both plots there is nothing to pair, so this is the only difference reported. If
    // both lack one, the message names the reader.
    if (!reader.hasPlot || !screen.hasPlot) {
        out << QStringLiteral("no plot frame found (%1)")
                        .arg(reader.hasPlot ? QStringLiteral("screen") : QStringLiteral("reader"));
        return out;
    }
    // From the reader's pixels to the screen's, frame onto frame.
    const QRectF from(reader.frame), to(screen.frame);
    // hasPlot implies a frame that is not empty, so neither division is by zero. For a reader
    // frame at left 10, 500 wide, and a screen frame at left 0, 1000 wide, kx is 2 and x = 60 maps
    // to 100.
    const double kx = to.width() / from.width(), ky = to.height() / from.height();
    auto mapX = [&](double x) { return to.left() + (x - from.left()) * kx; };
    auto mapY = [&](double y) { return to.top() + (y - from.top()) * ky; };
    // The half pixel is not scaled: a tolerance of 1 allows 1.5 device pixels at scale 1 and 2.5
    // at scale 2.
    const double place = tolerances.plot * scale + 0.5;
    // Widths as on screen within a third of a pixel: a line one pixel wider is caught.
    const double width = 0.35 * scale;

    auto line = [&](const QString &what, const Line &r, const Line &s, bool vertical) {
        const double centre = vertical ? mapX(r.centre) : mapY(r.centre);
        // A line's width runs across it, so a vertical line scales with kx and a horizontal one
        // with ky.
        const double w = r.width * (vertical ? kx : ky);
        if (std::abs(centre - s.centre) > place)
            out << QStringLiteral("%1 at %2, on screen at %3").arg(what).arg(centre).arg(s.centre);
        if (tolerances.ink && std::abs(w - s.width) > width)
            out << QStringLiteral("%1 %2 px wide, on screen %3").arg(what).arg(w).arg(s.width);
    };
    const char *edges[4] = { "plot's top edge", "plot's bottom edge", "plot's left edge",
                             "plot's right edge" };
    for (int i = 0; i < 4; ++i)
        line(QLatin1String(edges[i]), reader.edges[i], screen.edges[i], i >= 2);

    auto grid = [&](const QString &what, const std::vector<Line> &r, const std::vector<Line> &s,
                    bool vertical) {
        // Lines are paired by index, so one extra or lost line would shift all that follow; a
        // differing count is reported once instead.
        if (r.size() != s.size()) {
            out << QStringLiteral("%1 grid lines: %2, on screen %3")
                            .arg(what)
                            .arg(r.size())
                            .arg(s.size());
            return;
        }
        for (std::size_t i = 0; i < r.size(); ++i)
            line(QStringLiteral("%1 grid line %2").arg(what).arg(i), r[i], s[i], vertical);
    };
    grid(QStringLiteral("vertical"), reader.gridColumns, screen.gridColumns, true);
    grid(QStringLiteral("horizontal"), reader.gridRows, screen.gridRows, false);

    if (reader.marks.size() != screen.marks.size()) {
        out << QStringLiteral("%1 blue blocks, on screen %2")
                        .arg(reader.marks.size())
                        .arg(screen.marks.size());
    } else {
        for (std::size_t i = 0; i < reader.marks.size(); ++i) {
            const Mark &r = reader.marks[i], &s = screen.marks[i];
            const QPointF at(mapX(r.centre.x()), mapY(r.centre.y()));
            if (std::abs(at.x() - s.centre.x()) > place || std::abs(at.y() - s.centre.y()) > place)
                out << QStringLiteral("square %1 at %2,%3, on screen at %4,%5")
                                .arg(i)
                                .arg(at.x())
                                .arg(at.y())
                                .arg(s.centre.x())
                                .arg(s.centre.y());
            // A 7 x 7 square holds 49 pixels of ink, an 8 x 8 one 64.
            const double ink = r.ink * kx * ky;
            // Ink is an area, so it was scaled by both factors. The limit is relative: for 49
            // pixels it is 5.88, so a square grown to 64 is reported at either scale.
            if (tolerances.ink && std::abs(ink - s.ink) > 0.12 * s.ink)
                out << QStringLiteral("square %1 holds %2 px of blue, on screen %3")
                                .arg(i)
                                .arg(ink)
                                .arg(s.ink);
        }
    }

    if (tolerances.text >= 0) {
        const double t = tolerances.text * scale + 0.5;
        auto box = [&](const QString &what, const QRect &r, const QRect &s) {
            // Two empty boxes agree; just one empty is a difference in itself, and its sides are
            // not compared.
            if (r.isEmpty() || s.isEmpty()) {
                if (r.isEmpty() != s.isEmpty())
                    out << QStringLiteral("%1 %2").arg(
                            what, r.isEmpty() ? QStringLiteral("missing")
                                              : QStringLiteral("not on screen"));
                return;
            }
            // QRect's right() and bottom() name the last pixel inside, so 1 is added before
            // mapping to get the outer edge. With kx 2 and both frames at 0, a right() of 99 maps
            // to edge 200, where mapping the pixel itself would give 198.
            const double d[4] = { mapX(r.left()) - s.left(), mapY(r.top()) - s.top(),
                                  mapX(r.right() + 1) - (s.right() + 1),
                                  mapY(r.bottom() + 1) - (s.bottom() + 1) };
            if (std::any_of(std::begin(d), std::end(d), [&](double v) { return std::abs(v) > t; }))
                out << QStringLiteral("%1 at (%2,%3 %4x%5), on screen (%6,%7 %8x%9)")
                                .arg(what)
                                .arg(mapX(r.left()))
                                .arg(mapY(r.top()))
                                .arg(r.width() * kx)
                                .arg(r.height() * ky)
                                .arg(s.x())
                                .arg(s.y())
                                .arg(s.width())
                                .arg(s.height());
        };
        box(QStringLiteral("title"), reader.title, screen.title);
        box(QStringLiteral("x axis title"), reader.xTitle, screen.xTitle);
        box(QStringLiteral("y axis title"), reader.yTitle, screen.yTitle);
        box(QStringLiteral("x labels"), reader.xLabels, screen.xLabels);
        box(QStringLiteral("y labels"), reader.yLabels, screen.yLabels);
    }
    return out;
}

} // namespace readers
