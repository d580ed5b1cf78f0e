// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the shell around it, driven through real clicks on the offscreen platform.

#include "Unit1.h"
#include "Unit2.h"
#include "chart_widget.h"
#include "command_guard.h"
#include "error_report.h"
#include "float_environment.h"
#include "number_format.h"
#include "shell.h"
#include "solving_pass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cfenv>
#include <functional>
#include <stdexcept>

#ifdef Q_OS_WIN
#    include <QAbstractEventDispatcher>
#    include <qt_windows.h>
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)
// The x87 control word, read and written directly (glibc's <fpu_control.h> is Linux only).
unsigned short x87ControlWord()
{
    unsigned short control;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

void setX87ControlWord(unsigned short control)
{
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#endif

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
};

// Closes every modal window that comes up while it lives, recording the message boxes, and
// counts the About boxes it closed.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalCloser::closeModal);
        m_timer.start(5);
    }

    QList<SeenBox> boxes;
    int aboutBoxes = 0;
    QWidget *activeBehindBox = nullptr;
    std::function<void()> onBox; // run while a message box is up

private:
    void closeModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes.append({ box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                           box->textFormat() });
            activeBehindBox = box->parentWidget();
            if (onBox)
                onBox();
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        } else if (auto *about = qobject_cast<TAboutBox *>(modal)) {
            ++aboutBoxes;
            about->accept();
        }
    }

    QTimer m_timer;
};

