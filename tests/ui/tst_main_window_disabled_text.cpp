// SPDX-License-Identifier: GPL-3.0-or-later
// The disabled result fields' text: the contrast it must reach, the colour chosen for it,
// and the pixels the fields really draw.

#include "Unit1.h"
#include "disabled_text.h"
#include "main_window_controls.h"

#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

using namespace mainwindow;

class MainWindowDisabledTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contrastRatios_data();
    void contrastRatios();
    void readableDisabledText_data();
    void readableDisabledText();
    void resultsReadable();
};

void MainWindowDisabledTextTest::initTestCase()
{
    vizozeda::setUpApplication();
}

void MainWindowDisabledTextTest::init()
{
    createWindowsUnshown();
    QVERIFY(showAndActivate());
}

void MainWindowDisabledTextTest::cleanup()
{
    vizozeda::destroyWindows();
}

void MainWindowDisabledTextTest::contrastRatios_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Reference values: the extremes, the lightest grey on white that passes 4.5:1 and the
    // next one that does not, and a style's faint grey for disabled text on a disabled field.
    QTest::newRow("black on white") << QColor("#000000") << QColor("#ffffff") << 21.0;
    QTest::newRow("white on black") << QColor("#ffffff") << QColor("#000000") << 21.0;
    QTest::newRow("equal") << QColor("#808080") << QColor("#808080") << 1.0;
    QTest::newRow("#767676 on white") << QColor("#767676") << QColor("#ffffff") << 4.54;
    QTest::newRow("#777777 on white") << QColor("#777777") << QColor("#ffffff") << 4.48;
    QTest::newRow("faint grey") << QColor("#bfbfbf") << QColor("#efefef") << 1.60;
    QTest::newRow("pure green on black") << QColor("#00ff00") << QColor("#000000") << 15.3;
}

void MainWindowDisabledTextTest::contrastRatios()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(vizozeda::contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(vizozeda::contrastRatio(a, b))));
}

void MainWindowDisabledTextTest::readableDisabledText_data()
{
    QTest::addColumn<QColor>("disabledText");
    QTest::addColumn<QColor>("activeText");
    QTest::addColumn<QColor>("disabledBase");
    QTest::addColumn<QColor>("expected"); // invalid: the least change that reaches 4.5:1

    QTest::newRow("faint grey on light grey")
            << QColor("#bebebe") << QColor("#000000") << QColor("#efefef") << QColor();
    QTest::newRow("dark theme") << QColor("#505050") << QColor("#eeeeee") << QColor("#2a2a2a")
                                << QColor();
    QTest::newRow("coloured") << QColor("#a0a0ff") << QColor("#000040") << QColor("#ffffff")
                              << QColor();
    QTest::newRow("readable already")
            << QColor("#404040") << QColor("#000000") << QColor("#efefef") << QColor("#404040");
    QTest::newRow("no text colour stands out")
            << QColor("#eeeeee") << QColor("#e0e0e0") << QColor("#efefef") << QColor("#e0e0e0");
}

void MainWindowDisabledTextTest::readableDisabledText()
{
    QFETCH(QColor, disabledText);
    QFETCH(QColor, activeText);
    QFETCH(QColor, disabledBase);
    QFETCH(QColor, expected);

    QPalette palette;
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Active, QPalette::Text, activeText);
    palette.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
    const QColor found = vizozeda::readableDisabledText(palette);
    if (expected.isValid()) {
        QCOMPARE(found.name(), expected.name());
        return;
    }
    QVERIFY2(vizozeda::contrastRatio(found, disabledBase) >= 4.5, qPrintable(found.name()));
    // Still the disabled colour's grey, not the text colour: one level back towards it fails.
    const auto back = [&](int f, int d) { return f + (d > f) - (d < f); };
    const QColor lighter(back(found.red(), disabledText.red()),
                         back(found.green(), disabledText.green()),
                         back(found.blue(), disabledText.blue()));
    QVERIFY2(vizozeda::contrastRatio(lighter, disabledBase) < 4.5, qPrintable(found.name()));
    QVERIFY(found != activeText);
}

void MainWindowDisabledTextTest::resultsReadable()
{
    // The results stay disabled; their text must still read at 4.5:1 against the field's
    // background as the field really draws it: its glyphs are thin, and their edges lighter
    // than their colour, so the darkest drawn pixel is what counts, at every scale.
    clickButton("BitBtn1");
    const std::pair<const char *, QString> results[] = { { "Edit4", "1; 0" },
                                                         { "Edit5", "-3; 0" },
                                                         { "Edit6", "-1 ; 4" } };
    for (const auto &[name, shown] : results) {
        QLineEdit *field = control<QLineEdit>(name);
        QVERIFY2(!field->isEnabled(), name);
        QCOMPARE(field->text(), shown);
        const QColor base = field->palette().color(QPalette::Disabled, QPalette::Base);
        const QImage withText = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        field->clear();
        const QImage without = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        field->setText(shown);
        QCOMPARE(withText.size(), without.size());
        QCOMPARE(withText.size(), field->size() * field->devicePixelRatio());

        // The glyphs are the pixels the text changes; they lie on the field's base colour.
        int drawn = 0;
        double darkest = 1;
        QColor ink;
        for (int y = 0; y < withText.height(); ++y)
            for (int x = 0; x < withText.width(); ++x) {
                if (withText.pixel(x, y) == without.pixel(x, y))
                    continue;
                ++drawn;
                QCOMPARE(without.pixelColor(x, y).name(), base.name());
                const double r = vizozeda::contrastRatio(withText.pixelColor(x, y), base);
                if (r > darkest) {
                    darkest = r;
                    ink = withText.pixelColor(x, y);
                }
            }
        QVERIFY2(drawn > 20, name);
        QVERIFY2(darkest >= 4.5, qPrintable(QString("%1 \"%2\": darkest pixel %3 on %4, %5:1")
                                                    .arg(name, shown, ink.name(), base.name())
                                                    .arg(darkest)));
    }
}

QTEST_MAIN(MainWindowDisabledTextTest)
#include "tst_main_window_disabled_text.moc"
