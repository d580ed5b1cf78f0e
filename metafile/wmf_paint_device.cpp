// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmf_paint_device.h"

#include "cp1251.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vizozeda {

namespace {

// Geometry is cut to this box before rounding to 16-bit logical units: far beyond any picture,
// well inside the format's range, so what lies outside is invisible anyway and what is inside
// keeps its exact course. The chart draws unclipped points that can lie far outside.
constexpr double kGuard = 16384;
const QRectF kGuardBox(-kGuard, -kGuard, 2 * kGuard, 2 * kGuard);

// How many objects of each kind stay in the table for reuse before the least recently used
// one is deleted.
constexpr std::size_t kCachedPens = 8;
constexpr std::size_t kCachedBrushes = 8;
constexpr std::size_t kCachedFonts = 4;

std::int16_t toLogical(double v)
{
    return std::int16_t(std::clamp(std::lround(v), -32767L, 32767L));
}

WmfPoint toPoint(QPointF p)
{
    return { toLogical(p.x()), toLogical(p.y()) };
}

bool isFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Liang-Barsky: cuts segment a-b to box; false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4]
            = { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    if (t1 < 1)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

// Sutherland-Hodgman against an axis-aligned box; keeps the winding inside the box.
QPolygonF clipPolygon(const QPolygonF &polygon, const QRectF &box)
{
    QPolygonF out = polygon;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        auto inside = [&](QPointF p) {
            switch (edge) {
            case 0:
                return p.x() >= box.left();
            case 1:
                return p.x() <= box.right();
            case 2:
                return p.y() >= box.top();
            default:
                return p.y() <= box.bottom();
            }
        };
        auto cross = [&](QPointF a, QPointF b) {
            double t;
            switch (edge) {
            case 0:
                t = (box.left() - a.x()) / (b.x() - a.x());
                return QPointF(box.left(), a.y() + t * (b.y() - a.y()));
            case 1:
                t = (box.right() - a.x()) / (b.x() - a.x());
                return QPointF(box.right(), a.y() + t * (b.y() - a.y()));
            case 2:
                t = (box.top() - a.y()) / (b.y() - a.y());
                return QPointF(a.x() + t * (b.x() - a.x()), box.top());
            default:
                t = (box.bottom() - a.y()) / (b.y() - a.y());
                return QPointF(a.x() + t * (b.x() - a.x()), box.bottom());
            }
        };
        QPolygonF in;
        in.swap(out);
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF cur = in[i];
            const QPointF prev = in[(i + in.size() - 1) % in.size()];
            const bool curIn = inside(cur), prevIn = inside(prev);
            if (curIn) {
                if (!prevIn)
                    out.append(cross(prev, cur));
                out.append(cur);
            } else if (prevIn) {
                out.append(cross(prev, cur));
            }
        }
    }
    return out;
}

// Appends p to a run of logical points, dropping repeats and middle points that lie on the
// straight way between their neighbours (a lossless thinning once the points are rounded).
void appendThinned(std::vector<WmfPoint> &run, WmfPoint p)
{
    if (!run.empty() && run.back() == p)
        return;
    if (run.size() >= 2) {
        const WmfPoint a = run[run.size() - 2], b = run.back();
        const long abx = b.x - a.x, aby = b.y - a.y, bcx = p.x - b.x, bcy = p.y - b.y;
        if (abx * bcy - aby * bcx == 0 && abx * bcx + aby * bcy > 0) {
            run.back() = p;
            return;
        }
    }
    run.push_back(p);
}

// Rounded, repeat-free points of a closed figure already cut to the guard box.
std::vector<WmfPoint> closedPoints(const QPolygonF &polygon)
{
    std::vector<WmfPoint> pts;
    pts.reserve(polygon.size());
    for (QPointF p : polygon)
        appendThinned(pts, toPoint(p));
    while (pts.size() > 1 && pts.front() == pts.back())
        pts.pop_back();
    return pts;
}

QPolygonF finitePoints(const QPolygonF &polygon)
{
    QPolygonF out;
    out.reserve(polygon.size());
    for (QPointF p : polygon) {
        if (isFinite(p))
            out.append(p);
    }
    return out;
}

std::uint32_t colorRef(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return wmfColor(rgb.red(), rgb.green(), rgb.blue());
}

