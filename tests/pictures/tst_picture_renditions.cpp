// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QtTest>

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
    QTest::newRow("Start button") << QStringLiteral("start") << QSize(20, 19);
    QTest::newRow("application icon") << QStringLiteral("vizozeda") << QSize(64, 64);
}

void TestPictureRenditions::drawings()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QIcon icon = vizozeda::pictureIcon(name);
    for (const int zoom : { 1, 2 }) {
        const QString rendition = QStringLiteral(":/icons/%1%2.png")
                                          .arg(name, zoom == 1 ? QString() : QStringLiteral("@2x"));
        const QImage png(rendition);
        QVERIFY2(!png.isNull(), qPrintable(rendition));
        QCOMPARE(png.size(), size * zoom);

        const QPixmap pixmap = icon.pixmap(size, zoom);
        QCOMPARE(pixmap.size(), size * zoom);
        const QImage drawn = pixmap.toImage();
        if (svgReadable()) {
            // Two renderers of one drawing: antialiased edges differ a little.
            const double difference = meanDifference(drawn, png);
            QVERIFY2(difference < 2,
                     qPrintable(QStringLiteral("%1: %2").arg(rendition).arg(difference)));
        } else {
            QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
}

QTEST_MAIN(TestPictureRenditions)
#include "tst_picture_renditions.moc"
