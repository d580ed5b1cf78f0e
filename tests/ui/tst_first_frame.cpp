// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as the start-up builds them against the plain way of building them: the forms
// as built (the faces that stand in for the Windows ones, the fonts set without style sheets)
// against the forms as written, with the Windows faces in their style sheets; the pictures from
// their renditions against the SVG drawings. What the user sees must not differ by a pixel.

#include "Unit1.h"
#include "Unit2.h"
#include "chart_layout.h"
#include "shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow();
    void aboutBox();
    void chartFaces_data();
    void chartFaces();
};

namespace {

// Object name -> style sheet, as the form file says.
QHash<QString, QString> formStyleSheets(const QString &form)
{
    QFile file(QStringLiteral(VIZOZEDA_FORMS_SOURCE "/") + form);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> sheets;
    QStringList widgets;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget"))
            widgets.push_back(xml.attributes().value(QLatin1String("name")).toString());
        else if (xml.isEndElement() && xml.name() == QLatin1String("widget"))
            widgets.pop_back();
        else if (xml.isStartElement() && xml.name() == QLatin1String("property")
                 && xml.attributes().value(QLatin1String("name")) == QLatin1String("styleSheet")
                 && !widgets.isEmpty()) {
            xml.readNextStartElement(); // <string>
            sheets.insert(widgets.last(), xml.readElementText());
        }
    }
    return sheets;
}

// The window as the plain way builds it: no font of its own on any control, so only the form's
// own style sheets give them one, with the Windows faces in them.
void useFormAsWritten(QWidget &window, const QString &form)
{
    const QHash<QString, QString> sheets = formStyleSheets(form);
    QVERIFY2(!sheets.isEmpty(), qPrintable(form));
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.prepend(&window);
    for (QWidget *widget : std::as_const(widgets)) {
        widget->setStyleSheet(QString());
        widget->setFont(QFont());
    }
    for (QWidget *widget : std::as_const(widgets)) {
        if (sheets.contains(widget->objectName()))
            widget->setStyleSheet(sheets.value(widget->objectName()));
    }
}

// A drawing as an icon the plain way: the SVG where Qt can draw it, otherwise (Windows builds
// have no SVG module) its renditions, as the program has always drawn it there.
QIcon plainIcon(const QString &name)
{
    QIcon svg(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!svg.pixmap(QSize(16, 16)).isNull())
        return svg;
    QIcon renditions;
    const QStringList files = QDir(QStringLiteral(":/icons"))
                                      .entryList({ name + QStringLiteral("-*.png") }, QDir::Files);
    for (const QString &file : files)
        renditions.addFile(QStringLiteral(":/icons/") + file);
    return renditions;
}

// The window's first frame: shown and active (a focused button draws its focus only then).
QImage firstFrame(QWidget &window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return {};
    const QImage frame = window.grab().toImage();
    window.hide();
    return frame;
}

void compareImages(const QImage &built, const QImage &plain, const char *what)
{
    QCOMPARE(built.size(), plain.size());
    const QImage a = built.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels differ, the first at %3,%4")
                                                .arg(QLatin1String(what))
                                                .arg(differing)
                                                .arg(first.x())
                                                .arg(first.y())));
}

} // namespace

void TestFirstFrame::initTestCase()
{
    vizozeda::setUpApplication();
}

void TestFirstFrame::mainWindow()
{
    TForm1 built;
    TForm1 plain;
    useFormAsWritten(plain, QStringLiteral("Unit1.ui"));
    auto *start = plain.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QVERIFY(start);
    start->setIcon(plainIcon(QStringLiteral("start")));
    const QImage builtFrame = firstFrame(built);
    QVERIFY(!builtFrame.isNull());
    const QImage plainFrame = firstFrame(plain);
    QVERIFY(!plainFrame.isNull());
    compareImages(builtFrame, plainFrame, "the main window");
}

void TestFirstFrame::aboutBox()
{
    TAboutBox built;
    TAboutBox plain;
    useFormAsWritten(plain, QStringLiteral("Unit2.ui"));
    const QImage builtFrame = firstFrame(built);
    QVERIFY(!builtFrame.isNull());
    const QImage plainFrame = firstFrame(plain);
    QVERIFY(!plainFrame.isNull());
    compareImages(builtFrame, plainFrame, "the About box");

    // Its picture, made transparent where it has its key colour, as a mask of that colour does.
    const bool large = built.devicePixelRatioF() > 1;
    const QImage source(large ? QStringLiteral(":/pictures/about@2x.png")
                              : QStringLiteral(":/pictures/about.png"));
    QVERIFY(!source.isNull());
    QPixmap masked = QPixmap::fromImage(source);
    masked.setMask(masked.createMaskFromColor(QColor(source.pixel(0, source.height() - 1)),
                                              Qt::MaskInColor));
    auto *icon = built.findChild<QLabel *>(QStringLiteral("ProgramIcon"));
    QVERIFY(icon);
    QImage shown = icon->pixmap().toImage();
    shown.setDevicePixelRatio(1);
    compareImages(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  masked.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  "the About box's picture");
}

void TestFirstFrame::chartFaces_data()
{
    QTest::addColumn<QFont>("chartFont");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    using namespace vizozeda::chartstyle;
    QTest::newRow("title") << titleFont() << QStringLiteral("Arial") << 11 << false;
    QTest::newRow("axis titles") << axisTitleFont() << QStringLiteral("MS Serif") << 13 << true;
    QTest::newRow("axis labels") << labelFont() << QStringLiteral("MS Serif") << 13 << false;
}

// The chart's fonts against the plain fonts of the faces it names.
void TestFirstFrame::chartFaces()
{
    QFETCH(QFont, chartFont);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFont plain(family);
    plain.setPixelSize(pixelSize);
    plain.setBold(bold);
    const auto drawn = [&](const QFont &font) {
        QImage image(360, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.drawText(2, 18, QStringLiteral("К в а д р а т н о е Ось X Y -1,5E-7 0.25"));
        return image;
    };
    compareImages(drawn(chartFont), drawn(plain), qPrintable(family));
}

QTEST_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
