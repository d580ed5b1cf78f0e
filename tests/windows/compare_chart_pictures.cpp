// SPDX-License-Identifier: GPL-3.0-or-later
// Compares two pictures of one chart, the chart as the Windows program shows it on the screen
// and its saved metafile as GDI plays it: the plot rectangle (its black frame), the width of
// the series line where it runs level, and the series' square markers.
// Usage: compare_chart_pictures SCREEN.png PLAYED.bmp
// Prints what it measured; exit status 0 when they agree (the rectangle within 2 pixels, the
// same line width, as many squares of the same size), 1 when not, 2 on bad input.

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool isBlack(QRgb p)
{
    return qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64;
}

bool isSeriesBlue(QRgb p)
{
    return qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100;
}

// The frame of the plot: the outermost rows and columns that are black over more than half
// of the picture's width or height.
QRect plotRectangle(const QImage &image)
{
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = isBlack(image.pixel(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > image.width() / 2) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    for (int x = 0; x < image.width(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = isBlack(image.pixel(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > image.height() / 2) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    if (top < 0 || left < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The squares: blue pixels whose 3 x 3 neighbourhood is all blue are inside a marker (the
// line is thinner than that); each group of them, grown by the one-pixel rim, is a square.
std::vector<QRect> markers(const QImage &image)
{
    const int w = image.width(), h = image.height();
    std::vector<char> inside(std::size_t(w) * h, 0);
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = isSeriesBlue(image.pixel(x + dx, y + dy));
            inside[std::size_t(y) * w + x] = all;
        }
    }
    std::vector<QRect> found;
    std::vector<char> seen(inside.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!inside[i] || seen[i])
                continue;
            QRect box(x, y, 1, 1);
            std::vector<QPoint> stack { { x, y } };
            seen[i] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                for (const QPoint d :
                     { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    const std::size_t j = std::size_t(q.y()) * w + q.x();
                    if (inside[j] && !seen[j]) {
                        seen[j] = 1;
                        stack.push_back(q);
                    }
                }
            }
            found.push_back(box.adjusted(-1, -1, 1, 1));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return found;
}

// The series line's thickness halfway between the two rightmost markers, where the test's
// parabola runs level (its last two points are both on the X axis).
int levelLineWidth(const QImage &image, const std::vector<QRect> &squares)
{
    if (squares.size() < 2)
        return 0;
    const QRect a = squares[squares.size() - 2];
    const QRect b = squares.back();
    const int x = (a.right() + b.left()) / 2;
    int width = 0;
    for (int y = std::min(a.top(), b.top()); y <= std::max(a.bottom(), b.bottom()); ++y)
        width += isSeriesBlue(image.pixel(x, y));
    return width;
}

struct Measures
{
    QRect plot;
    std::vector<QRect> squares;
    int lineWidth = 0;
};

Measures measure(const char *name, const QImage &image)
{
    Measures m { plotRectangle(image), markers(image), 0 };
    m.lineWidth = levelLineWidth(image, m.squares);
    std::printf("%s: %dx%d, plot %d,%d %dx%d, line %d px, %zu squares:", name, image.width(),
                image.height(), m.plot.x(), m.plot.y(), m.plot.width(), m.plot.height(),
                m.lineWidth, m.squares.size());
    for (const QRect &s : m.squares)
        std::printf(" %dx%d@%d,%d", s.width(), s.height(), s.x(), s.y());
    std::printf("\n");
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCREEN.png PLAYED.bmp\n", argv[0]);
        return 2;
    }
    const QImage screen(QString::fromLocal8Bit(argv[1]));
    const QImage played(QString::fromLocal8Bit(argv[2]));
    if (screen.isNull() || played.isNull()) {
        std::fprintf(stderr, "%s: cannot read the pictures\n", argv[0]);
        return 2;
    }
    const Measures s = measure("screen", screen);
    const Measures p = measure("played", played);

    bool same = !s.plot.isNull() && !p.plot.isNull();
    // The saved picture is the chart without the panel's outer border, a few pixels smaller
    // than on the screen, so the plot's place is measured from each picture's centre.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
    const QRectF sp(s.plot), pp(p.plot);
    const QPointF sc = sp.center() - QRectF(screen.rect()).center();
    const QPointF pc = pp.center() - QRectF(played.rect()).center();
    same = same && near(sp.width(), pp.width()) && near(sp.height(), pp.height())
           && near(sc.x(), pc.x()) && near(sc.y(), pc.y());
    if (!same)
        std::printf("the plot rectangles differ by more than 2 pixels\n");
    if (s.lineWidth == 0 || s.lineWidth != p.lineWidth) {
        std::printf("the line widths differ\n");
        same = false;
    }
    bool squares = !s.squares.empty() && s.squares.size() == p.squares.size();
    for (std::size_t i = 0; squares && i < s.squares.size(); ++i)
        squares = s.squares[i].size() == p.squares[i].size();
    if (!squares) {
        std::printf("the squares differ\n");
        same = false;
    }
    return same ? 0 : 1;
}
