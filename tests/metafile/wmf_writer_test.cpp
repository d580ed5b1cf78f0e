// SPDX-License-Identifier: GPL-3.0-or-later
// The record writer, the placeable header's arithmetic, code page 1251 and the test reader.

#include "cp1251.h"
#include "placeable_bounds.h"
#include "wmf_reader.h"
#include "wmf_writer.h"

#include <QString>
#include <gtest/gtest.h>
#ifdef _WIN32
#define NOGDI // its MM_, TRANSPARENT and other macros would shadow the writer's names
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <functional>
#include <stdexcept>

using namespace vizozeda;

namespace {

// The QByteArray constructor copies the data, so the result may outlive the temporary vector that
// finish returns.
QByteArray toBytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// Expected bytes stand in file order, low byte first: "0C02" is the word 0x020C. The spaces only
// group them for the eye.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The smallest file's bytes and the checksum test both depend on these numbers, so a change here
// means new expectations in both.
const PlaceableHeader kBox { 0, 0, 564, 245, 96 };

} // namespace

TEST(WmfWriter, SmallestFileByteForByte)
{
    WmfWriter w;
    w.setMapMode(wmf::MM_ANISOTROPIC);
    // Sizes count 16-bit words and leave out the placeable header: 9 for the header, 4 for
    // SETMAPMODE and 3 for the end record make the 16 in the header.
    const QByteArray expected = hex(
            // placeable: key, handle, box 0 0 564 245, 96 per inch, reserved, checksum
            "D7CDC69A 0000 0000 0000 3402 F500 6000 00000000 B055"
            // header: in memory, 9 words, version 3.0, 16 words, no objects, largest 4 words
            "0100 0900 0003 10000000 0000 04000000 0000"
            // SETMAPMODE anisotropic, then the end record
            "04000000 0301 0800"
            "03000000 0000");
    // Comparing hex text makes a failure print readable bytes.
    EXPECT_EQ(toBytes(w.finish(kBox)).toHex(' '), expected.toHex(' '));
}

TEST(WmfWriter, ParametersInRecordOrder)
{
    struct Row
    {
        const char *name;
        std::function<void(WmfWriter &)> write;
        const char *record;
    };
    // Each record starts with its own size, three words for size and function included. The
    // polyline is 3 + 1 + 2 * 2 = 8 words; the text is 3 + 4 + 2 + 3 = 12, its three bytes padded
    // to two words while the count stays 3.
    const Row rows[] = {
        { "window extent is y then x", [](WmfWriter &w) { w.setWindowExt(565, 246); },
          "05000000 0C02 F600 3502" },
        { "clip rectangle is bottom right top left",
          [](WmfWriter &w) { w.intersectClipRect(-1, 0, 565, 246); },
          "07000000 1604 F600 3502 0000 FFFF" },
        { "pixel is colour then y, x", [](WmfWriter &w) { w.setPixel(7, 8, wmfColor(1, 2, 3)); },
          "07000000 1F04 0102 0300 0800 0700" },
        { "polyline is count then x, y pairs",
          [](WmfWriter &w) {
              const WmfPoint p[] = { { 1, 2 }, { 3, 4 } };
              w.polyline(p);
          },
          "08000000 2503 0200 0100 0200 0300 0400" },
        { "polypolygon is counts then all points",
          [](WmfWriter &w) {
              const WmfPoint a[] = { { 0, 0 }, { 4, 0 }, { 0, 4 } };
              const WmfPoint b[] = { { 1, 1 }, { 2, 1 }, { 1, 2 } };
              // The spans only refer to a and b, which therefore have to live until the call
              // returns.
              const std::span<const WmfPoint> both[] = { a, b };
              w.polyPolygon(both);
          },
          "12000000 3805 0200 0300 0300 00000000 04000000 00000400 01000100 02000100 01000200" },
        { "text of odd length is padded, one advance per byte",
          [](WmfWriter &w) {
              const std::int16_t dx[] = { 5, 6, 7 };
              w.extTextOut(10, 20, "\xCE\xF1\xFC", dx);
          },
          "0C000000 320A 1400 0A00 0300 0000 CEF1 FC00 0500 0600 0700" },
        { "pen is style, width as a point, colour",
          [](WmfWriter &w) { w.createPenIndirect(wmf::PS_DASH, 3, wmfColor(0, 0, 255)); },
          "08000000 FA02 0100 0300 0000 0000 FF00" },
        { "brush is style, colour, hatch",
          [](WmfWriter &w) { w.createBrushIndirect(wmf::BS_HATCHED, wmfColor(255, 0, 0), 4); },
          "07000000 FC02 0200 FF00 0000 0400" },
    };
    for (const Row &row : rows) {
        // A fresh writer for each row keeps earlier records and object slots out of the result.
        WmfWriter w;
        row.write(w);
        const QByteArray file = toBytes(w.finish(kBox));
        // Cuts off the 22-byte placeable header, the 18-byte file header and the 6-byte end
        // record, which leaves just the record under test. Two records from one row would both end
        // up in the slice.
        const QByteArray record = file.mid(22 + 18, file.size() - 22 - 18 - 6);
        EXPECT_EQ(record.toHex(' '), hex(row.record).toHex(' ')) << row.name;
    }
}

