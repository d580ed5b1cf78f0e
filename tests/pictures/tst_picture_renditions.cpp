// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QtTest>

#include <QFile>
#include <QImage>

class TestPictureRenditions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawings_data();
    void drawings();
};

namespace {

bool svgReadable()
{
    return !QIcon(QStringLiteral(":/icons/start.svg")).pixmap(QSize(16, 16)).isNull();
}

// The mean absolute difference of the channels over two images of one size, premultiplied.
double meanDifference(QImage a, QImage b)
{
    a = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    b = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

} // namespace

void TestPictureRenditions::initTestCase()
{
    // No plugin directories, so neither the SVG icon engine nor the SVG image reader loads.
    if (qEnvironmentVariableIsSet("VIZOZEDA_TEST_WITHOUT_SVG")) {
        QCoreApplication::setLibraryPaths({});
        QVERIFY(!svgReadable());
    }
    qInfo() << "SVG readable:" << svgReadable();
}

void TestPictureRenditions::drawings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("zoom");
    for (const int zoom : { 1, 2 }) {
        const QByteArray x = " " + QByteArray::number(zoom) + "x";
        QTest::newRow("Start button" + x) << QStringLiteral("start") << QSize(20, 19) << zoom;
        QTest::newRow("application icon" + x)
                << QStringLiteral("vizozeda") << QSize(64, 64) << zoom;
    }
#ifndef Q_OS_WIN
    // The sizes X11 window managers are given the icon at.
    QTest::newRow("application icon 16") << QStringLiteral("vizozeda") << QSize(16, 16) << 1;
    QTest::newRow("application icon 32") << QStringLiteral("vizozeda") << QSize(32, 32) << 1;
#endif
}

namespace {

// The image's pixels alone, premultiplied, whatever pixel ratio it is drawn at.
QImage pixelsOf(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

void TestPictureRenditions::drawings()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, zoom);
    const QSize pixels = size * zoom;
    const QString base =
            QStringLiteral(":/icons/%1-%2x%3").arg(name).arg(pixels.width()).arg(pixels.height());
    // Raw pixels where this build's Qt rendered them, PNG from rsvg-convert otherwise.
    const bool raw = QFile::exists(base + QStringLiteral(".argb"));
    QVERIFY2(raw || QFile::exists(base + QStringLiteral(".png")), qPrintable(base));

    const QIcon icon = vizozeda::pictureIcon(name);
    const QImage drawn = pixelsOf(icon.pixmap(size, zoom));
    QCOMPARE(drawn.size(), pixels);
    // A focused button draws its icon in the active look: the same pixels.
    QCOMPARE(pixelsOf(icon.pixmap(size, zoom, QIcon::Active)), drawn);
    if (svgReadable()) {
        const QIcon svg(QStringLiteral(":/icons/%1.svg").arg(name));
        if (raw) {
            // Qt's own rendering at build time: the drawing itself, pixel for pixel.
            QCOMPARE(drawn, pixelsOf(svg.pixmap(pixels)));
        } else {
            // Two renderers of one drawing: antialiased edges differ a little.
            const double difference = meanDifference(drawn, pixelsOf(svg.pixmap(pixels)));
            QVERIFY2(difference < 2,
                     qPrintable(QStringLiteral("%1: %2").arg(base).arg(difference)));
        }
        // Looks the renditions do not hold come from the drawing.
        QCOMPARE(pixelsOf(icon.pixmap(pixels, QIcon::Disabled)),
                 pixelsOf(svg.pixmap(pixels, QIcon::Disabled)));
    } else if (!raw) {
        QCOMPARE(drawn, QImage(base + QStringLiteral(".png"))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

QTEST_MAIN(TestPictureRenditions)
#include "tst_picture_renditions.moc"
