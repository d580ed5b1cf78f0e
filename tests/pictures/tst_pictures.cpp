// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a user sees: the Start button's green triangle and the window icon, SVG
// drawings, or their PNG renditions where Qt cannot draw SVG.

#include "Unit1.h"
#include "shell.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

// Pixels of the Start picture's green (its gradient runs from #6fdc62 to #1f9a26).
int greenPixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() > 200 && c.green() > c.red() + 50 && c.green() > c.blue() + 50)
                ++count;
        }
    }
    return count;
}

int opaquePixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) > 200;
    }
    return count;
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startButtonPicture();
    void windowIcon_data();
    void windowIcon();
};

void PicturesTest::initTestCase()
{
    vizozeda::setUpApplication();
    vizozeda::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void PicturesTest::cleanupTestCase()
{
    vizozeda::destroyWindows();
}

void PicturesTest::startButtonPicture()
{
    auto *start = Form1->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QVERIFY(start);
    const QIcon icon = start->icon();
    QVERIFY(!icon.isNull());
    // The triangle covers about a third of its 20 × 19 box.
    const QPixmap picture = icon.pixmap(start->iconSize(), start->devicePixelRatioF());
    QVERIFY2(!picture.isNull(), "the Start picture does not render");
    const qreal dpr = picture.devicePixelRatio();
    QVERIFY2(greenPixels(picture.toImage()) > 40 * dpr * dpr,
             qPrintable(QStringLiteral("%1 green pixels").arg(greenPixels(picture.toImage()))));

    // And the button as drawn on the screen shows it.
    const QImage drawn = start->grab().toImage();
    QVERIFY2(greenPixels(drawn) > 40 * dpr * dpr,
             qPrintable(QStringLiteral("%1 green pixels on the button").arg(greenPixels(drawn))));
}

void PicturesTest::windowIcon_data()
{
    QTest::addColumn<int>("size");
    // A title bar's, a task bar's and a switcher's sizes.
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
}

void PicturesTest::windowIcon()
{
    QFETCH(int, size);
    const QIcon icon = Form1->windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QVERIFY2(!image.isNull(), "the window icon does not render");
    QCOMPARE(image.size(), QSize(size, size) * image.devicePixelRatio());
    // The icon's dark frame and paper fill most of its square.
    QVERIFY2(opaquePixels(image) > image.width() * image.height() / 2,
             qPrintable(QStringLiteral("%1 opaque pixels").arg(opaquePixels(image))));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
