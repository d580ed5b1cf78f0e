// SPDX-License-Identifier: GPL-3.0-or-later
#include "wmf_reader.h"

#include "cp1251.h"

#include <QString>
#include <cstdio>
#include <map>
#include <optional>
#include <variant>

namespace wmftest {

namespace {

// Parses a metafile from memory into a File and reports problems as text in File::errors rather
// than by throwing. read checks the headers, then walks the records; each record goes through
// sizeError first and reaches Player::play only if its parameter count fits, which is why play
// indexes parameters without bounds checks. Player keeps an object table and a stack of device
// states, and play copies the current state into a Drawing for each drawing record. dump prints
// the result by walking the records and drawings side by side, so both lists have to stay in file
// order.
struct Names
{
    std::uint16_t function;
    const char *name;
};

// Used for messages and dumps only. Whether a record is accepted is decided by kFixedParams and
// the switch in sizeError, so a new function needs an entry there as well as here.
constexpr Names kNames[] = {
    { 0x0000, "EOF" },
    { 0x001E, "SAVEDC" },
    { 0x0102, "SETBKMODE" },
    { 0x0103, "SETMAPMODE" },
    { 0x0104, "SETROP2" },
    { 0x0106, "SETPOLYFILLMODE" },
    { 0x0127, "RESTOREDC" },
    { 0x012D, "SELECTOBJECT" },
    { 0x012E, "SETTEXTALIGN" },
    { 0x01F0, "DELETEOBJECT" },
    { 0x0201, "SETBKCOLOR" },
    { 0x0209, "SETTEXTCOLOR" },
    { 0x020B, "SETWINDOWORG" },
    { 0x020C, "SETWINDOWEXT" },
    { 0x0213, "LINETO" },
    { 0x0214, "MOVETO" },
    { 0x02FA, "CREATEPENINDIRECT" },
    { 0x02FB, "CREATEFONTINDIRECT" },
    { 0x02FC, "CREATEBRUSHINDIRECT" },
    { 0x0324, "POLYGON" },
    { 0x0325, "POLYLINE" },
    { 0x0415, "EXCLUDECLIPRECT" },
    { 0x0416, "INTERSECTCLIPRECT" },
    { 0x041B, "RECTANGLE" },
    { 0x041F, "SETPIXEL" },
    { 0x0538, "POLYPOLYGON" },
    { 0x0A32, "EXTTEXTOUT" },
};

// Parameter words of the records with a fixed size.
const std::map<std::uint16_t, std::size_t> kFixedParams = {
    { 0x0000, 0 }, { 0x001E, 0 }, { 0x0102, 1 }, { 0x0103, 1 }, { 0x0104, 1 }, { 0x0106, 1 },
    { 0x0127, 1 }, { 0x012D, 1 }, { 0x012E, 1 }, { 0x01F0, 1 }, { 0x0201, 2 }, { 0x0209, 2 },
    { 0x020B, 2 }, { 0x020C, 2 }, { 0x0213, 2 }, { 0x0214, 2 }, { 0x02FA, 5 }, { 0x02FC, 4 },
    { 0x0415, 4 }, { 0x0416, 4 }, { 0x041B, 4 }, { 0x041F, 4 },
};

// Reads low byte first: 34 02 gives 0x0234 = 564. The casts to uint8_t stop a byte above 0x7F from
// being sign-extended into the high half. There is no bounds check, so the caller must know that
// at + 1 lies inside the array.
std::uint16_t get16(const QByteArray &b, std::size_t at)
{
    return std::uint16_t(std::uint8_t(b[qsizetype(at)]) | std::uint8_t(b[qsizetype(at + 1)]) << 8);
}

// The low word comes first. The high word is widened before the shift because a value such as
// 0x9AC6 shifted by 16 would not fit an int.
std::uint32_t get32(const QByteArray &b, std::size_t at)
{
    return get16(b, at) | std::uint32_t(get16(b, at + 2)) << 16;
}

// Reinterprets a stored word as signed, so 0xFFFF becomes -1.
int s16(std::uint16_t v)
{
    return std::int16_t(v);
}

std::string decode(const std::string &bytes)
{
    QString s;
    // The bytes are taken as unsigned char so that Cyrillic letters, which lie above 0x7F, do not
    // arrive as negative values.
    for (unsigned char c : bytes)
        s.append(QChar(vizozeda::fromCp1251(c)));
    return s.toStdString();
}

// Unpacks words into bytes, low byte first. The count is in bytes, so an odd count leaves out the
// padding byte: the words F1CE 00FC with count 3 give CE F1 FC.
std::string bytesOf(const std::vector<std::uint16_t> &words, std::size_t first, std::size_t count)
{
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t w = words[first + i / 2];
        s.push_back(char(i % 2 ? w >> 8 : w & 0xFF));
    }
    return s;
}

using Object = std::variant<Pen, Brush, Font>;

// Replays object and state records against the File it was given. It holds that File by reference
// and writes errors, drawings and peakObjects straight into it.
struct Player
{
    explicit Player(File &f)
        : file(f)
    {
    }
    File &file;
    // The index is the slot number that select and delete records use. Deleting empties an entry
    // but does not remove it, so the numbers of the other objects stay valid.
    std::vector<std::optional<Object>> table;
    struct Dc
    {
        Pen pen;
        Brush brush;
        Font font;
        std::uint32_t textColor = 0;
        Attributes local;
        // Table slots of the selected objects, -1 while the default is in use. The objects
        // themselves are copied into the state; the slots serve only to detect the deletion of
        // something still selected.
        int penSlot = -1, brushSlot = -1, fontSlot = -1;
    };
    // The last element is the current state and those below it are saved ones. It starts with one
    // element and a restore keeps at least one, so back() is valid throughout.
    std::vector<Dc> stack { Dc {} };