template<typename T>
T *control(const char *name)
{
    T *widget = Form1->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QString fieldText(const char *name)
{
    return control<QLineEdit>(name)->text();
}

QString labelText(const char *name)
{
    return control<QLabel>(name)->text();
}

void clickButton(const char *name)
{
    QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void geometry_data();
    void geometry();
    void fonts_data();
    void fonts();
    void textsFit_data();
    void textsFit();
    void hints();
    void accessibleNames();

    void workedExample();
    void failures_data();
    void failures();
    void saveFailure();
    void solveCountSequence();
    void activationCountsOnce();
    void pressBeforeActivation();
    void exitEndsTheLoop();
    void separatorFromLocaleAtStartUp();
    void localeChangeRereadsSeparator();

    void fullStop_data();
    void fullStop();
    void floatEnvironmentReset();

private:
    QString m_startDir;
};

void MainWindowTest::initTestCase()
{
    vizozeda::setUpApplication();
    m_startDir = QDir::currentPath();
}

void MainWindowTest::init()
{
    vizozeda::SolveCount = 7; // the activation must reset it
    vizozeda::createWindows();
    if (QTest::currentTestFunction() == QByteArray("pressBeforeActivation"))
        return;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void MainWindowTest::cleanup()
{
    vizozeda::destroyWindows();
    QDir::setCurrent(m_startDir);
}

void MainWindowTest::startUpState()
{
    QCOMPARE(Form1->windowTitle(), QString("Квадратные уравнения с графиком"));
    QCOMPARE(Form1->size(), QSize(570, 458));
    QCOMPARE(Form1->minimumSize(), QSize(570, 458));
    QCOMPARE(Form1->maximumSize(), QSize(570, 458));
    const Qt::WindowFlags flags = Form1->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QRect screen = Form1->screen()->geometry();
    QVERIFY(qAbs(Form1->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(Form1->geometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(fieldText("Edit1"), QString("-1"));
    QCOMPARE(fieldText("Edit2"), QString("-2"));
    QCOMPARE(fieldText("Edit3"), QString("3"));
    QCOMPARE(fieldText("Edit7"), QString("2"));
    QCOMPARE(fieldText("Edit8"), QString("-4"));
    for (const char *empty : { "Edit4", "Edit5", "Edit6" })
        QVERIFY2(fieldText(empty).isEmpty(), empty);
    for (const char *empty : { "Label5", "Label12", "Label13" })
        QVERIFY2(labelText(empty).isEmpty(), empty);
    QVERIFY(control<QLabel>("StaticText1")->isHidden());
    QVERIFY(control<QLabel>("StaticText2")->isHidden());
    QCOMPARE(control<ChartWidget>("Chart1")->Series1().size(), 0u);
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>("BitBtn1"));
    QCOMPARE(vizozeda::SolveCount, 0);
    QVERIFY(AboutBox);
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(AboutBox->parent(), Form1);

    // Tab from Start walks the focusable controls in the form's order; the disabled result
    // fields are skipped.
    const QStringList order { "BitBtn3", "Edit1", "Edit2", "Edit3", "Edit7", "Edit8",
                              "BitBtn2", "BitBtn4", "BitBtn1" };
    for (const QString &next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
}

void MainWindowTest::geometry_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("rect"); // width 0: a label sizing itself to its text
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown");

    struct Row
    {
        const char *name;
        const char *kind;
        QRect rect;
        bool enabled = true;
        bool shown = true;
    };
    const Row rows[] = {
        { "Chart1", "ChartWidget", { 1, 1, 569, 250 } },
        { "BitBtn1", "QPushButton", { 32, 408, 81, 33 } },
        { "BitBtn3", "QPushButton", { 120, 408, 137, 33 } },
        { "Edit1", "QLineEdit", { 120, 272, 49, 21 } },
        { "Edit2", "QLineEdit", { 120, 296, 49, 21 } },
        { "Edit3", "QLineEdit", { 120, 320, 49, 21 } },
        { "Edit4", "QLineEdit", { 224, 321, 65, 21 }, false },
        { "Edit5", "QLineEdit", { 304, 320, 65, 21 }, false },
        { "Edit7", "QLineEdit", { 456, 312, 49, 21 } },
        { "Edit8", "QLineEdit", { 456, 360, 50, 21 } },
        { "BitBtn2", "QPushButton", { 264, 408, 121, 33 } },
        { "BitBtn4", "QPushButton", { 392, 408, 129, 33 } },
        { "StaticText1", "QLabel", { 206, 354, 179, 17 }, true, false },
        { "StaticText2", "QLabel", { 206, 353, 184, 17 }, true, false },
        { "Edit6", "QLineEdit", { 64, 368, 89, 21 }, false },
        { "Label6", "QLabel", { 212, 257, 0, 0 } },
        { "Label5", "QLabel", { 250, 278, 0, 0 } },
        { "Label10", "QLabel", { 264, 278, 0, 0 } },
        { "Label9", "QLabel", { 272, 274, 0, 0 } },
        { "Label12", "QLabel", { 281, 278, 0, 0 } },
        { "Label11", "QLabel", { 299, 278, 0, 0 } },
        { "Label13", "QLabel", { 308, 278, 0, 0 } },
        { "Label4", "QLabel", { 264, 303, 0, 0 } },
        { "Label1", "QLabel", { 24, 274, 0, 0 } },
        { "Label2", "QLabel", { 24, 299, 0, 0 } },
        { "Label3", "QLabel", { 24, 325, 0, 0 } },
        { "Label14", "QLabel", { 60, 352, 0, 0 } },
        { "Label15", "QLabel", { 432, 264, 0, 0 } },
        { "Label7", "QLabel", { 415, 296, 0, 0 } },
        { "Label8", "QLabel", { 415, 344, 0, 0 } },
        { "Bevel1", "Sunken", { 200, 255, 2, 94 } },
        { "Bevel2", "Sunken", { 9, 254, 553, 2 } },
        { "Bevel3", "Sunken", { 560, 255, 2, 139 } },
        { "Bevel4", "Sunken", { 200, 348, 193, 2 } },
        { "Bevel5", "Sunken", { 200, 298, 193, 2 } },
        { "Bevel6", "Raised", { 25, 448, 504, 2 } },
        { "Bevel7", "Raised", { 24, 400, 505, 2 } },
        { "Bevel8", "Raised", { 24, 401, 2, 48 } },
        { "Bevel9", "Raised", { 528, 400, 2, 49 } },
        { "Bevel10", "Sunken", { 8, 348, 193, 2 } },
        { "Bevel11", "Sunken", { 8, 350, 2, 45 } },
        { "Bevel12", "Sunken", { 8, 394, 193, 2 } },
        { "Bevel13", "Sunken", { 200, 350, 2, 45 } },
        { "Bevel14", "Sunken", { 8, 255, 2, 94 } },
        { "Bevel15", "Sunken", { 394, 280, 166, 2 } },
        { "Bevel16", "Sunken", { 201, 394, 360, 2 } },
        { "Bevel17", "Sunken", { 392, 255, 2, 139 } },
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << QString(row.kind) << row.rect << row.enabled << row.shown;
}

void MainWindowTest::geometry()
{
    QFETCH(QString, kind);
    QFETCH(QRect, rect);
    QFETCH(bool, enabled);
    QFETCH(bool, shown);

    auto *widget = control<QWidget>(QTest::currentDataTag());
    QCOMPARE(widget->parentWidget(), Form1);
    QCOMPARE(widget->isEnabled(), enabled);
    QCOMPARE(!widget->isHidden(), shown);
    if (kind == "Sunken" || kind == "Raised") {
        auto *bevel = qobject_cast<QFrame *>(widget);
        QVERIFY(bevel);
        QCOMPARE(bevel->frameShape(), rect.width() > rect.height() ? QFrame::HLine : QFrame::VLine);
        QCOMPARE(bevel->frameShadow(), kind == "Sunken" ? QFrame::Sunken : QFrame::Raised);
        QCOMPARE(bevel->focusPolicy(), Qt::NoFocus);
    } else {
        QCOMPARE(widget->metaObject()->className(), kind.toLatin1());
    }
    if (rect.width() == 0) {
        QCOMPARE(widget->pos(), rect.topLeft());
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), rect);
    }
}

void MainWindowTest::fonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QStringList>("drawnWith");

    const QStringList sans { "Liberation Sans", "DejaVu Sans" };
    const QStringList serif { "Liberation Serif", "DejaVu Serif" };
    QTest::newRow("BitBtn1") << "MS Serif" << 19 << true << serif;
    QTest::newRow("BitBtn3") << "MS Serif" << 13 << true << serif;
    QTest::newRow("BitBtn2") << "MS Serif" << 15 << true << serif;
    QTest::newRow("BitBtn4") << "MS Serif" << 13 << true << serif;
    QTest::newRow("Label9") << "Times New Roman" << 9 << false << serif;
    for (const char *name : { "Edit1", "Edit4", "Edit6", "Edit8", "Label1", "Label5", "Label6",
                              "Label10", "Label7", "StaticText1", "StaticText2" })
        QTest::newRow(name) << "MS Sans Serif" << 11 << false << sans;
}

void MainWindowTest::fonts()
{
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QStringList, drawnWith);

    const QFont font = control<QWidget>(QTest::currentDataTag())->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    const QFontInfo drawn(font);
    QVERIFY2(drawnWith.contains(drawn.family()), qPrintable(drawn.family()));
    QCOMPARE(drawn.pixelSize(), pixelSize);
}

void MainWindowTest::textsFit_data()
{
    // Where each text must end: the next control or bevel to its right.
    QTest::addColumn<int>("rightLimit");
    QTest::newRow("Label6") << 392;
    QTest::newRow("Label4") << 392;
    QTest::newRow("Label1") << 120;
    QTest::newRow("Label2") << 120;
    QTest::newRow("Label3") << 120;
    QTest::newRow("Label14") << 200;
    QTest::newRow("Label15") << 560;
    QTest::newRow("Label7") << 560;
    QTest::newRow("Label8") << 560;
    QTest::newRow("Label10") << 272;
    QTest::newRow("Label9") << 281;
    QTest::newRow("Label11") << 308;
    QTest::newRow("StaticText1") << 385;
    QTest::newRow("StaticText2") << 390;
    QTest::newRow("BitBtn1") << 0;
    QTest::newRow("BitBtn3") << 0;
    QTest::newRow("BitBtn2") << 0;
    QTest::newRow("BitBtn4") << 0;
}

void MainWindowTest::textsFit()
{
    QFETCH(int, rightLimit);
    auto *widget = control<QWidget>(QTest::currentDataTag());
    const QFontMetrics metrics(widget->font());
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // Text and picture inside the button's margins and frame.
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle *style = button->style();
        int content = metrics.horizontalAdvance(button->text());
        if (!button->icon().isNull())
            content += button->iconSize().width() + 4;
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        QVERIFY2(content + frame <= button->width(),
                 qPrintable(QString("%1 + %2 > %3").arg(content).arg(frame).arg(button->width())));
        QVERIFY(metrics.height() <= button->height() - frame);
        return;
    }
    auto *label = qobject_cast<QLabel *>(widget);
    QVERIFY(label);
    const int textRight = label->x() + metrics.horizontalAdvance(label->text());
    QVERIFY2(textRight <= rightLimit, qPrintable(QString::number(textRight)));
    QVERIFY(metrics.height() <= label->height());
}

