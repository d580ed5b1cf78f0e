// SPDX-License-Identifier: GPL-3.0-or-later
// Pens, brushes and fonts from what QPainter asks for, and the records that put them and the
// text attributes in force.

#include "wmf_objects.h"
#include "wmf_reader.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPen>
#include <QTransform>
#include <gtest/gtest.h>

#include <functional>

using namespace vizozeda;

namespace {

// Checks two layers of the metafile output. The first tables turn Qt pens, brushes and fonts into
// plain definitions and compare them field by field or whole. The later tests hand such
// definitions to a WmfDeviceContext, which writes through a WmfWriter; the finished bytes go back
// through the strict reader, and the record functions it finds are compared with the expected
// sequence. Each case there has its own writer and context, so no selection or cached object
// carries over. The font tests need the named faces installed and the application object that main
// creates.
QTransform scaled(double s)
{
    return QTransform::fromScale(s, s);
}

// The join is always bevel, which is why each wide pen expected below carries PS_JOIN_BEVEL.
// Cosmetic is set outright because it decides whether the transform scales the width.
QPen pen(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine,
         Qt::PenCapStyle cap = Qt::SquareCap, bool cosmetic = false)
{
    QPen p(QBrush(color), width, style, cap, Qt::BevelJoin);
    p.setCosmetic(cosmetic);
    return p;
}

// The line from 0 to 100 is the same for each gradient, so the expected colours depend on the
// stops alone.
QBrush gradient(const QGradientStops &stops)
{
    QLinearGradient g(0, 0, 0, 100);
    g.setStops(stops);
    return QBrush(g);
}

// A size in pixels keeps the resolution out of the expected height: 13 pixels give -13 whatever
// the dpi.
QFont pixelFont(const QString &family, int pixels)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

TEST(WmfObjects, PensInDevicePixels)
{
    const std::uint32_t blue = wmfColor(0, 0, 255);
    // Width decides the style bits. A pen of width 1 under scale 2 becomes 2 wide and gains cap
    // and join bits; the same pen unscaled stays at 1 and has none, whatever cap it asked for. A
    // cosmetic pen ignores the scale, and a hairline keeps width 0. A colour with alpha 0 draws
    // nothing, so it gives the null pen just as NoPen does. Custom dash patterns fall back to
    // PS_DASH.
    const struct
    {
        const char *name;
        QPen pen;
        QTransform transform;
        PenDef expected;
    } rows[] = {
        { "no pen", QPen(Qt::NoPen), {}, kNullPen },
        { "transparent", pen(QColor(0, 0, 255, 0), 1), {}, kNullPen },
        { "cosmetic hairline",
          pen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap, true),
          {},
          { wmf::PS_SOLID, 0, 0 } },
        { "cosmetic keeps its width",
          pen(Qt::blue, 1, Qt::SolidLine, Qt::FlatCap, true),
          scaled(2),
          { wmf::PS_SOLID, 1, blue } },
        { "a unit pen scales",
          pen(Qt::blue, 1, Qt::SolidLine, Qt::FlatCap),
          scaled(2),
          { wmf::PS_SOLID | wmf::PS_ENDCAP_FLAT | wmf::PS_JOIN_BEVEL, 2, blue } },
        { "caps and joins only when wide",
          pen(Qt::blue, 1, Qt::SolidLine, Qt::FlatCap),
          {},
          { wmf::PS_SOLID, 1, blue } },
        { "square cap",
          pen(Qt::blue, 1.5, Qt::SolidLine, Qt::SquareCap),
          scaled(2),
          { wmf::PS_SOLID | wmf::PS_ENDCAP_SQUARE | wmf::PS_JOIN_BEVEL, 3, blue } },
        { "dashes", pen(Qt::blue, 1, Qt::DashLine), {}, { wmf::PS_DASH, 1, blue } },
        { "custom dashes", pen(Qt::blue, 1, Qt::CustomDashLine), {}, { wmf::PS_DASH, 1, blue } },
        { "dots", pen(Qt::blue, 1, Qt::DotLine), {}, { wmf::PS_DOT, 1, blue } },
        { "dash dot", pen(Qt::blue, 1, Qt::DashDotLine), {}, { wmf::PS_DASHDOT, 1, blue } },
        { "dash dot dot",
          pen(Qt::blue, 1, Qt::DashDotDotLine),
          {},
          { wmf::PS_DASHDOTDOT, 1, blue } },
    };
    for (const auto &row : rows)
        EXPECT_EQ(penDef(row.pen, row.transform), row.expected) << row.name;
}

