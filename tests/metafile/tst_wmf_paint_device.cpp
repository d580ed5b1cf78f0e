// SPDX-License-Identifier: GPL-3.0-or-later
// QPainter on the metafile device: which calls arrive, and the records they become.

#include "chart_size.h"
#include "wmf_paint_device.h"
#include "wmf_reader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace vizozeda;

namespace {

// Goes into the file header as it is, whatever the size of the device; the tests with larger
// surfaces use it too.
const PlaceableHeader kBox { 0, 0, 564, 245, 96 };
// COLORREF keeps red in the lowest byte and blue in the third, the reverse of the usual RGB
// notation.
constexpr std::uint32_t kBlue = 0xFF0000; // COLORREF of pure blue

// One painting seen from three sides: the calls QPainter made, the bytes of the file, and the
// records parsed back from those bytes.
struct Recorded
{
    WmfPaintCalls calls;
    QByteArray bytes;
    wmftest::File file;
};

// Runs paint on a new device and reads the result back. Parse errors are kept in file.errors for
// the test to check, not reported here.
Recorded record(const std::function<void(QPainter &)> &paint,
                QSize size = testsupport::kChartClientSize)
{
    WmfPaintDevice device(size);
    {
        // The painter has to end before the metafile is asked for: while it is active,
        // placeableMetafile() returns nothing.
        QPainter painter(&device);
        paint(painter);
    }
    Recorded r;
    r.calls = device.calls();
    // The device hands its metafile out once, so the bytes are kept and parsed from the copy.
    r.bytes = device.placeableMetafile(kBox);
    r.file = wmftest::read(r.bytes);
    return r;
}

// The pointers lead into f.drawings, in file order, so f must outlive the result and stay
// unchanged.
std::vector<const wmftest::Drawing *> drawings(const wmftest::File &f, std::uint16_t function)
{
    std::vector<const wmftest::Drawing *> out;
    for (const auto &d : f.drawings) {
        if (d.function == function)
            out.push_back(&d);
    }
    return out;
}

// Counts raw records, so those that draw nothing, such as object creation and SaveDC, can be
// counted as well.
int countRecords(const wmftest::File &f, std::uint16_t function)
{
    int n = 0;
    for (const auto &r : f.records)
        n += r.function == function;
    return n;
}

const char *firstError(const wmftest::File &f)
{
    return f.errors.empty() ? "" : f.errors.front().c_str();
}

// Joins the text records in file order, with nothing between them, because one string may be
// spread over several records.
QString allText(const wmftest::File &f)
{
    QString s;
    for (const auto *d : drawings(f, wmf::EXTTEXTOUT))
        s += QString::fromStdString(d->text);
    return s;
}

// A size in pixels, not points, keeps the font's height independent of the device's resolution.
QFont serif(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The shoelace formula: cross products of neighbouring corners, with the last joined to the first,
// halved. A square of 10 by 10 gives 0 + 100 + 100 + 0 = 200, so 100. The absolute value makes the
// direction of the outline irrelevant.
double area(const std::vector<wmftest::Point> &p)
{
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto &u = p[i], &v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return std::abs(a) / 2;
}

} // namespace

// Paints small scenes with QPainter on the metafile device and checks the file that comes out.
// Most tests go through record(), which paints, fetches the bytes and parses them, and then pick
// records with drawings() or countRecords(). No state passes between tests: each has its own
// device, and a device serves for one painting only.
class TestWmfPaintDevice : public QObject
{
    Q_OBJECT

private slots:
    void metricsAreThePicturesSurface();
    void everyCallArrivesAsAPrimitive();
    void fileLayoutAndMapping();
    void rectanglesCoverWhatQtCovers();
    void textInCodePage1251WithTheRussianCharset();
    void everyTextPutsItsStateInForce();
    void underlineIsDrawnOnce();
    void quarterTurnTextUsesTheEscapement();
    void objectsOnlyOnChange();
    void geometryIsCutAtThePicturesEdge();
    void longPolylinesAreSplit();
    void largePolygonsAreFilledInPieces();
    void clipsFollowThePainter();
    void goldenDump();
};

void TestWmfPaintDevice::metricsAreThePicturesSurface()
{
    WmfPaintDevice device(QSize(565, 246));
    QCOMPARE(device.width(), 565);
    QCOMPARE(device.height(), 246);
    QCOMPARE(device.logicalDpiX(), 96);
    QCOMPARE(device.physicalDpiY(), 96);
    // 565 pixels at 96 dpi are 565 * 25.4 / 96 = 149.49 mm, given as 149.
    QCOMPARE(device.widthMM(), 149);
    // Qt reserves this range for engines from outside, so the engine is not taken for one of Qt's
    // own.
    QVERIFY(device.paintEngine()->type() >= QPaintEngine::User);
    QVERIFY(device.paintEngine()->type() <= QPaintEngine::MaxUser);
}

// Anything the engine left undeclared QPainter would emulate, at times as a raster image.
void TestWmfPaintDevice::everyCallArrivesAsAPrimitive()
{
    // Gradients, opacity, texture and pattern brushes, antialiasing and a perspective are the
    // features QPainter would emulate if the engine did not claim them.
    const Recorded r = record([](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 246);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, Qt::gray);
        p.fillRect(testsupport::kChartClient, g);
        p.setOpacity(0.5);
        p.setPen(QPen(QBrush(g), 3));
        p.drawRect(10, 10, 100, 50);
        p.drawLine(0, 0, 50, 50);
        const QPointF line[] = { { 1, 1 }, { 20, 5 }, { 40, 1 } };
        p.drawPolyline(line, 3);
        p.setBrush(QColor(255, 0, 0, 128));
        p.drawPolygon(line, 3);
        p.drawEllipse(QRectF(100, 100, 30, 20));
        p.drawRoundedRect(QRectF(200, 100, 40, 30), 5, 5);
        QRadialGradient radial(QPointF(300, 50), 20);
        radial.setColorAt(0, Qt::yellow);
        radial.setColorAt(1, Qt::red);
        p.setBrush(radial);
        p.drawEllipse(QPointF(300, 50), 20, 20);
        QImage texture(4, 4, QImage::Format_ARGB32);
        texture.fill(QColor(0, 128, 0, 200));
        p.setBrush(QBrush(texture));
        p.drawRect(QRectF(350, 20, 30, 30));
        p.setBrush(Qt::Dense4Pattern);
        p.drawPolygon(line, 3);
        QTransform perspective;
        // The entry 0.001 makes the divisor depend on x: at x = 400 it is 1.4, so the corner (400,
        // 100) lands near (286, 71) and the rectangle is no longer one.
        perspective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
        p.setTransform(perspective);
        p.drawRect(QRectF(400, 100, 50, 50));
        p.resetTransform();
        p.setPen(QPen(Qt::black, 0));
        p.drawPoint(300, 200);
        p.setFont(serif(13));
        p.drawText(QPointF(50, 200), QStringLiteral("Ось X"));
        p.rotate(-90);
        p.drawText(QPointF(-150, 20), QStringLiteral("Ось Y "));
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    QCOMPARE(r.calls.images, 0);
    // Lower bounds, since QPainter chooses in which form it passes on a shape; what counts is that
    // each kind of primitive arrives.
    QVERIFY(r.calls.rects >= 2);
    QVERIFY(r.calls.lines >= 1);
    QVERIFY(r.calls.polylines >= 1);
    QVERIFY(r.calls.polygons >= 1);
    QVERIFY(r.calls.paths >= 2);
    QVERIFY(r.calls.points >= 1);
    QVERIFY(r.calls.texts >= 2);
    // The calls must also leave records behind, not just be counted.
    for (std::uint16_t f : { wmf::POLYLINE, wmf::POLYGON, wmf::SETPIXEL, wmf::EXTTEXTOUT })
        QVERIFY2(countRecords(r.file, f) > 0, wmftest::functionName(f));
}

void TestWmfPaintDevice::fileLayoutAndMapping()
{
    // Even an empty painting yields a complete file, with the mapping at its start and the end
    // record.
    const Recorded r = record([](QPainter &) {});
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    // The placeable key 0x9AC6CDD7, lowest byte first.
    QCOMPARE(r.bytes.left(4), QByteArray("\xD7\xCD\xC6\x9A"));
    QCOMPARE(r.file.box[2], 564);
    QCOMPARE(r.file.box[3], 245);
    QCOMPARE(r.file.unitsPerInch, 96);
    // Guards the indexed checks that follow.
    QVERIFY(r.file.records.size() >= 4);
    QCOMPARE(r.file.records[0].function, wmf::SETMAPMODE);
    QCOMPARE(r.file.records[0].params, std::vector<std::uint16_t>({ 8 }));
    QCOMPARE(r.file.records[1].function, wmf::SETWINDOWORG);
    QCOMPARE(r.file.records[1].params, std::vector<std::uint16_t>({ 0, 0 }));
    QCOMPARE(r.file.records[2].function, wmf::SETWINDOWEXT);
    QCOMPARE(r.file.records[2].params, std::vector<std::uint16_t>({ 246, 565 }));
    QCOMPARE(r.file.records.back().function, wmf::EOF_RECORD);

    WmfPaintDevice device(QSize(10, 10));
    QPainter painter(&device);
    QVERIFY(device.placeableMetafile(kBox).isEmpty()); // still painting
    painter.end();
    QVERIFY(!device.placeableMetafile(kBox).isEmpty());
    QVERIFY(device.placeableMetafile(kBox).isEmpty()); // spent
    // Must come before the call that warns. The test also fails if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!painter.begin(&device)); // one painting per device
}

// Rectangles become polygons on their edges, which GDI, LibreOffice and Inkscape fill as Qt
// does: without a pen the pixels inside the edges, with one the outline on them as well.
void TestWmfPaintDevice::rectanglesCoverWhatQtCovers()
{
    const Recorded r = record([](QPainter &p) {
        p.fillRect(testsupport::kChartClient, Qt::white);
        // The edges lie at 45 and 46, and at 29 and 29 + 173 = 202: one pixel wide, 173 high.
        p.fillRect(QRect(45, 29, 1, 173), Qt::gray); // a grid line: one pixel wide
        p.setPen(Qt::black);
        p.drawRect(QRect(10, 10, 20, 5)); // Qt's outline spans 10..30 by 10..15
        p.translate(100, 50);
        p.scale(2, 2);
        // Scaled by 2 and moved by (100, 50), the ten units reach 100 + 20 = 120 and 50 + 20 = 70.
        p.fillRect(QRectF(0, 0, 10, 10), Qt::red); // pixels 100..119 by 50..69
        p.fillRect(QRectF(0, 0, 10, 0), Qt::red); // covers nothing
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    QCOMPARE(countRecords(r.file, wmf::RECTANGLE), 0);
    const auto polygons = drawings(r.file, wmf::POLYGON);
    // Five rectangles are painted, but the one of height 0 leaves no polygon.
    QCOMPARE(polygons.size(), std::size_t(4));
    using P = std::vector<wmftest::Point>;
    QCOMPARE(polygons[0]->points, (P { { 0, 0 }, { 565, 0 }, { 565, 246 }, { 0, 246 } }));
    QCOMPARE(polygons[0]->pen.style, int(wmf::PS_NULL));
    QCOMPARE(polygons[1]->points, (P { { 45, 29 }, { 46, 29 }, { 46, 202 }, { 45, 202 } }));
    QCOMPARE(polygons[2]->points, (P { { 10, 10 }, { 30, 10 }, { 30, 15 }, { 10, 15 } }));
    QCOMPARE(polygons[2]->pen.style, int(wmf::PS_SOLID));
    QCOMPARE(polygons[2]->pen.width, 1);
    QCOMPARE(polygons[3]->points, (P { { 100, 50 }, { 120, 50 }, { 120, 70 }, { 100, 70 } }));
    QCOMPARE(polygons[3]->brush.color, wmfColor(255, 0, 0));
    QCOMPARE(polygons[3]->pen.style, int(wmf::PS_NULL));
}

void TestWmfPaintDevice::textInCodePage1251WithTheRussianCharset()
{
    const QString title = QStringLiteral("К в а д р а т н о е   у р а в н е н и е");
    const Recorded r = record([&](QPainter &p) {
        p.setPen(QColor(128, 0, 128));
        p.setFont(serif(13, true));
        p.drawText(QPointF(100, 30), title);
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    QCOMPARE(allText(r.file), title);
    const auto texts = drawings(r.file, wmf::EXTTEXTOUT);
    QCOMPARE(texts.front()->points[0], (wmftest::Point { 100, 30 }));
    for (const auto *t : texts) {
        QCOMPARE(t->font.charSet, 204);
        QCOMPARE(t->font.pitchAndFamily, wmf::VARIABLE_PITCH | wmf::FF_ROMAN); // a serif face
        // In a Windows font record a negative height means the height of the characters, without
        // the internal leading.
        QCOMPARE(t->font.height, -13);
        QCOMPARE(t->font.weight, 700);
        QCOMPARE(t->font.escapement, 0);
        QCOMPARE(t->textColor, wmfColor(128, 0, 128));
        // One advance per character. The text is UTF-8, where a Cyrillic letter takes two bytes,
        // so it is counted after conversion to QString.
        QCOMPARE(t->dx.size(),
                 t->text.empty() ? 0 : std::size_t(QString::fromStdString(t->text).size()));
    }
    // The advances add up to Qt's width of the text.
    int width = 0;
    for (const auto *t : texts)
        for (int d : t->dx)
            width += d;
    const QFontMetricsF metrics(serif(13, true));
    // Advances are whole pixels while Qt's width is a fraction; the check allows one pixel of
    // rounding for each record.
    QVERIFY(std::abs(width - metrics.horizontalAdvance(title)) <= texts.size());
}

// libwmf keeps nothing over a SaveDC or RestoreDC: each text sets its alignment, background
// mode and colour after the last of them, which every clip change brings.
void TestWmfPaintDevice::everyTextPutsItsStateInForce()
{
    const Recorded r = record([](QPainter &p) {
        p.setFont(serif(13));
        p.setPen(Qt::black);
        p.drawText(QPointF(10, 20), QStringLiteral("4"));
        // The clip changes fall between texts of the same font and colour, where a writer that
        // only notes differences would leave the state out.
        p.setClipRect(QRect(0, 0, 200, 100));
        p.drawText(QPointF(10, 40), QStringLiteral("2"));
        p.fillRect(QRect(0, 0, 5, 5), Qt::red);
        p.setClipRect(QRect(0, 0, 300, 100));
        // The colour changes here without a clip change before the next text, and back again after
        // it.
        p.setPen(Qt::blue);
        p.drawText(QPointF(10, 60), QStringLiteral("0"));
        p.setPen(Qt::black);
        p.drawText(QPointF(10, 80), QStringLiteral("-2"));
        p.setClipping(false);
        p.drawText(QPointF(10, 100), QStringLiteral("-4"));
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    const auto texts = drawings(r.file, wmf::EXTTEXTOUT);
    QCOMPARE(texts.size(), std::size_t(5));
    QCOMPARE(countRecords(r.file, wmf::RESTOREDC), 4); // three clip changes and the end
    for (const auto *t : texts) {
        // The local state is checked apart from the one in force: the latter could look right even
        // if the settings came before the last save or restore.
        QCOMPARE(t->local.textAlign, int(wmf::TA_BASELINE));
        QCOMPARE(t->local.bkMode, int(wmf::TRANSPARENT));
        QCOMPARE(t->local.textColor, std::int64_t(t->textColor));
    }
    QCOMPARE(texts[2]->textColor, kBlue);
    QCOMPARE(texts[3]->textColor, 0u);
    // Before the first SaveDC only the mapping.
    QCOMPARE(r.file.records[3].function, wmf::SAVEDC);
}

// QPainter draws an underline as a line of its own: the font must not underline again.
void TestWmfPaintDevice::underlineIsDrawnOnce()
{
    const Recorded r = record([](QPainter &p) {
        QFont font = serif(13);
        font.setUnderline(true);
        p.setFont(font);
        p.drawText(QPointF(20, 20), QStringLiteral("Ось"));
    });
    const auto texts = drawings(r.file, wmf::EXTTEXTOUT);
    QCOMPARE(texts.size(), std::size_t(1));
    for (const auto &rec : r.file.records) {
        // The sixth word holds italic in its low byte and underline in its high byte, after
        // height, width, escapement, orientation and weight.
        if (rec.function == wmf::CREATEFONTINDIRECT)
            QCOMPARE(rec.params[5] >> 8, 0); // the underline byte
    }
    // The line may arrive as a polyline or as a rectangle; one of the two, once, is right.
    QCOMPARE(drawings(r.file, wmf::POLYLINE).size() + drawings(r.file, wmf::RECTANGLE).size(),
             std::size_t(1));
}

// Turned text goes one character to a record, each at its place up the baseline: libwmf
// misplaces a turned text's own spacing.
void TestWmfPaintDevice::quarterTurnTextUsesTheEscapement()
{
    const QString letters = QStringLiteral("Ось Y ");
    const Recorded r = record([&](QPainter &p) {
        p.setFont(serif(13, true));
        // Moving first and turning second puts the start of the baseline at (20, 200), from where
        // it runs straight up.
        p.translate(20, 200);
        p.rotate(-90); // reads from bottom to top
        p.drawText(QPointF(0, 0), letters);
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    // Blanks leave no record of their own, so six characters give four.
    QCOMPARE(allText(r.file), QStringLiteral("ОсьY"));
    const auto texts = drawings(r.file, wmf::EXTTEXTOUT);
    QCOMPARE(texts.size(), std::size_t(4));
    const QFontMetricsF metrics(serif(13, true));
    std::size_t k = 0;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        if (letters[i] == QLatin1Char(' '))
            continue;
        // k counts records and i characters, so a skipped blank still moves the next letter on.
        const auto *t = texts[k++];
        // Tenths of a degree, counted counter-clockwise: 900 is a quarter turn to the left.
        QCOMPARE(t->font.escapement, 900);
        QCOMPARE(t->font.orientation, 900);
        QCOMPARE(t->points[0].x, 20);
        // Each letter sits above the start by the width of all the text before it. The first has
        // nothing before it and stays at y = 200.
        QCOMPARE(t->points[0].y,
                 200 - int(std::lround(metrics.horizontalAdvance(letters.left(i)))));
    }
}

void TestWmfPaintDevice::objectsOnlyOnChange()
{
    const Recorded r = record([](QPainter &p) {
        const QPen blue(Qt::blue, 1), grey(Qt::gray, 1);
        p.setBrush(Qt::blue);
        for (int i = 0; i < 10; ++i) {
            // Grey and blue alternate, so each round needs the other pen, while the brush never
            // changes.
            p.setPen(i % 2 ? blue : grey);
            p.drawRect(QRect(10 * i, 10, 4, 4));
            p.drawRect(QRect(10 * i, 10, 4, 4)); // the same square again: no record
        }
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    QCOMPARE(countRecords(r.file, wmf::CREATEPENINDIRECT), 2);
    QCOMPARE(countRecords(r.file, wmf::CREATEBRUSHINDIRECT), 1);
    QCOMPARE(countRecords(r.file, wmf::POLYGON), 10);
    // The brush is selected once and a pen in each of the ten rounds: existing pens are selected
    // again, not created anew.
    QCOMPARE(countRecords(r.file, wmf::SELECTOBJECT), 1 + 10);
    QCOMPARE(r.file.numberOfObjects, 3);
    // Every object is deleted before the end.
    QCOMPARE(countRecords(r.file, wmf::DELETEOBJECT), 3);
}

// What lies beyond the picture is cut off at its edge, along the course it had: readers that
// fit the drawing's own extent (libwmf) would shrink the whole picture to take it in.
void TestWmfPaintDevice::geometryIsCutAtThePicturesEdge()
{
    const double inf = std::numeric_limits<double>::infinity();
    const Recorded r = record([&](QPainter &p) {
        p.setPen(Qt::blue);
        // 1e9 and 1e12 do not fit the 16-bit coordinates of a metafile, so the cut must come
        // before the conversion.
        const QPointF points[] = { { 10, 10 },   { 10, 1e9 }, { 1e12, 100 }, { 200, 100 },
                                   { 300, inf }, { 300, 50 }, { 400, 60 },   { 700, 120 } };
        p.drawPolyline(points, 8);
        // The long side falls by 1 for every 10 to the right. It crosses x = 0 at y = 100 and x =
        // 565 at 43.5, rounded to 44, which turns the triangle into four corners.
        const QPointF tri[] = { { -100, 0 }, { 1000, 0 }, { -100, 110 } };
        p.setBrush(Qt::red);
        p.drawPolygon(tri, 3);
        p.fillRect(QRect(500, 200, 100, 100), Qt::green);
        p.fillRect(QRect(600, 10, 10, 10), Qt::green); // wholly beyond
        p.drawPoint(QPointF(-3, 5));
        p.drawPoint(QPointF(3, 5));
        p.setFont(serif(13));
        // Text is kept or dropped as a whole: this one starts inside and stays, the next ends
        // before x = 0 and goes.
        p.drawText(QPointF(560, 100), QStringLiteral("2")); // partly inside
        p.drawText(QPointF(-40, 100), QStringLiteral("-4")); // wholly beyond
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    // Both limits are included because these are edges, not pixels: 565 is the right edge of the
    // last pixel column, 564.
    for (const auto &d : r.file.drawings)
        for (const auto &pt : d.points)
            QVERIFY2(pt.x >= 0 && pt.x <= 565 && pt.y >= 0 && pt.y <= 246,
                     qPrintable(QStringLiteral("%1,%2").arg(pt.x).arg(pt.y)));
    using P = std::vector<wmftest::Point>;
    // Straight down from (10, 10) to the bottom edge; back from the right edge along y = 100;
    // on past the point that is not finite, and out through the right edge on its slope.
    const auto lines = drawings(r.file, wmf::POLYLINE);
    QCOMPARE(lines.size(), std::size_t(3));
    QCOMPARE(lines[0]->points, (P { { 10, 10 }, { 10, 246 } }));
    QCOMPARE(lines[1]->points, (P { { 565, 100 }, { 200, 100 } }));
    // From (400, 60) to (700, 120) the line falls by 0.2 per pixel, so at x = 565 it is at 60 +
    // 165 * 0.2 = 93.
    QCOMPARE(lines[2]->points, (P { { 300, 50 }, { 400, 60 }, { 565, 93 } }));
    const auto polygons = drawings(r.file, wmf::POLYGON);
    QCOMPARE(polygons.size(), std::size_t(2));
    QCOMPARE(polygons[0]->points, (P { { 0, 0 }, { 565, 0 }, { 565, 44 }, { 0, 100 } }));
    QCOMPARE(polygons[1]->points, (P { { 500, 200 }, { 565, 200 }, { 565, 246 }, { 500, 246 } }));
    QCOMPARE(drawings(r.file, wmf::SETPIXEL).size(), std::size_t(1));
    QCOMPARE(allText(r.file), QStringLiteral("2"));
}

void TestWmfPaintDevice::longPolylinesAreSplit()
{
    QPolygonF zigzag;
    for (int i = 0; i < 100000; ++i)
        zigzag.append(QPointF(i * 0.1, i % 2 ? 0 : 100)); // no two in line
    const Recorded r = record(
            [&](QPainter &p) {
                p.setPen(Qt::blue);
                p.drawPolyline(zigzag);
            },
            QSize(10001, 101));
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    const auto lines = drawings(r.file, wmf::POLYLINE);
    // Each run after the first repeats a point and adds 32766 new ones: three runs reach 98299
    // points, so a fourth is needed.
    QCOMPARE(lines.size(), std::size_t(4)); // 100000 points in runs of at most 32767
    std::size_t total = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        QVERIFY(lines[k]->points.size() <= 32767);
        total += lines[k]->points.size();
        // A run starts where the one before it ended, or the line would show a gap.
        if (k > 0)
            QCOMPARE(lines[k]->points.front(), lines[k - 1]->points.back());
    }
    // The three joints are counted twice.
    QCOMPARE(total, std::size_t(100000 + 3));
}

void TestWmfPaintDevice::largePolygonsAreFilledInPieces()
{
    // A square wave of 64000 corners closed below: 32000 x 10 teeth over a 32000 x 100 base.
    QPolygonF wave;
    // 16000 teeth, each one wide and one apart, with four corners: together with the three of the
    // base far more than one record may hold.
    for (int x = 0; x < 32000; x += 2) {
        wave << QPointF(x, 10) << QPointF(x, 0) << QPointF(x + 1, 0) << QPointF(x + 1, 10);
    }
    wave << QPointF(32000, 10) << QPointF(32000, 110) << QPointF(0, 110);
    // 3200000 for the base and 160000 for the teeth, 3360000 in all. The check below allows a
    // thousandth of that, 3360, for rounding at the cuts.
    const double expected = 32000.0 * 100 + 16000.0 * 10;
    const Recorded r = record(
            [&](QPainter &p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::blue);
                p.drawPolygon(wave);
            },
            QSize(32001, 111));
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    const auto pieces = drawings(r.file, wmf::POLYGON);
    QVERIFY(pieces.size() >= 2);
    double sum = 0;
    for (const auto *piece : pieces) {
        QVERIFY(piece->points.size() <= 32767);
        QCOMPARE(piece->brush.color, kBlue);
        // Overlapping pieces would make the sum too large, and gaps too small.
        sum += area(piece->points);
    }
    QVERIFY2(std::abs(sum - expected) < expected * 1e-3, qPrintable(QString::number(sum)));
}

void TestWmfPaintDevice::clipsFollowThePainter()
{
    const Recorded r = record([](QPainter &p) {
        p.translate(10, 20);
        p.setClipRect(QRect(0, 0, 100, 50));
        p.fillRect(QRect(0, 0, 5, 5), Qt::red);
        p.resetTransform();
        // A square with a hole, which the file expresses as its bounding rectangle with the hole
        // excluded.
        p.setClipRegion(QRegion(0, 0, 100, 100).subtracted(QRegion(40, 40, 20, 20)));
        p.fillRect(QRect(0, 0, 5, 5), Qt::red);
        p.setClipping(false);
        p.fillRect(QRect(0, 0, 5, 5), Qt::green);
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    // Only records that change the clip are kept, in file order, so their sequence can be compared
    // as a whole.
    std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> clips;
    for (const auto &rec : r.file.records) {
        if (rec.function == wmf::INTERSECTCLIPRECT || rec.function == wmf::EXCLUDECLIPRECT
            || rec.function == wmf::RESTOREDC)
            clips.emplace_back(rec.function, rec.params);
    }
    using V = std::vector<std::uint16_t>;
    // Bottom, right, top, left: the first clip spans 10 to 110 and 20 to 70 after the translation.
    // Clip records can only narrow the region, so a restore precedes each new clip; 0xFFFF is -1,
    // the state saved last.
    const std::vector<std::pair<std::uint16_t, V>> expected = {
        { wmf::INTERSECTCLIPRECT, V { 70, 110, 20, 10 } },
        { wmf::RESTOREDC, V { 0xFFFF } },
        { wmf::INTERSECTCLIPRECT, V { 100, 100, 0, 0 } },
        { wmf::EXCLUDECLIPRECT, V { 60, 60, 40, 40 } },
        { wmf::RESTOREDC, V { 0xFFFF } },
        { wmf::RESTOREDC, V { 0xFFFF } }, // at the end, before the objects go
    };
    QCOMPARE(clips, expected);
    const auto rects = drawings(r.file, wmf::POLYGON);
    QCOMPARE(rects.size(), std::size_t(3));
    QCOMPARE(rects[0]->clipDepth, 1);
    // Painted after clipping was switched off, this one shows that drawing goes on after the
    // restore.
    QCOMPARE(rects[2]->brush.color, wmfColor(0, 255, 0));
}

// A fixed scene against its committed dump, so a change names the record it touches.
// VIZOZEDA_UPDATE_GOLDEN=1 rewrites the dump.
void TestWmfPaintDevice::goldenDump()
{
    const Recorded r = record([](QPainter &p) {
        p.setClipRect(QRect(0, 0, 565, 246));
        p.fillRect(QRect(0, 0, 565, 246), QColor(192, 192, 192));
        p.fillRect(QRect(6, 6, 553, 234), Qt::white);
        p.setPen(QPen(Qt::gray, 1));
        // Six grid lines, at x = 60, 140 and so on up to 460.
        for (int x = 60; x < 540; x += 80)
            p.drawLine(x, 30, x, 200);
        p.setPen(QPen(Qt::blue, 1));
        const QPointF series[] = {
            { 60, 180 }, { 140, 60 }, { 220, 40 }, { 300, 60 }, { 380, 180 }
        };
        p.drawPolyline(series, 5);
        p.setBrush(Qt::blue);
        // Each mark is a square of 4 by 4 centred on its point, so the first runs from 58 to 62
        // and from 178 to 182.
        for (const QPointF &pt : series)
            p.drawRect(QRectF(pt.x() - 2, pt.y() - 2, 4, 4));
        p.setPen(QColor(128, 0, 128));
        p.setFont(serif(13, true));
        p.drawText(QPointF(200, 20), QStringLiteral("К в а д р а т н о е"));
        p.translate(15, 150);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), QStringLiteral("Ось Y "));
    });
    QVERIFY2(r.file.errors.empty(), firstError(r.file));
    const QByteArray dump = QByteArray::fromStdString(wmftest::dump(r.file));
    const QString path = QStringLiteral(VIZOZEDA_METAFILE_TESTS "/golden/scene.txt");
    // Any whole number other than 0 switches the rewriting on; text that is not a number counts as
    // 0.
    if (qEnvironmentVariableIntValue("VIZOZEDA_UPDATE_GOLDEN")) {
        // The file is closed at the end of this block, so the comparison below reads the new dump
        // complete.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(dump);
    }
    QFile golden(path);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(path));
#ifdef Q_OS_WIN
    // The glyph advances follow the font metrics of Windows' own text engine there.
    const auto withoutAdvances = [](QByteArray text) {
        // Removes the advances from both sides, leaving the order, places and colours of the
        // records to be compared.
        return QString::fromUtf8(text)
                .remove(QRegularExpression(QStringLiteral(" dx[ 0-9-]*")))
                .toUtf8();
    };
    QCOMPARE(withoutAdvances(dump), withoutAdvances(golden.readAll()));
#else
    QCOMPARE(dump, golden.readAll());
#endif
}

// The test class is defined in this source file, so the output of moc has to be included after it.
QTEST_MAIN(TestWmfPaintDevice)
#include "tst_wmf_paint_device.moc"