    void error(const Record &r, const std::string &what)
    {
        // Large enough for the longest prefix: 10 characters, a 20-digit offset, 2, a 19-letter
        // name and 3 make 54. The message is appended separately and is not cut.
        char buf[64];
        std::snprintf(buf, sizeof buf, "record at %zu (%s): ", r.offset, functionName(r.function));
        file.errors.push_back(std::string(buf) + what);
    }

    // Puts the object in the lowest free slot and grows the table only when none is free. Records
    // carry no slot number for a new object, so this rule has to match the writer's: with slots 0
    // to 2 filled and 0 deleted, the next object gets 0.
    void create(Object o)
    {
        std::size_t slot = 0;
        while (slot < table.size() && table[slot])
            ++slot;
        if (slot == table.size())
            table.emplace_back();
        table[slot] = std::move(o);
        // Counted after the object is placed, so the peak includes it. read compares the peak with
        // the header's object count.
        int live = 0;
        for (auto &t : table)
            live += t.has_value();
        file.peakObjects = std::max(file.peakObjects, live);
    }

    // Expects a record that sizeError accepted. Object and state records change the player and
    // return; drawing records fill in their geometry and break to the common tail.
    void play(const Record &r)
    {
        const auto &p = r.params;
        // This reference points into the stack and does not survive a push or a resize, so the
        // save and restore cases go back through stack.back() afterwards.
        Dc &dc = stack.back();
        auto point = [&](std::size_t i) { return Point { s16(p[i]), s16(p[i + 1]) }; };
        Drawing d;
        d.function = r.function;
        switch (r.function) {
        case 0x02FA: {
            // The width is stored as a point and its second coordinate, p[2], is skipped. The
            // colour is two words, low first: 0x0000 and 0x00FF give 0x00FF0000.
            Pen pen { p[0], s16(p[1]), p[3] | std::uint32_t(p[4]) << 16 };
            create(pen);
            return;
        }
        case 0x02FC: {
            Brush brush { p[0], p[1] | std::uint32_t(p[2]) << 16, p[3] };
            create(brush);
            return;
        }
        case 0x02FB: {
            Font f;
            f.height = s16(p[0]);
            f.escapement = s16(p[2]);
            f.orientation = s16(p[3]);
            f.weight = s16(p[4]);
            // Words 5 to 8 hold single-byte fields and the face starts at word 9, so byte 8 of raw
            // is its first character. sizeError demands ten words, which leaves at least two bytes
            // of face.
            const std::string raw = bytesOf(p, 5, (p.size() - 5) * 2);
            f.charSet = std::uint8_t(raw[3]);
            f.pitchAndFamily = std::uint8_t(raw[7]);
            std::string face = raw.substr(8);
            const auto nul = face.find('\0');
            // Without a zero, nul is npos and substr keeps the whole field, so the face is still
            // recorded next to the error.
            if (nul == std::string::npos)
                error(r, "face name without terminating zero");
            f.face = decode(face.substr(0, nul));
            create(f);
            return;
        }
        case 0x012D:
        case 0x01F0: {
            const int slot = p[0];
            if (slot >= int(table.size()) || !table[slot]) {
                error(r, "object slot " + std::to_string(slot) + " is empty");
                return;
            }
            if (r.function == 0x01F0) {
                // Saved states count too, since a later restore would bring the selection back.
                // Each state that holds the slot adds its own message, and the object is deleted
                // regardless.
                for (const Dc &saved : stack) {
                    if (saved.penSlot == slot || saved.brushSlot == slot || saved.fontSlot == slot)
                        error(r, "deleting an object that is selected");
                }
                table[slot].reset();
                return;
            }
            // Selecting copies the object, so emptying the slot later does not change the state or
            // drawings already recorded.
            const Object &o = *table[slot];
            if (auto pen = std::get_if<Pen>(&o)) {
                dc.pen = *pen;
                dc.penSlot = slot;
            } else if (auto brush = std::get_if<Brush>(&o)) {
                dc.brush = *brush;
                dc.brushSlot = slot;
            } else {
                dc.font = std::get<Font>(o);
                dc.fontSlot = slot;
            }
            return;
        }
        case 0x001E:
            // The new state inherits pen, brush, font, text colour and slots; only the local
            // attributes start again as unset.
            stack.push_back(dc);
            stack.back().local = {};
            return;
        case 0x0127: {
            const int which = s16(p[0]);
            // A negative number counts back from the current state. With two saves the stack holds
            // three states, so -1 gives target 1 and the resize below leaves two.
            const int target = which < 0 ? int(stack.size()) - 1 + which : which;
            if (which == 0 || target < 0 || target >= int(stack.size()) - 1) {
                error(r, "restoring a state that was not saved");
                return;
            }
            stack.resize(std::size_t(target) + 1);
            stack.back().local = {};
            return;
        }
        case 0x0209:
            // The text colour is kept twice: dc.textColor lasts through a save, while
            // local.textColor is cleared by it. Alignment, background mode and fill mode are
            // tracked only locally.
            dc.textColor = p[0] | std::uint32_t(p[1]) << 16;
            dc.local.textColor = dc.textColor;
            return;
        case 0x012E:
            dc.local.textAlign = p[0];
            return;
        case 0x0102:
            dc.local.bkMode = p[0];
            return;
        case 0x0106:
            dc.local.polyFillMode = p[0];
            return;
        case 0x041B:
            // The record stores bottom, right, top, left. The words 4 3 2 1 become the points (1,
            // 2) and (3, 4).
            d.points = { Point { s16(p[3]), s16(p[2]) }, Point { s16(p[1]), s16(p[0]) } };
            break;
        case 0x041F:
            // The first two words are the pixel's colour, which is not kept in the Drawing.
            d.points = { Point { s16(p[3]), s16(p[2]) } };
            break;
        case 0x0213:
        case 0x0214:
            d.points = { Point { s16(p[1]), s16(p[0]) } };
            break;
        case 0x0324:
        case 0x0325:
            for (std::size_t i = 0; i < p[0]; ++i)
                d.points.push_back(point(1 + 2 * i));
            break;
        case 0x0538: {
            // Points begin after all the counts. For two triangles that is word 3, and at then
            // runs on across both polygons without restarting.
            std::size_t at = 1 + p[0];
            for (std::size_t k = 0; k < p[0]; ++k) {
                d.counts.push_back(p[1 + k]);
                for (std::size_t i = 0; i < p[1 + k]; ++i, at += 2)
                    d.points.push_back(point(at));
            }
            break;
        }
        case 0x0A32: {
            d.points = { Point { s16(p[1]), s16(p[0]) } };
            const std::size_t length = p[2];
            // Either of these option bits means that a rectangle of four words stands between the
            // options and the text.
            const std::size_t first = (p[3] & 0x0006) ? 8 : 4;
            d.text = decode(bytesOf(p, first, length));
            // Text fills whole words, so three bytes take two and the advances start at first + 2.
            // The list stays empty if the record has none.
            for (std::size_t i = first + (length + 1) / 2; i < p.size(); ++i)
                d.dx.push_back(s16(p[i]));
            break;
        }
        // Records such as the mapping mode, window extent and clip rectangles are accepted but
        // leave no trace in the player.
        default:
            return;
        }
        d.pen = dc.pen;
        d.brush = dc.brush;
        d.font = dc.font;
        d.textColor = dc.textColor;
        d.local = dc.local;
        // The number of states currently saved; clip records themselves are not counted.
        d.clipDepth = int(stack.size()) - 1;
        file.drawings.push_back(std::move(d));
    }
};

// Checks the parameter count of a record against its function.
std::optional<std::string> sizeError(const Record &r)
{
    const auto &p = r.params;
    auto fixed = kFixedParams.find(r.function);
    if (fixed != kFixedParams.end()) {
        // SETBKMODE, SETTEXTALIGN and SETPOLYFILLMODE may carry a reserved second word.
        const bool reservedWord =
                (r.function == 0x0102 || r.function == 0x012E || r.function == 0x0106)
                && p.size() == 2;
        if (p.size() != fixed->second && !reservedWord)
            return "size " + std::to_string(r.words) + " words does not fit the record";
        return {};
    }
    switch (r.function) {
    case 0x0324:
    case 0x0325:
        // The empty test must come first, as the others read p[0]. Two points need exactly five
        // parameter words: the count and two pairs.
        if (p.empty() || p[0] < 2 || p[0] > 32767 || p.size() != 1 + 2 * std::size_t(p[0]))
            return "point count does not fit the record";
        return {};
    case 0x0538: {
        // Makes sure that all the counts are present before the loop reads them.
        if (p.empty() || p[0] < 1 || p.size() < 1 + std::size_t(p[0]))
            return "polygon count does not fit the record";
        std::size_t total = 0;
        for (std::size_t k = 0; k < p[0]; ++k) {
            if (p[1 + k] < 2 || p[1 + k] > 32767)
                return "polygon point count out of range";
            total += p[1 + k];
        }
        // Two triangles need 1 + 2 + 2 * 6 = 15 words.
        if (p.size() != 1 + p[0] + 2 * total)
            return "point counts do not fit the record";
        return {};
    }
    case 0x02FB:
        // Nine words of numeric and byte fields plus 1 to 16 words of face, that is at most 32
        // bytes of name.
        if (p.size() < 10 || p.size() > 25)
            return "font record size out of range";
        return {};
    case 0x0A32: {
        if (p.size() < 4)
            return "text record too short";
        const std::size_t rect = (p[3] & 0x0006) ? 4 : 0;
        const std::size_t text = (std::size_t(p[2]) + 1) / 2;
        const std::size_t base = 4 + rect + text;
        // Advances are either absent or one per text byte, not per word. Three bytes without a
        // rectangle give base 6, so 6 and 9 words are accepted.
        if (p.size() != base && p.size() != base + p[2])
            return "text length and advances do not fit the record";
        return {};
    }
    default:
        return "unknown record function";
    }
}

// " " + std::to_string(v) draws a false -Wrestrict from GCC 12; append in two steps.
void appendNumber(std::string &out, long long value)
{
    out += ' ';
    out += std::to_string(value);
}

} // namespace

