// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmf_objects.h"

#include "cp1251.h"

#include <QBrush>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPen>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vizozeda {

namespace {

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
    // The first colour also covers the stretch before its stop, and the last one the stretch
    // after. Red at 0.25 and blue at 0.75 get 0.25 each from these ends and 0.25 each from the
    // span between them, so half and half; for ascending stops the weights add up to 1.
    add(stops.front().second, std::clamp(stops.front().first, 0.0, 1.0));
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const double w =
                std::clamp(stops[i].first, 0.0, 1.0) - std::clamp(stops[i - 1].first, 0.0, 1.0);
        add(stops[i - 1].second, w / 2);
        add(stops[i].second, w / 2);
    }
    add(stops.back().second, 1 - std::clamp(stops.back().first, 0.0, 1.0));
    return QColor::fromRgbF(float(sum[0]), float(sum[1]), float(sum[2]), float(sum[3]));
}

std::uint32_t colorRef(const QColor &c)
{
    // The alpha is dropped here, so callers have to sort out fully transparent colours beforehand.
    const QColor rgb = c.toRgb();
    return wmfColor(rgb.red(), rgb.green(), rgb.blue());
}

std::optional<std::uint16_t> hatchOf(Qt::BrushStyle style)
{
    // Styles without a hatch of their own, the dense patterns among them, return nothing, and
    // brushDef then makes them solid.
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
        return std::nullopt;
    }
}

// The family of a face from its OS/2 table: the PANOSE family kind and serif style first,
// then the IBM font class. FF_DONTCARE when neither tells.
std::uint8_t familyOfTable(const QByteArray &os2)
{
    // sFamilyClass is at offset 30 (class in the high byte), panose at 32.
    if (os2.size() < 34)
        return wmf::FF_DONTCARE;
    // The cast keeps bytes above 127 from turning negative where char is signed.
    const int familyKind = std::uint8_t(os2[32]);
    const int serifStyle = std::uint8_t(os2[33]);
    // The family kind is tested before the serif style because the meaning of the later PANOSE
    // digits depends on it.
    if (familyKind == 3) // Latin hand written
        return wmf::FF_SCRIPT;
    if (familyKind == 4) // Latin decorative
        return wmf::FF_DECORATIVE;
    if (serifStyle >= 2 && serifStyle <= 10) // cove to triangle
        return wmf::FF_ROMAN;
    if (serifStyle >= 11 && serifStyle <= 15) // normal sans to rounded
        return wmf::FF_SWISS;
    // Reached when the serif style is outside 2 to 15, for instance 0 for a face that leaves it
    // unset.
    switch (std::uint8_t(os2[30])) {
    case 1: // old style serifs
    case 2: // transitional
    case 3: // modern
    case 4: // clarendon
    case 5: // slab
    case 7: // free-form
        return wmf::FF_ROMAN;
    case 8: // sans serif
        return wmf::FF_SWISS;
    case 9: // ornamentals
    case 12: // symbolic
        return wmf::FF_DECORATIVE;
    case 10: // scripts
        return wmf::FF_SCRIPT;
    default:
        return wmf::FF_DONTCARE;
    }
}

std::uint8_t familyOfHint(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif:
        return wmf::FF_ROMAN;
    case QFont::SansSerif:
        return wmf::FF_SWISS;
    case QFont::TypeWriter:
    case QFont::Monospace:
        return wmf::FF_MODERN;
    case QFont::Cursive:
        return wmf::FF_SCRIPT;
    case QFont::Decorative:
    case QFont::Fantasy:
        return wmf::FF_DECORATIVE;
    default:
        return wmf::FF_DONTCARE;
    }
}

} // namespace

bool FontDef::operator==(const FontDef &o) const
{
    // The faceName view inside font is not compared; the owned face string decides instead. A
    // field added to WmfFont must be added here too, or useFont would reuse a font that differs in
    // it.
    const WmfFont &a = font, &b = o.font;
    return face == o.face && a.height == b.height && a.width == b.width
           && a.escapement == b.escapement && a.orientation == b.orientation && a.weight == b.weight
           && a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut
           && a.charSet == b.charSet && a.outPrecision == b.outPrecision
           && a.clipPrecision == b.clipPrecision && a.quality == b.quality
           && a.pitchAndFamily == b.pitchAndFamily;
}