TEST(WmfObjects, BrushesAsTheOneColourTheyStandFor)
{
    // One flat colour, so the solid brush expected for the texture is exactly that colour.
    QImage texture(4, 4, QImage::Format_ARGB32);
    texture.fill(QColor(0, 128, 0));
    // A gradient becomes its mean colour, each stretch between stops weighted by its length. With
    // three stops the first half is pure red and the second averages 127.5 red and 127.5 blue: red
    // is (255 + 127.5) / 2 = 191.25, blue 127.5 / 2 = 63.75, hence 191 and 64. A hatched brush
    // keeps its own colour and carries the hatch in the third field.
    const struct
    {
        const char *name;
        QBrush brush;
        BrushDef expected;
    } rows[] = {
        { "no brush", QBrush(), kNullBrush },
        { "transparent", QBrush(QColor(255, 0, 0, 0)), kNullBrush },
        { "solid", QBrush(Qt::red), { wmf::BS_SOLID, wmfColor(255, 0, 0), 0 } },
        { "hatched",
          QBrush(Qt::blue, Qt::CrossPattern),
          { wmf::BS_HATCHED, wmfColor(0, 0, 255), wmf::HS_CROSS } },
        { "a plain gradient",
          gradient({ { 0, Qt::white }, { 1, Qt::white } }),
          { wmf::BS_SOLID, wmfColor(255, 255, 255), 0 } },
        { "black to white",
          gradient({ { 0, Qt::black }, { 1, Qt::white } }),
          { wmf::BS_SOLID, wmfColor(128, 128, 128), 0 } },
        { "three stops",
          gradient({ { 0, Qt::red }, { 0.5, Qt::red }, { 1, Qt::blue } }),
          { wmf::BS_SOLID, wmfColor(191, 0, 64), 0 } },
        { "a texture", QBrush(texture), { wmf::BS_SOLID, wmfColor(0, 128, 0), 0 } },
    };
    for (const auto &row : rows)
        EXPECT_EQ(brushDef(row.brush), row.expected) << row.name;
}

// A reader that picks a face by its family must find a face of the same kind.
TEST(WmfObjects, FamilyBitsMatchTheFace)
{
    const struct
    {
        const char *face;
        int expected;
    } rows[] = {
        { "Liberation Serif", wmf::VARIABLE_PITCH | wmf::FF_ROMAN },
        { "DejaVu Serif", wmf::VARIABLE_PITCH | wmf::FF_ROMAN },
        { "Liberation Sans", wmf::VARIABLE_PITCH | wmf::FF_SWISS },
        { "DejaVu Sans", wmf::VARIABLE_PITCH | wmf::FF_SWISS },
        { "Liberation Mono", wmf::FIXED_PITCH | wmf::FF_MODERN },
        { "DejaVu Sans Mono", wmf::FIXED_PITCH | wmf::FF_MODERN },
    };
    for (const auto &row : rows) {
        const QFont font = pixelFont(QString::fromLatin1(row.face), 13);
        // If the face is missing, Qt substitutes another and the family bits below would describe
        // that one. This check comes first so that the failure names the cause.
        EXPECT_EQ(fontDef(font, {}, 96).face, row.face) << "not installed: " << row.face;
        EXPECT_EQ(pitchAndFamily(font), row.expected) << row.face;
    }
}

