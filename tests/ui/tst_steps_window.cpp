// SPDX-License-Identifier: GPL-3.0-or-later
// «Решение по шагам» in the running program: Ctrl+R from the main window, a page for every
// Start, Esc, Ctrl+C, what a screen reader reads of its lines, and how they are drawn.

#include "main_window_controls.h"
#include "modal_closer.h"
#include "reader_sentences.h"
#include "steps_window.h"

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>

using namespace mainwindow;

class StepsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ctrlROpensItFromAnywhere_data();
    void ctrlROpensItFromAnywhere();
    void everyStartUpdatesIt();
    void aFailedStartShowsWhereItFailed();
    void escClosesAndCtrlRReopens();
    void ctrlCCopiesTheLines();
    void aReaderReadsTheSpokenLines_data();
    void aReaderReadsTheSpokenLines();
    void linesDrawnWithinTheirRows();
    void mainWindowUnchangedUntilTheKey();

private:
    static TStepsWindow *stepsWindow() { return Form1->findChild<TStepsWindow *>(); }
    static QListWidget *lines() { return stepsWindow()->findChild<QListWidget *>("ListBox1"); }
    static void ctrlR() { pressKey(Qt::Key_R, Qt::ControlModifier); }
    static void setCoefficients(const char *a, const char *b, const char *c)
    {
        control<QLineEdit>("Edit1")->setText(QString::fromUtf8(a));
        control<QLineEdit>("Edit2")->setText(QString::fromUtf8(b));
        control<QLineEdit>("Edit3")->setText(QString::fromUtf8(c));
    }
};

void StepsWindowTest::initTestCase()
{
    vizozeda::setUpApplication();
}

void StepsWindowTest::init()
{
    createWindowsUnshown();
    QVERIFY(showAndActivate());
}

void StepsWindowTest::cleanup()
{
    vizozeda::destroyWindows();
}