QColor solidColor(const QBrush &brush)
{
    switch (brush.style()) {
    case Qt::NoBrush:
        return {};
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        // A gradient yields a valid colour even when it has no stops, so penDef and brushDef do
        // not take it for an empty brush.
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

PenDef penDef(const QPen &pen, const QTransform &transform)
{
    const QColor color = solidColor(pen.brush());
    // Only a fully transparent colour gives the null pen; a partly transparent one is written at
    // full strength.
    if (pen.style() == Qt::NoPen || !color.isValid() || color.alpha() == 0)
        return kNullPen;
    double width = pen.widthF();
    // The root of the determinant is the mean scale of both axes: scaling by 2 and 8 gives 16,
    // thus a factor of 4, and a width of 3 becomes 12. The absolute value covers mirrored
    // transforms, whose determinant is negative.
    if (!pen.isCosmetic())
        width *= std::sqrt(std::abs(transform.determinant()));
    PenDef def;
    def.width = std::isfinite(width) ? std::int16_t(std::lround(std::clamp(width, 0.0, 32767.0)))
                                     : std::int16_t(0);
    def.color = colorRef(color);
    // The format has named dash styles only, so a custom pattern loses its own lengths and becomes
    // PS_DASH.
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
        // Round caps and joins set no bit, since round is what the style means by default.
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
    const std::optional<std::uint16_t> hatch = hatchOf(brush.style());
    def.style = hatch ? wmf::BS_HATCHED : wmf::BS_SOLID;
    // Every brush that is not hatched carries 0 here, so equal solid colours compare equal and
    // share one cached object.
    def.hatch = hatch.value_or(0);
    def.color = colorRef(color);
    return def;
}

std::uint8_t pitchAndFamily(const QFont &font)
{
    // A fixed-pitch face is settled before its table is read, so it is FF_MODERN whatever its
    // PANOSE says.
    if (QFontInfo(font).fixedPitch())
        return wmf::FIXED_PITCH | wmf::FF_MODERN;
    // A face without this table gives an empty array, which familyOfTable answers with
    // FF_DONTCARE, and the style hint decides.
    std::uint8_t family = familyOfTable(QRawFont::fromFont(font).fontTable("OS/2"));
    if (family == wmf::FF_DONTCARE)
        family = familyOfHint(font.styleHint());
    return wmf::VARIABLE_PITCH | family;
}

FontDef fontDef(const QFont &font, const QTransform &transform, int dotsPerInch)
{
    // The length of the transformed vertical unit vector, so a turn leaves the height alone and a
    // vertical scale of 3 triples it.
    const double upright = std::hypot(transform.m21(), transform.m22());
    // Counter-clockwise as seen, in tenths of a degree: a quarter turn up is 900.
    const double degrees = -std::atan2(transform.m12(), transform.m11()) * 180 / std::numbers::pi;
    // The remainder keeps its sign and is lifted into 0 to 3599. QTransform's rotate(90) turns
    // clockwise on screen, giving -900 and then 2700.
    int tenths = int(std::lround(degrees * 10)) % 3600;
    if (tenths < 0)
        tenths += 3600;
    // pixelSize() is -1 for a font set in points, and the size then follows from the resolution:
    // 12 points at 96 dots per inch are 16 pixels.
    const double pixels =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dotsPerInch / 72.0;
    const double height = pixels * upright;

    FontDef def;
    // Encoding comes before cutting, so the limit counts bytes and, at one byte per character,
    // cannot split one. One byte of the field stays free for the terminator.
    def.face = toCp1251(QFontInfo(font).family()).left(wmf::kFaceNameBytes - 1).toStdString();
    WmfFont &f = def.font;
    // A negative height asks GDI for the character height rather than the cell height. The minimum
    // of 1 matters because 0 would mean a default size.
    f.height = std::int16_t(
            -(std::isfinite(height) ? std::lround(std::clamp(height, 1.0, 32767.0)) : 1L));
    f.escapement = f.orientation = std::int16_t(tenths);
    f.weight = std::int16_t(std::clamp(int(font.weight()), 1, 1000));
    f.italic = font.italic() ? 1 : 0;
    // Underline and strike-out stay off: QPainter draws them itself as lines after the text.
    f.charSet = wmf::RUSSIAN_CHARSET;
    f.outPrecision = wmf::OUT_TT_PRECIS;
    f.pitchAndFamily = pitchAndFamily(font);
    return def;
}

template<typename Def, typename Create>
void WmfDeviceContext::use(std::vector<Cached<Def>> &cache, std::size_t limit, const Def &def,
                           int &selected, Create create)
{
    // Advances on hits and misses alike, so no two entries share a lastUse and the smallest is the
    // one unused for longest.
    ++m_useClock;
    auto hit =
            std::find_if(cache.begin(), cache.end(), [&](const auto &o) { return o.def == def; });
    if (hit != cache.end()) {
        hit->lastUse = m_useClock;
        // After forget() selected is -1, which matches no slot, so a cached object is selected
        // again without being created anew.
        if (selected != hit->slot) {
            m_writer.selectObject(hit->slot);
            selected = hit->slot;
        }
        return;
    }
    // The new object is created and selected before the old one is deleted, as a selected object
    // must not be deleted. With 8 pens cached, a ninth briefly makes nine in the table; callers
    // need room for that one extra per kind.
    const int slot = create();
    m_writer.selectObject(slot);
    selected = slot;
    // None of the cached objects of this kind is selected now; the least recently used goes.
    if (cache.size() >= limit) {
        auto oldest =
                std::min_element(cache.begin(), cache.end(), [](const auto &a, const auto &b) {
                    return a.lastUse < b.lastUse;
                });
        m_writer.deleteObject(oldest->slot);
        cache.erase(oldest);
    }
    cache.push_back({ def, slot, m_useClock });
}

void WmfDeviceContext::usePen(const PenDef &def)
{
    use(m_pens, kCachedPens, def, m_selectedPen,
        [&] { return m_writer.createPenIndirect(def.style, def.width, def.color); });
}

void WmfDeviceContext::useBrush(const BrushDef &def)
{
    use(m_brushes, kCachedBrushes, def, m_selectedBrush,
        [&] { return m_writer.createBrushIndirect(def.style, def.color, def.hatch); });
}

void WmfDeviceContext::useFont(const FontDef &def)
{
    use(m_fonts, kCachedFonts, def, m_selectedFont, [&] {
        // The view is set on a copy just for this call, while def.face is alive. Stored in the
        // cache, it could point into a string that has since been moved or destroyed.
        WmfFont f = def.font;
        f.faceName = def.face;
        return m_writer.createFontIndirect(f);
    });
}

void WmfDeviceContext::useFillMode(std::uint16_t mode)
{
    // An empty optional differs from every mode, so the first call and the first one after
    // forget() write a record.
    if (m_fillMode != mode) {
        m_writer.setPolyFillMode(mode);
        m_fillMode = mode;
    }
}

void WmfDeviceContext::useTextColor(std::uint32_t color)
{
    if (m_textColor != color) {
        m_writer.setTextColor(color);
        m_textColor = color;
    }
}

void WmfDeviceContext::useTextAlign(std::uint16_t align)
{
    if (m_textAlign != align) {
        m_writer.setTextAlign(align);
        m_textAlign = align;
    }
}

void WmfDeviceContext::useBkMode(std::uint16_t mode)
{
    if (m_bkMode != mode) {
        m_writer.setBkMode(mode);
        m_bkMode = mode;
    }
}

void WmfDeviceContext::forget()
{
    // The caches stay as they are: the objects still exist in the player's table, and only the
    // knowledge of what is selected is given up.
    m_selectedPen = m_selectedBrush = m_selectedFont = -1;
    m_fillMode.reset();
    m_textColor.reset();
    m_textAlign.reset();
    m_bkMode.reset();
}

void WmfDeviceContext::deleteAll()
{
    for (const auto &o : m_pens)
        m_writer.deleteObject(o.slot);
    for (const auto &o : m_brushes)
        m_writer.deleteObject(o.slot);
    for (const auto &o : m_fonts)
        m_writer.deleteObject(o.slot);
    m_pens.clear();
    m_brushes.clear();
    m_fonts.clear();
    // A slot number left here could equal that of an object created later, and use() would then
    // skip selecting it.
    m_selectedPen = m_selectedBrush = m_selectedFont = -1;
}

} // namespace vizozeda
