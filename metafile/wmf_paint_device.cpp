// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmf_paint_device.h"

#include "cp1251.h"
#include "wmf_geometry.h"
#include "wmf_objects.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLoggingCategory>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

// What stopped a recording: the user sees only that the picture could not be made.
Q_LOGGING_CATEGORY(lcMetafile, "vizozeda.metafile")

namespace vizozeda {

using namespace wmfgeometry;

// Every capability QPainter would otherwise emulate, at times by rasterising the primitive into
// an image: the engine takes each primitive itself and says it the way the format can.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
        QPaintEngine::PrimitiveTransform | QPaintEngine::PatternTransform
        | QPaintEngine::PixmapTransform | QPaintEngine::PatternBrush
        | QPaintEngine::LinearGradientFill | QPaintEngine::RadialGradientFill
        | QPaintEngine::ConicalGradientFill | QPaintEngine::AlphaBlend | QPaintEngine::PorterDuff
        | QPaintEngine::PainterPaths | QPaintEngine::Antialiasing | QPaintEngine::BrushStroke
        | QPaintEngine::ConstantOpacity | QPaintEngine::MaskedBrush
        | QPaintEngine::PerspectiveTransform | QPaintEngine::BlendModes
        | QPaintEngine::ObjectBoundingModeGradients | QPaintEngine::RasterOpModes
        | QPaintEngine::PaintOutsidePaintEvent;

class WmfPaintEngine : public QPaintEngine
{
public:
    WmfPaintEngine(QSize size, int dpi)
        : QPaintEngine(kFeatures)
        , m_size(size)
        , m_bounds(QPointF(0, 0), QSizeF(size))
        , m_dpi(dpi)
    {
    }

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;

    void drawRects(const QRect *rects, int rectCount) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawLines(const QLine *lines, int lineCount) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawPath(const QPainterPath &path) override;
    void drawPoints(const QPointF *points, int pointCount) override;
    void drawPoints(const QPoint *points, int pointCount) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++m_calls.images; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override
    {
        ++m_calls.images;
    }
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        ++m_calls.images;
    }

    // A fixed value in the user range, clear of other engines.
    Type type() const override { return Type(User + 23); }

    QByteArray finish(const PlaceableHeader &header);
    const WmfPaintCalls &calls() const { return m_calls; }

private:
    // The writer and what the player's device context holds, which lives on it.
    struct Recording
    {
        WmfWriter writer;
        WmfDeviceContext dc { writer };
    };

    // Runs a recording step; a failure stops the recording instead of unwinding through
    // QPainter.
    template<typename F>
    void guarded(F &&step)
    {
        if (m_failed || !m_recording)
            return;
        try {
            step();
        } catch (...) {
            stop("drawing");
        }
    }

    // Called from a catch block: says what failed, and records nothing more.
    void stop(const char *step) noexcept;

    WmfWriter &writer() { return m_recording->writer; }
    WmfDeviceContext &dc() { return m_recording->dc; }

    void applyClip();
    const PenDef &statePen();
    const BrushDef &stateBrush();

    void strokeDevice(const QPolygonF &points, bool closed);
    void fillDevice(const QPolygonF &polygon, std::uint16_t fillMode, const PenDef &pen,
                    const BrushDef &brush);
    void fillSplit(const QPolygonF &polygon, int depth);
    void rectDevice(const QRectF &rect, const PenDef &pen, const BrushDef &brush);

    QSize m_size;
    QRectF m_bounds; // the picture: geometry beyond it is cut off
    int m_dpi;
    QPaintDevice *m_device = nullptr;
    std::unique_ptr<Recording> m_recording;
    bool m_used = false;
    bool m_failed = false;
    WmfPaintCalls m_calls;

    // What QPainter asks for.
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    bool m_penDirty = true;
    bool m_brushDirty = true;
    PenDef m_penDef;
    BrushDef m_brushDef;
    std::optional<QRegion> m_clipRegion; // in device pixels; none when painting is unclipped
    bool m_clipEnabled = false;
    bool m_clipDirty = false;

    // The clip the player's device context holds.
    std::optional<QRegion> m_appliedClip;
    std::size_t m_baseRecords = 0; // records written when the base state was last saved

    // The last rectangle written, to skip exact repeats (markers drawn on the same pixel).
    std::size_t m_lastRectRecord = std::size_t(-1);
    std::vector<WmfPoint> m_lastRect;
};

