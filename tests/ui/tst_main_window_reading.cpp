// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the chart in the running main window: the trace keys from anywhere in it and what a
// screen reader is told of each, the points' values against the pass's own, the mark on the
// screen only, the shape, the table of values and the sound without a device.

#include "Unit1.h"
#include "chart_trace.h"
#include "chart_widget.h"
#include "main_window_controls.h"
#include "modal_closer.h"
#include "number_text.h"
#include "parabola_points.h"
#include "tone_player.h"
#include "value_table.h"
#include "value_table_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

using namespace mainwindow;
using testsupport::ModalCloser;

namespace {

ChartWidget *chart()
{
    return control<ChartWidget>("Chart1");
}

vizozeda::ChartTrace *trace()
{
    return chart()->findChild<vizozeda::ChartTrace *>();
}

void setRange(const QString &a, const QString &b, const QString &c, const QString &minX,
              const QString &maxX)
{
    control<QLineEdit>("Edit1")->setText(a);
    control<QLineEdit>("Edit2")->setText(b);
    control<QLineEdit>("Edit3")->setText(c);
    control<QLineEdit>("Edit8")->setText(minX);
    control<QLineEdit>("Edit7")->setText(maxX);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// From Qt 6.8 on the window tells through announcement events, seen here as they are sent.
QString g_announced;
void recordAnnouncement(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Announcement)
        g_announced = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
}
#endif

// What the window told a screen reader last.
QString told()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return g_announced;
#else
    return announcement();
#endif
}

// The key, sent to whichever widget has the focus (the main window where none has), and what it
// made the window say.
QString said(int key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
{
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    else
        QTest::keyClick(Form1->windowHandle(), Qt::Key(key), modifiers);
    return told();
}

// The client area as the screen shows it. (The sunken edge around it is left out: the chart
// paints it opaquely through the style, which at a fractional device scale leaves a grab's
// edge pixels unset.)
QImage screenImage()
{
    return chart()->grab(chart()->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels alone: a grab may carry another colour space tag from one time to the next.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

QImage pictureImage()
{
    QImage image(chart()->clientSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart()->renderClientArea(painter, image.rect());
    return image;
}

TValueTable *tableWindow()
{
    return Form1->findChild<TValueTable *>();
}

} // namespace

class MainWindowReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vizozeda::setUpApplication();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::installUpdateHandler(recordAnnouncement);
#endif
    }
    void init()
    {
        createWindowsUnshown();
        QVERIFY(showAndActivate());
    }
    void cleanup()
    {
        vizozeda::destroyWindows();
    }

    void keysTellThePoints_data();
    void keysTellThePoints();
    void valuesAreThePasses_data();
    void valuesAreThePasses();
    void markOnTheScreenOnly();
    void stepsKeepThePointInView();
    void shapeTold();
    void tableOfValues();
    void tableAtTheWholeRange();
    void noSoundDeviceToldOnce_data();
    void noSoundDeviceToldOnce();
};

void MainWindowReadingTest::keysTellThePoints_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("from the Start button") << "BitBtn1";
    QTest::newRow("from a field") << "Edit1";
}

