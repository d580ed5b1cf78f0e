// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the shell around it, driven through real clicks on the offscreen platform.

#include "Unit1.h"
#include "Unit2.h"
#include "about_visit.h"
#include "chart_widget.h"
#include "decimal_separator.h"
#include "disabled_text.h"
#include "font_faces.h"
#include "modal_closer.h"
#include "shell.h"
#include "solving_pass.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#ifdef Q_OS_WIN
#include <QAbstractEventDispatcher>
#include <qt_windows.h>
#endif

using testsupport::ModalCloser;
using testsupport::SeenBox;

namespace {

// qFatal() ends the whole test program, so callers need no null check, and a misspelt name stops
// the run at once. The search is recursive and Form1 is the parent of AboutBox, so the box's
// controls can be found by it too.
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

// The click goes to the middle of the button as a press and a release, so it takes the path of a
// user's click and not that of a direct call to click().
void clickButton(const char *name)
{
    QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
}

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each plain test, so a row
// starts with new windows, the form's start-up texts and SolveCount reset by the activation. State
// therefore does not pass from row to row, except what setUpApplication() set up once for the
// process. Most data tags are object names, which the tests hand straight to control().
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
    void labelsShowTheirWholeText();
    void hints();
    void accessibleNames();
    void accessibleTree();
    void chartDescription_data();
    void chartDescription();
    void outcomeAnnounced_data();
    void outcomeAnnounced();
    void contrastRatios_data();
    void contrastRatios();
    void readableDisabledText_data();
    void readableDisabledText();
    void resultsReadable();
    void chartKeys_data();
    void chartKeys();
    void chartKeysBesideTheFields();
    void saveAnnounced();

    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInAFieldDoesNothing();

    void workedExample();
    void longTextsKeptWhole();
    void failures_data();
    void failures();
    void saveFailure();
    void solveCountSequence();
    void activationCountsOnce();
    void pressBeforeActivation();
    void exitEndsTheLoop();
    void separatorFromLocaleAtStartUp();
    void localeChangeRereadsSeparator();

private:
    // The directory cleanup() goes back to. The save tests make a temporary directory current,
    // because pictures are written under relative names.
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
    // That test needs a window that was never active, so it shows Form1 itself. The comparison
    // with a QByteArray compares the characters; two plain char pointers would be compared by
    // address.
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
    // Equal minimum and maximum sizes are what keep the user from resizing the window, beside the
    // missing maximize button.
    QCOMPARE(Form1->minimumSize(), QSize(570, 458));
    QCOMPARE(Form1->maximumSize(), QSize(570, 458));
    const Qt::WindowFlags flags = Form1->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QRect screen = Form1->screen()->geometry();
    // QRect::center() works in whole pixels and drops halves, so a window that is centred as well
    // as it can be may still be one pixel off.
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
    // Start has the focus from the beginning; the walk with Tab below relies on it as its first
    // position.
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>("BitBtn1"));
    QCOMPARE(vizozeda::SolveCount, 0);
    QVERIFY(AboutBox);
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(AboutBox->parent(), Form1);

    // Tab from Start walks the focusable controls in the form's order; the disabled result
    // fields are skipped.
    const QStringList order { "BitBtn3", "Edit1",   "Edit2",   "Edit3",  "Edit7",
                              "Edit8",   "BitBtn2", "BitBtn4", "BitBtn1" };
    // Nine presses visit nine controls and end on BitBtn1, where they began, which shows that the
    // chain is closed and holds no other stop.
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

    // The defaults fit most controls, so only the disabled fields and the two hidden direction
    // texts spell out their flags. A kind of Sunken or Raised stands for a bevel line and its
    // shadow; other kinds are class names.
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
    // The object name becomes the row's tag, and geometry() finds the control by that tag.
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
    // isHidden() tells whether the control itself was hidden, whatever the state of its window,
    // which is what the shown column means.
    QCOMPARE(!widget->isHidden(), shown);
    if (kind == "Sunken" || kind == "Raised") {
        auto *bevel = qobject_cast<QFrame *>(widget);
        QVERIFY(bevel);
        // The longer side gives the direction: Bevel2 at 553 by 2 must be a horizontal line,
        // Bevel1 at 2 by 94 a vertical one.
        QCOMPARE(bevel->frameShape(), rect.width() > rect.height() ? QFrame::HLine : QFrame::VLine);
        QCOMPARE(bevel->frameShadow(), kind == "Sunken" ? QFrame::Sunken : QFrame::Raised);
        QCOMPARE(bevel->focusPolicy(), Qt::NoFocus);
    } else {
        // The exact class name is compared, so a subclass put in place of the control would fail
        // here, where a cast would let it through.
        QCOMPARE(widget->metaObject()->className(), kind.toLatin1());
    }
    if (rect.width() == 0) {
        QCOMPARE(widget->pos(), rect.topLeft());
        // A label without a fixed size must be exactly as large as its hint, so only its position
        // is given in the table.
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

    // Either face will do, as which one is used depends on the fonts at hand; a face outside the
    // list means that the substitution did not work.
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
    // By its own name where it stands in for a Windows face.
    QCOMPARE(font.family(), vizozeda::standInFamily(family));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // QFont repeats what was asked for, while QFontInfo tells which face and size the system
    // really picked, so both are checked.
    const QFontInfo drawn(font);
    QVERIFY2(drawnWith.contains(drawn.family()), qPrintable(drawn.family()));
    QCOMPARE(drawn.pixelSize(), pixelSize);
}

