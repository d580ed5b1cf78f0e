// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_export.h"

#include "chart_widget.h"
#include "failure.h"
#include "wmf_paint_device.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QString>
#include <new>

namespace vizozeda {

namespace {

constexpr const char *kOutOfResources = "Out of system resources";
constexpr const char *kWriteError = "Stream write error";

// The client area of the 569 x 250 chart, for a chart that has not been laid out.
constexpr QSize kClientArea(565, 246);

Failure cannotCreate(const QString &fileName)
{
    return Failure("Cannot create file " + fileName.toStdString());
}

} // namespace

QString pictureFileName(std::int32_t solveCount)
{
    return QStringLiteral("Grafic") + QString::number(solveCount) + QStringLiteral(".wmf");
}

ScreenMetrics screenMetrics()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    ScreenMetrics m;
    m.widthPixels = screen->geometry().width();
    m.heightPixels = screen->geometry().height();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        m.widthMillimetres = qRound(screen->physicalSize().width());
        m.heightMillimetres = qRound(screen->physicalSize().height());
    }
    return m;
}

QByteArray pictureBytes(const ChartWidget &chart, const ScreenMetrics &screen)
{
    QSize client = chart.clientSize();
    if (client.isEmpty())
        client = kClientArea;
    const QRect target(QPoint(0, 0), client);
    QByteArray bytes;
    try {
        WmfPaintDevice device(client);
        QPainter painter;
        if (!painter.begin(&device))
            throw Failure(kOutOfResources);
        painter.setClipRect(target);
        chart.renderClientArea(painter, target);
        painter.end();
        // The frame is one pixel narrower and lower than the client area.
        bytes = device.placeableMetafile(
                placeableBounds(client.width() - 1, client.height() - 1, screen));
    } catch (const std::bad_alloc &) {
        throw Failure(kOutOfResources);
    }
    if (bytes.isEmpty())
        throw Failure(kOutOfResources);
    return bytes;
}

void savePicture(const ChartWidget &chart, const QString &fileName)
{
    savePicture(chart, fileName, screenMetrics());
}

void savePicture(const ChartWidget &chart, const QString &fileName, const ScreenMetrics &screen)
{
    // Drawn first: a drawing failure touches no file.
    const QByteArray bytes = pictureBytes(chart, screen);

    // A directory in the way would only make the final rename fail; a file that may not be
    // written is not replaced either.
    const QFileInfo existing(fileName);
    if (existing.isDir() || (existing.exists() && !existing.isWritable()))
        throw cannotCreate(fileName);
    QSaveFile file(fileName);
    // Unbuffered, so that a short write shows in write()'s count: a buffered QSaveFile can
    // lose the failure of its last flush and commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw cannotCreate(fileName);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw Failure(kWriteError);
    }
    if (!file.commit())
        throw Failure(kWriteError);
}

} // namespace vizozeda
