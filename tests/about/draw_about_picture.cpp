// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the About box picture: the default equation's parabola on a sheet of graph paper.
// Run once by hand when the picture changes:
//   draw_about_picture resources/pictures/about.png 1
//   draw_about_picture resources/pictures/about@2x.png 2
// The background is the key colour the box makes transparent (read from the bottom-left pixel),
// so the sheet's own edge is drawn without antialiasing: a blended edge would leave a halo of
// almost-key-colour pixels that stay opaque.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int pictureWidth = 171;
constexpr int pictureHeight = 167;
const QColor keyColour(255, 0, 255);

// y = -x^2 - 2x + 3 over x in -4..2, the equation the main window starts with.
double parabola(double x)
{
    return -x * x - 2 * x + 3;
}

void drawPicture(QPainter &p)
{
    // The sheet and its shadow: hard edges against the key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(7, 7, 160, 156));
    p.setBrush(QColor(255, 252, 232));
    p.drawRect(QRectF(3, 3, 160, 156));
    p.setRenderHint(QPainter::Antialiasing, true);

    const QRectF sheet(3, 3, 160, 156);
    // Nothing antialiased may touch the key colour.
    p.setClipRect(sheet);
    // World window: x -5..3, y -7..5.5.
    const double xMin = -5, xMax = 3, yMin = -7, yMax = 5.5;
    auto map = [&](double x, double y) {
        return QPointF(sheet.left() + (x - xMin) / (xMax - xMin) * sheet.width(),
                       sheet.bottom() - (y - yMin) / (yMax - yMin) * sheet.height());
    };

    QPen grid(QColor(170, 205, 235), 0.6);
    p.setPen(grid);
    for (int x = int(xMin); x <= int(xMax); ++x)
        p.drawLine(map(x, yMin), map(x, yMax));
    for (int y = -7; y <= 5; ++y)
        p.drawLine(map(xMin, y), map(xMax, y));

    // Axes with arrow heads.
    QPen axis(QColor(30, 30, 30), 1.4);
    p.setPen(axis);
    p.drawLine(map(xMin + 0.2, 0), map(xMax - 0.1, 0));
    p.drawLine(map(0, yMin + 0.2), map(0, yMax - 0.1));
    p.setBrush(QColor(30, 30, 30));
    const QPointF xTip = map(xMax - 0.1, 0);
    p.drawPolygon(QPolygonF({ xTip, xTip + QPointF(-7, -3.5), xTip + QPointF(-7, 3.5) }));
    const QPointF yTip = map(0, yMax - 0.1);
    p.drawPolygon(QPolygonF({ yTip, yTip + QPointF(-3.5, 7), yTip + QPointF(3.5, 7) }));

    // The curve.
    QPainterPath curve;
    const double from = -4.25, to = 2.25;
    curve.moveTo(map(from, parabola(from)));
    for (int i = 1; i <= 80; ++i) {
        const double x = from + (to - from) * i / 80;
        curve.lineTo(map(x, parabola(x)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 60, 200), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);

    // A square marker at every integer x, as the chart draws its points.
    p.setPen(QPen(QColor(10, 30, 110), 1.0));
    p.setBrush(QColor(90, 150, 255));
    for (int x = -4; x <= 2; ++x) {
        const QPointF c = map(x, parabola(x));
        p.drawRect(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7));
    }

    // The two roots on the axis and the vertex.
    p.setPen(QPen(QColor(150, 0, 0), 1.0));
    p.setBrush(QColor(230, 40, 30));
    for (double x : { -3.0, 1.0 })
        p.drawEllipse(map(x, 0), 4.5, 4.5);
    p.setBrush(QColor(250, 180, 0));
    p.drawEllipse(map(-1, 4), 5, 5);

    // Axis names.
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    font.setItalic(true);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(map(xMax - 0.55, 0) + QPointF(-2, 16), "x");
    p.drawText(map(0, yMax - 0.1) + QPointF(6, 10), "y");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_about_picture OUTPUT.png SCALE\n");
        return 2;
    }
    const int scale = std::atoi(argv[2]);
    if (scale < 1 || scale > 4) {
        std::fprintf(stderr, "draw_about_picture: scale must be 1 to 4\n");
        return 2;
    }
    QImage image(pictureWidth * scale, pictureHeight * scale, QImage::Format_RGB32);
    image.fill(keyColour);
    {
        QPainter p(&image);
        p.scale(scale, scale);
        drawPicture(p);
    }
    // 24 bits per pixel, no alpha channel: transparency comes from the key colour.
    if (!image.convertToFormat(QImage::Format_RGB888)
                 .save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "draw_about_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