void MainWindowTest::textsFit_data()
{
    // Where each text must end: the next control or bevel to its right.
    QTest::addColumn<int>("rightLimit");
    // The limits come from the geometry table: 392 is the left edge of Bevel17, and 120, three
    // rows on, that of the coefficient fields. The two StaticText rows end at their own right
    // edges, 206 + 179 = 385 and 206 + 184 = 390.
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
    // The button rows carry 0 because textsFit() measures a button against its own width and never
    // reads the limit.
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
        // The style's metrics may depend on the button's state and size, so the option is filled
        // from the real button before they are asked for.
        option.initFrom(button);
        const QStyle *style = button->style();
        // The width needed is the text, plus the icon and a gap of 4 pixels where there is an
        // icon, plus the style's margin and its frame on both sides.
        int content = metrics.horizontalAdvance(button->text());
        if (!button->icon().isNull())
            content += button->iconSize().width() + 4;
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                          + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        QVERIFY2(content + frame <= button->width(),
                 qPrintable(QString("%1 + %2 > %3").arg(content).arg(frame).arg(button->width())));
        QVERIFY(metrics.height() <= button->height() - frame);
        // The rest of the function is for labels only; a button has no limit to its right to be
        // held against.
        return;
    }
    auto *label = qobject_cast<QLabel *>(widget);
    QVERIFY(label);
    // Measured from the label's left edge with the font's advance, so a text that has outgrown its
    // label still shows its true end here.
    const int textRight = label->x() + metrics.horizontalAdvance(label->text());
    QVERIFY2(textRight <= rightLimit, qPrintable(QString::number(textRight)));
    QVERIFY(metrics.height() <= label->height());
}

namespace {

// Where the label's text puts ink when drawn as the label places it but without its clip, in
// the label's coordinates: whatever lies outside the label is what the label cuts off.
QRectF inkOfText(const QLabel *label)
{
    const qreal dpr = label->devicePixelRatioF();
    const QRect box = label->contentsRect();
    // White space on each side to catch ink that leaves the box: a box 13 high gets 2 * 13 + 20 =
    // 46. Ink beyond the image would be lost and the overflow would look smaller than it is.
    const int margin = 2 * box.height() + 20;
    QImage image((QSizeF(box.width() + 2 * margin, box.height() + 2 * margin) * dpr).toSize(),
                 QImage::Format_RGB32);
    // With the ratio set, the painter below works in the label's logical coordinates while the
    // glyphs are drawn at the screen's real density.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the pixels are read.
        QPainter painter(&image);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(margin, margin, box.width(), box.height()),
                         int(label->alignment()) | Qt::TextDontClip, label->text());
    }
    // The edges start inverted, so the first inked pixel sets all four. If none is found, right
    // stays at -1 and the result is an empty rectangle.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Anything not pure white counts, so the faint edges of smoothed glyphs belong to the
            // ink as well.
            if (line[x] != 0xffffffffu) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // Device pixels become logical ones, and both end pixels count, hence the + 1. With ratio 2,
    // margin 46 and a box at 0, ink from column 92 to 111 gives x = 46 and width 20 / 2 = 10;
    // moved back by the margin it starts at 0.
    return QRectF(left / dpr, top / dpr, (right - left + 1) / dpr, (bottom - top + 1) / dpr)
            .translated(box.left() - margin, box.top() - margin);
}

} // namespace

void MainWindowTest::labelsShowTheirWholeText()
{
    // Both windows as the program makes them: the About box belongs to the main window, whose
    // style sheet decides how fonts reach the box's controls. Each label keeps its face and
    // size, and no label may cut off any part of its text, at the screen's pixel ratio.
    clickButton("BitBtn1"); // the equation line gets its texts
    AboutBox->show();
    // The labels are measured once the box is on the screen, when its style sheet and fonts have
    // taken effect.
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    int checked = 0;
    for (QWidget *window : { static_cast<QWidget *>(Form1), static_cast<QWidget *>(AboutBox) }) {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            // AboutBox is a child of Form1, so the search from Form1 returns the box's labels too.
            // Comparing window() keeps each label to its own window and stops it from being
            // counted twice.
            if (label->window() != window || label->text().isEmpty())
                continue;
            ++checked;
            const QString name = label->objectName();
            const QFontInfo face(label->font());
            QVERIFY2(QStringList({ "Liberation Sans", "Liberation Serif" }).contains(face.family()),
                     qPrintable(name + ": " + face.family()));
            // Label9 holds the raised exponent of the equation line and is the one label set
            // smaller than the rest.
            QCOMPARE(face.pixelSize(), name == "Label9" ? 9 : 11);
            const QRectF ink = inkOfText(label);
            // A label that draws nothing would lie within any rectangle, so an empty result has to
            // fail before the comparison.
            QVERIFY2(!ink.isEmpty(), qPrintable(name));
            QRectF room(label->rect());
#ifdef Q_OS_WIN
            // Windows' font engine rounds the line height down (12 px for an 11-pixel Liberation
            // Sans, where FreeType gives 13), so at twice the density a descender's faint last
            // device row can fall just below a label sized to its text: one row is allowed.
            room.adjust(0, 0, 0, 1 / label->devicePixelRatioF());
#endif
            QVERIFY2(room.contains(ink), qPrintable(QString("%1: ink %2,%3 %4x%5 outside %6x%7")
                                                            .arg(name)
                                                            .arg(ink.x())
                                                            .arg(ink.y())
                                                            .arg(ink.width())
                                                            .arg(ink.height())
                                                            .arg(label->width())
                                                            .arg(label->height())));
        }
    }
    // Every captioned label of the main window (both direction texts, one of them shown), the
    // three equation texts, and the box's name and version.
    QCOMPARE(checked, 19);
    AboutBox->hide();
}

