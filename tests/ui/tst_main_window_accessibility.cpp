// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a screen reader meets it: names, the accessible tree, the chart's
// description, and what the window announces after a pass, a chart key and a save.

#include "Unit1.h"
#include "Unit2.h"
#include "chart_widget.h"
#include "main_window_controls.h"
#include "modal_closer.h"
#include "paint_counter.h"
#include "reader_sentences.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace mainwindow;

using testsupport::ModalCloser;
using testsupport::PaintCounter;

namespace {

// What the chart's description says of the chart and its view, without the shape sentence that
// follows it (tst_main_window_reading checks that).
QString chartFacts(const QString &description)
{
    return description.section(QStringLiteral(". "), 0, 0);
}

} // namespace

class MainWindowAccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void accessibleNames();
    void accessibleTree();
    void fieldsGiveTheirValueWhole();
    void nothingReadAloud();
    void chartDescription_data();
    void chartDescription();
    void outcomeAnnounced_data();
    void outcomeAnnounced();
    void chartKeys_data();
    void chartKeys();
    void chartKeysBesideTheFields();
    void saveAnnounced();
    void copyAnnounced();

private:
    // The working directory as it was before the first test; cleanup() returns to it because
    // saveAnnounced() moves the process elsewhere.
    QString m_startDir;
};

void MainWindowAccessibilityTest::initTestCase()
{
    vizozeda::setUpApplication();
    m_startDir = QDir::currentPath();
}

void MainWindowAccessibilityTest::init()
{
    createWindowsUnshown();
    // The window must be active as well as visible: QApplication::focusWidget() is null while no
    // window of the program is active, and the focus checks below would then fail.
    QVERIFY(showAndActivate());
}

void MainWindowAccessibilityTest::cleanup()
{
    vizozeda::destroyWindows();
    // Done here rather than at the end of saveAnnounced(), because a failed QVERIFY or QCOMPARE
    // returns from the test at once and would skip a restore placed there.
    QDir::setCurrent(m_startDir);
}

void MainWindowAccessibilityTest::accessibleNames()
{
    const QMap<QString, QString> expected {
        { "Edit1", "Коэффициент \u0410" },
        { "Edit2", "Коэффициент \u0412" },
        { "Edit3", "Коэффициент \u0421" },
        { "Edit6", "Вершина параболы" },
        { "Edit7", "Максимальное значение X" },
        { "Edit8", "Минимальное значение X" },
        { "BitBtn1", "Пуск" },
        { "BitBtn3", "Сохранить график" },
        { "BitBtn2", "О программе" },
        { "BitBtn4", "Пожарный выход" },
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(control<QWidget>(qPrintable(it.key()))->accessibleName(), it.value());
    // The button's hint, as a reader gets it, and the About box, without their dots.
    QCOMPARE(accessible(control<QWidget>("BitBtn2"))->text(QAccessible::Description),
             QString("Про меня"));
    QCOMPARE(accessible(AboutBox)->text(QAccessible::Name), QString("О программе"));
    QCOMPARE(AboutBox->windowTitle(), QString("О программе..."));
    // The two root fields share a label; their names must still tell them apart.
    const QString first = control<QWidget>("Edit4")->accessibleName();
    const QString second = control<QWidget>("Edit5")->accessibleName();
    QVERIFY(first.startsWith("Нули функции"));
    QVERIFY(second.startsWith("Нули функции"));
    QVERIFY(first != second);
}

void MainWindowAccessibilityTest::accessibleTree()
{
    clickButton("BitBtn1");
    QAccessibleInterface *form = accessible(Form1);
    QCOMPARE(form->role(), QAccessible::Window);
    QCOMPARE(form->text(QAccessible::Name), QString("Квадратные уравнения с графиком"));

    // The controls a reader needs, the bevels and the equation line's fragments left out.
    QStringList children;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface *child = form->child(i);
        QVERIFY(child);
        QCOMPARE(form->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), Form1);
        children << child->object()->objectName();
    }
    for (int i = 1; i <= 17; ++i)
        QVERIFY2(!children.contains(QString("Bevel%1").arg(i)), qPrintable(children.join(' ')));
    for (const char *part : { "Label10", "Label9", "Label12", "Label11", "Label13" })
        QVERIFY2(!children.contains(part), part);
    for (const char *kept :
         { "Chart1",      "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Edit1",  "Edit2",
           "Edit3",       "Edit4",   "Edit5",   "Edit6",   "Edit7",   "Edit8",  "StaticText1",
           "StaticText2", "Label1",  "Label4",  "Label5",  "Label6",  "Label14" })
        QVERIFY2(children.contains(kept), kept);

    // The equation line is one text, read as mathematics, where the line lies; the labels on
    // the screen keep their texts.
    QAccessibleInterface *line = accessible(control<QLabel>("Label5"));
    QCOMPARE(line->role(), QAccessible::StaticText);
    QCOMPARE(line->text(QAccessible::Name),
             QString("Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0"));
    QCOMPARE(labelText("Label5") + labelText("Label12") + labelText("Label13"), QString("-1-2+3"));
    QRect whole;
    for (const char *part : { "Label5", "Label10", "Label9", "Label12", "Label11", "Label13" }) {
        const QLabel *label = control<QLabel>(part);
        whole |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    }
    QCOMPARE(line->rect(), whole);

    QAccessibleInterface *chart = accessible(control<ChartWidget>("Chart1"));
    QCOMPARE(chart->role(), QAccessible::Chart);
    // Flat review reads names: the chart's carries its description, as it changes.
    QCOMPARE(chartFacts(chart->text(QAccessible::Name)),
             QString("График, 7 точек, x от \u22124 до 2, вершина в точке x = \u22121, y = 4, "
                     "масштаб автоматический"));

    // The About box's picture has a name; its labels read as they show.
    QAccessibleInterface *picture = accessible(AboutBox->findChild<QLabel *>("ProgramIcon"));
    QVERIFY(!picture->text(QAccessible::Name).isEmpty());
}

