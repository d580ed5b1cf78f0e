// SPDX-License-Identifier: GPL-3.0-or-later
// The saved picture in the readers people open it with, against the screen image of the same
// chart: GDI (the format's own reader, played by wmfplay under Wine), LibreOffice (headless, in
// a private profile) and libwmf (wmf2gd for the raster, wmf2svg for where texts go), for the
// default chart, a zoomed one, the full 32-bit range and the default at a scale factor of 2.
// VIZOZEDA_READERS_KEEP=DIR keeps every file made, for looking at.

#include "picture_geometry.h"
#include "wmf_reader.h"

#include "cp1251.h"
#include "wmf_writer.h"

#include <QDir>
#include <QFile>
#include <QPolygonF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace readers;

namespace {

const QStringList kCases { QStringLiteral("default"), QStringLiteral("zoomed"),
                           QStringLiteral("fullrange"), QStringLiteral("scale2") };

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int scaleOf(const QString &name)
{
    return name == QLatin1String("scale2") ? 2 : 1;
}

// Runs a program to its end; the failure, with what it printed, when it does not succeed.
QString run(const QString &program, const QStringList &arguments, const QString &dir,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
            int seconds = 120)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(dir);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return program + QStringLiteral(" did not start");
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        p.waitForFinished();
        return program + QStringLiteral(" took longer than %1 s").arg(seconds);
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2 failed (%3): %4")
                .arg(program, arguments.join(QLatin1Char(' ')))
                .arg(p.exitCode())
                .arg(QString::fromLocal8Bit(p.readAll()).trimmed());
    return {};
}

QString report(const QStringList &differences)
{
    return differences.join(QStringLiteral("\n    "));
}

// A text element of wmf2svg: where libwmf puts one character (its baseline origin).
struct SvgGlyph
{
    QPointF at;
    QByteArray bytes;
    QString fill;
};

std::vector<SvgGlyph> svgGlyphs(const QByteArray &svg)
{
    static const QRegularExpression text(QStringLiteral(
            "<text[^>]*fill:([a-z#0-9]+)[^>]*matrix\\(([-0-9.e ]+)\\)\"\\s*>([^<]*)</text>"));
    std::vector<SvgGlyph> out;
    // libwmf copies the text's bytes as they are, in code page 1251.
    for (const auto &m : text.globalMatch(QString::fromLatin1(svg))) {
        const QStringList matrix = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (matrix.size() != 6)
            continue;
        out.push_back({ QPointF(matrix[4].toDouble(), matrix[5].toDouble()),
                        m.captured(3).toLatin1(), m.captured(1) });
    }
    return out;
}

// Where wmf2svg puts the polygons: the picture's panel, from the edge in.
QRectF svgPolygons(const QByteArray &svg)
{
    static const QRegularExpression polygon(QStringLiteral("<polygon points=\"([^\"]*)\""));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QPolygonF corners;
    for (const auto &m : polygon.globalMatch(QString::fromLatin1(svg))) {
        for (const QString &pair : m.captured(1).split(space, Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(QLatin1Char(','));
            if (xy.size() == 2)
                corners << QPointF(xy[0].toDouble(), xy[1].toDouble());
        }
    }
    return corners.boundingRect();
}

// The same in the file's logical units.
QRectF filePolygons(const wmftest::File &file)
{
    QPolygonF corners;
    for (const wmftest::Drawing &d : file.drawings)
        if (d.function == vizozeda::wmf::POLYGON)
            for (const wmftest::Point &p : d.points)
                corners << QPointF(p.x, p.y);
    return corners.boundingRect();
}

} // namespace

class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gdi_data();
    void gdi();
    void libreOffice_data();
    void libreOffice();
    void libwmf_data();
    void libwmf();

private:
    void cases();
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_temporary;
    QDir m_dir;
    QString m_soffice; // the conversion's failure, empty when it worked
};

