// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG drawing at one pixel size with Qt's own SVG icon engine, exactly as the program
// draws it at run time, for the renditions compiled into the program. Written as raw
// premultiplied ARGB32 pixels in this machine's byte order, row after row: the program takes
// them as they are, without an image reader.
// Usage: render_drawing DRAWING.svg OUTPUT.argb WIDTH HEIGHT

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fputs("usage: render_drawing DRAWING.svg OUTPUT.argb WIDTH HEIGHT\n", stderr);
        return 2;
    }
    const QSize size(args.at(3).toInt(), args.at(4).toInt());
    const QPixmap pixmap = QIcon(args.at(1)).pixmap(size);
    if (pixmap.size() != size) {
        std::fprintf(stderr, "render_drawing: Qt could not draw %s at %dx%d\n",
                     qPrintable(args.at(1)), size.width(), size.height());
        return 1;
    }
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(args.at(2));
    const auto bytes = qint64(image.width()) * image.height() * 4;
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int y = 0; written && y < image.height(); ++y)
        written = out.write(reinterpret_cast<const char *>(image.constScanLine(y)),
                            qint64(image.width()) * 4)
                  == qint64(image.width()) * 4;
    if (!written || !out.flush() || out.size() != bytes) {
        std::fprintf(stderr, "render_drawing: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
