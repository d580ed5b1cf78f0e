// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_export.h"

#include "chart_widget.h"
#include "failure.h"
#include "picture_file.h"
#include "wmf_paint_device.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QString>
#include <new>

namespace vizozeda {

QString pictureFileName(std::int32_t solveCount)
{
    return QStringLiteral("Grafic") + QString::number(solveCount) + QStringLiteral(".wmf");
}

ScreenMetrics screenMetrics()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // In device pixels, as the picture is drawn.
    const qreal ratio = screen->devicePixelRatio();
    ScreenMetrics m;
    m.widthPixels = qRound(screen->geometry().width() * ratio);
    m.heightPixels = qRound(screen->geometry().height() * ratio);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        m.widthMillimetres = qRound(screen->physicalSize().width());
        m.heightMillimetres = qRound(screen->physicalSize().height());
    }
    return m;
}

ChartMetafile chartMetafile(const ChartWidget &chart, const ScreenMetrics &screen)
{
    const QSize client = chart.clientSize();
    const QRect target(QPoint(0, 0), client);
    // Drawn in the device pixels of the chart's screen, as the screen shows it: at a scale
    // factor the window and the drawing grow with it, and the bounding box gives those pixels
    // their physical size.
    const qreal ratio = chart.devicePixelRatioF();
    const auto scaled = [ratio](int pixels) { return qRound(pixels * ratio); };
    ChartMetafile picture;
    try {
        WmfPaintDevice device(QSize(scaled(client.width()), scaled(client.height())));
        QPainter painter;
        if (!painter.begin(&device))
            throw Failure(kOutOfResourcesMessage);
        painter.scale(ratio, ratio);
        painter.setClipRect(target);
        chart.renderClientArea(painter, target);
        painter.end();
        // The frame is one pixel narrower and lower than the client area.
        picture.header =
                placeableBounds(scaled(client.width() - 1), scaled(client.height() - 1), screen);
        picture.bytes = device.placeableMetafile(picture.header);
    } catch (const std::bad_alloc &) {
        throw Failure(kOutOfResourcesMessage);
    }
    if (picture.bytes.isEmpty())
        throw Failure(kOutOfResourcesMessage);
    return picture;
}

void savePicture(const ChartWidget &chart, const QString &fileName)
{
    savePicture(chart, fileName, screenMetrics());
}

void savePicture(const ChartWidget &chart, const QString &fileName, const ScreenMetrics &screen)
{
    // Drawn first: a drawing failure touches no file.
    writePictureFile(fileName, chartMetafile(chart, screen).bytes);
}

} // namespace vizozeda