void MainWindowAccessibilityTest::fieldsGiveTheirValueWhole()
{
    // Orca builds the line it speaks from the attribute runs: each offset's run must cover the
    // whole text, or a field holding "-1" is heard as "-".
    for (const char *name : { "Edit1", "Edit7", "Edit4" }) {
        QLineEdit *edit = control<QLineEdit>(name);
        for (const QString value : { "-1", "3", "-12,5", "", "1; 0" }) {
            edit->setText(value);
            QAccessibleTextInterface *text = accessible(edit)->textInterface();
            QVERIFY(text);
            QCOMPARE(text->characterCount(), value.size());
            QCOMPARE(text->text(0, text->characterCount()), value);
            for (int offset = 0; offset <= value.size(); ++offset) {
                int start = -1, end = -1;
                QCOMPARE(text->attributes(offset, &start, &end), QString());
                QCOMPARE(start, 0);
                QCOMPARE(end, int(value.size()));
                QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                         value);
            }
        }
    }
    // Still an editable text: the cursor, a selection and an edit through the interface.
    QLineEdit *edit = control<QLineEdit>("Edit1");
    edit->setText("-12,5");
    QAccessibleInterface *field = accessible(edit);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Value), QString("-12,5"));
    field->textInterface()->setSelection(0, 1, 3);
    QCOMPARE(edit->selectedText(), QString("12"));
    field->editableTextInterface()->replaceText(0, 1, "+");
    QCOMPARE(edit->text(), QString("+12,5"));
    field->textInterface()->setCursorPosition(2);
    QCOMPARE(field->textInterface()->cursorPosition(), 2);
    const QRect first = field->textInterface()->characterRect(0);
    const QRect second = field->textInterface()->characterRect(1);
    QVERIFY(first.isValid() && second.isValid());
    QCOMPARE(second.left(), first.right() + 1);
}

void MainWindowAccessibilityTest::nothingReadAloud()
{
    // Every name and description a reader speaks, after a pass, a chart key, a save and Copy:
    // none holds what a voice names aloud.
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    control<QLineEdit>("Edit1")->setText(
            QString("-0%10000000001").arg(QString::fromStdString(Form1->decimalSeparator())));
    ModalCloser closer;
    clickButton("BitBtn1");
    QStringList spoken { announcement() };
    pressKey(Qt::Key_Plus, Qt::ControlModifier);
    spoken << announcement();
    clickButton("BitBtn3");
    spoken << announcement();
    QTest::keyClick(control<QPushButton>("BitBtn1"), Qt::Key_C, Qt::ControlModifier);
    spoken << announcement();
    QCOMPARE(closer.boxes.size(), 0);
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *object) {
        spoken << object->text(QAccessible::Name) << object->text(QAccessible::Description);
        for (int i = 0; i < object->childCount(); ++i)
            walk(object->child(i));
    };
    walk(accessible(Form1));
    walk(accessible(AboutBox));
    for (const QString &text : spoken)
        QVERIFY2(vizozeda::readsCleanly(text), qPrintable(text));
}

