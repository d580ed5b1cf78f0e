// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands and the shell around them, driven through real clicks and keys:
// Start, Save chart, About and Exit, their failures, the press count and the separator.

#include "Unit1.h"
#include "about_visit.h"
#include "chart_widget.h"
#include "decimal_separator.h"
#include "main_window_controls.h"
#include "modal_closer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_WIN
#include <QAbstractEventDispatcher>
#include <qt_windows.h>
#endif

using namespace mainwindow;

using testsupport::ModalCloser;
using testsupport::SeenBox;

class MainWindowCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInAFieldSolves();
    void workedExample();
    void longTextsKeptWhole();
    void failures_data();
    void failures();
    void saveFailure();
    void pointInACommaLocale();
    void solveCountSequence();
    void activationCountsOnce();
    void pressBeforeActivation();
    void exitEndsTheLoop();
    void separatorFromLocaleAtStartUp();
    void localeChangeRereadsSeparator();

private:
    QString m_startDir;
};

void MainWindowCommandsTest::initTestCase()
{
    vizozeda::setUpApplication();
    m_startDir = QDir::currentPath();
}

void MainWindowCommandsTest::init()
{
    createWindowsUnshown();
    QVERIFY(showAndActivate());
}

void MainWindowCommandsTest::cleanup()
{
    vizozeda::destroyWindows();
    QDir::setCurrent(m_startDir);
}

void MainWindowCommandsTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    for (const char *button : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4" }) {
        QTest::addRow("%s Enter", button) << button << int(Qt::Key_Return) << false;
        QTest::addRow("%s keypad Enter", button) << button << int(Qt::Key_Enter) << true;
    }
}

void MainWindowCommandsTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, keypad);

    QTemporaryDir dir; // Save chart writes into the current directory
    QVERIFY(QDir::setCurrent(dir.path()));
    ModalCloser closer;
    QPushButton *target = control<QPushButton>(qPrintable(button));
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QMap<QString, int> clicks;
    for (QPushButton *b : Form1->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, b, [&clicks, b] { ++clicks[b->objectName()]; });
    QTest::keyClick(Form1->windowHandle(), Qt::Key(key),
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicks, (QMap<QString, int> { { button, 1 } }));
    QCOMPARE(closer.boxes.size(), 0);
    if (button == "BitBtn1")
        QCOMPARE(fieldText("Edit4"), QString("1; 0"));
    else if (button == "BitBtn3")
        QVERIFY(QFileInfo(dir.filePath("Grafic0.wmf")).isFile());
    else if (button == "BitBtn2")
        QCOMPARE(closer.aboutBoxes, 1);
    else
        QVERIFY(!Form1->isVisible());
}

void MainWindowCommandsTest::enterInAFieldSolves()
{
    // Enter (either one) in an input field solves as Пуск does, with the field's new text, and
    // the focus stays in the field; no button is pressed, as there is no default button.
    ModalCloser closer;
    QMap<QString, int> clicks;
    for (QPushButton *b : Form1->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, b, [&clicks, b] { ++clicks[b->objectName()]; });
    int passes = 0;
    for (const char *name : { "Edit1", "Edit2", "Edit3", "Edit7", "Edit8" }) {
        QLineEdit *field = control<QLineEdit>(name);
        field->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        passes += 2;
        QCOMPARE(vizozeda::SolveCount, passes);
        QCOMPARE(QApplication::focusWidget(), field);
    }
    QCOMPARE(fieldText("Edit4"), QString("1; 0"));
    control<QLineEdit>("Edit8")->setText("0");
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
    QCOMPARE(control<ChartWidget>("Chart1")->Series1().size(), 3u);
    QVERIFY(clicks.isEmpty());
    QCOMPARE(closer.boxes.size(), 0);
    QCOMPARE(closer.aboutBoxes, 0);
    for (QPushButton *b : Form1->findChildren<QPushButton *>()) {
        if (b->window() == Form1)
            QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
    }

    // A failure is reported as from Пуск, and the focus comes back to the field.
    QLineEdit *field = control<QLineEdit>("Edit2");
    field->setText("abc");
    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
    QCOMPARE(closer.texts(),
             QStringList("\u200E'\u2068abc\u2069' is not a valid floating point value."));
    QTRY_COMPARE(QApplication::focusWidget(), field);
}

