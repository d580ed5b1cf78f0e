// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WmfWriter: the records of a standard Windows Metafile over a byte buffer, one function per
// record, little-endian field by field. finish() appends the end record, patches the sizes the
// header can only know at the end and puts the placeable header in front.
//
// Graphics objects live in the player's object table: a created object takes the lowest free
// slot and keeps it until deleted, so the writer tracks the table exactly as a player does and
// hands back the slot to select and delete later.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vizozeda {

struct WmfPoint
{
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(WmfPoint, WmfPoint) = default;
};

// COLORREF: red, green, blue, and a zero byte.
constexpr std::uint32_t wmfColor(int red, int green, int blue)
{
    return std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8
           | std::uint32_t(blue & 0xFF) << 16;
}

namespace wmf {
// Record functions.
enum Function : std::uint16_t {
    EOF_RECORD = 0x0000,
    SAVEDC = 0x001E,
    SETBKMODE = 0x0102,
    SETMAPMODE = 0x0103,
    SETROP2 = 0x0104,
    SETPOLYFILLMODE = 0x0106,
    RESTOREDC = 0x0127,
    SELECTOBJECT = 0x012D,
    SETTEXTALIGN = 0x012E,
    DELETEOBJECT = 0x01F0,
    SETBKCOLOR = 0x0201,
    SETTEXTCOLOR = 0x0209,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    EXCLUDECLIPRECT = 0x0415,
    INTERSECTCLIPRECT = 0x0416,
    RECTANGLE = 0x041B,
    SETPIXEL = 0x041F,
    POLYPOLYGON = 0x0538,
    EXTTEXTOUT = 0x0A32,
};

enum : std::uint16_t {
    MM_ANISOTROPIC = 8,
    TRANSPARENT = 1,
    OPAQUE = 2,
    ALTERNATE = 1,
    WINDING = 2,
    TA_BASELINE = 0x0018,
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_ENDCAP_SQUARE = 0x0100,
    PS_ENDCAP_FLAT = 0x0200,
    PS_JOIN_BEVEL = 0x1000,
    PS_JOIN_MITER = 0x2000,
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HATCHED = 2,
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
    RUSSIAN_CHARSET = 204,
    OUT_TT_PRECIS = 4,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
    FF_SCRIPT = 0x40,
    FF_DECORATIVE = 0x50,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableBytes = 22;
constexpr std::size_t kHeaderWords = 9;
// Point counts and coordinates are signed 16-bit.
constexpr int kMaxPoints = 32767;
constexpr int kFaceNameBytes = 32;
} // namespace wmf

// The logical font of a CREATEFONTINDIRECT record; faceName in the font's code page.
struct WmfFont
{
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string_view faceName; // at most 31 bytes are kept
};

// The 22-byte header of a placeable metafile: the picture's bounding box in logical units and
// how many of those make an inch.
struct PlaceableHeader
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t unitsPerInch = 96;
};

// XOR of the ten 16-bit words before the checksum.
std::uint16_t placeableChecksum(const PlaceableHeader &header);

class WmfWriter
{
public:
    WmfWriter();

    // State records.
    void setMapMode(std::uint16_t mode);
    void setWindowOrg(std::int16_t x, std::int16_t y);
    void setWindowExt(std::int16_t x, std::int16_t y);
    void setBkMode(std::uint16_t mode);
    void setTextColor(std::uint32_t color);
    void setTextAlign(std::uint16_t align);
    void setPolyFillMode(std::uint16_t mode);
    void saveDC();
    void restoreDC(std::int16_t which = -1);
    // Clip rectangles exclude their right and bottom edges.
    void intersectClipRect(std::int16_t left, std::int16_t top, std::int16_t right,
                           std::int16_t bottom);
    void excludeClipRect(std::int16_t left, std::int16_t top, std::int16_t right,
                         std::int16_t bottom);

    // Object records. The create functions return the slot the object takes.
    int createPenIndirect(std::uint16_t style, std::int16_t width, std::uint32_t color);
    int createBrushIndirect(std::uint16_t style, std::uint32_t color, std::uint16_t hatch);
    int createFontIndirect(const WmfFont &font);
    void selectObject(int slot);
    void deleteObject(int slot);

    // Drawing records. Point lists hold 1 to 32767 points (polygons and polylines at least 2).
    void setPixel(std::int16_t x, std::int16_t y, std::uint32_t color);
    void polyline(std::span<const WmfPoint> points);
    void polygon(std::span<const WmfPoint> points);
    void polyPolygon(std::span<const std::span<const WmfPoint>> polygons);
    // text in the selected font's code page; dx empty or one advance per byte.
    void extTextOut(std::int16_t x, std::int16_t y, std::string_view text,
                    std::span<const std::int16_t> dx);

    // Appends META_EOF and returns the placeable header, the standard header and the records.
    // The writer is spent afterwards.
    std::vector<std::uint8_t> finish(const PlaceableHeader &placeable);

    int liveObjects() const;
    int peakObjects() const { return m_peakObjects; }
    std::size_t recordCount() const { return m_records; }

private:
    void begin(std::uint16_t function, std::size_t parameterWords);
    void put16(std::uint16_t value);
    void put32(std::uint32_t value);
    void putRect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
    void putPoints(std::span<const WmfPoint> points);
    void end();
    int takeSlot();

    std::vector<std::uint8_t> m_buffer; // standard header and records
    std::vector<bool> m_slots; // the player's object table: true where taken
    std::size_t m_recordStart = 0;
    std::size_t m_expectedEnd = 0;
    std::uint32_t m_maxRecordWords = 0;
    std::size_t m_records = 0;
    int m_peakObjects = 0;
    bool m_finished = false;
};

} // namespace vizozeda