void MainWindowAccessibilityTest::chartDescription_data()
{
    QTest::addColumn<QString>("minX");
    QTest::addColumn<QString>("maxX");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("description");
    const QString vertex = ", вершина в точке x = \u22121, y = 4, масштаб автоматический";
    QTest::newRow("start-up texts") << "-4"
                                    << "2"
                                    << "-1"
                                    << "7 точек, x от \u22124 до 2" + vertex;
    QTest::newRow("one point") << "5"
                               << "5"
                               << "-1"
                               << "1 точка, x = 5" + vertex;
    QTest::newRow("two") << "0"
                         << "1"
                         << "-1"
                         << "2 точки, x от 0 до 1" + vertex;
    QTest::newRow("four") << "0"
                          << "3"
                          << "-1"
                          << "4 точки, x от 0 до 3" + vertex;
    QTest::newRow("eleven") << "0"
                            << "10"
                            << "-1"
                            << "11 точек, x от 0 до 10" + vertex;
    QTest::newRow("twelve") << "0"
                            << "11"
                            << "-1"
                            << "12 точек, x от 0 до 11" + vertex;
    QTest::newRow("twenty-one") << "-10"
                                << "10"
                                << "-1"
                                << "21 точка, x от \u221210 до 10" + vertex;
    QTest::newRow("twenty-two") << "-10"
                                << "11"
                                << "-1"
                                << "22 точки, x от \u221210 до 11" + vertex;
    QTest::newRow("one hundred and eleven") << "0"
                                            << "110"
                                            << "-1"
                                            << "111 точек, x от 0 до 110" + vertex;
    QTest::newRow("empty range") << "3"
                                 << "2"
                                 << "-1"
                                 << "Точек нет, масштаб автоматический";
    QTest::newRow("failed pass") << "-4"
                                 << "2"
                                 << "abc"
                                 << "Точек нет, масштаб автоматический";
}

void MainWindowAccessibilityTest::chartDescription()
{
    QFETCH(QString, minX);
    QFETCH(QString, maxX);
    QFETCH(QString, a);
    QFETCH(QString, description);

    ChartWidget *chart = control<ChartWidget>("Chart1");
    QCOMPARE(chartFacts(chart->accessibleDescription()),
             QString("Точек нет, масштаб автоматический"));
    clickButton("BitBtn1"); // a full chart first, so every row must change the text
    control<QLineEdit>("Edit8")->setText(minX);
    control<QLineEdit>("Edit7")->setText(maxX);
    control<QLineEdit>("Edit1")->setText(a);
    {
        ModalCloser closer;
        clickButton("BitBtn1");
        QCOMPARE(closer.boxes.size(), a == "abc" ? 1 : 0);
    }
    QCOMPARE(chartFacts(chart->accessibleDescription()), description);

    // A zoom or scroll changes the view, its undo brings the automatic one back.
    const QString changed =
            QString(description)
                    .replace("автоматический", "изменён, x от \u22123 до 1, y от \u22122 до 3");
    chart->setFixedRanges({ { -3, 1 }, { -2, 3 } });
    QCOMPARE(chartFacts(chart->accessibleDescription()), changed);
    chart->undoZoom();
    QCOMPARE(chartFacts(chart->accessibleDescription()), description);
}

void MainWindowAccessibilityTest::outcomeAnnounced_data()
{
    QTest::addColumn<QStringList>("texts"); // A, B, C, minimum X, maximum X
    QTest::addColumn<QString>("announced"); // empty: nothing

    QTest::newRow("two roots") << QStringList { "-1", "-2", "3", "-4", "2" }
                               << "Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0. Ветви "
                                  "параболы направлены вниз. Вершина в точке x = \u22121, y = 4. "
                                  "Нули функции x = \u22123 и x = 1.";
    QTest::newRow("one root") << QStringList { "1", "2", "1", "-4", "2" }
                              << "Уравнение 1 x в квадрате плюс 2 x плюс 1 равно 0. Ветви параболы "
                                 "направлены вверх. Вершина в точке x = \u22121, y = 0. Нуль "
                                 "функции x = \u22121.";
    QTest::newRow("no roots") << QStringList { "1", "0", "1", "-4", "2" }
                              << "Уравнение 1 x в квадрате плюс 0 x плюс 1 равно 0. Ветви параболы "
                                 "направлены вверх. Вершина в точке x = 0, y = 1. Нулей нет.";
    QTest::newRow("empty range") << QStringList { "1", "0", "1", "3", "2" }
                                 << "Точек нет. Максимальное значение X меньше минимального.";
    QTest::newRow("failure") << QStringList { "abc", "0", "1", "-4", "2" } << QString();
    QTest::newRow("A = 0") << QStringList { "0", "0", "1", "-4", "2" } << QString();
}

