// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict reader of placeable metafiles for the tests: walks every record, checks what the
// format requires (sizes, counts, the object table, the header's totals, the end record) and
// plays the object and state records far enough to tell which pen, brush and font each drawing
// record uses.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

namespace wmftest {

struct Point
{
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Pen
{
    int style = 0; // the stock black pen until one is selected
    int width = 0;
    std::uint32_t color = 0;
};

struct Brush
{
    int style = 0; // the stock white brush until one is selected
    std::uint32_t color = 0xFFFFFF;
    int hatch = 0;
};

struct Font
{
    int height = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    int charSet = 0;
    int pitchAndFamily = 0;
    std::string face;
};

struct Record
{
    std::size_t offset = 0; // from the start of the file
    std::uint32_t words = 0;
    std::uint16_t function = 0;
    std::vector<std::uint16_t> params;
};

// The attributes set since the last SaveDC or RestoreDC: what a reader that carries nothing
// over those (libwmf) has in force. -1 where none was set.
struct Attributes
{
    int textAlign = -1;
    int bkMode = -1;
    int polyFillMode = -1;
    std::int64_t textColor = -1;
};

// A drawing record with the objects in use when it was played.
struct Drawing
{
    std::uint16_t function = 0;
    std::vector<Point> points; // rectangle: left-top, right-bottom
    std::vector<int> counts; // POLYPOLYGON: the points of each polygon
    std::string text; // UTF-8, decoded from code page 1251
    std::vector<int> dx;
    Pen pen;
    Brush brush;
    Font font;
    std::uint32_t textColor = 0;
    Attributes local;
    int clipDepth = 0;
};

struct File
{
    bool placeable = false;
    int box[4] = {}; // left, top, right, bottom
    int unitsPerInch = 0;
    std::uint16_t checksum = 0;
    int type = 0, headerWords = 0, version = 0;
    std::uint32_t sizeWords = 0, maxRecordWords = 0;
    int numberOfObjects = 0;
    std::vector<Record> records;
    std::vector<Drawing> drawings;
    int peakObjects = 0;
    std::uint32_t largestRecord = 0;
    std::vector<std::string> errors; // empty for a file that passed every check
};

File read(const QByteArray &bytes);

// One line per record: index, offset, name, size in words, decoded parameters.
std::string dump(const File &file);

const char *functionName(std::uint16_t function);

} // namespace wmftest