void TestReaders::initTestCase()
{
    QVERIFY(m_temporary.isValid());
    const QString keep = qEnvironmentVariable("VIZOZEDA_READERS_KEEP");
    m_dir = QDir(keep.isEmpty() ? m_temporary.path() : keep);
    QVERIFY(m_dir.mkpath(QStringLiteral("scale2")));
    for (const char *tool :
         { VIZOZEDA_WMFPLAY, VIZOZEDA_SOFFICE, VIZOZEDA_WMF2GD, VIZOZEDA_WMF2SVG })
        if (!*tool)
            QFAIL("a reader is missing: scripts/setup.sh installs wine, wine64, "
                  "gcc-mingw-w64-x86-64-posix, libreoffice-draw and libwmf-bin");

    // The pictures and the screen images, at 1x and at a scale factor of 2.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    QString failure = run(QStringLiteral(VIZOZEDA_PICTURE_PROBE),
                          { m_dir.path(), QStringLiteral("default"), QStringLiteral("zoomed"),
                            QStringLiteral("fullrange") },
                          m_dir.path(), env);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    failure = run(QStringLiteral(VIZOZEDA_PICTURE_PROBE),
                  { path(QStringLiteral("scale2")), QStringLiteral("default") }, m_dir.path(), env);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (const char *ext : { ".wmf", ".png" }) {
        const QString to = path(QStringLiteral("scale2") + QLatin1String(ext));
        QFile::remove(to);
        QVERIFY(QFile::rename(path(QStringLiteral("scale2/default") + QLatin1String(ext)), to));
    }

    // LibreOffice takes a few seconds: it converts every picture at once while the others run.
    QProcess soffice;
    soffice.setWorkingDirectory(m_dir.path());
    soffice.setStandardInputFile(QProcess::nullDevice());
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments {
        QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(path(QStringLiteral("lo-profile"))).toString(),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--convert-to"),
        QStringLiteral("png"),
        QStringLiteral("--outdir"),
        path(QStringLiteral("lo"))
    };
    for (const QString &name : kCases)
        arguments << path(name + QStringLiteral(".wmf"));
    soffice.start(QStringLiteral(VIZOZEDA_SOFFICE), arguments);

    for (const QString &name : kCases) {
        const QString wmf = path(name + QStringLiteral(".wmf"));
        failure = run(QStringLiteral(VIZOZEDA_WMFPLAY),
                      { wmf, path(name + QStringLiteral(".gdi.bmp")) }, m_dir.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // libwmf at 96 dpi: the bounding box in pixels.
        const wmftest::File file = wmftest::read(readAll(wmf));
        QVERIFY(file.errors.empty());
        failure = run(QStringLiteral(VIZOZEDA_WMF2GD),
                      { QStringLiteral("--maxwidth=%1").arg(file.box[2] - file.box[0]),
                        QStringLiteral("--maxheight=%1").arg(file.box[3] - file.box[1]),
                        QStringLiteral("--maxsize"), QStringLiteral("-t"), QStringLiteral("png"),
                        QStringLiteral("-o"), path(name + QStringLiteral(".gd.png")), wmf },
                      m_dir.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        failure = run(QStringLiteral(VIZOZEDA_WMF2SVG),
                      { QStringLiteral("-o"), path(name + QStringLiteral(".svg")), wmf },
                      m_dir.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    if (!soffice.waitForFinished(180000)) {
        soffice.kill();
        soffice.waitForFinished();
        m_soffice = QStringLiteral("LibreOffice took longer than 180 s");
    } else if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0) {
        m_soffice =
                QStringLiteral("LibreOffice failed: ") + QString::fromLocal8Bit(soffice.readAll());
    }
}

void TestReaders::cases()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : kCases)
        QTest::newRow(qPrintable(name)) << name;
}

void TestReaders::gdi_data()
{
    cases();
}

// GDI shows the picture as the screen does: the plot within a pixel, lines and squares of the
// same size, every text in place.
void TestReaders::gdi()
{
    QFETCH(QString, name);
    const int scale = scaleOf(name);
    const QImage screen(path(name + QStringLiteral(".png")));
    const QImage played(path(name + QStringLiteral(".gdi.bmp")));
    QVERIFY(!screen.isNull() && !played.isNull());
    // The bounding box at 96 dpi: one pixel narrower and lower than the client area.
    QCOMPARE(played.size(), screen.size() - QSize(scale, scale));
    const QStringList differences = compare(measure(screen, scale), measure(played, scale), scale,
                                            Tolerances { 1, 2, true });
    QVERIFY2(differences.isEmpty(), qPrintable(report(differences)));
}

void TestReaders::libreOffice_data()
{
    cases();
}