bool WmfPaintEngine::begin(QPaintDevice *device)
{
    if (m_used)
        return false;
    m_used = true;
    m_device = device;
    try {
        m_recording = std::make_unique<Recording>();
        WmfWriter &w = writer();
        w.setMapMode(wmf::MM_ANISOTROPIC);
        w.setWindowOrg(0, 0);
        w.setWindowExt(toLogical(m_size.width()), toLogical(m_size.height()));
        // The base state every clip change returns to.
        w.saveDC();
        m_baseRecords = w.recordCount();
    } catch (...) {
        stop("starting");
    }
    return true;
}

bool WmfPaintEngine::end()
{
    guarded([&] {
        // Deselect, then leave the table empty as a tidy player expects.
        writer().restoreDC(-1);
        dc().forget();
        dc().deleteAll();
    });
    return true;
}

QByteArray WmfPaintEngine::finish(const PlaceableHeader &header)
{
    if (isActive() || !m_recording || m_failed)
        return {};
    try {
        const std::vector<std::uint8_t> bytes = writer().finish(header);
        m_recording.reset();
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    } catch (...) {
        stop("finishing");
        return {};
    }
}

void WmfPaintEngine::stop(const char *step) noexcept
{
    try {
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcMetafile, "Metafile recording stopped while %s: %s", step, e.what());
    } catch (...) {
        qCWarning(lcMetafile, "Metafile recording stopped while %s by an unknown error", step);
    }
    m_failed = true;
    m_recording.reset();
}

void WmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform) {
        m_transform = state.transform();
        m_penDirty = true; // pen widths scale with the transform
    }
    if (flags & DirtyPen) {
        m_pen = state.pen();
        m_penDirty = true;
    }
    if (flags & DirtyBrush) {
        m_brush = state.brush();
        m_brushDirty = true;
    }
    // Clips arrive in the coordinates of the transform in force when they are set.
    if (flags & (DirtyClipRegion | DirtyClipPath)) {
        QRegion region;
        if (flags & DirtyClipPath) {
            const QPainterPath path = m_transform.map(state.clipPath());
            region = QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
        } else {
            region = m_transform.map(state.clipRegion());
        }
        switch (state.clipOperation()) {
        case Qt::NoClip:
            m_clipRegion.reset();
            break;
        case Qt::ReplaceClip:
            m_clipRegion = region;
            break;
        case Qt::IntersectClip:
            m_clipRegion = m_clipRegion ? m_clipRegion->intersected(region) : region;
            break;
        }
        m_clipEnabled = state.clipOperation() != Qt::NoClip;
        m_clipDirty = true;
    }
    if (flags & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        m_clipDirty = true;
    }
}

void WmfPaintEngine::applyClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    std::optional<QRegion> wanted;
    if (m_clipEnabled && m_clipRegion)
        wanted = *m_clipRegion;
    if (wanted == m_appliedClip)
        return;
    WmfWriter &w = writer();
    // Back to the unclipped base state; nothing to undo while nothing was recorded since it
    // was saved.
    if (w.recordCount() != m_baseRecords) {
        w.restoreDC(-1);
        w.saveDC();
        dc().forget();
        m_lastRectRecord = std::size_t(-1);
        m_baseRecords = w.recordCount();
    }
    m_appliedClip = wanted;
    if (!wanted)
        return;
    const QRect bounds = wanted->boundingRect();
    if (bounds.isEmpty()) {
        w.intersectClipRect(0, 0, 0, 0);
        return;
    }
    auto clamp16 = [](int v) { return std::int16_t(std::clamp(v, -32767, 32767)); };
    w.intersectClipRect(clamp16(bounds.left()), clamp16(bounds.top()),
                        clamp16(bounds.left() + bounds.width()),
                        clamp16(bounds.top() + bounds.height()));
    // A region of several rectangles: what the bounding rectangle has beyond it is cut out.
    for (const QRect &hole : QRegion(bounds).subtracted(*wanted))
        w.excludeClipRect(clamp16(hole.left()), clamp16(hole.top()),
                          clamp16(hole.left() + hole.width()), clamp16(hole.top() + hole.height()));
}

const PenDef &WmfPaintEngine::statePen()
{
    if (m_penDirty) {
        m_penDef = penDef(m_pen, m_transform);
        m_penDirty = false;
    }
    return m_penDef;
}

