// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WmfPaintDevice: a QPaintDevice whose engine records what QPainter draws as Windows Metafile
// records in logical units of one device pixel, with the device's size as the window extent of
// an anisotropic mapping. Rectangles, lines, polylines, polygons, paths and text arrive as
// primitives (the engine declares every feature, so QPainter never rasterises on its behalf)
// and become vector records; what the format cannot say is drawn as the nearest thing it can:
// gradients and textures as their mean solid colour, no antialiasing, no transparency. What
// lies beyond the device's bounds is cut off at its edge.
//
// One painting per device: begin a QPainter on it, paint, end the painter, then take the file
// with placeableMetafile().

#include "wmf_writer.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <memory>

namespace vizozeda {

class WmfPaintEngine;

// The drawing calls that reached the engine, by kind.
struct WmfPaintCalls
{
    int rects = 0;
    int lines = 0;
    int polylines = 0;
    int polygons = 0;
    int paths = 0;
    int points = 0;
    int texts = 0;
    int images = 0; // pixmaps and images, which the engine does not record
};

class WmfPaintDevice : public QPaintDevice
{
public:
    explicit WmfPaintDevice(QSize size, int dotsPerInch = 96);
    ~WmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    QSize size() const { return m_size; }

    // The placeable metafile of what was painted: the 22-byte header, the standard header,
    // the records and the end record. Empty while a painter is active, after a recording
    // failure or when called a second time.
    QByteArray placeableMetafile(const PlaceableHeader &header);

    // True once recording failed (out of memory, a limit of the format); nothing more is
    // recorded then.
    bool failed() const;
    const WmfPaintCalls &calls() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_dpi;
    std::unique_ptr<WmfPaintEngine> m_engine;
};

} // namespace vizozeda
