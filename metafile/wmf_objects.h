// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graphics objects of a metafile and the state of the player's device context: pens,
// brushes and fonts made from what QPainter asks for, kept in the player's object table for
// reuse and selected only when they change, and the attributes that texts and fills need.

#include "wmf_writer.h"

#include <QColor>
#include <optional>
#include <string>
#include <vector>

class QBrush;
class QFont;
class QPen;
class QTransform;

namespace vizozeda {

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

// A logical font with its face name in code page 1251, which the record's view points into.
struct FontDef
{
    WmfFont font;
    std::string face;
    bool operator==(const FontDef &other) const;
};

inline const PenDef kNullPen {};
inline const BrushDef kNullBrush {};

// The one colour a brush stands for: gradients their mean, textures their average; invalid
// when it paints nothing.
QColor solidColor(const QBrush &brush);

// The pen QPainter asks for, its width in device pixels through transform (cosmetic pens
// keep theirs); the null pen when it paints nothing.
PenDef penDef(const QPen &pen, const QTransform &transform);
BrushDef brushDef(const QBrush &brush);

// The font of text drawn through transform: the height in device pixels, the escapement of
// its turn, the Russian character set, and the pitch and family of the face it resolves to.
FontDef fontDef(const QFont &font, const QTransform &transform, int dotsPerInch);

// The pitch and family bits of the face font resolves to, as GDI reports them for that face:
// from its PANOSE classification, else its IBM family class, else the font's style hint.
std::uint8_t pitchAndFamily(const QFont &font);

// What the player's device context holds, so that each record goes out only when something
// changes. Objects stay in the table for reuse, a few of each kind; the least recently used
// one is deleted to make room.
class WmfDeviceContext
{
public:
    explicit WmfDeviceContext(WmfWriter &writer)
        : m_writer(writer)
    {
    }

    void usePen(const PenDef &def);
    void useBrush(const BrushDef &def);
    void useFont(const FontDef &def);
    void useFillMode(std::uint16_t mode);
    void useTextColor(std::uint32_t color);
    void useTextAlign(std::uint16_t align);
    void useBkMode(std::uint16_t mode);

    // After a SaveDC or RestoreDC: readers differ in what those keep, so every selection and
    // attribute is set again before its next use.
    void forget();
    // Deletes every object in the table; for the end, once the stock objects are selected.
    void deleteAll();

    static constexpr std::size_t kCachedPens = 8;
    static constexpr std::size_t kCachedBrushes = 8;
    static constexpr std::size_t kCachedFonts = 4;

private:
    template<typename Def>
    struct Cached
    {
        Def def;
        int slot = -1;
        std::uint64_t lastUse = 0;
    };

    template<typename Def, typename Create>
    void use(std::vector<Cached<Def>> &cache, std::size_t limit, const Def &def, int &selected,
             Create create);

    WmfWriter &m_writer;
    std::vector<Cached<PenDef>> m_pens;
    std::vector<Cached<BrushDef>> m_brushes;
    std::vector<Cached<FontDef>> m_fonts;
    int m_selectedPen = -1; // slots; -1 while not known to be selected
    int m_selectedBrush = -1;
    int m_selectedFont = -1;
    std::optional<std::uint16_t> m_fillMode;
    std::optional<std::uint32_t> m_textColor;
    std::optional<std::uint16_t> m_textAlign;
    std::optional<std::uint16_t> m_bkMode;
    std::uint64_t m_useClock = 0;
};

} // namespace vizozeda