void MainWindowReadingTest::keysTellThePoints()
{
    QFETCH(QString, focus);
    QWidget *from = control<QWidget>(qPrintable(focus));
    from->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), from);
    QCOMPARE(said(Qt::Key_Right), QString("Точек нет."));
    clickButton("BitBtn1");
    from->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), from);
    auto *field = qobject_cast<QLineEdit *>(from);
    if (field)
        field->setCursorPosition(1);

    // The start-up pass: y = -5 0 3 4 3 0 -5 at x = -4..2.
    const std::pair<int, const char *> keys[] = {
        { Qt::Key_Right, "Точка 1 из 7. x = −4, y = −5." },
        { Qt::Key_Right, "Точка 2 из 7. x = −3, y = 0. Ноль функции." },
        { Qt::Key_Up, "Точка 4 из 7. x = −1, y = 4. Вершина, наибольшее значение." },
        { Qt::Key_Up, "Точка 5 из 7. x = 0, y = 3. Пересечение с осью Y." },
        { Qt::Key_Left, "Точка 4 из 7. x = −1, y = 4. Вершина, наибольшее значение." },
        { Qt::Key_End, "Точка 7 из 7. x = 2, y = −5." },
        { Qt::Key_Right, "Последняя точка." },
        { Qt::Key_Up, "Последняя точка." },
        { Qt::Key_Down, "Точка 6 из 7. x = 1, y = 0. Ноль функции." },
        { Qt::Key_Home, "Точка 1 из 7. x = −4, y = −5." },
        { Qt::Key_Left, "Первая точка." },
        { Qt::Key_Down, "Первая точка." },
    };
    for (const auto &[key, sentence] : keys)
        QCOMPARE(said(key), QString(sentence));
    // The keys only read: the focus, the field's text and its caret stay; the view too.
    QCOMPARE(QApplication::focusWidget(), from);
    if (field) {
        QCOMPARE(field->text(), QString("-1"));
        QCOMPARE(field->cursorPosition(), 1);
    }
    QVERIFY(!chart()->isZoomed());
    QCOMPARE(trace()->index(), std::optional<std::uint64_t>(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(trace()->index(), std::nullopt);
    // The first step after Esc starts afresh at the first point in view.
    QCOMPARE(said(Qt::Key_Left), QString("Точка 7 из 7. x = 2, y = −5."));
}

void MainWindowReadingTest::valuesAreThePasses_data()
{
    QTest::addColumn<QStringList>("texts"); // A, B, C, minimum X, maximum X
    QTest::addColumn<quint64>("count"); // the points plotted
    QTest::addColumn<bool>("fails");
    QTest::newRow("start-up") << QStringList { "-1", "-2", "3", "-4", "2" } << quint64(7) << false;
    QTest::newRow("fractions") << QStringList { "0.1", "-0.3", "0.7", "-50", "50" } << quint64(101)
                               << false;
    QTest::newRow("the whole 32-bit range")
            << QStringList { "1", "0", "0", "-2147483648", "2147483647" } << quint64(4294967296u)
            << false;
    QTest::newRow("y overflows: the points before")
            << QStringList { "1e300", "0", "0", "0", "20000" } << quint64(13408) << true;
    QTest::newRow("no points") << QStringList { "1", "0", "0", "3", "2" } << quint64(0) << false;
}

void MainWindowReadingTest::valuesAreThePasses()
{
    QFETCH(QStringList, texts);
    QFETCH(quint64, count);
    QFETCH(bool, fails);
    setRange(texts[0], texts[1], texts[2], texts[3], texts[4]);
    {
        ModalCloser closer;
        clickButton("BitBtn1");
        QCOMPARE(closer.boxes.size(), fails ? 1 : 0);
    }
    const std::string sep = Form1->decimalSeparator();
    const double a = QString(texts[0]).toDouble(), b = texts[1].toDouble(), c = texts[2].toDouble();
    const std::int64_t minX = texts[3].toLongLong();
    if (count == 0) {
        QCOMPARE(said(Qt::Key_End), QString("Точек нет."));
        return;
    }
    // The first, a middle and the last point: the trace's and the table's y are the bits the
    // pass computes for that x.
    said(Qt::Key_T, Qt::ControlModifier);
    ValueTableView *table = tableWindow()->table();
    QCOMPARE(table->rowCount(), count);
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    for (const quint64 index : { quint64(0), count / 2, count - 1 }) {
        trace()->moveTo(index);
        QCOMPARE(trace()->index(), std::optional<std::uint64_t>(index));
        QCOMPARE(table->currentRow(), std::optional<std::uint64_t>(index));
        const std::int64_t x = minX + std::int64_t(index);
        const double expected = vizozeda::ParabolaPoints::yAt(a, b, c, x);
        const double y = chart()->Series1().y(index);
        QVERIFY2(std::memcmp(&y, &expected, sizeof y) == 0, qPrintable(QString::number(index)));
        QCOMPARE(table->cellText(index, 0), QString::number(x));
        QCOMPARE(table->cellText(index, 1),
                 QString::fromStdString(vizozeda::numberText(expected, sep)));
    }
    const QString last = said(Qt::Key_End);
    QVERIFY2(last.startsWith(QString("Точка %1 из %1. x = ").arg(count)), qPrintable(last));
}

void MainWindowReadingTest::markOnTheScreenOnly()
{
    clickButton("BitBtn1");
    const QImage screenBefore = screenImage();
    const QImage pictureBefore = pictureImage();
    // Before any key the screen is the picture, as it was before there was a trace.
    if (screenBefore.devicePixelRatio() == 1)
        QVERIFY(samePixels(screenBefore, pictureBefore));
    said(Qt::Key_Right);
    said(Qt::Key_Right); // (-3, 0)
    const QImage screen = screenImage();
    QVERIFY(!samePixels(screen, screenBefore));
    QVERIFY(samePixels(pictureImage(), pictureBefore));
    // The mark's two rings lie around the point: black outside, yellow inside.
    const vizozeda::ChartLayout l = chart()->currentLayout();
    // In the client area's coordinates, the chart laying itself out in the widget's.
    const QPoint at =
            QPoint(l.mapper.pixelX(-3), l.mapper.pixelY(0)) - chart()->contentsRect().topLeft();
    const qreal scale = screen.devicePixelRatio();
    QList<QColor> outwards; // the colours met going right from the point, each run once
    for (int dx = 4; dx <= 12; ++dx) {
        const QColor c(screen.pixel((QPointF(at + QPoint(dx, 0)) * scale).toPoint()));
        if (outwards.isEmpty() || outwards.last() != c)
            outwards << c;
    }
    QVERIFY(outwards.indexOf(QColor(Qt::yellow)) >= 0);
    QVERIFY(outwards.indexOf(QColor(Qt::black)) > outwards.indexOf(QColor(Qt::yellow)));
    // Esc, a pass and Ctrl+0 take it away, leaving the screen as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(samePixels(screenImage(), screenBefore));
    said(Qt::Key_Right);
    clickButton("BitBtn1");
    QCOMPARE(trace()->index(), std::nullopt);
    QVERIFY(samePixels(screenImage(), screenBefore));
    said(Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(trace()->index(), std::nullopt);
    QVERIFY(samePixels(screenImage(), screenBefore));
}

void MainWindowReadingTest::stepsKeepThePointInView()
{
    clickButton("BitBtn1");
    const vizozeda::AxisRanges zoomed { { -3.5, 0.5 }, { -1, 5 } }; // x = -3..0 in view
    chart()->setFixedRanges(zoomed);
    // The first step starts in view, and a step within it does not scroll.
    QCOMPARE(said(Qt::Key_Right), QString("Точка 2 из 7. x = −3, y = 0. Ноль функции."));
    QCOMPARE(said(Qt::Key_Right), QString("Точка 3 из 7. x = −2, y = 3."));
    QCOMPARE(*chart()->axisRanges(), zoomed);
    // One that leaves it scrolls as wide as before, centred on the point, and tells the new
    // view as the chart keys do.
    QCOMPARE(said(Qt::Key_End),
             QString("Точка 7 из 7. x = 2, y = −5. Масштаб изменён, x от 0 до 4, y от −8 до −2."));
    QCOMPARE(*chart()->axisRanges(), (vizozeda::AxisRanges { { 0, 4 }, { -8, -2 } }));
}

void MainWindowReadingTest::shapeTold()
{
    QCOMPARE(said(Qt::Key_D), QString("Точек нет."));
    clickButton("BitBtn1");
    const QString shape = "Парабола, ветви вниз. Слева направо y возрастает от −5 при x = −4 до 4 "
                          "при x = −1, затем убывает до −5 при x = 2. Ось X пересекается при "
                          "x = −3 и x = 1, ось Y при y = 3.";
    QCOMPARE(said(Qt::Key_D), shape);
    // The chart's description carries it, for flat review and object navigation.
    QCOMPARE(chart()->accessibleDescription(),
             "7 точек, x от −4 до 2, вершина в точке x = −1, y = 4, масштаб автоматический. "
                     + shape);
    // Zoomed in about the centre: the middle three points, the vertex above them.
    chart()->setFixedRanges({ { -2.5, 0.5 }, { -2, 3.5 } });
    const QString zoomed = shape + " Видно 2 точки из 7. Вершина выше видимой области.";
    QCOMPARE(said(Qt::Key_D), zoomed);
    QVERIFY(chart()->accessibleDescription().endsWith(zoomed));
}

void MainWindowReadingTest::tableOfValues()
{
    clickButton("BitBtn1");
    said(Qt::Key_Right);
    said(Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    TValueTable *window = tableWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Таблица значений"));
    QVERIFY(!window->isModal());
    QVERIFY(window->isWindow());
    QTRY_VERIFY(window->isActiveWindow());
    ValueTableView *table = window->table();
    QTRY_COMPARE(QApplication::focusWidget(), table);
    // The trace point's row is selected; beside the main window, not over its chart.
    QCOMPARE(table->currentRow(), std::optional<std::uint64_t>(1));
    QVERIFY(table->isRowSelected(1) && !table->isRowSelected(0));
    QVERIFY(!window->frameGeometry().intersects(Form1->frameGeometry())
            || window->frameGeometry().left() > Form1->frameGeometry().left());
    // Every row shown and readable.
    QVERIFY(!table->rowRect(0).isEmpty() && !table->rowRect(6).isEmpty());
    QCOMPARE(table->cellText(3, 0), QString("-1"));
    QCOMPARE(table->cellText(3, 1), QString("4"));

    // The point follows the table.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(trace()->index(), std::optional<std::uint64_t>(2));
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("x\ty\n-2\t3\n-1\t4\n"));
    QCOMPARE(told(), QString("Скопированы 2 строки."));

    // A screen reader meets a table with the headers x and y.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface *t = iface->tableInterface();
    QVERIFY(t);
    QCOMPARE(t->rowCount(), 7);
    QCOMPARE(t->columnCount(), 2);
    QCOMPARE(t->columnDescription(0), QString("x"));
    QAccessibleInterface *cell = t->cellAt(3, 1);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QString("4"));
    QCOMPARE(iface->indexOfChild(cell), iface->indexOfChild(t->cellAt(3, 0)) + 1);
    QAccessibleTableCellInterface *c = cell->tableCellInterface();
    QCOMPARE(c->rowIndex(), 3);
    QCOMPARE(c->columnHeaderCells().value(0)->text(QAccessible::Name), QString("y"));
    QCOMPARE(iface->focusChild(), t->cellAt(3, 0));
    QVERIFY(t->isRowSelected(2) && t->isRowSelected(3) && !t->isRowSelected(4));

    // The trace moves the row; a new pass empties it; Esc closes the window.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    said(Qt::Key_End);
    QCOMPARE(table->currentRow(), std::optional<std::uint64_t>(6));
    clickButton("BitBtn1");
    QCOMPARE(table->currentRow(), std::nullopt);
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void MainWindowReadingTest::tableAtTheWholeRange()
{
    setRange("1", "0", "0", "-2147483648", "2147483647");
    clickButton("BitBtn1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    ValueTableView *table = tableWindow()->table();
    QTRY_COMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->rowCount(), quint64(4294967296u));
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(table->currentRow(), std::optional<std::uint64_t>(4294967295u));
    QVERIFY(!table->rowRect(4294967295u).isEmpty());
    QCOMPARE(table->cellText(4294967295u, 0), QString("2147483647"));
    QCOMPARE(trace()->index(), std::optional<std::uint64_t>(4294967295u));
    // The scroll bar, which counts in int, still reaches both ends.
    QCOMPARE(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    QVERIFY(table->topRow() > 2000000000u && table->topRow() < 2300000000u);
    table->verticalScrollBar()->setValue(0);
    QCOMPARE(table->topRow(), quint64(0));
    // Told as a window of rows around the current one, in int.
    QAccessibleTableInterface *t = QAccessible::queryAccessibleInterface(table)->tableInterface();
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(quint64(t->rowCount()), std::uint64_t(1) << 29);
    QCOMPARE(t->cellAt(t->rowCount() - 1, 0)->text(QAccessible::Name), QString("2147483647"));
    // Ctrl+A then Ctrl+C copies a bounded number of rows, and says so.
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().count('\n'),
             int(ValueTableView::kMaxCopiedRows) + 1);
    QCOMPARE(told(), QString("Скопированы первые 100000 строк из 4294967296."));
}

void MainWindowReadingTest::noSoundDeviceToldOnce_data()
{
    QTest::addColumn<bool>("stepFirst");
    QTest::newRow("Alt+P first") << false;
    QTest::newRow("a step first") << true;
}

void MainWindowReadingTest::noSoundDeviceToldOnce()
{
    // The test runs with no sound server to reach (PULSE_SERVER names none).
    QFETCH(bool, stepFirst);
    clickButton("BitBtn1");
    const QString first = "Точка 1 из 7. x = −4, y = −5.";
    if (stepFirst) {
        said(Qt::Key_Right);
        // Told with the step, which a later announcement would cut short.
        QTRY_COMPARE(told(), first + " Звук недоступен.");
    } else {
        said(Qt::Key_P);
        QTRY_COMPARE(told(), QString("Звук недоступен."));
        QCOMPARE(said(Qt::Key_Right), first);
    }
    // Once: the next sounds fail silently, and the steps are told as before.
    QCOMPARE(said(Qt::Key_Right), QString("Точка 2 из 7. x = −3, y = 0. Ноль функции."));
    auto *player = Form1->findChild<vizozeda::TonePlayer *>();
    QVERIFY(player);
    QSignalSpy done(player, &vizozeda::TonePlayer::finished);
    said(Qt::Key_P);
    QVERIFY(done.wait(10000));
    QCoreApplication::processEvents(); // whatever the failure would have told
    QCOMPARE(told(), QString("Точка 2 из 7. x = −3, y = 0. Ноль функции."));
}

QTEST_MAIN(MainWindowReadingTest)
#include "tst_main_window_reading.moc"