void MainWindowTest::hints()
{
    // The Cyrillic letter in the last two texts is written as an escape because it looks just like
    // the Latin X; with the Latin one the comparison would fail.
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
    // All hints are collected before comparing, so a hint on a control that should have none fails
    // as surely as a missing one.
    for (QWidget *widget : Form1->findChildren<QWidget *>()) {
        if (!widget->toolTip().isEmpty())
            found.insert(widget->objectName(), widget->toolTip());
    }
    QCOMPARE(found, expected);

    for (const char *name : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Label4" }) {
        QWidget *widget = control<QWidget>(name);
        QCOMPARE(widget->toolTipDuration(), 2500);
        // The delay is asked of the style with the widget passed along, since that is how Qt asks
        // when the mouse comes to rest on it.
        QCOMPARE(widget->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget), 500);
    }

    // The help event the application sends once the mouse has rested: shown for the buttons
    // and Label4, swallowed for the disabled root fields.
    const auto ask = [](QWidget *widget) {
        QToolTip::hideText();
        // The previous hint must be gone first, or it could be taken for the answer to this event.
        // A failure here leaves only the lambda.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        // Sent directly to the control, so the test neither moves the mouse nor waits for the
        // wake-up delay checked above.
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    };
    // Each shown hint in the system's hint font, not in the font of the control it is about.
    const QFont hintFont = QToolTip::font();
    for (const char *name : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Label4" }) {
        ask(control<QWidget>(name));
        QVERIFY2(QToolTip::isVisible(), name);
        QCOMPARE(QToolTip::text(), expected.value(name));
        QWidget *tip = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Qt shows hints in a private class without a public header, so the window can be
            // recognised only by its class name.
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        }
        QVERIFY2(tip, name);
        QCOMPARE(tip->font().family(), hintFont.family());
        // Compared through QFontInfo because a font set in points reports -1 as its own pixel
        // size.
        QCOMPARE(QFontInfo(tip->font()).pixelSize(), QFontInfo(hintFont).pixelSize());
        QCOMPARE(tip->font().bold(), hintFont.bold());
    }
    // Both fields do have a hint text, as the map above shows, yet the event must not bring it up
    // while they are disabled.
    for (const char *name : { "Edit4", "Edit5" }) {
        ask(control<QWidget>(name));
        QVERIFY2(!QToolTip::isVisible(), name);
    }
    QToolTip::hideText();
}

void MainWindowTest::accessibleNames()
{
    // The coefficient letters are Cyrillic ones that look like Latin A, B and C. The escapes make
    // that visible here; typing the Latin letters would break the comparison.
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
    // Sharing only the beginning is intended: a reader must hear the common label and then
    // something that differs.
    QVERIFY(first != second);
}

namespace {

// Ends the program when there is no interface, so callers can use the result unchecked. Qt's
// accessibility cache owns the interface; it must not be deleted here.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

} // namespace

void MainWindowTest::accessibleTree()
{
    // Without a pass the equation labels are empty and the chart has no points, so the names
    // checked below would not exist yet.
    clickButton("BitBtn1");
    QAccessibleInterface *form = accessible(Form1);
    QCOMPARE(form->role(), QAccessible::Window);
    QCOMPARE(form->text(QAccessible::Name), QString("Квадратные уравнения с графиком"));

    // The controls a reader needs, the bevels and the equation line's fragments left out.
    QStringList children;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface *child = form->child(i);
        QVERIFY(child);
        // Walks the tree both ways: the index must lead to the child, the child back to the same
        // index and to the window as its parent. A filtered list that is renumbered in one
        // direction only would fail.
        QCOMPARE(form->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), Form1);
        children << child->object()->objectName();
    }
    // Bevel1 to Bevel17 are the lines listed in the geometry table; they are decoration and would
    // only be noise to a listener.
    for (int i = 1; i <= 17; ++i)
        QVERIFY2(!children.contains(QString("Bevel%1").arg(i)), qPrintable(children.join(' ')));
    for (const char *part : { "Label10", "Label9", "Label12", "Label11", "Label13" })
        QVERIFY2(!children.contains(part), part);
    for (const char *kept :
         { "Chart1",      "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Edit1",  "Edit2",
           "Edit3",       "Edit4",   "Edit5",   "Edit6",   "Edit7",   "Edit8",  "StaticText1",
           "StaticText2", "Label1",  "Label4",  "Label5",  "Label6",  "Label14" })
        QVERIFY2(children.contains(kept), kept);

    // The equation line is one text, with the exponent as "²", where the line lies.
    QAccessibleInterface *line = accessible(control<QLabel>("Label5"));
    QCOMPARE(line->role(), QAccessible::StaticText);
    QCOMPARE(line->text(QAccessible::Name), QString("-1X\u00B2-2X+3"));
    QRect whole;
    for (const char *part : { "Label5", "Label10", "Label9", "Label12", "Label11", "Label13" }) {
        const QLabel *label = control<QLabel>(part);
        // The union of the six fragments in screen coordinates. Label5 alone covers just the first
        // coefficient, so its interface must report more than its own widget's rectangle.
        whole |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    }
    QCOMPARE(line->rect(), whole);

    QAccessibleInterface *chart = accessible(control<ChartWidget>("Chart1"));
    QCOMPARE(chart->role(), QAccessible::Chart);
    // Flat review reads names: the chart's carries its description, as it changes.
    QCOMPARE(chart->text(QAccessible::Name),
             QString("График: 7 точек, X от -4 до 2, вершина -1 ; 4, масштаб автоматический"));

    // The About box's picture has a name; its labels read as they show.
    QAccessibleInterface *picture = accessible(AboutBox->findChild<QLabel *>("ProgramIcon"));
    QVERIFY(!picture->text(QAccessible::Name).isEmpty());
}