TEST(WmfObjects, FontsInDevicePixelsTurnedAsDrawn)
{
    QFont bold = pixelFont(QStringLiteral("Liberation Serif"), 13);
    bold.setBold(true);
    QFont italic = pixelFont(QStringLiteral("Liberation Sans"), 11);
    italic.setItalic(true);
    QFont points(QStringLiteral("Liberation Sans"));
    points.setPointSize(10);
    // Heights are negative, which in a metafile font means the character height rather than the
    // cell height. Angles are tenths of a degree counterclockwise, while Qt turns clockwise for
    // positive angles: rotate(-90) gives 900 and rotate(90) gives 2700. Ten points at 96 dpi are
    // 10 * 96 / 72 = 13.3 pixels, hence -13.
    const struct
    {
        const char *name;
        QFont font;
        QTransform transform;
        int height, escapement, weight, italic;
    } rows[] = {
        { "upright", bold, {}, -13, 0, 700, 0 },
        { "at scale 2", bold, scaled(2), -26, 0, 700, 0 },
        { "a quarter up", bold, QTransform().rotate(-90), -13, 900, 700, 0 },
        { "a quarter down", bold, QTransform().rotate(90), -13, 2700, 700, 0 },
        { "upside down", bold, QTransform().rotate(180), -13, 1800, 700, 0 },
        { "italic", italic, {}, -11, 0, 400, 1 },
        { "in points at 96 dpi", points, {}, -13, 0, 400, 0 },
    };
    for (const auto &row : rows) {
        const FontDef def = fontDef(row.font, row.transform, 96);
        EXPECT_EQ(def.font.height, row.height) << row.name;
        EXPECT_EQ(def.font.escapement, row.escapement) << row.name;
        // Orientation has to follow escapement, so that the glyphs turn together with the line of
        // text.
        EXPECT_EQ(def.font.orientation, row.escapement) << row.name;
        EXPECT_EQ(def.font.weight, row.weight) << row.name;
        EXPECT_EQ(def.font.italic, row.italic) << row.name;
        EXPECT_EQ(def.font.underline, 0) << row.name;
        EXPECT_EQ(def.font.charSet, wmf::RUSSIAN_CHARSET) << row.name;
        EXPECT_EQ(def.font.outPrecision, wmf::OUT_TT_PRECIS) << row.name;
    }
}

