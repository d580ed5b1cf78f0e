// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmf_writer.h"

#include <algorithm>
#include <stdexcept>

namespace vizozeda {

namespace {

// Writes the low byte first whatever the host's byte order, so 0x0300 becomes 00 03. Going byte by
// byte also lets finish() patch fields at offsets that are not multiples of four.
void store16(std::uint8_t *at, std::uint16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

// The low word goes first, the same order put32() appends in, so patched and appended fields
// agree.
void store32(std::uint8_t *at, std::uint32_t value)
{
    store16(at, std::uint16_t(value));
    store16(at + 2, std::uint16_t(value >> 16));
}

// The header fields as ten words: key (two words), handle, the box, units per inch, reserved.
std::uint16_t checksumOf(const PlaceableHeader &h)
{
    // These words must match what finish() writes ahead of the checksum. The casts keep the bit
    // pattern of negative coordinates, so a left of -1 enters as 0xFFFF. The zero words leave the
    // XOR unchanged and are listed to mirror the layout.
    const std::uint16_t words[] = {
        std::uint16_t(wmf::kPlaceableKey),
        std::uint16_t(wmf::kPlaceableKey >> 16),
        0,
        std::uint16_t(h.left),
        std::uint16_t(h.top),
        std::uint16_t(h.right),
        std::uint16_t(h.bottom),
        h.unitsPerInch,
        0,
        0,
    };
    std::uint16_t sum = 0;
    for (std::uint16_t w : words)
        sum ^= w;
    return sum;
}

} // namespace

// Exposes the same calculation finish() stores in the file, so a caller can compare against the
// header without repeating the word order.
std::uint16_t placeableChecksum(const PlaceableHeader &header)
{
    return checksumOf(header);
}

WmfWriter::WmfWriter()
{
    // The standard header is patched in finish().
    m_buffer.resize(wmf::kHeaderWords * 2);
}

// Opens a record whose size is declared up front. Each begin() needs exactly the announced number
// of parameter words and then end(). Both checks come before the first write, so a rejected record
// leaves the buffer as it was.
void WmfWriter::begin(std::uint16_t function, std::size_t parameterWords)
{
    if (m_finished)
        throw std::logic_error("metafile already finished");
    // The size counts its own two words and the function word. setMapMode() has one parameter
    // word, so its record is 4 words, or 8 bytes.
    const std::size_t words = 3 + parameterWords;
    if (words > 0xFFFFFFFFu)
        throw std::length_error("metafile record too large");
    m_recordStart = m_buffer.size();
    m_expectedEnd = m_recordStart + words * 2;
    put32(std::uint32_t(words));
    put16(function);
}

// Compares the bytes written with the size begin() declared. A reader steps from record to record
// by that size, so a wrong one would misplace everything after it.
void WmfWriter::end()
{
    if (m_buffer.size() != m_expectedEnd)
        throw std::logic_error("metafile record size mismatch");
    // finish() puts the largest record into the standard header, measured in words with the
    // three-word prefix included.
    m_maxRecordWords =
            std::max(m_maxRecordWords, std::uint32_t((m_expectedEnd - m_recordStart) / 2));
    ++m_records;
}

void WmfWriter::put16(std::uint16_t value)
{
    m_buffer.push_back(std::uint8_t(value));
    m_buffer.push_back(std::uint8_t(value >> 8));
}

void WmfWriter::put32(std::uint32_t value)
{
    put16(std::uint16_t(value));
    put16(std::uint16_t(value >> 16));
}

// Rectangles are stored bottom, right, top, left: the parameters in reverse order of the call.
void WmfWriter::putRect(std::int16_t left, std::int16_t top, std::int16_t right,
                        std::int16_t bottom)
{
    put16(std::uint16_t(bottom));
    put16(std::uint16_t(right));
    put16(std::uint16_t(top));
    put16(std::uint16_t(left));
}

// Points are stored x before y, unlike the single coordinates of setWindowOrg() or setPixel(),
// which go y first.
void WmfWriter::putPoints(std::span<const WmfPoint> points)
{
    for (WmfPoint p : points) {
        put16(std::uint16_t(p.x));
        put16(std::uint16_t(p.y));
    }
}

// Create records carry no index: a player puts each new object in the lowest free entry of its
// table, and this search does the same. With slots 0, 1 and 2 live, deleting 1 makes the next
// object take 1 again, not 3.
int WmfWriter::takeSlot()
{
    auto free = std::find(m_slots.begin(), m_slots.end(), false);
    // Taken before push_back(), which may move the storage and invalidate the iterator.
    const int slot = int(free - m_slots.begin());
    if (free == m_slots.end())
        m_slots.push_back(true);
    else
        *free = true;
    // selectObject() and deleteObject() store the slot in 16 bits.
    if (slot > 0xFFFF)
        throw std::length_error("metafile object table full");
    // The header needs the most objects alive at once, not the number created, because freed slots
    // are reused.
    m_peakObjects = std::max(m_peakObjects, liveObjects());
    return slot;
}

int WmfWriter::liveObjects() const
{
    return int(std::count(m_slots.begin(), m_slots.end(), true));
}

void WmfWriter::setMapMode(std::uint16_t mode)
{
    begin(wmf::SETMAPMODE, 1);
    put16(mode);
    end();
}

// Parameters are stored in reverse order of the call, hence y before x; setWindowExt() does the
// same.
void WmfWriter::setWindowOrg(std::int16_t x, std::int16_t y)
{
    begin(wmf::SETWINDOWORG, 2);
    put16(std::uint16_t(y));
    put16(std::uint16_t(x));
    end();
}

void WmfWriter::setWindowExt(std::int16_t x, std::int16_t y)
{
    begin(wmf::SETWINDOWEXT, 2);
    put16(std::uint16_t(y));
    put16(std::uint16_t(x));
    end();
}

void WmfWriter::setBkMode(std::uint16_t mode)
{
    begin(wmf::SETBKMODE, 1);
    put16(mode);
    end();
}

void WmfWriter::setTextColor(std::uint32_t color)
{
    begin(wmf::SETTEXTCOLOR, 2);
    put32(color);
    end();
}

void WmfWriter::setTextAlign(std::uint16_t align)
{
    begin(wmf::SETTEXTALIGN, 1);
    put16(align);
    end();
}

void WmfWriter::setPolyFillMode(std::uint16_t mode)
{
    begin(wmf::SETPOLYFILLMODE, 1);
    put16(mode);
    end();
}

void WmfWriter::saveDC()
{
    begin(wmf::SAVEDC, 0);
    end();
}

// A negative value counts back from the latest saved state: -1, stored as 0xFFFF, undoes the last
// saveDC().
void WmfWriter::restoreDC(std::int16_t which)
{
    begin(wmf::RESTOREDC, 1);
    put16(std::uint16_t(which));
    end();
}

void WmfWriter::intersectClipRect(std::int16_t left, std::int16_t top, std::int16_t right,
                                  std::int16_t bottom)
{
    begin(wmf::INTERSECTCLIPRECT, 4);
    putRect(left, top, right, bottom);
    end();
}

void WmfWriter::excludeClipRect(std::int16_t left, std::int16_t top, std::int16_t right,
                                std::int16_t bottom)
{
    begin(wmf::EXCLUDECLIPRECT, 4);
    putRect(left, top, right, bottom);
    end();
}

// Returns the slot to pass to selectObject() and deleteObject(). The slot is taken only after
// end() succeeds, and the order of create calls decides the numbering.
int WmfWriter::createPenIndirect(std::uint16_t style, std::int16_t width, std::uint32_t color)
{
    begin(wmf::CREATEPENINDIRECT, 5);
    put16(style);
    put16(std::uint16_t(width)); // a PointS whose y is unused
    put16(0);
    put32(color);
    end();
    return takeSlot();
}

int WmfWriter::createBrushIndirect(std::uint16_t style, std::uint32_t color, std::uint16_t hatch)
{
    begin(wmf::CREATEBRUSHINDIRECT, 4);
    put16(style);
    put32(color);
    put16(hatch);
    end();
    return takeSlot();
}

int WmfWriter::createFontIndirect(const WmfFont &font)
{
    // Nine words precede the face name: five 16-bit fields and eight single bytes, which fill four
    // words.
    begin(wmf::CREATEFONTINDIRECT, 9 + wmf::kFaceNameBytes / 2);
    put16(std::uint16_t(font.height));
    put16(std::uint16_t(font.width));
    put16(std::uint16_t(font.escapement));
    put16(std::uint16_t(font.orientation));
    put16(std::uint16_t(font.weight));
    for (std::uint8_t b :
         { font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
           font.clipPrecision, font.quality, font.pitchAndFamily })
        m_buffer.push_back(b);
    // Null-terminated, padded with zeros to the fixed size.
    const std::size_t kept = std::min<std::size_t>(font.faceName.size(), wmf::kFaceNameBytes - 1);
    // A longer name is cut so that at least one zero byte always follows it.
    m_buffer.insert(m_buffer.end(), font.faceName.begin(), font.faceName.begin() + kept);
    m_buffer.insert(m_buffer.end(), wmf::kFaceNameBytes - kept, 0);
    end();
    return takeSlot();
}

void WmfWriter::selectObject(int slot)
{
    // The negative test comes first because the cast to an unsigned type would turn -1 into a huge
    // index.
    if (slot < 0 || std::size_t(slot) >= m_slots.size() || !m_slots[slot])
        throw std::logic_error("selecting a metafile object that does not exist");
    begin(wmf::SELECTOBJECT, 1);
    put16(std::uint16_t(slot));
    end();
}

void WmfWriter::deleteObject(int slot)
{
    if (slot < 0 || std::size_t(slot) >= m_slots.size() || !m_slots[slot])
        throw std::logic_error("deleting a metafile object that does not exist");
    begin(wmf::DELETEOBJECT, 1);
    put16(std::uint16_t(slot));
    end();
    // The entry is marked free rather than erased, since erasing would renumber the objects behind
    // it.
    m_slots[slot] = false;
}

void WmfWriter::setPixel(std::int16_t x, std::int16_t y, std::uint32_t color)
{
    begin(wmf::SETPIXEL, 4);
    put32(color);
    put16(std::uint16_t(y));
    put16(std::uint16_t(x));
    end();
}

// The count is checked before begin(), so a bad shape leaves no partial record behind.
static void checkCount(std::size_t count, std::size_t least)
{
    if (count < least || count > std::size_t(wmf::kMaxPoints))
        throw std::length_error("metafile point count out of range");
}

void WmfWriter::polyline(std::span<const WmfPoint> points)
{
    checkCount(points.size(), 2);
    begin(wmf::POLYLINE, 1 + 2 * points.size());
    put16(std::uint16_t(points.size()));
    putPoints(points);
    end();
}

void WmfWriter::polygon(std::span<const WmfPoint> points)
{
    checkCount(points.size(), 2);
    begin(wmf::POLYGON, 1 + 2 * points.size());
    put16(std::uint16_t(points.size()));
    putPoints(points);
    end();
}

void WmfWriter::polyPolygon(std::span<const std::span<const WmfPoint>> polygons)
{
    checkCount(polygons.size(), 1);
    // One word for the number of polygons, one per polygon for its point count, then two per
    // point. Polygons of 4 and 3 points give 1 + 2 + 8 + 6 = 17 parameter words.
    std::size_t words = 1 + polygons.size();
    for (auto p : polygons) {
        checkCount(p.size(), 2);
        words += 2 * p.size();
    }
    begin(wmf::POLYPOLYGON, words);
    put16(std::uint16_t(polygons.size()));
    // All the counts come before the first point, so the polygons have to be walked twice.
    for (auto p : polygons)
        put16(std::uint16_t(p.size()));
    for (auto p : polygons)
        putPoints(p);
    end();
}

void WmfWriter::extTextOut(std::int16_t x, std::int16_t y, std::string_view text,
                           std::span<const std::int16_t> dx)
{
    if (text.size() > 0x7FFF)
        throw std::length_error("metafile text too long");
    // Advances are optional, but when given there is one for each byte of text.
    if (!dx.empty() && dx.size() != text.size())
        throw std::logic_error("one advance per character");
    // Rounds up to whole words. Five bytes take 3 words, and with five advances the record has 4 +
    // 3 + 5 = 12 parameter words.
    const std::size_t textWords = (text.size() + 1) / 2;
    begin(wmf::EXTTEXTOUT, 4 + textWords + dx.size());
    put16(std::uint16_t(y));
    put16(std::uint16_t(x));
    // The true length is stored, without the padding byte an odd length adds below.
    put16(std::uint16_t(text.size()));
    put16(0); // no options, hence no rectangle
    m_buffer.insert(m_buffer.end(), text.begin(), text.end());
    if (text.size() % 2)
        m_buffer.push_back(0);
    for (std::int16_t d : dx)
        put16(std::uint16_t(d));
    end();
}

// Closes the recording and hands over the whole file. It works once: a second call throws from
// begin().
std::vector<std::uint8_t> WmfWriter::finish(const PlaceableHeader &placeable)
{
    begin(wmf::EOF_RECORD, 0);
    end();
    // Set only after the end record, which begin() would otherwise refuse.
    m_finished = true;

    // Fetched after the last append, because growth of the buffer may move its storage.
    std::uint8_t *h = m_buffer.data();
    // Counts the standard header and the end record, but not the placeable header, which is put in
    // front afterwards.
    const std::size_t words = m_buffer.size() / 2;
    store16(h + 0, 1); // a metafile in memory: the common type of files on disk as well
    store16(h + 2, wmf::kHeaderWords);
    store16(h + 4, 0x0300);
    store32(h + 6, std::uint32_t(words));
    store16(h + 10, std::uint16_t(m_peakObjects));
    store32(h + 12, m_maxRecordWords);
    store16(h + 16, 0);

    std::vector<std::uint8_t> file(wmf::kPlaceableBytes + m_buffer.size());
    std::uint8_t *p = file.data();
    store32(p + 0, wmf::kPlaceableKey);
    store16(p + 4, 0);
    store16(p + 6, std::uint16_t(placeable.left));
    store16(p + 8, std::uint16_t(placeable.top));
    store16(p + 10, std::uint16_t(placeable.right));
    store16(p + 12, std::uint16_t(placeable.bottom));
    store16(p + 14, placeable.unitsPerInch);
    store32(p + 16, 0);
    store16(p + 20, checksumOf(placeable));
    std::copy(m_buffer.begin(), m_buffer.end(), p + wmf::kPlaceableBytes);
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return file;
}

} // namespace vizozeda