// The mean colour of a gradient along its stops: the nearest solid colour the format has.
QColor meanColor(const QGradientStops &stops)
{
    if (stops.isEmpty())
        return Qt::black;
    double sum[4] = {};
    auto add = [&](const QColor &c, double weight) {
        sum[0] += c.redF() * weight;
        sum[1] += c.greenF() * weight;
        sum[2] += c.blueF() * weight;
        sum[3] += c.alphaF() * weight;
    };
    add(stops.front().second, std::clamp(stops.front().first, 0.0, 1.0));
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const double w
                = std::clamp(stops[i].first, 0.0, 1.0) - std::clamp(stops[i - 1].first, 0.0, 1.0);
        add(stops[i - 1].second, w / 2);
        add(stops[i].second, w / 2);
    }
    add(stops.back().second, 1 - std::clamp(stops.back().first, 0.0, 1.0));
    return QColor::fromRgbF(float(sum[0]), float(sum[1]), float(sum[2]), float(sum[3]));
}

// The one colour a brush stands for; invalid when it paints nothing.
QColor solidColor(const QBrush &brush)
{
    switch (brush.style()) {
    case Qt::NoBrush:
        return {};
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        return brush.gradient() ? meanColor(brush.gradient()->stops()) : QColor(Qt::black);
    case Qt::TexturePattern: {
        const QImage texture = brush.textureImage();
        if (texture.isNull())
            return {};
        return texture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .pixelColor(0, 0);
    }
    default:
        return brush.color();
    }
}

std::uint16_t hatchOf(Qt::BrushStyle style, bool &hatched)
{
    hatched = true;
    switch (style) {
    case Qt::HorPattern:
        return wmf::HS_HORIZONTAL;
    case Qt::VerPattern:
        return wmf::HS_VERTICAL;
    case Qt::CrossPattern:
        return wmf::HS_CROSS;
    case Qt::BDiagPattern:
        return wmf::HS_BDIAGONAL;
    case Qt::FDiagPattern:
        return wmf::HS_FDIAGONAL;
    case Qt::DiagCrossPattern:
        return wmf::HS_DIAGCROSS;
    default:
        hatched = false;
        return 0;
    }
}

struct PenDef
{
    std::uint16_t style = wmf::PS_NULL;
    std::int16_t width = 0;
    std::uint32_t color = 0;
    friend bool operator==(const PenDef &, const PenDef &) = default;
};

struct BrushDef
{
    std::uint16_t style = wmf::BS_NULL;
    std::uint32_t color = 0;
    std::uint16_t hatch = 0;
    friend bool operator==(const BrushDef &, const BrushDef &) = default;
};

struct FontDef
{
    WmfFont font;
    std::string face;
    bool operator==(const FontDef &o) const
    {
        const WmfFont &a = font, &b = o.font;
        return face == o.face && a.height == b.height && a.width == b.width
                && a.escapement == b.escapement && a.orientation == b.orientation
                && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline
                && a.strikeOut == b.strikeOut && a.charSet == b.charSet
                && a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision
                && a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily;
    }
};

const PenDef kNullPen {};
const BrushDef kNullBrush {};

PenDef penDef(const QPen &pen, const QTransform &transform)
{
    const QColor color = solidColor(pen.brush());
    if (pen.style() == Qt::NoPen || !color.isValid() || color.alpha() == 0)
        return kNullPen;
    double width = pen.widthF();
    if (!pen.isCosmetic())
        width *= std::sqrt(std::abs(transform.determinant()));
    PenDef def;
    def.width = std::int16_t(std::clamp(std::lround(width), 0L, 32767L));
    def.color = colorRef(color);
    switch (pen.style()) {
    case Qt::DashLine:
    case Qt::CustomDashLine:
        def.style = wmf::PS_DASH;
        break;
    case Qt::DotLine:
        def.style = wmf::PS_DOT;
        break;
    case Qt::DashDotLine:
        def.style = wmf::PS_DASHDOT;
        break;
    case Qt::DashDotDotLine:
        def.style = wmf::PS_DASHDOTDOT;
        break;
    default:
        def.style = wmf::PS_SOLID;
        break;
    }
    // Caps and joins only show on pens wider than a pixel.
    if (def.width > 1) {
        if (pen.capStyle() == Qt::FlatCap)
            def.style |= wmf::PS_ENDCAP_FLAT;
        else if (pen.capStyle() == Qt::SquareCap)
            def.style |= wmf::PS_ENDCAP_SQUARE;
        if (pen.joinStyle() == Qt::BevelJoin)
            def.style |= wmf::PS_JOIN_BEVEL;
        else if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin)
            def.style |= wmf::PS_JOIN_MITER;
    }
    return def;
}