void MainWindowCommandsTest::workedExample()
{
    ModalCloser closer;
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    QVERIFY(!control<QLabel>("StaticText1")->isHidden());
    QVERIFY(control<QLabel>("StaticText2")->isHidden());
    QCOMPARE(fieldText("Edit6"), QString("-1 ; 4"));
    QCOMPARE(labelText("Label5"), QString("-1"));
    QCOMPARE(labelText("Label12"), QString("-2"));
    QCOMPARE(labelText("Label13"), QString("+3"));
    QCOMPARE(fieldText("Edit4"), QString("1; 0"));
    QCOMPARE(fieldText("Edit5"), QString("-3; 0"));
    QCOMPARE(vizozeda::SolveCount, 1);
    // Results read from their start, as a long root too narrow for its field must.
    for (const char *name : { "Edit4", "Edit5", "Edit6" })
        QCOMPARE(control<QLineEdit>(name)->cursorPosition(), 0);
    // The equation labels size themselves to their new texts.
    for (const char *name : { "Label5", "Label12", "Label13" })
        QCOMPARE(control<QLabel>(name)->size(), control<QLabel>(name)->sizeHint());
    const vizozeda::SeriesChain &series = control<ChartWidget>("Chart1")->Series1();
    const double expectedY[] = { -5, 0, 3, 4, 3, 0, -5 };
    QCOMPARE(series.size(), 7u);
    for (std::uint64_t i = 0; i < 7; ++i) {
        QCOMPARE(series.x(i), -4.0 + double(i));
        QCOMPARE(series.y(i), expectedY[i]);
    }

    // An empty range: the plot is emptied, both direction texts hidden, the rest kept.
    control<QLineEdit>("Edit7")->setText("-5");
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    QCOMPARE(series.size(), 0u);
    QVERIFY(control<QLabel>("StaticText1")->isHidden());
    QVERIFY(control<QLabel>("StaticText2")->isHidden());
    QCOMPARE(fieldText("Edit6"), QString("-1 ; 4"));
    QCOMPARE(fieldText("Edit4"), QString("1; 0"));
    QCOMPARE(vizozeda::SolveCount, 2);
}

void MainWindowCommandsTest::longTextsKeptWhole()
{
    // Past an edit's usual 32,767-character limit: every character stays and counts.
    const QString longOne = QString(99999, '0') + '1';
    for (QLineEdit *field : Form1->findChildren<QLineEdit *>()) {
        const QString before = field->text();
        field->setText(longOne);
        QCOMPARE(field->text().size(), longOne.size());
        field->setText(before);
    }
    QLineEdit *c = control<QLineEdit>("Edit3");
    c->clear();
    c->insert(longOne); // as pasted
    QCOMPARE(c->text(), longOne);
    ModalCloser closer;
    clickButton("BitBtn1");
    const QStringList withLong { fieldText("Edit4"), fieldText("Edit5"), labelText("Label13") };
    c->setText("1");
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    QCOMPARE(withLong,
             QStringList({ fieldText("Edit4"), fieldText("Edit5"), labelText("Label13") }));
    QCOMPARE(labelText("Label13"), QString("+1"));
}

void MainWindowCommandsTest::failures_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // left to right, the typed text isolated
    QTest::addColumn<int>("solveCount"); // after the failed press
    QTest::addColumn<QString>("mended"); // the field's start-up text
    QTest::addColumn<QString>("spoken"); // beside the box; %1 the decimal separator

    QTest::newRow("range not an integer")
            << "Edit7"
            << "2.5"
            << "\u200E'\u20682.5\u2069' is not a valid integer value." << 0 << "2"
            << "Максимальное значение X. Нужно целое число, например 10. Сейчас введено 2.5.";
    QTest::newRow("range empty")
            << "Edit8"
            << ""
            << "\u200E'\u2068\u2069' is not a valid integer value." << 0 << "-4"
            << "Минимальное значение X. Нужно целое число, например 10. Сейчас поле пустое.";
    QTest::newRow("coefficient not a number")
            << "Edit1"
            << "abc"
            << "\u200E'\u2068abc\u2069' is not a valid floating point value." << 1 << "-1"
            << "Коэффициент \u0410. Нужно число, например 2%15. Сейчас введено abc.";
    QTest::newRow("overflow") << "Edit3"
                              << "1e400"
                              << "Floating point overflow." << 1 << "3"
                              << "Коэффициент \u0421. Число слишком большое. Сейчас введено 1e400.";
    QTest::newRow("A = 0") << "Edit1"
                           << "0"
                           << "Floating point division by zero." << 1 << "-1"
                           << "Коэффициент \u0410 равен нулю, уравнение не квадратное.";
    QTest::newRow("markup shown as typed")
            << "Edit2"
            << "<b>x</b><img src=x>"
            << "\u200E'\u2068<b>x</b><img src=x>\u2069' is not a valid floating point value." << 1
            << "-2"
            << "Коэффициент \u0412. Нужно число, например 2%15. Сейчас введено <b>x</b><img "
               "src=x>.";
}