void MainWindowTest::chartDescription_data()
{
    QTest::addColumn<QString>("minX");
    QTest::addColumn<QString>("maxX");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("description");
    // A, B and C stay the same in the successful rows, so the vertex does too, even where its X
    // lies outside the plotted range.
    const QString vertex = ", вершина -1 ; 4, масштаб автоматический";
    QTest::newRow("start-up texts") << "-4"
                                    << "2"
                                    << "-1"
                                    << "7 точек, X от -4 до 2" + vertex;
    // The number of points is maximum - minimum + 1, so equal ends give one point, and the text
    // then names a single X and no range.
    QTest::newRow("one point") << "5"
                               << "5"
                               << "-1"
                               << "1 точка, X = 5" + vertex;
    // From here the counts try the forms of the Russian noun: 1 and 21 take one form, 2, 4 and 22
    // another, and 7, 11, 12 and 111 the third. A rule that looked at the last digit alone would
    // get 11, 12 and 111 wrong.
    QTest::newRow("two") << "0"
                         << "1"
                         << "-1"
                         << "2 точки, X от 0 до 1" + vertex;
    QTest::newRow("four") << "0"
                          << "3"
                          << "-1"
                          << "4 точки, X от 0 до 3" + vertex;
    QTest::newRow("eleven") << "0"
                            << "10"
                            << "-1"
                            << "11 точек, X от 0 до 10" + vertex;
    QTest::newRow("twelve") << "0"
                            << "11"
                            << "-1"
                            << "12 точек, X от 0 до 11" + vertex;
    QTest::newRow("twenty-one") << "-10"
                                << "10"
                                << "-1"
                                << "21 точка, X от -10 до 10" + vertex;
    QTest::newRow("twenty-two") << "-10"
                                << "11"
                                << "-1"
                                << "22 точки, X от -10 до 11" + vertex;
    QTest::newRow("one hundred and eleven") << "0"
                                            << "110"
                                            << "-1"
                                            << "111 точек, X от 0 до 110" + vertex;
    // The minimum is above the maximum, which is no error: the pass succeeds with no points, and
    // no vertex is told.
    QTest::newRow("empty range") << "3"
                                 << "2"
                                 << "-1"
                                 << "Точек нет, масштаб автоматический";
    QTest::newRow("failed pass") << "-4"
                                 << "2"
                                 << "abc"
                                 << "Точек нет, масштаб автоматический";
}

void MainWindowTest::chartDescription()
{
    QFETCH(QString, minX);
    QFETCH(QString, maxX);
    QFETCH(QString, a);
    QFETCH(QString, description);

    ChartWidget *chart = control<ChartWidget>("Chart1");
    // Checked before any press: a new chart already has a description.
    QCOMPARE(chart->accessibleDescription(), QString("Точек нет, масштаб автоматический"));
    clickButton("BitBtn1"); // a full chart first, so every row must change the text
    control<QLineEdit>("Edit8")->setText(minX);
    control<QLineEdit>("Edit7")->setText(maxX);
    control<QLineEdit>("Edit1")->setText(a);
    {
        ModalCloser closer;
        clickButton("BitBtn1");
        // Only the row with a text that is no number brings up a message box; an empty range stays
        // silent.
        QCOMPARE(closer.boxes.size(), a == "abc" ? 1 : 0);
    }
    QCOMPARE(chart->accessibleDescription(), description);

    // A zoom or scroll changes the view, its undo brings the automatic one back.
    const QString changed =
            QString(description).replace("автоматический", "изменён: X от -3 до 1, Y от -2 до 3");
    // The limits are set directly, without a key or the mouse. The rows without points take this
    // step too, so the description must follow the axes even when nothing is plotted.
    chart->setFixedRanges({ { -3, 1 }, { -2, 3 } });
    QCOMPARE(chart->accessibleDescription(), changed);
    chart->undoZoom();
    QCOMPARE(chart->accessibleDescription(), description);
}

void MainWindowTest::outcomeAnnounced_data()
{
    QTest::addColumn<QStringList>("texts"); // A, B, C, minimum X, maximum X
    QTest::addColumn<QString>("announced"); // empty: nothing

    QTest::newRow("two roots") << QStringList {
        "-1", "-2", "3", "-4", "2"
    } << "Ветви параболы направлены вниз, вершина параболы -1 ; 4, нули функции 1; 0 и -3; 0.";
    QTest::newRow("one root") << QStringList {
        "1", "2", "1", "-4", "2"
    } << "Ветви параболы направлены вверх, вершина параболы -1 ; 0, нули функции -1; 0.";
    QTest::newRow("no roots") << QStringList {
        "1", "0", "1", "-4", "2"
    } << "Ветви параболы направлены вверх, вершина параболы 0 ; 1, нулей нет!";
    // With nothing plotted the chart's state is spoken in place of the results, even though this
    // equation has a vertex.
    QTest::newRow("empty range") << QStringList { "1", "0", "1", "3", "2" }
                                 << "График: точек нет, масштаб автоматический.";
    // No notification is expected here, as the message box is what tells of the failure.
    QTest::newRow("failure") << QStringList { "abc", "0", "1", "-4", "2" } << QString();
}

void MainWindowTest::outcomeAnnounced()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, announced);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Announcements are events that only a live accessibility bridge receives; the desktop "
          "test listens for them.");
#endif
    // A notification that a reader speaks when it is shown: one pixel that shows nothing.
    QWidget *carrier = control<QWidget>("Announcement");
    QAccessibleInterface *notification = accessible(carrier);
    // The role matters: it is what makes a reader speak the object when it appears, without the
    // focus moving to it.
    QCOMPARE(notification->role(), QAccessible::Notification);
    QVERIFY(carrier->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(carrier->focusPolicy(), Qt::NoFocus);
    QVERIFY(carrier->isHidden());

    // The order matches the texts column, where the minimum comes before the maximum: Edit8 takes
    // the minimum and Edit7 the maximum.
    const char *fields[] = { "Edit1", "Edit2", "Edit3", "Edit8", "Edit7" };
    for (int i = 0; i < 5; ++i)
        control<QLineEdit>(fields[i])->setText(texts[i]);
    QPushButton *start = control<QPushButton>("BitBtn1");
    QTRY_COMPARE(QApplication::focusWidget(), start);
    {
        ModalCloser closer;
        // The key is given to the native window, not to the button, so Qt has to find the focused
        // control by itself, as with a real keyboard.
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCOMPARE(closer.boxes.size(), announced.isEmpty() ? 1 : 0);
    }
    // Neither the notification nor a closed message box may keep the focus away from Start.
    QTRY_COMPARE(QApplication::focusWidget(), start);
    if (announced.isEmpty()) {
        QVERIFY(carrier->isHidden());
        return;
    }
    QVERIFY(!carrier->isHidden());
    QCOMPARE(notification->text(QAccessible::Name), announced);
    // Compared as colours: the unused byte of 32-bit RGB pixels may differ where nothing paints.
    const QImage withCarrier = Form1->grab().toImage().convertToFormat(QImage::Format_RGB888);
    carrier->hide();
    // Two pictures of the window, with the notification and without it, must be the same: a
    // sighted user sees no trace of it.
    QCOMPARE(Form1->grab().toImage().convertToFormat(QImage::Format_RGB888), withCarrier);
}