const BrushDef &WmfPaintEngine::stateBrush()
{
    if (m_brushDirty) {
        m_brushDef = brushDef(m_brush);
        m_brushDirty = false;
    }
    return m_brushDef;
}

// A polyline in device coordinates, cut to the picture and split into records of at most
// 32767 points that share their ends.
void WmfPaintEngine::strokeDevice(const QPolygonF &points, bool closed)
{
    const PenDef &pen = statePen();
    if (pen == kNullPen)
        return;
    const std::vector<std::vector<WmfPoint>> runs = strokeRuns(points, closed, m_bounds);
    if (runs.empty())
        return;
    dc().usePen(pen);
    for (const auto &run : runs) {
        for (std::size_t first = 0; first + 1 < run.size(); first += wmf::kMaxPoints - 1) {
            const std::size_t count = std::min<std::size_t>(wmf::kMaxPoints, run.size() - first);
            writer().polyline(std::span(run).subspan(first, count));
        }
    }
}

void WmfPaintEngine::fillDevice(const QPolygonF &polygon, std::uint16_t fillMode, const PenDef &pen,
                                const BrushDef &brush)
{
    if (pen == kNullPen && brush == kNullBrush)
        return;
    const QPolygonF clipped = clipPolygon(finitePoints(polygon), m_bounds);
    const std::vector<WmfPoint> pts = closedPoints(clipped);
    if (pts.size() < 2)
        return;
    if (pts.size() <= std::size_t(wmf::kMaxPoints)) {
        dc().usePen(pen);
        dc().useBrush(brush);
        dc().useFillMode(fillMode);
        writer().polygon(pts);
        return;
    }
    // Too many points for one record: fill in pieces without outline, then stroke the outline.
    if (brush != kNullBrush) {
        dc().usePen(kNullPen);
        dc().useBrush(brush);
        dc().useFillMode(fillMode);
        fillSplit(clipped, 0);
    }
    if (pen != kNullPen)
        strokeDevice(finitePoints(polygon), true);
}

void WmfPaintEngine::fillSplit(const QPolygonF &polygon, int depth)
{
    const std::vector<WmfPoint> pts = closedPoints(polygon);
    if (pts.size() < 3)
        return;
    if (pts.size() <= std::size_t(wmf::kMaxPoints) || depth > 24) {
        writer().polygon(std::span(pts).first(std::min<std::size_t>(pts.size(), wmf::kMaxPoints)));
        return;
    }
    const QRectF box = polygon.boundingRect();
    QRectF first = box, second = box;
    if (box.width() >= box.height()) {
        first.setRight(box.center().x());
        second.setLeft(box.center().x());
    } else {
        first.setBottom(box.center().y());
        second.setTop(box.center().y());
    }
    fillSplit(clipPolygon(polygon, first), depth + 1);
    fillSplit(clipPolygon(polygon, second), depth + 1);
}

// A rectangle as a polygon on its edges. Unlike GDI's Rectangle, which leaves out the right and
// bottom edge only when drawn without a pen, a polygon covers what Qt covers in every reader:
// without a pen the pixels inside the edges, with one the outline on them.
void WmfPaintEngine::rectDevice(const QRectF &rect, const PenDef &pen, const BrushDef &brush)
{
    if (pen == kNullPen && brush == kNullBrush)
        return;
    const std::vector<WmfPoint> c = rectCorners(rect, m_bounds);
    if (c.empty() || (pen == kNullPen && (c[0].x == c[1].x || c[0].y == c[1].y)))
        return;
    std::vector<WmfPoint> pts =
            closedPoints(QPolygonF(QRectF(QPointF(c[0].x, c[0].y), QPointF(c[1].x, c[1].y))));
    dc().usePen(pen);
    dc().useBrush(brush);
    if (m_lastRectRecord == writer().recordCount() && m_lastRect == pts)
        return;
    writer().polygon(pts);
    m_lastRectRecord = writer().recordCount();
    m_lastRect = std::move(pts);
}

void WmfPaintEngine::drawRects(const QRect *rects, int rectCount)
{
    std::vector<QRectF> f(rects, rects + rectCount);
    drawRects(f.data(), rectCount);
}