void MainWindowTest::hints()
{
    const QMap<QString, QString> expected {
        { "BitBtn1", "Решить уравнение!" },
        { "BitBtn3",
          "Сохранит график в виде графического файла в папку спрограммой в формате WMF" },
        { "BitBtn2", "Про меня..." },
        { "BitBtn4", "Просто выход" },
        { "Label4", "Точка где график пересекается с осью Y" },
        { "Edit4", "Точка где ось \u0425 пересекается с осью Y" },
        { "Edit5", "Точка где ось \u0425 пересекается с осью Y" },
    };
    QMap<QString, QString> found;
    for (QWidget *widget : Form1->findChildren<QWidget *>()) {
        if (!widget->toolTip().isEmpty())
            found.insert(widget->objectName(), widget->toolTip());
    }
    QCOMPARE(found, expected);

    for (const char *name : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Label4" }) {
        QWidget *widget = control<QWidget>(name);
        QCOMPARE(widget->toolTipDuration(), 2500);
        QCOMPARE(widget->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget), 500);
    }

    // The help event the application sends once the mouse has rested: shown for Label4,
    // swallowed for the disabled root fields.
    const auto ask = [](QWidget *widget) {
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    };
    ask(control<QWidget>("Label4"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), expected.value("Label4"));
    for (const char *name : { "Edit4", "Edit5" }) {
        ask(control<QWidget>(name));
        QVERIFY2(!QToolTip::isVisible(), name);
    }
    QToolTip::hideText();
}