void MainWindowTest::contrastRatios_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Reference values: the extremes, the lightest grey on white that passes 4.5:1 and the
    // next one that does not, and the faint grey the results were once drawn in.
    QTest::newRow("black on white") << QColor("#000000") << QColor("#ffffff") << 21.0;
    // The same pair the other way round: the ratio must not depend on which colour comes first.
    // With luminances 1 and 0 it is (1 + 0.05) / (0 + 0.05) = 21.
    QTest::newRow("white on black") << QColor("#ffffff") << QColor("#000000") << 21.0;
    QTest::newRow("equal") << QColor("#808080") << QColor("#808080") << 1.0;
    QTest::newRow("#767676 on white") << QColor("#767676") << QColor("#ffffff") << 4.54;
    QTest::newRow("#777777 on white") << QColor("#777777") << QColor("#ffffff") << 4.48;
    QTest::newRow("faint grey") << QColor("#bfbfbf") << QColor("#efefef") << 1.60;
    QTest::newRow("pure green on black") << QColor("#00ff00") << QColor("#000000") << 15.3;
}

void MainWindowTest::contrastRatios()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The references are rounded to two decimals at most, so half a unit of the second decimal is
    // allowed. Pure green gives 0.7652 / 0.05 = 15.304, which is 0.004 from 15.3 and passes.
    QVERIFY2(qAbs(vizozeda::contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(vizozeda::contrastRatio(a, b))));
}

void MainWindowTest::readableDisabledText_data()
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
    // A colour that already has enough contrast must come back unchanged, so its expected value is
    // the input itself.
    QTest::newRow("readable already")
            << QColor("#404040") << QColor("#000000") << QColor("#efefef") << QColor("#404040");
    // Here neither colour reaches 4.5:1 on the background. The active text colour is then the
    // answer, although it falls short as well.
    QTest::newRow("no text colour stands out")
            << QColor("#eeeeee") << QColor("#e0e0e0") << QColor("#efefef") << QColor("#e0e0e0");
}

void MainWindowTest::readableDisabledText()
{
    QFETCH(QColor, disabledText);
    QFETCH(QColor, activeText);
    QFETCH(QColor, disabledBase);
    QFETCH(QColor, expected);

    // Only the three roles set below are under test, each in the colour group it is set for; the
    // remaining colours are the palette's defaults.
    QPalette palette;
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Active, QPalette::Text, activeText);
    palette.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
    const QColor found = vizozeda::readableDisabledText(palette);
    if (expected.isValid()) {
        // Names are compared because two QColor objects of the same shade can still differ in how
        // they are stored.
        QCOMPARE(found.name(), expected.name());
        return;
    }
    QVERIFY2(vizozeda::contrastRatio(found, disabledBase) >= 4.5, qPrintable(found.name()));
    // Still the disabled colour's grey, not the text colour: one level back towards it fails.
    const auto back = [&](int f, int d) { return f + (d > f) - (d < f); };
    // Each channel moves one level towards the disabled colour and stays where it is if equal:
    // from 0x70 towards 0xbe it becomes 0x71. If that neighbour passed too, the function would
    // have changed the colour more than it needed to.
    const QColor lighter(back(found.red(), disabledText.red()),
                         back(found.green(), disabledText.green()),
                         back(found.blue(), disabledText.blue()));
    QVERIFY2(vizozeda::contrastRatio(lighter, disabledBase) < 4.5, qPrintable(found.name()));
    QVERIFY(found != activeText);
}

void MainWindowTest::resultsReadable()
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
        // The field is drawn once with its text and once without, and then gets the text back.
        // Comparing the two pictures finds the glyphs without knowing where the field puts them.
        field->clear();
        const QImage without = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        field->setText(shown);
        QCOMPARE(withText.size(), without.size());
        // The picture must have the screen's full density; one scaled down would blend the glyphs
        // with the background and falsify the ratio.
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
                // Under a glyph the empty field must show the palette's base colour, otherwise the
                // ratio computed next would be against a colour that is not there.
                QCOMPARE(without.pixelColor(x, y).name(), base.name());
                const double r = vizozeda::contrastRatio(withText.pixelColor(x, y), base);
                // The search starts at 1, the ratio of two equal colours, and keeps the pixel that
                // stands out most.
                if (r > darkest) {
                    darkest = r;
                    ink = withText.pixelColor(x, y);
                }
            }
        // Guards against a result that means nothing: with hardly any changed pixels the field
        // would not have drawn its text at all.
        QVERIFY2(drawn > 20, name);
        QVERIFY2(darkest >= 4.5, qPrintable(QString("%1 \"%2\": darkest pixel %3 on %4, %5:1")
                                                    .arg(name, shown, ink.name(), base.name())
                                                    .arg(darkest)));
    }
}

namespace {

// What the window last told a screen reader through its notification object; empty while
// the notification is hidden. Before Qt 6.8 that object is the only way to tell.
QString announcement()
{
    const QWidget *carrier = Form1->findChild<QWidget *>("Announcement");
    return carrier && !carrier->isHidden() ? carrier->accessibleName() : QString();
}

// Hides the notification but leaves its text. announcement() then reads as empty until the window
// shows the notification again, so what is read later must be new.
void forgetAnnouncement()
{
    if (QWidget *carrier = Form1->findChild<QWidget *>("Announcement"))
        carrier->hide();
}

// Counts the paintings of a widget.
class PaintCounter : public QObject
{
public:
    // The counter is the widget's event filter while it exists; Qt drops the filter when the
    // counter is destroyed, so one on the stack of a test is enough.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints as it would without the counter.
        return false;
    }
};

