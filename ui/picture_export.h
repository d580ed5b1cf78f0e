// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Save chart: the chart as drawn on screen, written as a placeable Windows Metafile.

#include "placeable_bounds.h"

#include <QByteArray>
#include <cstdint>

class ChartWidget;
class QString;

namespace vizozeda {

// "Grafic" + the plain decimal count + ".wmf", with no directory part.
QString pictureFileName(std::int32_t solveCount);

// The primary screen's size in device pixels and its physical size as the platform reports
// them. The offscreen and minimal platforms report a made-up size (Qt's 100 dpi placeholder),
// which counts as none.
ScreenMetrics screenMetrics();

// A picture as a placeable metafile: the header the file begins with, and the whole file.
struct ChartMetafile
{
    PlaceableHeader header;
    QByteArray bytes;
};

// The picture of the chart's client area: drawn by the chart's own routine into the metafile
// device with the client rectangle as target and clip, in the device pixels of the chart's
// screen (screen in device pixels too). Throws a Failure ("Out of system resources") when
// drawing or recording fails.
ChartMetafile chartMetafile(const ChartWidget &chart, const ScreenMetrics &screen);

// Writes the chart into fileName, replacing a file of that name as writePictureFile() does.
// Throws a Failure with the user's message: "Cannot create file <fileName>", "Stream write
// error", "Out of system resources".
void savePicture(const ChartWidget &chart, const QString &fileName);
void savePicture(const ChartWidget &chart, const QString &fileName, const ScreenMetrics &screen);

} // namespace vizozeda