TEST(WmfWriter, FontRecordKeepsThirtyOneBytesOfTheFaceAndItsCharset)
{
    WmfWriter w;
    WmfFont f;
    f.height = -13;
    f.escapement = f.orientation = 900;
    f.weight = 700;
    f.charSet = wmf::RUSSIAN_CHARSET;
    // Longer than the 31 bytes the record keeps, so the cut is exercised.
    const std::string face(40, 'F');
    f.faceName = face;
    w.createFontIndirect(f);
    const QByteArray file = toBytes(w.finish(kBox));
    // The first record starts at 22 + 18 = 40, and its 28 words (0x1C) make 56 bytes.
    const QByteArray record = file.mid(40, 56);
    EXPECT_EQ(record.left(6).toHex(), QByteArray("1c000000fb02"));
    // Height, width, escapement, orientation and weight: -13 is stored as 0xFFF3, 900 as 0x0384
    // and 700 as 0x02BC.
    EXPECT_EQ(record.mid(6, 10).toHex(), QByteArray("f3ff00008403 8403 bc02").replace(' ', ""));
    // The cast matters where char is signed: 204 would compare as -52.
    EXPECT_EQ(quint8(record[19]), 204);
    EXPECT_EQ(record.mid(24, 31), QByteArray(31, 'F'));
    // The last byte of the face field stays zero, so even a cut name is terminated.
    EXPECT_EQ(record[55], '\0');
}

TEST(WmfWriter, ObjectsTakeTheLowestFreeSlot)
{
    WmfWriter w;
    // Pens and brushes share one table, so their slot numbers run on together.
    EXPECT_EQ(w.createPenIndirect(0, 0, 0), 0);
    EXPECT_EQ(w.createBrushIndirect(0, 0, 0), 1);
    EXPECT_EQ(w.createPenIndirect(0, 1, 0), 2);
    w.deleteObject(0);
    EXPECT_EQ(w.createBrushIndirect(0, 1, 0), 0);
    w.deleteObject(1);
    w.deleteObject(2);
    // Slots 1 and 2 are both free; the lower one is taken, not the one freed last.
    EXPECT_EQ(w.createPenIndirect(0, 2, 0), 1);
    // Five objects were created, but no more than three existed at once, and that peak is what the
    // header has to carry.
    EXPECT_EQ(w.peakObjects(), 3);
    // Slot 2 was freed and slot 5 was never handed out. The file read below must still pass, so
    // neither refused call may leave a record behind.
    EXPECT_THROW(w.selectObject(2), std::logic_error);
    EXPECT_THROW(w.deleteObject(5), std::logic_error);

    const wmftest::File f = wmftest::read(toBytes(w.finish(kBox)));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(f.errors.empty()) << f.errors.front();
    EXPECT_EQ(f.numberOfObjects, 3);
}