void MainWindowAccessibilityTest::outcomeAnnounced()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, announced);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Announcements are events that only a live accessibility bridge receives; the desktop "
          "test listens for them.");
#endif
    // A notification that a reader speaks when it is shown: one pixel that shows nothing.
    QWidget *carrier = control<QWidget>("Announcement");
    // Fetched while the carrier is still hidden and read again after the pass, so the name must
    // follow the widget's current text.
    QAccessibleInterface *notification = accessible(carrier);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QVERIFY(carrier->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(carrier->focusPolicy(), Qt::NoFocus);
    QVERIFY(carrier->isHidden());

    const char *fields[] = { "Edit1", "Edit2", "Edit3", "Edit8", "Edit7" };
    for (int i = 0; i < 5; ++i)
        control<QLineEdit>(fields[i])->setText(texts[i]);
    QPushButton *start = control<QPushButton>("BitBtn1");
    // Focus arrives through the event loop, hence the waiting form. It must be on the button
    // before Return is sent, since the key goes to the window and from there to whatever has the
    // focus.
    QTRY_COMPARE(QApplication::focusWidget(), start);
    {
        ModalCloser closer;
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCOMPARE(closer.boxes.size(), announced.isEmpty() ? 1 : 0);
    }
    // Neither the announcement nor a closed error box may move the focus away from the button.
    QTRY_COMPARE(QApplication::focusWidget(), start);
    if (announced.isEmpty()) {
        QVERIFY(carrier->isHidden());
        return;
    }
    QVERIFY(!carrier->isHidden());
    QCOMPARE(notification->text(QAccessible::Name), announced);
    // Compared as colours: the unused byte of 32-bit RGB pixels may differ where nothing paints.
    const QImage withCarrier = Form1->grab().toImage().convertToFormat(QImage::Format_RGB888);
    // The form is grabbed with the carrier shown and again with it hidden; a single pixel drawn by
    // the carrier would make the images differ.
    carrier->hide();
    QCOMPARE(Form1->grab().toImage().convertToFormat(QImage::Format_RGB888), withCarrier);
}

void MainWindowAccessibilityTest::chartKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("ranges"); // after the key, from X -4..2 and Y -5..4
    QTest::addColumn<bool>("animated");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const QString in = "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75";
    const QString out = "x от \u22127 до 5, y от \u22129.5 до 8.5";
    QTest::newRow("Ctrl+Plus") << int(Qt::Key_Plus) << ctrl << in << true;
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << in << true;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << in << true;
    QTest::newRow("Ctrl+Minus") << int(Qt::Key_Minus) << ctrl << out << true;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << out << true;
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << ctrl
                                << "x от \u22123.4 до 2.6, y от \u22125 до 4" << false;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl
                               << "x от \u22124.6 до 1.4, y от \u22125 до 4" << false;
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl
                             << "x от \u22124 до 2, y от \u22124.1 до 4.9" << false;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl
                               << "x от \u22124 до 2, y от \u22125.9 до 3.1" << false;
}

void MainWindowAccessibilityTest::chartKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, ranges);
    QFETCH(bool, animated);
    const QString separator = QString::fromStdString(Form1->decimalSeparator());
    ranges.replace(".", separator);

    ChartWidget *chart = control<ChartWidget>("Chart1");
    clickButton("BitBtn1");
    const QString automatic = "7 точек, x от \u22124 до 2, вершина в точке x = \u22121, y = 4, "
                              "масштаб автоматический";
    QCOMPARE(chartFacts(chart->accessibleDescription()), automatic);
    QPushButton *start = control<QPushButton>("BitBtn1");
    QTRY_COMPARE(QApplication::focusWidget(), start);

    // The key acts on the chart from the focused button, and the focus stays where it was.
    PaintCounter counter(chart);
    pressKey(Qt::Key(key), modifiers);
    QVERIFY(chart->isZoomed());
    QCOMPARE(chartFacts(chart->accessibleDescription()),
             QString(automatic).replace("автоматический", "изменён, " + ranges));
    // A zoom moves to its range on the screen after the key has returned, as the mouse's does.
    if (animated) {
        QVERIFY(chart->isAnimating());
        QTRY_VERIFY(!chart->isAnimating());
        QVERIFY(counter.paints > 0);
    }
    QCOMPARE(QApplication::focusWidget(), start);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(announcement(), "Масштаб изменён, " + ranges + ".");