void WmfPaintEngine::drawRects(const QRectF *rects, int rectCount)
{
    m_calls.rects += rectCount;
    guarded([&] {
        applyClip();
        const PenDef pen = statePen();
        const BrushDef brush = stateBrush();
        for (int i = 0; i < rectCount; ++i) {
            if (m_transform.type() <= QTransform::TxScale)
                rectDevice(m_transform.mapRect(rects[i]), pen, brush);
            else
                fillDevice(m_transform.map(QPolygonF(rects[i])), wmf::ALTERNATE, pen, brush);
        }
    });
}

void WmfPaintEngine::drawLines(const QLine *lines, int lineCount)
{
    std::vector<QLineF> f(lines, lines + lineCount);
    drawLines(f.data(), lineCount);
}

void WmfPaintEngine::drawLines(const QLineF *lines, int lineCount)
{
    m_calls.lines += lineCount;
    guarded([&] {
        applyClip();
        // Lines that continue one another become one polyline.
        QPolygonF chain;
        for (int i = 0; i < lineCount; ++i) {
            if (!chain.isEmpty() && chain.back() != lines[i].p1()) {
                strokeDevice(m_transform.map(chain), false);
                chain.clear();
            }
            if (chain.isEmpty())
                chain.append(lines[i].p1());
            chain.append(lines[i].p2());
        }
        strokeDevice(m_transform.map(chain), false);
    });
}

void WmfPaintEngine::drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode)
{
    std::vector<QPointF> f(points, points + pointCount);
    drawPolygon(f.data(), pointCount, mode);
}

void WmfPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    if (mode == PolylineMode)
        ++m_calls.polylines;
    else
        ++m_calls.polygons;
    guarded([&] {
        applyClip();
        QPolygonF device;
        device.reserve(pointCount);
        for (int i = 0; i < pointCount; ++i)
            device.append(m_transform.map(points[i]));
        if (mode == PolylineMode)
            strokeDevice(device, false);
        else
            fillDevice(device, mode == WindingMode ? wmf::WINDING : wmf::ALTERNATE, statePen(),
                       stateBrush());
    });
}

void WmfPaintEngine::drawPath(const QPainterPath &path)
{
    ++m_calls.paths;
    guarded([&] {
        applyClip();
        const PenDef pen = statePen();
        const BrushDef brush = stateBrush();
        const std::uint16_t fillMode =
                path.fillRule() == Qt::WindingFill ? wmf::WINDING : wmf::ALTERNATE;
        const QList<QPolygonF> subpaths = path.toSubpathPolygons(m_transform);
        bool stroked = false;
        if (brush != kNullBrush) {
            // All subpaths in one record, so that holes stay holes.
            std::vector<std::vector<WmfPoint>> polygons;
            bool fits = true;
            for (const QPolygonF &s : subpaths) {
                polygons.push_back(closedPoints(clipPolygon(finitePoints(s), m_bounds)));
                if (polygons.back().size() < 3)
                    polygons.pop_back();
                else if (polygons.back().size() > std::size_t(wmf::kMaxPoints))
                    fits = false;
            }
            if (fits && polygons.size() == 1 && subpaths.size() == 1 && subpaths[0].isClosed()) {
                // One closed figure: outline and fill in a single record.
                fillDevice(subpaths[0], fillMode, pen, brush);
                stroked = true;
            } else if (fits && !polygons.empty() && polygons.size() <= 0x7FFF) {
                dc().usePen(kNullPen);
                dc().useBrush(brush);
                dc().useFillMode(fillMode);
                if (polygons.size() == 1) {
                    writer().polygon(polygons.front());
                } else {
                    std::vector<std::span<const WmfPoint>> spans(polygons.begin(), polygons.end());
                    writer().polyPolygon(spans);
                }
            } else {
                for (const QPolygonF &s : subpaths)
                    fillDevice(s, fillMode, kNullPen, brush);
            }
        }
        if (pen != kNullPen && !stroked) {
            for (const QPolygonF &s : subpaths) {
                const bool closed = s.size() > 2 && s.isClosed();
                strokeDevice(closed ? QPolygonF(s.mid(0, s.size() - 1)) : s, closed);
            }
        }
    });
}

void WmfPaintEngine::drawPoints(const QPoint *points, int pointCount)
{
    std::vector<QPointF> f(points, points + pointCount);
    drawPoints(f.data(), pointCount);
}