BrushDef brushDef(const QBrush &brush)
{
    const QColor color = solidColor(brush);
    if (!color.isValid() || color.alpha() == 0)
        return kNullBrush;
    BrushDef def;
    bool hatched = false;
    def.hatch = hatchOf(brush.style(), hatched);
    def.style = hatched ? wmf::BS_HATCHED : wmf::BS_SOLID;
    def.color = colorRef(color);
    return def;
}

template<typename Def>
struct CachedObject
{
    Def def;
    int slot = -1;
    std::uint64_t lastUse = 0;
};

} // namespace

// Every capability QPainter would otherwise emulate, at times by rasterising the primitive into
// an image: the engine takes each primitive itself and says it the way the format can.
constexpr QPaintEngine::PaintEngineFeatures kFeatures = QPaintEngine::PrimitiveTransform
        | QPaintEngine::PatternTransform | QPaintEngine::PixmapTransform
        | QPaintEngine::PatternBrush | QPaintEngine::LinearGradientFill
        | QPaintEngine::RadialGradientFill | QPaintEngine::ConicalGradientFill
        | QPaintEngine::AlphaBlend | QPaintEngine::PorterDuff | QPaintEngine::PainterPaths
        | QPaintEngine::Antialiasing | QPaintEngine::BrushStroke | QPaintEngine::ConstantOpacity
        | QPaintEngine::MaskedBrush | QPaintEngine::PerspectiveTransform | QPaintEngine::BlendModes
        | QPaintEngine::ObjectBoundingModeGradients | QPaintEngine::RasterOpModes
        | QPaintEngine::PaintOutsidePaintEvent;

class WmfPaintEngine : public QPaintEngine
{
public:
    WmfPaintEngine(QSize size, int dpi) : QPaintEngine(kFeatures), m_size(size), m_dpi(dpi) { }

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
    bool failed() const { return m_failed; }
    const WmfPaintCalls &calls() const { return m_calls; }

private:
    // Runs a recording step; a failure stops the recording instead of unwinding through
    // QPainter.
    template<typename F>
    void guarded(F &&step)
    {
        if (m_failed || !m_writer)
            return;
        try {
            step();
        } catch (...) {
            m_failed = true;
            m_writer.reset();
        }
    }

    void resetDeviceState();
    void applyClip();
    void usePen(const PenDef &def);
    void useBrush(const BrushDef &def);
    void useFont(const FontDef &def);
    void useFillMode(std::uint16_t mode);
    void useTextColor(std::uint32_t color);
    const PenDef &statePen();
    const BrushDef &stateBrush();

    void strokeDevice(const QPolygonF &points, bool closed);
    void fillDevice(const QPolygonF &polygon, std::uint16_t fillMode, const PenDef &pen,
                    const BrushDef &brush);
    void fillSplit(const QPolygonF &polygon, int depth);
    void rectDevice(const QRectF &rect, const PenDef &pen, const BrushDef &brush);

    template<typename Def, typename Create>
    void useObject(std::vector<CachedObject<Def>> &cache, std::size_t limit, const Def &def,
                   int &selected, Create create);

    QSize m_size;
    int m_dpi;
    QPaintDevice *m_device = nullptr;
    std::unique_ptr<WmfWriter> m_writer;
    bool m_used = false;
    bool m_failed = false;
    WmfPaintCalls m_calls;

    // What QPainter asks for.
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    bool m_penDirty = true;
    bool m_brushDirty = true;
    PenDef m_penDef;
    BrushDef m_brushDef;
    std::optional<QRegion> m_clipRegion; // in device pixels; none when painting is unclipped
    bool m_clipEnabled = false;
    bool m_clipDirty = false;

    // What the player's device context holds.
    std::optional<QRegion> m_appliedClip;
    std::vector<CachedObject<PenDef>> m_pens;
    std::vector<CachedObject<BrushDef>> m_brushes;
    std::vector<CachedObject<FontDef>> m_fonts;
    int m_selectedPen = -1; // slots; -1 while the stock object is selected
    int m_selectedBrush = -1;
    int m_selectedFont = -1;
    std::uint16_t m_fillMode = wmf::ALTERNATE;
    std::uint32_t m_textColor = 0;
    std::uint64_t m_useClock = 0;
    std::size_t m_baseRecords = 0; // records written when the base state was last saved