// Falls back to a fixed text for an unlisted function, so the result can go straight into a %s
// format.
const char *functionName(std::uint16_t function)
{
    for (const Names &n : kNames) {
        if (n.function == function)
            return n.name;
    }
    return "UNKNOWN";
}

// Most faults are noted and reading goes on, so one fault can cause several messages. The File
// comes back with whatever was read up to the point where the walk stopped.
File read(const QByteArray &bytes)
{
    File f;
    const std::size_t size = std::size_t(bytes.size());
    // Both headers plus the smallest record. This one test covers the fixed offsets read below,
    // with or without the placeable part.
    if (size < 22 + 18 + 6) {
        f.errors.push_back("file too short");
        return f;
    }
    if (size % 2)
        f.errors.push_back("odd file size");
    std::size_t at = 0;
    if (get32(bytes, 0) == 0x9AC6CDD7) {
        f.placeable = true;
        if (get16(bytes, 4) != 0)
            f.errors.push_back("placeable handle not 0");
        for (int i = 0; i < 4; ++i)
            f.box[i] = s16(get16(bytes, 6 + 2 * i));
        f.unitsPerInch = get16(bytes, 14);
        if (get32(bytes, 16) != 0)
            f.errors.push_back("placeable reserved not 0");
        f.checksum = get16(bytes, 20);
        std::uint16_t sum = 0;
        // The checksum is the XOR of the ten words in front of it.
        for (int i = 0; i < 10; ++i)
            sum ^= get16(bytes, 2 * i);
        if (sum != f.checksum)
            f.errors.push_back("placeable checksum wrong");
        at = 22;
    } else {
        f.errors.push_back("no placeable key");
    }
    // The size in the header counts from here and leaves out the 22 placeable bytes.
    const std::size_t start = at;
    f.type = get16(bytes, at);
    f.headerWords = get16(bytes, at + 2);
    f.version = get16(bytes, at + 4);
    f.sizeWords = get32(bytes, at + 6);
    f.numberOfObjects = get16(bytes, at + 10);
    f.maxRecordWords = get32(bytes, at + 12);
    if (f.type != 1 && f.type != 2)
        f.errors.push_back("header type neither 1 nor 2");
    if (f.headerWords != 9)
        f.errors.push_back("header size not 9 words");
    if (f.version != 0x0300 && f.version != 0x0100)
        f.errors.push_back("header version unknown");
    if (get16(bytes, at + 16) != 0)
        f.errors.push_back("header member count not 0");
    if (std::size_t(f.sizeWords) * 2 != size - start)
        f.errors.push_back("header size " + std::to_string(f.sizeWords) + " words, file has "
                           + std::to_string((size - start) / 2));
    at += 18;

    Player player(f);
    bool ended = false;
    while (at < size) {
        if (ended) {
            f.errors.push_back("data after the end record");
            break;
        }
        if (size - at < 6) {
            f.errors.push_back("truncated record at " + std::to_string(at));
            break;
        }
        Record r;
        r.offset = at;
        r.words = get32(bytes, at);
        r.function = get16(bytes, at + 4);
        // A record is at least its own three words; a size of 0 would keep the loop in place
        // forever. The upper limit keeps the parameter reads inside the file. After a bad size the
        // next record cannot be located, so the walk ends.
        if (r.words < 3 || r.words > (size - at) / 2) {
            f.errors.push_back("record at " + std::to_string(at) + " has a bad size");
            break;
        }
        for (std::size_t i = 3; i < r.words; ++i)
            r.params.push_back(get16(bytes, at + 2 * i));
        f.largestRecord = std::max(f.largestRecord, r.words);
        // A record of the wrong size is reported but not played, yet it is still stored and
        // counted for the largest record, and the walk continues after it.
        if (auto e = sizeError(r))
            player.error(r, *e);
        else
            player.play(r);
        if (r.function == 0)
            ended = true;
        at += 2 * std::size_t(r.words);
        f.records.push_back(std::move(r));
    }
    if (!ended)
        f.errors.push_back("no end record");
    if (f.largestRecord != f.maxRecordWords)
        f.errors.push_back("header says largest record " + std::to_string(f.maxRecordWords)
                           + " words, largest is " + std::to_string(f.largestRecord));
    if (f.peakObjects != f.numberOfObjects)
        f.errors.push_back("header says " + std::to_string(f.numberOfObjects)
                           + " objects, the table held up to " + std::to_string(f.peakObjects));
    return f;
}