void WmfPaintEngine::drawPoints(const QPointF *points, int pointCount)
{
    m_calls.points += pointCount;
    guarded([&] {
        applyClip();
        const PenDef pen = statePen();
        if (pen == kNullPen)
            return;
        for (int i = 0; i < pointCount; ++i) {
            const QPointF p = m_transform.map(points[i]);
            if (!isFinite(p))
                continue;
            if (pen.width <= 1) {
                const WmfPoint w = toPoint(p);
                if (w.x >= 0 && w.x < m_size.width() && w.y >= 0 && w.y < m_size.height())
                    writer().setPixel(w.x, w.y, pen.color);
            } else {
                // A wide point is a square of the pen's width in its colour.
                const double half = pen.width / 2.0;
                BrushDef fill;
                fill.style = wmf::BS_SOLID;
                fill.color = pen.color;
                rectDevice(QRectF(p.x() - half, p.y() - half, pen.width, pen.width), kNullPen,
                           fill);
            }
        }
    });
}

void WmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    ++m_calls.texts;
    guarded([&] {
        applyClip();
        const QString text = textItem.text();
        const PenDef &pen = statePen();
        if (text.isEmpty() || pen == kNullPen)
            return;
        const QPointF origin = m_transform.map(p);
        // A text wholly beyond the picture is left out, as any other geometry there.
        const QRectF box(p.x(), p.y() - textItem.ascent(), textItem.width(),
                         textItem.ascent() + textItem.descent());
        if (!isFinite(origin) || !m_transform.mapRect(box).intersects(m_bounds))
            return;

        const QFont font = textItem.font();
        const FontDef def = fontDef(font, m_transform, m_dpi);
        // One byte and one advance per code point; the advances keep Qt's layout in readers
        // whose fonts differ.
        const double baseline = std::hypot(m_transform.m11(), m_transform.m12());
        const QFontMetricsF metrics(font, m_device);
        QByteArray bytes;
        std::vector<std::int16_t> dx;
        long placed = 0;
        qsizetype i = 0;
        while (i < text.size() && bytes.size() < 0x7FFF) {
            const qsizetype next = i + (text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
            bytes.append(toCp1251(QStringView(text).mid(i, next - i)));
            const long end = std::lround(metrics.horizontalAdvance(text.left(next)) * baseline);
            dx.push_back(std::int16_t(std::clamp(end - placed, -32767L, 32767L)));
            placed = end;
            i = next;
        }
        // Every text puts in force what it needs: a reader may not carry it over a SaveDC.
        WmfDeviceContext &c = dc();
        c.useFont(def);
        c.useTextAlign(wmf::TA_BASELINE);
        c.useBkMode(wmf::TRANSPARENT);
        c.useTextColor(pen.color);
        if (def.font.escapement == 0) {
            const WmfPoint at = toPoint(origin);
            writer().extTextOut(at.x, at.y, std::string_view(bytes.constData(), bytes.size()), dx);
            return;
        }
        // Turned text one character at a time, each at its place along the baseline: libwmf
        // misplaces the characters of a turned text that carries its own spacing.
        const QPointF along =
                (m_transform.map(QPointF(1, 0)) - m_transform.map(QPointF(0, 0))) / baseline;
        long advance = 0;
        for (qsizetype k = 0; k < bytes.size(); advance += dx[std::size_t(k)], ++k) {
            if (bytes[k] == ' ')
                continue;
            const WmfPoint at = toPoint(origin + along * double(advance));
            writer().extTextOut(at.x, at.y, std::string_view(bytes.constData() + k, 1),
                                std::span(dx).subspan(std::size_t(k), 1));
        }
    });
}

} // namespace vizozeda

using namespace vizozeda;

WmfPaintDevice::WmfPaintDevice(QSize size, int dotsPerInch)
    : m_size(size.expandedTo(QSize(1, 1)).boundedTo(QSize(32767, 32767)))
    , m_dpi(dotsPerInch > 0 ? dotsPerInch : 96)
    , m_engine(std::make_unique<WmfPaintEngine>(m_size, m_dpi))
{
}

WmfPaintDevice::~WmfPaintDevice() = default;

QPaintEngine *WmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QByteArray WmfPaintDevice::placeableMetafile(const PlaceableHeader &header)
{
    return m_engine->finish(header);
}

const WmfPaintCalls &WmfPaintDevice::calls() const
{
    return m_engine->calls();
}

int WmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return int(std::lround(m_size.width() * 25.4 / m_dpi));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_dpi));
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