#endif

    // Ctrl+0 undoes it: automatic axes again, and the next pass fits them to its points.
    pressKey(Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
    QCOMPARE(chartFacts(chart->accessibleDescription()), automatic);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(announcement(), "Масштаб автоматический, x от \u22124 до 2, y от \u22125 до 4.");
#endif
    QCOMPARE(QApplication::focusWidget(), start);
}

void MainWindowAccessibilityTest::chartKeysBesideTheFields()
{
    ChartWidget *chart = control<ChartWidget>("Chart1");
    // With nothing plotted there is nothing to zoom; the reader hears so.
    pressKey(Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
    QVERIFY(!chart->axisRanges());
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(announcement(), QString("График, точек нет, масштаб автоматический."));
#endif
    clickButton("BitBtn1");

    // In a field Ctrl+Left and Ctrl+Right move by words, as editing wants; the keys the field
    // has no use for reach the chart from there too.
    QLineEdit *field = control<QLineEdit>("Edit1");
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->setText("-1 2");
    field->setCursorPosition(field->text().size());
    pressKey(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(field->cursorPosition(), 3);
    pressKey(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(field->cursorPosition(), 4);
    QVERIFY(!chart->isZoomed());
    QCOMPARE(field->text(), QString("-1 2"));
    pressKey(Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(chart->isZoomed());
    pressKey(Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
    QCOMPARE(field->text(), QString("-1 2"));
    QCOMPARE(QApplication::focusWidget(), field);

    // A zoom made with the mouse is undone by the key as well; zooming in and out again comes
    // back to where it began.
    const vizozeda::AxisRanges dragged { { -3, 1 }, { 0, 4 } };
    chart->zoomTo(dragged);
    pressKey(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(chart->axisRanges(), std::optional(vizozeda::AxisRanges { { -2, 0 }, { 1, 3 } }));
    pressKey(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(chart->axisRanges(), std::optional(dragged));
    pressKey(Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
}

void MainWindowAccessibilityTest::saveAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Announcements are events that only a live accessibility bridge receives; the desktop "
          "test listens for them.");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    clickButton("BitBtn1");
    forgetAnnouncement();
    ModalCloser closer;
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 0);
    const QString path = QFileInfo(dir.filePath("Grafic1.wmf")).absoluteFilePath();
    QVERIFY(QFileInfo(path).isFile());
    // The file and its folder by name: a whole path would be read out slash by slash.
    QCOMPARE(announcement(),
             "График сохранён в файл Grafic1.wmf в папке " + QDir(dir.path()).dirName() + ".");

    // A save that fails shows its error and tells nothing more.
    clickButton("BitBtn1");
    forgetAnnouncement();
    QVERIFY(QDir(dir.path()).mkdir("Grafic2.wmf"));
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.front().text, QString("Cannot create file Grafic2.wmf."));
    QCOMPARE(announcement(), QString());
}

void MainWindowAccessibilityTest::copyAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Announcements are events that only a live accessibility bridge receives; the desktop "
          "test listens for them.");
#endif
    ModalCloser closer;
    QPushButton *start = control<QPushButton>("BitBtn1");
    QTest::keyClick(start, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(announcement(), QString("Скопирован график."));
    clickButton("BitBtn1");
    forgetAnnouncement();
    QTest::keyClick(start, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(announcement(), QString("Скопированы график и результаты."));
    // A field's selection copies as text alone, told by the reader itself.
    QLineEdit *field = control<QLineEdit>("Edit1");
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->selectAll();
    forgetAnnouncement();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(announcement(), QString());
    QCOMPARE(closer.boxes.size(), 0);
}

// Supplies main() with the application object that widgets need. The include after it brings in
// moc's output, needed here because the Q_OBJECT classes are defined in a .cpp file.
QTEST_MAIN(MainWindowAccessibilityTest)
#include "tst_main_window_accessibility.moc"