void MainWindowCommandsTest::failures()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, solveCount);
    QFETCH(QString, mended);
    QFETCH(QString, spoken);

    QLineEdit *edit = control<QLineEdit>(qPrintable(field));
    edit->setText(typed);
    {
        ModalCloser closer;
        clickButton("BitBtn1");
        QCOMPARE(closer.boxes.size(), 1);
        const SeenBox &box = closer.boxes.front();
        QCOMPARE(box.title, QString("Vizozeda"));
        QCOMPARE(box.text, shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(closer.activeBehindBox, Form1);
        // The field whose text failed, in the window's words.
        QCOMPARE(box.spoken,
                 spoken.replace("%1", QString::fromStdString(Form1->decimalSeparator())));
    }
    QCOMPARE(vizozeda::SolveCount, solveCount);
    // Nothing is undone and the window stays usable: the same press fails the same way once
    // more, and with the text mended Start works.
    QVERIFY(Form1->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    QCOMPARE(edit->text(), typed);
    {
        ModalCloser closer;
        clickButton("BitBtn1");
        QCOMPARE(closer.boxes.size(), 1);
    }
    edit->setText(mended);
    ModalCloser closer;
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    QCOMPARE(fieldText("Edit4"), QString("1; 0"));
}

void MainWindowCommandsTest::saveFailure()
{
    // A directory where the picture should go: the file cannot be created, even as root.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("Grafic0.wmf"));
    QVERIFY(QDir::setCurrent(dir.path()));
    ModalCloser closer;
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.front().text, QString("Cannot create file Grafic0.wmf."));
    QCOMPARE(closer.boxes.front().title, QString("Vizozeda"));
    QCOMPARE(closer.boxes.front().spoken, QString("График не сохранён в файл Grafic0.wmf."));

    // The next name is free: Start, then Save writes Grafic1.wmf without a report.
    clickButton("BitBtn1");
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 1);
    QVERIFY(QFileInfo(dir.filePath("Grafic1.wmf")).isFile());
}

void MainWindowCommandsTest::pointInACommaLocale()
{
    // Where the locale writes 2,5, the text 2.5 is no number; the reader is told why.
    if (Form1->decimalSeparator() != ",")
        QSKIP("Needs a locale with a decimal comma (main_window_ru).");
    control<QLineEdit>("Edit3")->setText("2.5");
    ModalCloser closer;
    clickButton("BitBtn1");
    QCOMPARE(closer.texts(),
             QStringList("\u200E'\u20682.5\u2069' is not a valid floating point value."));
    QCOMPARE(closer.boxes.front().spoken,
             QString("Коэффициент \u0421. Нужно число, например 2,5. Сейчас введено 2.5. Дробную "
                     "часть пишите через запятую."));
}

void MainWindowCommandsTest::solveCountSequence()
{
    ModalCloser closer;
    testsupport::pressStart(3);
    QVERIFY(testsupport::visitAbout());
    QCOMPARE(closer.aboutBoxes, 1);
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    testsupport::pressStart();
    QCOMPARE(vizozeda::SolveCount, 4);
    QCOMPARE(closer.boxes.size(), 0);
}

void MainWindowCommandsTest::activationCountsOnce()
{
    QCOMPARE(vizozeda::SolveCount, 0);
    vizozeda::SolveCount = 5;
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Form1->showMinimized();
    Form1->showNormal();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(vizozeda::SolveCount, 5);
}

void MainWindowCommandsTest::pressBeforeActivation()
{
    // A window that is not yet active when Start is pressed (no window manager to activate it
    // on showing): the press counts as the activation, the activation that follows does not
    // reset the count again. So the window shown for every test makes way for a new one that
    // was never shown.
    vizozeda::destroyWindows();
    createWindowsUnshown();
    QCOMPARE(vizozeda::SolveCount, 7);
    control<QPushButton>("BitBtn1")->click();
    QCOMPARE(vizozeda::SolveCount, 1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(vizozeda::SolveCount, 1);
}

void MainWindowCommandsTest::exitEndsTheLoop()
{
    ModalCloser closer;
    bool timedOut = false;
    QTimer::singleShot(0, Form1, [] { clickButton("BitBtn4"); });
    QTimer::singleShot(5000, qApp, [&timedOut] {
        timedOut = true;
        QApplication::exit(1);
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(!Form1->isVisible());
    QCOMPARE(closer.boxes.size(), 0);
}

void MainWindowCommandsTest::separatorFromLocaleAtStartUp()
{
    // initTestCase ran the start-up; the Russian run (LC_ALL=ru_RU.UTF-8) must see a comma.
    if (QLocale::system().language() == QLocale::Russian)
        QCOMPARE(Form1->decimalSeparator(), std::string(","));
    else if (QLocale::system().decimalPoint() == ".")
        QCOMPARE(Form1->decimalSeparator(), std::string("."));
    QCOMPARE(Form1->decimalSeparator(),
             vizozeda::separatorFromSetting(QLocale::system().decimalPoint().toStdString()));
    // The window hands it to the chart's labels.
    QCOMPARE(control<ChartWidget>("Chart1")->decimalSeparator(), Form1->decimalSeparator());
}

void MainWindowCommandsTest::localeChangeRereadsSeparator()
{
    ChartWidget *chart = control<ChartWidget>("Chart1");
    chart->setDecimalSeparator("#");
#ifdef Q_OS_WIN
    // Windows announces it with WM_SETTINGCHANGE "intl" to every window, through the native
    // event filters.
    MSG message = {};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(L"intl");
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
#else
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
#endif
    QCOMPARE(Form1->decimalSeparator(),
             vizozeda::separatorFromSetting(QLocale::system().decimalPoint().toStdString()));
    QCOMPARE(chart->decimalSeparator(), Form1->decimalSeparator());
}

QTEST_MAIN(MainWindowCommandsTest)
#include "tst_main_window_commands.moc"