void StepsWindowTest::ctrlROpensItFromAnywhere_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *name : { "BitBtn1", "BitBtn4", "Edit1", "Edit3", "Edit7", "Edit8" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void StepsWindowTest::ctrlROpensItFromAnywhere()
{
    QFETCH(QString, focus);
    QWidget *start = control<QWidget>(qPrintable(focus));
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QVERIFY(!stepsWindow()); // made at the first press
    ctrlR();
    TStepsWindow *steps = stepsWindow();
    QVERIFY(steps);
    QVERIFY(steps->isWindow());
    QVERIFY(steps->isVisible());
    QCOMPARE(steps->windowTitle(), QStringLiteral("Решение по шагам"));
    // Not modal: the main window goes on taking input.
    QVERIFY(!steps->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(Form1->isEnabled());
    QCOMPARE(steps->text(), QStringLiteral("Нажмите «Пуск»."));
    QTRY_COMPARE(QApplication::focusWidget(), lines());
}

void StepsWindowTest::everyStartUpdatesIt()
{
    clickButton("BitBtn1");
    control<QWidget>("Edit1")->setFocus();
    ctrlR();
    const QStringList first = stepsWindow()->text().split(QLatin1Char('\n'));
    QCOMPARE(first.value(0), QStringLiteral("-1X²-2X+3 = 0"));
    QCOMPARE(first.value(1), QStringLiteral("D = B² − 4·A·C = (−2)² − 4·(−1)·3 = 16"));
    QCOMPARE(first.value(5), QStringLiteral("x₁ = 1"));
    QCOMPARE(first.value(6), QStringLiteral("x₂ = −3"));
    QCOMPARE(lines()->count(), first.size());

    // A later Start, the window open behind the main one.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    setCoefficients("7", "-8", "1");
    clickButton("BitBtn1");
    const QStringList second = stepsWindow()->text().split(QLatin1Char('\n'));
    QCOMPARE(second.value(0), QStringLiteral("7X² -8X + 1 = 0"));
    QVERIFY2(second.contains(QStringLiteral("x₁ = 1/7 ≈ 0.142857142857143")),
             qPrintable(second.join(QLatin1Char('\n'))));
    // The first root as the field shows it.
    QCOMPARE(fieldText("Edit4"), QStringLiteral("0.142857142857143; 0"));
}

void StepsWindowTest::aFailedStartShowsWhereItFailed()
{
    ctrlR();
    Form1->activateWindow();
    setCoefficients("0", "2", "-3");
    testsupport::ModalCloser closer;
    clickButton("BitBtn1");
    // The error box as ever, and the page says which step failed and why.
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes[0].text, QStringLiteral("Floating point division by zero."));
    const QStringList page = stepsWindow()->text().split(QLatin1Char('\n'));
    QCOMPARE(page.value(0), QStringLiteral("Коэффициент А равен нулю: уравнение не квадратное."));
    QCOMPARE(page.value(3), QStringLiteral("x = −C/B = 3 / 2 = 1.5"));
}

void StepsWindowTest::escClosesAndCtrlRReopens()
{
    ctrlR();
    TStepsWindow *steps = stepsWindow();
    QTRY_COMPARE(QApplication::focusWidget(), lines());
    QTest::keyClick(lines(), Qt::Key_Escape);
    QVERIFY(!steps->isVisible());
    QTRY_VERIFY(Form1->isActiveWindow());
    ctrlR();
    QCOMPARE(stepsWindow(), steps); // the same window, where the user left it
    QVERIFY(steps->isVisible());
}

void StepsWindowTest::ctrlCCopiesTheLines()
{
    clickButton("BitBtn1");
    ctrlR();
    QTRY_COMPARE(QApplication::focusWidget(), lines());
    QGuiApplication::clipboard()->clear();
    lines()->setCurrentRow(3);
    QTest::keyClick(lines(), Qt::Key_C, Qt::ControlModifier);
    // Every line, not the current one alone, as shown.
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, stepsWindow()->text());
    QCOMPARE(copied.count(QLatin1Char('\n')), lines()->count() - 1);
    QVERIFY(copied.startsWith(QStringLiteral("-1X²-2X+3 = 0\nD = B² − 4·A·C")));
}

void StepsWindowTest::aReaderReadsTheSpokenLines_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("spoken");
    const auto row = [](const char *name, const char *a, const char *b, const char *c, int line,
                        const char *spoken) {
        QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << QString::fromUtf8(c)
                            << line << QString::fromUtf8(spoken);
    };
    row("equation", "-1", "-2", "3", 0, "Уравнение −1 x в квадрате минус 2 x плюс 3 равно 0");
    row("D", "-1", "-2", "3", 1,
        "D равно B в квадрате минус 4 A C, равно −2 в квадрате минус 4 умножить на −1 умножить "
        "на 3, равно 16");
    row("case", "-1", "-2", "3", 2, "D больше нуля, два корня");
    row("first root", "-1", "-2", "3", 5, "x один равно 1");
    row("second root", "-1", "-2", "3", 6, "x два равно −3");
    // An exact form, then the pass's decimal at four digits.
    row("surd", "1", "1", "-3", 5,
        "x один равно −1 минус корень из 13, делить на 2, примерно −2.303");
    row("fraction", "7", "-8", "1", 5, "x один равно 1 делить на 7, примерно 0.1429");
    // The decimal is not read where at four digits it is the exact form again.
    row("exact decimal", "0.1", "0.3", "0.2", 1,
        "D равно B в квадрате минус 4 A C, равно 0.3 в квадрате минус 4 умножить на 0.1 умножить "
        "на 0.2, равно 0.01");
    row("exponent", "1e300", "0", "0", 4,
        "x ноль равно минус B делить на 2 A, равно 0 делить на 2 на 10 в степени 300, равно 0");
    row("not a number", "abc", "1", "1", 0,
        "Коэффициент А. Нужно число, например 2.5. Сейчас введено abc.");
    row("A = 0", "0", "2", "-3", 3, "x равно минус C делить на B, равно 3 делить на 2, равно 1.5");
}