void MainWindowTest::accessibleNames()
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
        { "BitBtn2", "О программе..." },
        { "BitBtn4", "Пожарный выход" },
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(control<QWidget>(qPrintable(it.key()))->accessibleName(), it.value());
    // The two root fields share a label; their names must still tell them apart.
    const QString first = control<QWidget>("Edit4")->accessibleName();
    const QString second = control<QWidget>("Edit5")->accessibleName();
    QVERIFY(first.startsWith("Нули функции"));
    QVERIFY(second.startsWith("Нули функции"));
    QVERIFY(first != second);
}

void MainWindowTest::workedExample()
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

void MainWindowTest::failures_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("solveCount"); // after the failed press
    QTest::addColumn<QString>("mended"); // the field's start-up text

    QTest::newRow("range not an integer")
            << "Edit7" << "2.5" << "'2.5' is not a valid integer value." << 0 << "2";
    QTest::newRow("coefficient not a number")
            << "Edit1" << "abc" << "'abc' is not a valid floating point value." << 1 << "-1";
    QTest::newRow("overflow") << "Edit1" << "1e400" << "Floating point overflow." << 1 << "-1";
    QTest::newRow("markup shown as typed")
            << "Edit2" << "<b>x</b><img src=x>"
            << "'<b>x</b><img src=x>' is not a valid floating point value." << 1 << "-2";
}

void MainWindowTest::failures()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, solveCount);
    QFETCH(QString, mended);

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

void MainWindowTest::saveFailure()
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

    // The next name is free: Start, then Save writes Grafic1.wmf without a report.
    clickButton("BitBtn1");
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 1);
    QVERIFY(QFileInfo(dir.filePath("Grafic1.wmf")).isFile());
}

void MainWindowTest::solveCountSequence()
{
    ModalCloser closer;
    for (int i = 0; i < 3; ++i)
        clickButton("BitBtn1");
    clickButton("BitBtn2");
    QCOMPARE(closer.aboutBoxes, 1);
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    clickButton("BitBtn1");
    QCOMPARE(vizozeda::SolveCount, 4);
    QCOMPARE(closer.boxes.size(), 0);
}