// Which records a sequence of uses writes: objects made once and selected on change,
// attributes set on change, and everything again after forget().
TEST(WmfObjects, DeviceContextWritesOnlyChanges)
{
    const PenDef blue { wmf::PS_SOLID, 1, wmfColor(0, 0, 255) };
    const PenDef grey { wmf::PS_SOLID, 1, wmfColor(128, 128, 128) };
    const BrushDef red { wmf::BS_SOLID, wmfColor(255, 0, 0), 0 };
    FontDef serif;
    serif.face = "Liberation Serif";
    serif.font.height = -13;
    // Sets all four attributes, some of them to 0. On a fresh context each must still be written:
    // having no known value is not the same as knowing it to be 0.
    auto textState = [](WmfDeviceContext &dc) {
        dc.useTextAlign(wmf::TA_BASELINE);
        dc.useBkMode(wmf::TRANSPARENT);
        dc.useTextColor(0);
        dc.useFillMode(wmf::ALTERNATE);
    };
    using F = std::vector<std::uint16_t>;
    const struct
    {
        const char *name;
        std::function<void(WmfDeviceContext &)> use;
        F expected;
    } rows[] = {
        { "a pen twice",
          [&](WmfDeviceContext &dc) {
              dc.usePen(blue);
              dc.usePen(blue);
          },
          { wmf::CREATEPENINDIRECT, wmf::SELECTOBJECT } },
        { "back to a pen made before",
          [&](WmfDeviceContext &dc) {
              dc.usePen(blue);
              dc.usePen(grey);
              // The blue pen still exists, so returning to it costs a selection and no second
              // creation.
              dc.usePen(blue);
          },
          { wmf::CREATEPENINDIRECT, wmf::SELECTOBJECT, wmf::CREATEPENINDIRECT, wmf::SELECTOBJECT,
            wmf::SELECTOBJECT } },
        { "kinds apart",
          [&](WmfDeviceContext &dc) {
              dc.usePen(blue);
              dc.useBrush(red);
              dc.useFont(serif);
              // Pen, brush and font are selected independently. The brush and font in between
              // leave the pen in force, so this call writes nothing.
              dc.usePen(blue);
          },
          { wmf::CREATEPENINDIRECT, wmf::SELECTOBJECT, wmf::CREATEBRUSHINDIRECT, wmf::SELECTOBJECT,
            wmf::CREATEFONTINDIRECT, wmf::SELECTOBJECT } },
        { "selected again after forget",
          [&](WmfDeviceContext &dc) {
              dc.usePen(blue);
              // forget() drops what is known to be selected but keeps the objects, so the next use
              // selects the pen without creating it again.
              dc.forget();
              dc.usePen(blue);
          },
          { wmf::CREATEPENINDIRECT, wmf::SELECTOBJECT, wmf::SELECTOBJECT } },
        { "attributes on change",
          [&](WmfDeviceContext &dc) {
              textState(dc);
              textState(dc);
              // Only the two attributes whose values differ from textState are written again.
              dc.useTextColor(1);
              dc.useFillMode(wmf::WINDING);
          },
          { wmf::SETTEXTALIGN, wmf::SETBKMODE, wmf::SETTEXTCOLOR, wmf::SETPOLYFILLMODE,
            wmf::SETTEXTCOLOR, wmf::SETPOLYFILLMODE } },
        { "attributes again after forget",
          [&](WmfDeviceContext &dc) {
              textState(dc);
              dc.forget();
              textState(dc);
          },
          { wmf::SETTEXTALIGN, wmf::SETBKMODE, wmf::SETTEXTCOLOR, wmf::SETPOLYFILLMODE,
            wmf::SETTEXTALIGN, wmf::SETBKMODE, wmf::SETTEXTCOLOR, wmf::SETPOLYFILLMODE } },
        { "every object deleted at the end, once deselected",
          [&](WmfDeviceContext &dc) {
              // The deletions are not in the expected list; the loop below counts them for each
              // row.
              dc.usePen(blue);
              dc.useBrush(red);
          },
          { wmf::CREATEPENINDIRECT, wmf::SELECTOBJECT, wmf::CREATEBRUSHINDIRECT,
            wmf::SELECTOBJECT } },
    };
    for (const auto &row : rows) {
        // As the engine does: a saved base state, restored at the end before the objects go.
        WmfWriter writer;
        WmfDeviceContext dc(writer);
        writer.saveDC();
        row.use(dc);
        // Goes back to the state saved last, in which none of the objects made by the row is
        // selected, so they can be deleted.
        writer.restoreDC(-1);
        // The restore changed the selection behind the context's back; what it remembers has to go
        // before the objects do.
        dc.forget();
        dc.deleteAll();
        const std::vector<std::uint8_t> bytes = writer.finish({ 0, 0, 10, 10, 96 });
        const wmftest::File file = wmftest::read(
                QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
        F functions;
        int deleted = 0;
        // The save, the restore and the end record are the same in each row and are left out, so
        // the rows list only what the uses themselves wrote.
        for (const wmftest::Record &r : file.records) {
            if (r.function == wmf::DELETEOBJECT)
                ++deleted;
            else if (r.function != wmf::EOF_RECORD && r.function != wmf::SAVEDC
                     && r.function != wmf::RESTOREDC)
                functions.push_back(r.function);
        }
        EXPECT_EQ(functions, row.expected) << row.name;
        // Equal counts mean that each object made was deleted: 1 and 1 for a pen used twice, 0 and
        // 0 for a row that only sets attributes.
        EXPECT_EQ(deleted, file.peakObjects) << row.name;
        // The message is built only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(file.errors.empty()) << row.name << ": " << file.errors.front();
    }
}

// A few objects of a kind stay for reuse; the one least recently used makes room.
TEST(WmfObjects, DeviceContextDeletesTheLeastRecentlyUsed)
{
    WmfWriter writer;
    WmfDeviceContext dc(writer);
    std::vector<PenDef> pens;
    // One pen more than the context keeps, each with its own red value so that no two count as the
    // same pen.
    for (int i = 0; i <= int(WmfDeviceContext::kCachedPens); ++i)
        pens.push_back({ wmf::PS_SOLID, 1, wmfColor(i, 0, 0) });
    // Fills the cache exactly, with pen i going into object slot i.
    for (std::size_t i = 0; i < WmfDeviceContext::kCachedPens; ++i)
        dc.usePen(pens[i]);
    dc.usePen(pens[0]); // the first is used again: the second is now the oldest
    EXPECT_EQ(writer.liveObjects(), int(WmfDeviceContext::kCachedPens));
    // A new pen with the cache full: one is deleted to make room, so the live count stays where it
    // was.
    dc.usePen(pens.back());
    EXPECT_EQ(writer.liveObjects(), int(WmfDeviceContext::kCachedPens));
    // There is no deleteAll() before this, so the only deletion in the file is the one made to
    // free room.
    const std::vector<std::uint8_t> bytes = writer.finish({ 0, 0, 10, 10, 96 });
    const wmftest::File file = wmftest::read(
            QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    ASSERT_TRUE(file.errors.empty()) << file.errors.front();
    // Collects the slot number of each deletion. Dropping the oldest created pen instead of the
    // least recently used would give 0 here.
    std::vector<int> deleted;
    for (const wmftest::Record &r : file.records)
        if (r.function == wmf::DELETEOBJECT)
            deleted.push_back(r.params[0]);
    EXPECT_EQ(deleted, std::vector<int>({ 1 })); // the second pen's slot
}

int main(int argc, char **argv)
{
    // Lets the tests run without a display, yet leaves a platform chosen by the caller alone. It
    // has to come before the application object, which loads the platform plugin as it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts can be resolved only while a QGuiApplication exists, so it must outlive the test run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