    // The last rectangle written, to skip exact repeats (markers drawn on the same pixel).
    std::size_t m_lastRectRecord = std::size_t(-1);
    WmfPoint m_lastRect[2];
};

bool WmfPaintEngine::begin(QPaintDevice *device)
{
    if (m_used)
        return false;
    m_used = true;
    m_device = device;
    try {
        m_writer = std::make_unique<WmfWriter>();
        m_writer->setMapMode(wmf::MM_ANISOTROPIC);
        m_writer->setWindowOrg(0, 0);
        m_writer->setWindowExt(toLogical(m_size.width()), toLogical(m_size.height()));
        m_writer->setBkMode(wmf::TRANSPARENT);
        m_writer->setTextAlign(wmf::TA_BASELINE);
        m_writer->setPolyFillMode(wmf::ALTERNATE);
        m_writer->setTextColor(0);
        // The base state every clip change returns to.
        m_writer->saveDC();
        m_baseRecords = m_writer->recordCount();
    } catch (...) {
        m_failed = true;
        m_writer.reset();
    }
    resetDeviceState();
    return true;
}

void WmfPaintEngine::resetDeviceState()
{
    m_selectedPen = m_selectedBrush = m_selectedFont = -1;
    m_fillMode = wmf::ALTERNATE;
    m_textColor = 0;
    m_lastRectRecord = std::size_t(-1);
}

bool WmfPaintEngine::end()
{
    guarded([&] {
        // Deselect, then leave the table empty as a tidy player expects.
        m_writer->restoreDC(-1);
        resetDeviceState();
        for (auto &o : m_pens)
            m_writer->deleteObject(o.slot);
        for (auto &o : m_brushes)
            m_writer->deleteObject(o.slot);
        for (auto &o : m_fonts)
            m_writer->deleteObject(o.slot);
        m_pens.clear();
        m_brushes.clear();
        m_fonts.clear();
    });
    return true;
}

QByteArray WmfPaintEngine::finish(const PlaceableHeader &header)
{
    if (isActive() || !m_writer || m_failed)
        return {};
    try {
        const std::vector<std::uint8_t> bytes = m_writer->finish(header);
        m_writer.reset();
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    } catch (...) {
        m_failed = true;
        m_writer.reset();
        return {};
    }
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
    if (flags & DirtyFont)
        m_font = state.font();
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
    // Back to the unclipped base state, which deselects every object; nothing to undo while
    // nothing was recorded since it was saved.
    if (m_writer->recordCount() != m_baseRecords) {
        m_writer->restoreDC(-1);
        m_writer->saveDC();
        resetDeviceState();
        m_baseRecords = m_writer->recordCount();
    }
    m_appliedClip = wanted;
    if (!wanted)
        return;
    const QRect bounds = wanted->boundingRect();
    if (bounds.isEmpty()) {
        m_writer->intersectClipRect(0, 0, 0, 0);
        return;
    }
    auto clamp16 = [](int v) { return std::int16_t(std::clamp(v, -32767, 32767)); };
    m_writer->intersectClipRect(clamp16(bounds.left()), clamp16(bounds.top()),
                                clamp16(bounds.left() + bounds.width()),
                                clamp16(bounds.top() + bounds.height()));
    // A region of several rectangles: what the bounding rectangle has beyond it is cut out.
    for (const QRect &hole : QRegion(bounds).subtracted(*wanted))
        m_writer->excludeClipRect(clamp16(hole.left()), clamp16(hole.top()),
                                  clamp16(hole.left() + hole.width()),
                                  clamp16(hole.top() + hole.height()));
}

template<typename Def, typename Create>
void WmfPaintEngine::useObject(std::vector<CachedObject<Def>> &cache, std::size_t limit,
                               const Def &def, int &selected, Create create)
{
    ++m_useClock;
    auto hit
            = std::find_if(cache.begin(), cache.end(), [&](const auto &o) { return o.def == def; });
    if (hit != cache.end()) {
        hit->lastUse = m_useClock;
        if (selected != hit->slot) {
            m_writer->selectObject(hit->slot);
            selected = hit->slot;
        }
        return;
    }
    const int slot = create();
    m_writer->selectObject(slot);
    selected = slot;
    // None of the cached objects of this kind is selected now; the least recently used goes.
    if (cache.size() >= limit) {
        auto oldest
                = std::min_element(cache.begin(), cache.end(), [](const auto &a, const auto &b) {
                      return a.lastUse < b.lastUse;
                  });
        m_writer->deleteObject(oldest->slot);
        cache.erase(oldest);
    }
    cache.push_back({ def, slot, m_useClock });
}