TEST(WmfWriter, PointCountsStayWithinSixteenBits)
{
    WmfWriter w;
    std::vector<WmfPoint> points(wmf::kMaxPoints + 1);
    // A single point makes no line and is refused like a count above the limit.
    EXPECT_THROW(w.polyline(std::span(points).first(1)), std::length_error);
    EXPECT_THROW(w.polyline(points), std::length_error);
    EXPECT_THROW(w.polygon(points), std::length_error);
    w.polyline(std::span(points).first(wmf::kMaxPoints));
    const wmftest::File f = wmftest::read(toBytes(w.finish(kBox)));
    EXPECT_TRUE(f.errors.empty()) << f.errors.front();
    // Two words of size, one of function and one of count, then two for each point.
    EXPECT_EQ(f.maxRecordWords, 4u + 2 * wmf::kMaxPoints);
}

TEST(PlaceableBounds, FrameThroughTheScreensPhysicalSize)
{
    struct Row
    {
        ScreenMetrics screen;
        int right, bottom;
    };
    // For the second row 564 pixels on a screen of 1280 across 338 mm are 14893 hundredths of a
    // millimetre; at 96 units to 2540 hundredths that is 562.9, rounded to 563. Rows with a zero
    // in the metrics get the asked size back.
    const Row rows[] = {
        { { 1920, 1080, 508, 286 }, 564, 245 }, // 14923 x 6488 hundredths of a millimetre
        { { 1280, 1024, 338, 270 }, 563, 244 },
        { { 1920, 1080, 527, 296 }, 585, 254 }, // a screen reporting about 92.5 dpi
        { { 3840, 2160, 600, 340 }, 333, 146 }, // a dense screen: a smaller picture
        { { 800, 600, 211, 158 }, 562, 244 },
        { { 1920, 1080, 0, 0 }, 564, 245 }, // no physical size: 96 dpi
        { { 1920, 1080, 508, 0 }, 564, 245 },
        { { 0, 0, 508, 286 }, 564, 245 },
    };
    for (const Row &row : rows) {
        const PlaceableHeader h = placeableBounds(564, 245, row.screen);
        EXPECT_EQ(h.left, 0);
        EXPECT_EQ(h.top, 0);
        EXPECT_EQ(h.right, row.right)
                << row.screen.widthPixels << " " << row.screen.widthMillimetres;
        EXPECT_EQ(h.bottom, row.bottom)
                << row.screen.heightPixels << " " << row.screen.heightMillimetres;
        EXPECT_EQ(h.unitsPerInch, 96);
    }
    // The exclusive or of the header's words before the checksum. The same value stands as B055 at
    // the end of the placeable header in the byte-for-byte test.
    EXPECT_EQ(placeableChecksum(kBox), 0x55B0);
}

// The code page against the system's own table: glibc's, or Windows' itself.
#ifdef _WIN32
class Cp1251Reference
{
public:
    bool ok() const { return true; }
    // 0 for a byte the code page leaves undefined.
    char32_t operator()(unsigned char byte) const
    {
        const char in = char(byte);
        wchar_t out = 0;
        // The flag asks for a failure instead of a substitute character when the byte is invalid.
        if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1)
            return 0;
        // Windows maps the undefined byte 0x98 to the C1 control of the same number.
        return out >= 0x80 && out <= 0x9F ? 0 : out;
    }
};
#else
class Cp1251Reference
{
public:
    // Naming the byte order keeps iconv from writing a byte order mark first, so the four output
    // bytes are the character itself.
    Cp1251Reference()
        : m_cd(iconv_open("UTF-32LE", "CP1251"))
    {
    }
    ~Cp1251Reference()
    {
        if (ok())
            iconv_close(m_cd);
    }
    // iconv_open reports failure as -1 cast to its handle type, not as null; the destructor must
    // not close such a handle.
    bool ok() const { return m_cd != iconv_t(-1); }
    char32_t operator()(unsigned char byte) const
    {
        char in = char(byte);
        char32_t out = 0;
        char *inp = &in;
        char *outp = reinterpret_cast<char *>(&out);
        // iconv advances the pointers and lowers the counts, so all four are set anew for each
        // byte.
        size_t inLeft = 1, outLeft = sizeof out;
        // A call without buffers resets the converter, so a byte that failed cannot affect the
        // next.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
            return 0;
        return out;
    }

private:
    iconv_t m_cd;
};
#endif