// LibreOffice: the plot within 2 pixels, 1-pixel lines 1 pixel wide, squares 7 x 7, and the
// texts in place.
void TestReaders::libreOffice()
{
    QFETCH(QString, name);
    QVERIFY2(m_soffice.isEmpty(), qPrintable(m_soffice));
    const int scale = scaleOf(name);
    const QImage screen(path(name + QStringLiteral(".png")));
    const QImage page(path(QStringLiteral("lo/") + name + QStringLiteral(".png")));
    QVERIFY(!screen.isNull() && !page.isNull());
    const PictureGeometry shown = measure(screen, scale);
    const PictureGeometry drawn = measure(page, scale);
    // The page holds the picture at its size, or as wide as its margins let it be (an A4 page,
    // 21 cm wide, keeps 1 cm on either side).
    const int wide = std::min(shown.frame.width(), page.width() * 19 / 21);
    QVERIFY2(std::abs(drawn.frame.width() - wide) <= 2 * scale,
             qPrintable(QStringLiteral("%1 wide, not %2").arg(drawn.frame.width()).arg(wide)));
    // Texts shrunk to the page are drawn with other hinting than on screen: their ink boxes
    // are only compared at the screen's size.
    const bool shrunk = wide < shown.frame.width();
    const QStringList differences =
            compare(shown, drawn, scale, Tolerances { 2, shrunk ? -1 : 2, true });
    QVERIFY2(differences.isEmpty(), qPrintable(report(differences)));
}

void TestReaders::libwmf_data()
{
    cases();
}

// libwmf: the picture fills its box (a zoomed chart is not shrunk), the plot within 2 pixels,
// and every text, the title among them, within 2 pixels of where the file puts it.
void TestReaders::libwmf()
{
    QFETCH(QString, name);
    const int scale = scaleOf(name);
    const QImage screen(path(name + QStringLiteral(".png")));
    const QImage raster(path(name + QStringLiteral(".gd.png")));
    QVERIFY(!screen.isNull() && !raster.isNull());
    const PictureGeometry shown = measure(screen, scale);
    const PictureGeometry drawn = measure(raster, scale);
    QVERIFY2(drawn.frame.width() >= raster.width() - 3 * scale
                     && drawn.frame.height() >= raster.height() - 3 * scale,
             qPrintable(QStringLiteral("the chart fills %1 x %2 of %3 x %4")
                                .arg(drawn.frame.width())
                                .arg(drawn.frame.height())
                                .arg(raster.width())
                                .arg(raster.height())));
    // libwmf draws lines a pixel wider and has no glyphs for the Cyrillic texts: only where.
    QStringList differences = compare(shown, drawn, scale, Tolerances { 2, -1, false });

    // Each character at the place the file gives it, mapped as the picture's frame is.
    const wmftest::File file = wmftest::read(readAll(path(name + QStringLiteral(".wmf"))));
    const QByteArray svg = readAll(path(name + QStringLiteral(".svg")));
    const std::vector<SvgGlyph> glyphs = svgGlyphs(svg);
    // From the file's units to libwmf's, as the polygons of the panel go.
    const QRectF from = filePolygons(file), to = svgPolygons(svg);
    QVERIFY(!from.isEmpty() && !to.isEmpty());
    const double sx = to.width() / from.width(), sy = to.height() / from.height();
    int titleGlyphs = 0;
    for (const wmftest::Drawing &d : file.drawings) {
        if (d.function != vizozeda::wmf::EXTTEXTOUT)
            continue;
        const QString text = QString::fromStdString(d.text);
        const bool upwards = d.font.escapement == 900;
        int along = 0;
        for (qsizetype i = 0; i < text.size(); along += d.dx[std::size_t(i)], ++i) {
            if (text[i].isSpace())
                continue;
            const QByteArray byte = vizozeda::toCp1251(QStringView(text).mid(i, 1));
            const QPointF logical(d.points[0].x + (upwards ? 0 : along),
                                  d.points[0].y - (upwards ? along : 0));
            const QPointF want(to.left() + (logical.x() - from.left()) * sx,
                               to.top() + (logical.y() - from.top()) * sy);
            const auto found = std::find_if(glyphs.begin(), glyphs.end(), [&](const SvgGlyph &g) {
                return g.bytes == byte && std::abs(g.at.x() - want.x()) <= 2.0 * scale
                       && std::abs(g.at.y() - want.y()) <= 2.0 * scale;
            });
            if (found == glyphs.end())
                differences << QStringLiteral("'%1' of \"%2\" not drawn at %3,%4")
                                       .arg(text[i])
                                       .arg(text)
                                       .arg(want.x())
                                       .arg(want.y());
            else if (found->fill == QLatin1String("blue"))
                ++titleGlyphs;
        }
    }
    if (titleGlyphs == 0)
        differences << QStringLiteral("no title");
    QVERIFY2(differences.isEmpty(), qPrintable(report(differences)));
}

QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