// The key goes to whatever has the focus at that moment, so a test that needs a certain control
// must wait for its focus first.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

void MainWindowTest::chartKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("ranges"); // after the key, from X -4..2 and Y -5..4
    QTest::addColumn<bool>("animated");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    // Zooming keeps the centre and halves both spans: X -4..2 has centre -1 and span 6, so 3 is
    // left, -2.5..0.5; Y -5..4 has centre -0.5 and span 9, so 4.5 is left, -2.75..1.75. Zooming
    // out doubles them to 12 and 18.
    const QString in = "X от -2.5 до 0.5, Y от -2.75 до 1.75";
    const QString out = "X от -7 до 5, Y от -9.5 до 8.5";
    QTest::newRow("Ctrl+Plus") << int(Qt::Key_Plus) << ctrl << in << true;
    // On many keyboards plus is the shifted equals key, so Ctrl with that key has to zoom in
    // without Shift too.
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << in << true;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << in << true;
    QTest::newRow("Ctrl+Minus") << int(Qt::Key_Minus) << ctrl << out << true;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << out << true;
    // A scroll moves the view by a tenth of its span and keeps its size: 0.6 of the 6 on X, giving
    // -3.4..2.6, and 0.9 of the 9 on Y for the up and down keys.
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << ctrl << "X от -3.4 до 2.6, Y от -5 до 4"
                                << false;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl << "X от -4.6 до 1.4, Y от -5 до 4"
                               << false;
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << "X от -4 до 2, Y от -4.1 до 4.9"
                             << false;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << "X от -4 до 2, Y от -5.9 до 3.1"
                               << false;
}

void MainWindowTest::chartKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, ranges);
    QFETCH(bool, animated);
    const QString separator = QString::fromStdString(Form1->decimalSeparator());
    // The table is written with a point, while the window speaks with the separator of the locale,
    // so the expected text is adapted before it is compared.
    ranges.replace(".", separator);

    ChartWidget *chart = control<ChartWidget>("Chart1");
    clickButton("BitBtn1");
    const QString automatic = "7 точек, X от -4 до 2, вершина -1 ; 4, масштаб автоматический";
    QCOMPARE(chart->accessibleDescription(), automatic);
    QPushButton *start = control<QPushButton>("BitBtn1");
    // The click on Start may settle the focus only after some events, and pressKey() needs it in
    // place.
    QTRY_COMPARE(QApplication::focusWidget(), start);

    // The key acts on the chart from the focused button, and the focus stays where it was.
    PaintCounter counter(chart);
    // The paintings are counted as soon as this returns, so an animated zoom must have drawn its
    // steps by then and not leave them to later events.
    pressKey(Qt::Key(key), modifiers);
    QVERIFY(chart->isZoomed());
    QCOMPARE(chart->accessibleDescription(),
             QString(automatic).replace("автоматический", "изменён: " + ranges));
    // A zoom moves to its range in steps, as the mouse's does; a scroll is one redraw.
    if (animated)
        QVERIFY2(counter.paints >= ChartWidget::kZoomSteps,
                 qPrintable(QString::number(counter.paints)));
    QCOMPARE(QApplication::focusWidget(), start);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(announcement(), "Масштаб изменён: " + ranges + ".");
#endif

    // Ctrl+0 undoes it: automatic axes again, and the next pass fits them to its points.
    pressKey(Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
    QCOMPARE(chart->accessibleDescription(), automatic);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(announcement(), "Масштаб автоматический: X от -4 до 2, Y от -5 до 4.");
#endif
    QCOMPARE(QApplication::focusWidget(), start);
}

void MainWindowTest::chartKeysBesideTheFields()
{
    ChartWidget *chart = control<ChartWidget>("Chart1");
    // With nothing plotted there is nothing to zoom; the reader hears so.
    pressKey(Qt::Key_Plus, Qt::ControlModifier);
    // There are no axis ranges yet to halve or shift, so the key must leave both the zoom state
    // and the empty ranges as they are.
    QVERIFY(!chart->isZoomed());
    QVERIFY(!chart->axisRanges());
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(announcement(), QString("График: точек нет, масштаб автоматический."));
#endif
    clickButton("BitBtn1");

    // In a field Ctrl+Left and Ctrl+Right move by words, as editing wants; the keys the field
    // has no use for reach the chart from there too.
    QLineEdit *field = control<QLineEdit>("Edit1");
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->setText("-1 2");
    // The text has four characters and the cursor starts behind the last. Ctrl+Left goes to the
    // start of the word "2", position 3, and Ctrl+Right back to 4.
    field->setCursorPosition(field->text().size());
    pressKey(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(field->cursorPosition(), 3);
    pressKey(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(field->cursorPosition(), 4);
    // Both keys were used up by the field, so the chart must not have scrolled as well.
    QVERIFY(!chart->isZoomed());
    QCOMPARE(field->text(), QString("-1 2"));
    pressKey(Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(chart->isZoomed());
    pressKey(Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
    // The keys meant for the chart must leave no character behind in the field they were pressed
    // in.
    QCOMPARE(field->text(), QString("-1 2"));
    QCOMPARE(QApplication::focusWidget(), field);

    // A zoom made with the mouse is undone by the key as well; zooming in and out again comes
    // back to where it began.
    const vizozeda::AxisRanges dragged { { -3, 1 }, { 0, 4 } };
    chart->zoomTo(dragged);
    pressKey(Qt::Key_Plus, Qt::ControlModifier);
    // The zoom works on the dragged range, not the automatic one: X -3..1 around -1 becomes -2..0
    // and Y 0..4 around 2 becomes 1..3. These numbers are exact in binary, so the way back gives
    // the very same range.
    QCOMPARE(chart->axisRanges(), std::optional(vizozeda::AxisRanges { { -2, 0 }, { 1, 3 } }));
    pressKey(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(chart->axisRanges(), std::optional(dragged));
    // One press leads to the automatic axes directly, not back through the dragged range.
    pressKey(Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!chart->isZoomed());
}

void MainWindowTest::saveAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Announcements are events that only a live accessibility bridge receives; the desktop "
          "test listens for them.");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    clickButton("BitBtn1");
    // Start has just announced its results; without this they could be taken for the message of
    // the save.
    forgetAnnouncement();
    ModalCloser closer;
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 0);
    // One Start has been counted, hence Grafic1. The announcement gives the full path with the
    // platform's own separators, though the file was saved under a relative name.
    const QString path = QFileInfo(dir.filePath("Grafic1.wmf")).absoluteFilePath();
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(announcement(), "График сохранён: " + QDir::toNativeSeparators(path));

    // A save that fails shows its error and tells nothing more.
    clickButton("BitBtn1");
    forgetAnnouncement();
    // The second Start makes the next name Grafic2.wmf; a directory with that name keeps the file
    // from being created.
    QVERIFY(QDir(dir.path()).mkdir("Grafic2.wmf"));
    clickButton("BitBtn3");
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.front().text, QString("Cannot create file Grafic2.wmf."));
    QCOMPARE(announcement(), QString());
}

void MainWindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    for (const char *button : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4" }) {
        // Qt has two codes for the two Enter keys, Key_Return for the main one and Key_Enter for
        // the keypad, so each of the four buttons gets two rows.
        QTest::addRow("%s Enter", button) << button << int(Qt::Key_Return) << false;
        QTest::addRow("%s keypad Enter", button) << button << int(Qt::Key_Enter) << true;
    }
}

