// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the forms give in pixels: read from the forms' words, and set on the controls.

#include "pixel_fonts.h"

#include <QLabel>
#include <QTest>

// Checks the parser that turns a text such as bold 19px "Liberation Serif" into an optional QFont,
// and the call that reads the dynamic property pixelFont in a window and sets the fonts. The
// parser runs once for each data row, and its columns are fetched by name, so the names in both
// methods must match. The second check builds a small widget tree that is never shown, makes one
// call on its window and reads the fonts back.
class TestPixelFonts : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void apply();
};

void TestPixelFonts::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("plain") << "11px \"MS Sans Serif\"" << true << "MS Sans Serif" << 11 << false;
    QTest::newRow("bold") << "bold 19px \"Liberation Serif\"" << true << "Liberation Serif" << 19
                          << true;
    QTest::newRow("blanks around")
            << "  9px \"Times New Roman\" " << true << "Times New Roman" << 9 << false;
    // Rejected rows still fill the last three columns, because a row needs a value for each;
    // parse() returns before it fetches them.
    QTest::newRow("empty") << "" << false << "" << 0 << false;
    QTest::newRow("no unit") << "11 \"Arial\"" << false << "" << 0 << false;
    QTest::newRow("no size") << "bold px \"Arial\"" << false << "" << 0 << false;
    QTest::newRow("zero size") << "0px \"Arial\"" << false << "" << 0 << false;
    QTest::newRow("points") << "11pt \"Arial\"" << false << "" << 0 << false;
    QTest::newRow("family unquoted") << "11px Arial" << false << "" << 0 << false;
    QTest::newRow("two families") << "11px \"Arial\", \"Tahoma\"" << false << "" << 0 << false;
    QTest::newRow("italic") << "italic 11px \"Arial\"" << false << "" << 0 << false;
}

void TestPixelFonts::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<QFont> font = vizozeda::parsePixelFont(text);
    QCOMPARE(font.has_value(), valid);
    // A rejected text leaves the optional empty, and dereferencing it below would be undefined.
    if (!valid)
        return;
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QCOMPARE(font->family(), family);
    QCOMPARE(font->pixelSize(), pixels);
    QCOMPARE(font->bold(), bold);
}

void TestPixelFonts::apply()
{
    QWidget window;
    window.setProperty("pixelFont", QStringLiteral("11px \"Liberation Sans\""));
    // This label has no pixelFont, so 11px Liberation Sans can reach it only from the window.
    auto *inherits = new QLabel(QStringLiteral("a"), &window);
    auto *own = new QLabel(QStringLiteral("b"), &window);
    own->setProperty("pixelFont", QStringLiteral("bold 13px \"Liberation Serif\""));
    // The Qt::Dialog flag makes this a window of its own, yet it stays a child object, so a plain
    // search through the children would find inDialog too.
    auto *dialog = new QWidget(&window, Qt::Dialog);
    auto *inDialog = new QLabel(QStringLiteral("c"), dialog);
    inDialog->setProperty("pixelFont", QStringLiteral("19px \"Liberation Serif\""));

    vizozeda::applyPixelFonts(window);

    QCOMPARE(window.font().pixelSize(), 11);
    QCOMPARE(inherits->font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(inherits->font().pixelSize(), 11);
    // What the user types must find a face for every character.
    QCOMPARE(inherits->font().styleStrategy() & QFont::NoFontMerging, 0);
    QCOMPARE(own->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(own->font().pixelSize(), 13);
    QVERIFY(own->font().bold());
#ifndef Q_OS_WIN
    QVERIFY(own->font().styleStrategy() & QFont::NoFontMerging);
#endif
    // Another window's controls are that window's to set.
    QVERIFY(inDialog->font().pixelSize() != 19);
}

QTEST_MAIN(TestPixelFonts)
#include "tst_pixel_fonts.moc"