void MainWindowTest::activationCountsOnce()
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

void MainWindowTest::pressBeforeActivation()
{
    // A window that is not yet active when Start is pressed (no window manager to activate it
    // on showing): the press counts as the activation, the activation that follows does not
    // reset the count again.
    QCOMPARE(vizozeda::SolveCount, 7);
    control<QPushButton>("BitBtn1")->click();
    QCOMPARE(vizozeda::SolveCount, 1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(vizozeda::SolveCount, 1);
}

void MainWindowTest::exitEndsTheLoop()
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

void MainWindowTest::separatorFromLocaleAtStartUp()
{
    // initTestCase ran the start-up; the Russian run (LC_ALL=ru_RU.UTF-8) must see a comma.
    if (QLocale::system().language() == QLocale::Russian)
        QCOMPARE(vizozeda::decimalSeparator(), std::string(","));
    else if (QLocale::system().decimalPoint() == ".")
        QCOMPARE(vizozeda::decimalSeparator(), std::string("."));
    QCOMPARE(vizozeda::decimalSeparator(),
             vizozeda::separatorFromSetting(QLocale::system().decimalPoint().toStdString()));
}

void MainWindowTest::localeChangeRereadsSeparator()
{
    vizozeda::setDecimalSeparator("#");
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
    QCOMPARE(vizozeda::decimalSeparator(),
             vizozeda::separatorFromSetting(QLocale::system().decimalPoint().toStdString()));
    QVERIFY(vizozeda::decimalSeparator() != "#");
}

void MainWindowTest::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stopAdded");

    QTest::newRow("Latin letter") << "'abc' is not a valid floating point value" << true;
    QTest::newRow("Cyrillic letter") << "Нулей нет" << true;
    QTest::newRow("digit") << "Grafic7" << true;
    QTest::newRow("colon") << "value:" << true;
    QTest::newRow("semicolon") << "1; 0;" << true;
    QTest::newRow("question mark") << "what?" << true;
    QTest::newRow("slash, right after '.'") << "a/" << true;
    QTest::newRow("outside the basic plane") << "x\U0001F600" << true;
    QTest::newRow("full stop") << "Done." << false;
    QTest::newRow("blank") << "trailing " << false;
    QTest::newRow("exclamation mark") << "Нулей нет!" << false;
    QTest::newRow("quote") << "'x'" << false;
    QTest::newRow("comma") << "a," << false;
    QTest::newRow("hyphen") << "a-" << false;
    QTest::newRow("tab") << "a\t" << false;
    QTest::newRow("control character") << QString("a") + QChar(1) << false;
    QTest::newRow("empty") << "" << false;
}

void MainWindowTest::fullStop()
{
    QFETCH(QString, message);
    QFETCH(bool, stopAdded);
    QCOMPARE(vizozeda::withFullStop(message), stopAdded ? message + "." : message);
}

void MainWindowTest::floatEnvironmentReset()
{
#if defined(__i386__) || defined(__x86_64__)
    // Precision control 10: a 53-bit significand.
    setX87ControlWord((x87ControlWord() & ~0x300) | 0x200);
#endif
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);

    // A failing command: its report comes up on a clean environment.
    struct Thrower : QObject
    {
        void fail() { throw std::runtime_error("boom"); }
    } thrower;
    QPushButton button;
    vizozeda::connectCommand(&button, &QPushButton::clicked, &thrower, &Thrower::fail);
    int faultsAtReport = -1;
    int roundingAtReport = -1;
    ModalCloser closer;
    closer.onBox = [&] {
        faultsAtReport = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
        roundingAtReport = std::fegetround();
    };
    button.click();

    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.front().text, QString("boom."));
    QCOMPARE(faultsAtReport, 0);
    QCOMPARE(roundingAtReport, FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    QCOMPARE(x87ControlWord() & 0x300, 0x300); // a 64-bit significand
#endif
    // Extended precision for real: 1 + 2^-60 is distinct from 1 only with a 64-bit significand.
    volatile long double one = 1;
    volatile long double tiny = 0x1p-60L;
    QVERIFY(one + tiny != one);
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