void MainWindowTest::enterPressesTheFocusedButton()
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
    // The clicks are counted by name for all buttons below the window, the About box's included,
    // so a press that reaches a second button shows up in the map.
    for (QPushButton *b : Form1->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, b, [&clicks, b] { ++clicks[b->objectName()]; });
    QTest::keyClick(Form1->windowHandle(), Qt::Key(key),
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
    // The whole map is compared: exactly one click, on the focused button and on no other.
    QCOMPARE(clicks, (QMap<QString, int> { { button, 1 } }));
    // Message boxes and visits to the About box are counted apart, so this holds for the BitBtn2
    // row too.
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

void MainWindowTest::enterInAFieldDoesNothing()
{
    // There is no default button: Enter in a field is inert, whichever button was last used.
    ModalCloser closer;
    // Start is used first, since a button that takes over as the default once it has been pressed
    // would answer the Enter keys below.
    clickButton("BitBtn1");
    QMap<QString, int> clicks;
    for (QPushButton *b : Form1->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, b, [&clicks, b] { ++clicks[b->objectName()]; });
    for (const char *name : { "Edit1", "Edit2", "Edit3", "Edit7", "Edit8" }) {
        QLineEdit *field = control<QLineEdit>(name);
        field->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), field);
    }
    QVERIFY(clicks.isEmpty());
    // The one pass is from the click above; the ten Enter keys have added none.
    QCOMPARE(vizozeda::SolveCount, 1);
    QCOMPARE(closer.boxes.size(), 0);
    QCOMPARE(closer.aboutBoxes, 0);
    for (QPushButton *b : Form1->findChildren<QPushButton *>()) {
        // The search from Form1 also finds the About box's button, which belongs to another window
        // and is left out here.
        if (b->window() == Form1)
            QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
    }
}

void MainWindowTest::workedExample()
{
    ModalCloser closer;
    // The start-up texts give -X²-2X+3: the discriminant is 4 + 12 = 16, the roots are (2 - 4) /
    // -2 = 1 and (2 + 4) / -2 = -3, and the vertex lies at X = 2 / -2 = -1 with Y = -1 + 2 + 3 =
    // 4.
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    // A is negative, so the text for branches pointing down is shown and the other one hidden.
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
    // A reference, not a copy: the size checked after the second press is that of the chart's
    // series as it is then.
    const vizozeda::SeriesChain &series = control<ChartWidget>("Chart1")->Series1();
    // One value for each whole X from -4 to 2: at -4 it is -16 + 8 + 3 = -5, at -1 it is the
    // vertex with 4, at 2 it is -4 - 4 + 3 = -5.
    const double expectedY[] = { -5, 0, 3, 4, 3, 0, -5 };
    QCOMPARE(series.size(), 7u);
    for (std::uint64_t i = 0; i < 7; ++i) {
        QCOMPARE(series.x(i), -4.0 + double(i));
        QCOMPARE(series.y(i), expectedY[i]);
    }

    // An empty range: the plot is emptied, both direction texts hidden, the rest kept.
    control<QLineEdit>("Edit7")->setText("-5");
    // The maximum is now -5 and the minimum still -4. That is a pass without points and not a
    // failure, so it is counted as well.
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    QCOMPARE(series.size(), 0u);
    QVERIFY(control<QLabel>("StaticText1")->isHidden());
    QVERIFY(control<QLabel>("StaticText2")->isHidden());
    QCOMPARE(fieldText("Edit6"), QString("-1 ; 4"));
    QCOMPARE(fieldText("Edit4"), QString("1; 0"));
    QCOMPARE(vizozeda::SolveCount, 2);
}

void MainWindowTest::longTextsKeptWhole()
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
    // insert() goes in at the cursor and obeys the field's length limit, which makes it the closer
    // match to what a user does.
    c->insert(longOne); // as pasted
    QCOMPARE(c->text(), longOne);
    ModalCloser closer;
    clickButton("BitBtn1");
    const QStringList withLong { fieldText("Edit4"), fieldText("Edit5"), labelText("Label13") };
    c->setText("1");
    clickButton("BitBtn1");
    QCOMPARE(closer.boxes.size(), 0);
    // The results with the long text must be those of a plain "1": the leading zeros change
    // nothing and the last digit was read.
    QCOMPARE(withLong,
             QStringList({ fieldText("Edit4"), fieldText("Edit5"), labelText("Label13") }));
    QCOMPARE(labelText("Label13"), QString("+1"));
}