TEST(Cp1251, AgreesWithTheSystemOnEveryByte)
{
    const Cp1251Reference reference;
    ASSERT_TRUE(reference.ok());
    int checked = 0;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and never end the
    // loop.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const char32_t out = reference(static_cast<unsigned char>(b));
        if (out == 0) {
            EXPECT_EQ(fromCp1251(std::uint8_t(b)), 0) << "byte " << b;
            continue;
        }
        EXPECT_EQ(char32_t(fromCp1251(std::uint8_t(b))), out) << "byte " << b;
        const QString s = QString::fromUcs4(&out, 1);
        EXPECT_EQ(toCp1251(s), QByteArray(1, char(b))) << "byte " << b;
        ++checked;
    }
    // The range holds 224 bytes and 223 must have been compared. Without this, a reference that
    // failed on every byte would go unnoticed wherever fromCp1251 gave 0 too.
    EXPECT_EQ(checked, 0xFF - 0x20); // all but the undefined 0x98
}

TEST(Cp1251, TitlesAndUnmappedCharacters)
{
    EXPECT_EQ(toCp1251(QStringLiteral("Ось X")), QByteArray("\xCE\xF1\xFC X"));
    EXPECT_EQ(toCp1251(QStringLiteral("Ёё№")), QByteArray("\xA8\xB8\xB9"));
    // The emoji is two UTF-16 units but must give one question mark, so four characters become
    // four bytes.
    EXPECT_EQ(toCp1251(QStringLiteral("À中😀.")), QByteArray("???."));
}

// The reader must refuse what a player would stumble over; each row spoils a good file.
TEST(WmfReader, FindsTheFaultsItChecks)
{
    WmfWriter w;
    w.setMapMode(wmf::MM_ANISOTROPIC);
    const int pen = w.createPenIndirect(0, 1, 0);
    w.selectObject(pen);
    const WmfPoint p[] = { { 0, 0 }, { 5, 5 } };
    w.polyline(p);
    const QByteArray good = toBytes(w.finish(kBox));
    // If the good file already had errors, every row below would pass without testing anything.
    ASSERT_TRUE(wmftest::read(good).errors.empty()) << wmftest::read(good).errors.front();

    struct Row
    {
        const char *name;
        std::function<void(QByteArray &)> spoil;
    };
    // Offsets from the front fall in the two headers. From the back, 6 bytes are the end record,
    // 16 the polyline and 8 the select record; the last + 6 skips a record's size and function to
    // reach its first parameter. Any change to the records written above moves these places. The
    // checksum covers only the first 20 bytes, so the later rows leave it valid.
    const Row rows[] = {
        { "checksum", [](QByteArray &b) { b[20] = char(b[20] ^ 1); } },
        { "file size in header", [](QByteArray &b) { b[28] = char(b[28] + 1); } },
        { "object count", [](QByteArray &b) { b[32] = 2; } },
        { "largest record", [](QByteArray &b) { b[34] = 9; } },
        { "select of an empty slot", [](QByteArray &b) { b[b.size() - 6 - 16 - 8 + 6] = 3; } },
        { "missing end", [](QByteArray &b) { b.chop(6); } },
        { "point count", [](QByteArray &b) { b[b.size() - 6 - 16 + 6] = 3; } },
    };
    for (const Row &row : rows) {
        // Each row spoils its own copy, so faults do not add up.
        QByteArray bad = good;
        row.spoil(bad);
        // Any error satisfies the check; the row's name is not matched against the message.
        EXPECT_FALSE(wmftest::read(bad).errors.empty()) << row.name;
    }
}
