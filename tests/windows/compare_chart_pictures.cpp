// SPDX-License-Identifier: GPL-3.0-or-later
// Compares two pictures of one chart, the chart's client area as the Windows program shows it
// on the screen and its saved metafile as GDI plays it, with the measures the readers test
// uses: the plot's frame, grid and squares within 2 pixels, line widths and the squares' ink
// as on screen. The texts are not compared: Wine draws them in its own faces.
// Usage: compare_chart_pictures SCREEN.png PLAYED.bmp
// Prints the differences; exit status 0 when they agree, 1 when not, 2 on bad input.

#include "picture_geometry.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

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
    const readers::PictureGeometry shown = readers::measure(screen, 1);
    const readers::PictureGeometry drawn = readers::measure(played, 1);
    std::printf("screen %dx%d, %zu squares; played %dx%d, %zu squares\n", screen.width(),
                screen.height(), shown.marks.size(), played.width(), played.height(),
                drawn.marks.size());
    const QStringList differences =
            readers::compare(shown, drawn, 1, readers::Tolerances { 2, -1, true });
    for (const QString &d : differences)
        std::printf("%s\n", qPrintable(d));
    return shown.hasPlot && differences.isEmpty() ? 0 : 1;
}