void MainWindowTest::failures_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("solveCount"); // after the failed press
    QTest::addColumn<QString>("mended"); // the field's start-up text

    // The expected count shows the order of the steps: a bad range stops the pass before it is
    // counted, so 0 remains, while a bad coefficient is met after that and leaves 1.
    QTest::newRow("range not an integer") << "Edit7"
                                          << "2.5"
                                          << "'2.5' is not a valid integer value." << 0 << "2";
    QTest::newRow("coefficient not a number")
            << "Edit1"
            << "abc"
            << "'abc' is not a valid floating point value." << 1 << "-1";
    // 1e400 is well-formed but lies beyond the largest double, about 1.8e308, so it gets a message
    // of its own and not the one for texts that are no number.
    QTest::newRow("overflow") << "Edit1"
                              << "1e400"
                              << "Floating point overflow." << 1 << "-1";
    QTest::newRow("markup shown as typed")
            << "Edit2"
            << "<b>x</b><img src=x>"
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
        // Each press has its closer in a block of its own, so the boxes of one press are not mixed
        // with those of the next.
        ModalCloser closer;
        clickButton("BitBtn1");
        QCOMPARE(closer.boxes.size(), 1);
        const SeenBox &box = closer.boxes.front();
        QCOMPARE(box.title, QString("Vizozeda"));
        QCOMPARE(box.text, shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Plain text is what keeps the markup row from being drawn as bold text and an image: the
        // user sees the characters that were typed.
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(closer.activeBehindBox, Form1);
    }
    QCOMPARE(vizozeda::SolveCount, solveCount);
    // Nothing is undone and the window stays usable: the same press fails the same way once
    // more, and with the text mended Start works.
    QVERIFY(Form1->isEnabled());
    // The window becomes active again only some events after the box has closed, so the test waits
    // before it presses Start again.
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
    // The results of the start-up equation show that the failed passes left nothing behind that
    // disturbs a good one.
    QCOMPARE(fieldText("Edit4"), QString("1; 0"));
}

void MainWindowTest::saveFailure()
{
    // A directory where the picture should go: the file cannot be created, even as root.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No Start has been pressed, so the count is 0 and the picture would be called Grafic0.wmf.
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
    // The closer has watched both saves, so a count that is still 1 means that the second one
    // raised no box.
    QCOMPARE(closer.boxes.size(), 1);
    QVERIFY(QFileInfo(dir.filePath("Grafic1.wmf")).isFile());
}

void MainWindowTest::solveCountSequence()
{
    ModalCloser closer;
    // Three passes, one visit to the About box and one more pass must give 4. If the window's new
    // activation after the visit reset the count, it would end at 1.
    testsupport::pressStart(3);
    QVERIFY(testsupport::visitAbout());
    QCOMPARE(closer.aboutBoxes, 1);
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    testsupport::pressStart();
    QCOMPARE(vizozeda::SolveCount, 4);
    QCOMPARE(closer.boxes.size(), 0);
}

void MainWindowTest::activationCountsOnce()
{
    // init() set 7 before the window was shown, so the 0 found here comes from the first
    // activation.
    QCOMPARE(vizozeda::SolveCount, 0);
    // A value that neither a reset nor a single pass would give, so a further reset cannot go
    // unnoticed.
    vizozeda::SolveCount = 5;
    QWidget other;
    other.show();
    other.activateWindow();
    // The window must really lose the activation to another one first; without that, the calls
    // below might bring no new activation to test.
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
    // The window has not been shown, so the button is pressed through its own method and not with
    // a mouse event. The count goes from 7 to 0 and then to 1 within this one press.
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
    // The timer fires only once exec() below is running, since the loop must exist before the
    // button can end it.
    QTimer::singleShot(0, Form1, [] { clickButton("BitBtn4"); });
    // A way out if the button fails to end the loop: after five seconds it is left with code 1, so
    // the 0 expected below can only come from a regular end.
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
        QCOMPARE(Form1->decimalSeparator(), std::string(","));
    else if (QLocale::system().decimalPoint() == ".")
        QCOMPARE(Form1->decimalSeparator(), std::string("."));
    // Holds in any locale: the window must have the system's separator after the same conversion
    // the program uses, whichever character that is.
    QCOMPARE(Form1->decimalSeparator(),
             vizozeda::separatorFromSetting(QLocale::system().decimalPoint().toStdString()));
    // The window hands it to the chart's labels.
    QCOMPARE(control<ChartWidget>("Chart1")->decimalSeparator(), Form1->decimalSeparator());
}

void MainWindowTest::localeChangeRereadsSeparator()
{
    ChartWidget *chart = control<ChartWidget>("Chart1");
    // A mark that the system's locale would not give, so the chart can only match the window again
    // if the change really handed it the separator anew.
    chart->setDecimalSeparator("#");
#ifdef Q_OS_WIN
    // Windows announces it with WM_SETTINGCHANGE "intl" to every window, through the native
    // event filters.
    MSG message = {};
    message.message = WM_SETTINGCHANGE;
    // The message's lParam points to the name of the section that changed, and "intl" is the one
    // for regional settings.
    message.lParam = reinterpret_cast<LPARAM>(L"intl");
    qintptr result = 0;
    // Handed straight to the event filters with the type name Qt uses for Windows messages, so no
    // message has to travel through the system's queue.
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
#else
    QEvent change(QEvent::LocaleChange);
    // sendEvent() delivers at once, so the separators can be compared without waiting.
    QApplication::sendEvent(qApp, &change);
#endif
    QCOMPARE(Form1->decimalSeparator(),
             vizozeda::separatorFromSetting(QLocale::system().decimalPoint().toStdString()));
    QCOMPARE(chart->decimalSeparator(), Form1->decimalSeparator());
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