std::string dump(const File &file)
{
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "placeable box %d %d %d %d, %d per inch\n", file.box[0],
                  file.box[1], file.box[2], file.box[3], file.unitsPerInch);
    out += line;
    std::size_t index = 0;
    auto drawing = file.drawings.begin();
    for (const Record &r : file.records) {
        std::snprintf(line, sizeof line, "%4zu @%-6zu %-20s %4u:", index++, r.offset,
                      functionName(r.function), r.words);
        out += line;
        // A Drawing has no link to its record, so the two are paired by order and function. The
        // list must name the same functions for which play stores a drawing; one left out here
        // would hold the iterator back for the rest of the dump.
        const bool isDrawing =
                drawing != file.drawings.end() && drawing->function == r.function
                && (r.function == 0x0A32 || r.function == 0x0324 || r.function == 0x0325
                    || r.function == 0x041B || r.function == 0x041F || r.function == 0x0538
                    || r.function == 0x0213 || r.function == 0x0214);
        if (r.function == 0x0A32 && isDrawing) {
            appendNumber(out, drawing->points[0].x);
            out += ',';
            out += std::to_string(drawing->points[0].y);
            out += " \"";
            out += drawing->text;
            out += "\" dx";
            for (int d : drawing->dx)
                appendNumber(out, d);
        } else if (r.function == 0x02FB && r.params.size() >= 10) {
            // Read from the record's own words, because read also keeps font records whose size
            // was rejected; hence the size test in the branch above.
            std::snprintf(line, sizeof line,
                          " height %d esc %d weight %d charset %d family 0x%02x face ",
                          s16(r.params[0]), s16(r.params[2]), s16(r.params[4]), r.params[6] >> 8,
                          r.params[8] >> 8);
            out += line;
            const std::string raw = bytesOf(r.params, 9, (r.params.size() - 9) * 2);
            out += decode(raw.substr(0, raw.find('\0')));
        } else {
            // Parameters print as signed words, so a colour shows up as two separate numbers.
            for (std::uint16_t p : r.params)
                appendNumber(out, s16(p));
        }
        if (isDrawing)
            ++drawing;
        out += "\n";
    }
    return out;
}

} // namespace wmftest