void WmfPaintEngine::usePen(const PenDef &def)
{
    useObject(m_pens, kCachedPens, def, m_selectedPen,
              [&] { return m_writer->createPenIndirect(def.style, def.width, def.color); });
}

void WmfPaintEngine::useBrush(const BrushDef &def)
{
    useObject(m_brushes, kCachedBrushes, def, m_selectedBrush,
              [&] { return m_writer->createBrushIndirect(def.style, def.color, def.hatch); });
}

void WmfPaintEngine::useFont(const FontDef &def)
{
    useObject(m_fonts, kCachedFonts, def, m_selectedFont, [&] {
        WmfFont f = def.font;
        f.faceName = def.face;
        return m_writer->createFontIndirect(f);
    });
}

void WmfPaintEngine::useFillMode(std::uint16_t mode)
{
    if (mode != m_fillMode) {
        m_writer->setPolyFillMode(mode);
        m_fillMode = mode;
    }
}

void WmfPaintEngine::useTextColor(std::uint32_t color)
{
    if (color != m_textColor) {
        m_writer->setTextColor(color);
        m_textColor = color;
    }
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

// A polyline in device coordinates: cut at points that are not finite and to the guard box,
// rounded, thinned, and split into records of at most 32767 points that share their ends.
void WmfPaintEngine::strokeDevice(const QPolygonF &points, bool closed)
{
    const PenDef &pen = statePen();
    if (pen == kNullPen || points.size() < 2)
        return;
    std::vector<std::vector<WmfPoint>> runs;
    const qsizetype n = points.size();
    const qsizetype segments = closed ? n : n - 1;
    for (qsizetype i = 0; i < segments; ++i) {
        QPointF a = points[i], b = points[(i + 1) % n];
        if (!isFinite(a) || !isFinite(b) || !clipSegment(a, b, kGuardBox))
            continue;
        const WmfPoint pa = toPoint(a), pb = toPoint(b);
        if (runs.empty() || runs.back().empty() || runs.back().back() != pa)
            runs.emplace_back(1, pa);
        appendThinned(runs.back(), pb);
    }
    bool penSet = false;
    for (const auto &run : runs) {
        if (run.size() < 2)
            continue;
        if (!penSet) {
            usePen(pen);
            penSet = true;
        }
        for (std::size_t first = 0; first + 1 < run.size(); first += wmf::kMaxPoints - 1) {
            const std::size_t count = std::min<std::size_t>(wmf::kMaxPoints, run.size() - first);
            m_writer->polyline(std::span(run).subspan(first, count));
        }
    }
}

void WmfPaintEngine::fillDevice(const QPolygonF &polygon, std::uint16_t fillMode, const PenDef &pen,
                                const BrushDef &brush)
{
    if (pen == kNullPen && brush == kNullBrush)
        return;
    const QPolygonF clipped = clipPolygon(finitePoints(polygon), kGuardBox);
    const std::vector<WmfPoint> pts = closedPoints(clipped);
    if (pts.size() < 2)
        return;
    if (pts.size() <= std::size_t(wmf::kMaxPoints)) {
        usePen(pen);
        useBrush(brush);
        useFillMode(fillMode);
        m_writer->polygon(pts);
        return;
    }
    // Too many points for one record: fill in pieces without outline, then stroke the outline.
    if (brush != kNullBrush) {
        usePen(kNullPen);
        useBrush(brush);
        useFillMode(fillMode);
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
        m_writer->polygon(std::span(pts).first(std::min<std::size_t>(pts.size(), wmf::kMaxPoints)));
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

// GDI's Rectangle leaves out the right and bottom edges of what it is given, with and without a
// pen, where Qt covers them: one more unit on those sides draws what Qt draws.
void WmfPaintEngine::rectDevice(const QRectF &rect, const PenDef &pen, const BrushDef &brush)
{
    if (pen == kNullPen && brush == kNullBrush)
        return;
    QRectF r = rect.normalized().intersected(kGuardBox);
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()) || r.isNull())
        return;
    const WmfPoint topLeft = toPoint(r.topLeft());
    WmfPoint bottomRight = toPoint(r.bottomRight());
    bottomRight.x = std::int16_t(bottomRight.x + 1);
    bottomRight.y = std::int16_t(bottomRight.y + 1);
    usePen(pen);
    useBrush(brush);
    if (m_lastRectRecord == m_writer->recordCount() && m_lastRect[0] == topLeft
        && m_lastRect[1] == bottomRight)
        return;
    m_writer->rectangle(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    m_lastRectRecord = m_writer->recordCount();
    m_lastRect[0] = topLeft;
    m_lastRect[1] = bottomRight;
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
        const std::uint16_t fillMode
                = path.fillRule() == Qt::WindingFill ? wmf::WINDING : wmf::ALTERNATE;
        const QList<QPolygonF> subpaths = path.toSubpathPolygons(m_transform);
        bool stroked = false;
        if (brush != kNullBrush) {
            // All subpaths in one record, so that holes stay holes.
            std::vector<std::vector<WmfPoint>> polygons;
            bool fits = true;
            for (const QPolygonF &s : subpaths) {
                polygons.push_back(closedPoints(clipPolygon(finitePoints(s), kGuardBox)));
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
                usePen(kNullPen);
                useBrush(brush);
                useFillMode(fillMode);
                if (polygons.size() == 1) {
                    m_writer->polygon(polygons.front());
                } else {
                    std::vector<std::span<const WmfPoint>> spans(polygons.begin(), polygons.end());
                    m_writer->polyPolygon(spans);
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
            if (!isFinite(p) || !kGuardBox.contains(p))
                continue;
            if (pen.width <= 1) {
                const WmfPoint w = toPoint(p);
                m_writer->setPixel(w.x, w.y, pen.color);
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
        if (!isFinite(origin) || !kGuardBox.contains(origin))
            return;

        const QFont font = textItem.font();
        const double baseline = std::hypot(m_transform.m11(), m_transform.m12());
        const double upright = std::hypot(m_transform.m21(), m_transform.m22());
        // Counter-clockwise as seen, in tenths of a degree: a quarter turn up is 900.
        const double degrees
                = -std::atan2(m_transform.m12(), m_transform.m11()) * 180 / 3.14159265358979323846;
        int tenths = int(std::lround(degrees * 10)) % 3600;
        if (tenths < 0)
            tenths += 3600;
        const double pixels
                = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;

        const QFontInfo info(font);
        FontDef def;
        def.face = toCp1251(info.family()).left(wmf::kFaceNameBytes - 1).toStdString();
        WmfFont &f = def.font;
        f.height = std::int16_t(-std::clamp(std::lround(pixels * upright), 1L, 32767L));
        f.escapement = f.orientation = std::int16_t(tenths);
        f.weight = std::int16_t(std::clamp(int(font.weight()), 1, 1000));
        f.italic = font.italic() ? 1 : 0;
        // Underline and strike-out stay off: QPainter draws them itself as lines after the
        // text, as it fills an opaque background before it.
        f.charSet = wmf::RUSSIAN_CHARSET;
        f.outPrecision = wmf::OUT_TT_PRECIS;
        const QFont::StyleHint hint = info.styleHint();
        const bool fixed = info.fixedPitch();
        f.pitchAndFamily = std::uint8_t(
                (fixed ? wmf::FIXED_PITCH : wmf::VARIABLE_PITCH)
                | (fixed || hint == QFont::Monospace || hint == QFont::TypeWriter ? wmf::FF_MODERN
                           : hint == QFont::Serif || hint == QFont::Times         ? wmf::FF_ROMAN
                                                                                  : wmf::FF_SWISS));

        // One byte and one advance per code point; the advances keep Qt's layout in readers
        // whose fonts differ.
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
        useFont(def);
        useTextColor(pen.color);
        const WmfPoint at = toPoint(origin);
        m_writer->extTextOut(at.x, at.y, std::string_view(bytes.constData(), bytes.size()), dx);
    });
}

} // namespace vizozeda

using namespace vizozeda;

WmfPaintDevice::WmfPaintDevice(QSize size, int dotsPerInch)
    : m_size(size.expandedTo(QSize(1, 1)).boundedTo(QSize(32767, 32767))),
      m_dpi(dotsPerInch > 0 ? dotsPerInch : 96),
      m_engine(std::make_unique<WmfPaintEngine>(m_size, m_dpi))
{ }

WmfPaintDevice::~WmfPaintDevice() = default;

QPaintEngine *WmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QByteArray WmfPaintDevice::placeableMetafile(const PlaceableHeader &header)
{
    return m_engine->finish(header);
}

bool WmfPaintDevice::failed() const
{
    return m_engine->failed();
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