void StepsWindowTest::aReaderReadsTheSpokenLines()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(int, row);
    QFETCH(QString, spoken);
    setCoefficients(qPrintable(a), qPrintable(b), qPrintable(c));
    {
        testsupport::ModalCloser closer; // the failures' boxes
        clickButton("BitBtn1");
    }
    // Back in the main window once a box has closed, as a window manager hands it back.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    QTRY_VERIFY(QApplication::focusWidget());
    ctrlR();
    QVERIFY(stepsWindow());
    QAccessibleInterface *list = accessible(lines());
    QCOMPARE(list->childCount(), lines()->count());
    QCOMPARE(list->child(row)->text(QAccessible::Name), spoken);
    // Every line in words a voice reads without naming punctuation.
    for (int i = 0; i < list->childCount(); ++i) {
        const QString line = list->child(i)->text(QAccessible::Name);
        QVERIFY2(vizozeda::readsCleanly(line), qPrintable(line));
    }
}

void StepsWindowTest::linesDrawnWithinTheirRows()
{
    // Lines with raised squares and lowered subscripts, each drawn alone on a blank picture of
    // the screen's density: nothing may fall outside its row, nor be cut off by its width.
    clickButton("BitBtn1");
    ctrlR();
    QListWidget *list = lines();
    // The list's own font, the program's at its size; the same pixels at 2x, twice as many.
    QCOMPARE(list->font().pixelSize(), 11);
    const qreal ratio = list->devicePixelRatioF();
    QAbstractItemDelegate *delegate = list->itemDelegate();
    for (int row = 0; row < list->count(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.state &= ~QStyle::State_HasFocus;
        const QSize size = delegate->sizeHint(option, index);
        const int margin = 20;
        option.rect = QRect(QPoint(margin, margin), size);
        QImage picture((size + QSize(2 * margin, 2 * margin)) * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        const QColor base = list->palette().color(QPalette::Base);
        picture.fill(base);
        {
            QPainter painter(&picture);
            delegate->paint(&painter, option, index);
        }
        QRect ink;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) != base)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const QRect rowPixels(option.rect.topLeft() * ratio, option.rect.size() * ratio);
        QVERIFY2(!ink.isEmpty(), qPrintable(list->item(row)->text()));
        QVERIFY2(rowPixels.contains(ink),
                 qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 outside %6,%7 %8x%9")
                                    .arg(list->item(row)->text())
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(rowPixels.x())
                                    .arg(rowPixels.y())
                                    .arg(rowPixels.width())
                                    .arg(rowPixels.height())));
    }
}

void StepsWindowTest::mainWindowUnchangedUntilTheKey()
{
    clickButton("BitBtn1");
    QVERIFY(!stepsWindow());
    // The chart's contents and everything below the chart. (At twice the density the chart's
    // sunken frame leaves device pixels unpainted, whose values a picture does not fix.)
    QWidget *chart = control<QWidget>("Chart1");
    const auto picture = [chart] {
        return std::pair(chart->grab(chart->contentsRect()).toImage(),
                         Form1->grab(QRect(0, chart->geometry().bottom() + 1, Form1->width(),
                                           Form1->height() - chart->geometry().bottom() - 1))
                                 .toImage());
    };
    const auto before = picture();
    ctrlR();
    QTest::keyClick(lines(), Qt::Key_Escape);
    QTRY_VERIFY(Form1->isActiveWindow());
    // Nothing of the main window came from the key but the focus it hands back.
    control<QWidget>("BitBtn1")->setFocus();
    QVERIFY(picture() == before);
}

QTEST_MAIN(StepsWindowTest)
#include "tst_steps_window.moc"
