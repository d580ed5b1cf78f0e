// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it first shows: its size and place, every control's geometry, font and
// text, and the hints, on the offscreen platform.

#include "Unit1.h"
#include "Unit2.h"
#include "chart_widget.h"
#include "font_faces.h"
#include "main_window_controls.h"

#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

using namespace mainwindow;

namespace {

// Where the label's text puts ink when drawn as the label places it but without its clip, in
// the label's coordinates: whatever lies outside the label is what the label cuts off.
QRectF inkOfText(const QLabel *label)
{
    // Painting happens at the label's own pixel ratio, so rounding and antialiasing fall on the
    // same device pixels as on screen; the result is divided back to logical units at the end.
    const qreal dpr = label->devicePixelRatioF();
    const QRect box = label->contentsRect();
    // Room on every side for text that overflows the label, since ink beyond the image would go
    // unseen. A contents box 13 high gets 2 * 13 + 20 = 46 pixels all round.
    const int margin = 2 * box.height() + 20;
    QImage image((QSizeF(box.width() + 2 * margin, box.height() + 2 * margin) * dpr).toSize(),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // All of it: a painter takes from a font only what was set on it, and a label's font
        // may be all inherited from its window.
        QFont font = label->font();
        font.setResolveMask(QFont::AllPropertiesResolved);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(margin, margin, box.width(), box.height()),
                         int(label->alignment()) | Qt::TextDontClip, label->text());
    }
    // The bounds start inside out, so the first inked pixel sets all four. If none is found, right
    // stays -1 and the function returns an empty rectangle.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // In Format_RGB32 the top byte is 0xff, so plain white is 0xffffffff. Anything else
            // counts as ink, down to the faintest antialiased edge.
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
    // The bounds are inclusive, hence the + 1, and the shift moves the origin from the image to
    // the label. At a ratio of 2 with a margin of 46 and a contents box at 0, device columns 92 to
    // 111 become x = 92 / 2 - 46 = 0 and width 20 / 2 = 10.
    return QRectF(left / dpr, top / dpr, (right - left + 1) / dpr, (bottom - top + 1) / dpr)
            .translated(box.left() - margin, box.top() - margin);
}

} // namespace

class MainWindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void parabolaAsWideAsTheGrid();
    void geometry_data();
    void geometry();
    void fonts_data();
    void fonts();
    void textsFit_data();
    void textsFit();
    void labelsShowTheirWholeText();
    void hints();
};

// Runs once, before the first init, so the application-wide set-up is in place when the first
// windows are made.
void MainWindowLayoutTest::initTestCase()
{
    vizozeda::setUpApplication();
}

void MainWindowLayoutTest::init()
{
    // Creating and showing are separate steps. If the window does not become active, the check
    // below fails and the test function is not run, as focus and key presses depend on an active
    // window.
    createWindowsUnshown();
    QVERIFY(showAndActivate());
}

// Qt Test calls this after a failed test too, so a test that returns early, for example with the
// About box still open, does not leave its windows to the next one.
void MainWindowLayoutTest::cleanup()
{
    vizozeda::destroyWindows();
}

void MainWindowLayoutTest::startUpState()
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
    // Centred where it fits with room to spare (at 1×); where the screen is smaller than the
    // window (at 2×, 400 × 300 logical pixels), its frame's top left is on the screen, title
    // bar and all.
    const QRect screen = Form1->screen()->geometry();
    const QRect area = Form1->screen()->availableGeometry();
    if (screen.height() >= Form1->height() * 6 / 5 && screen.width() >= Form1->width()) {
        QVERIFY(qAbs(Form1->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(Form1->geometry().center().y() - screen.center().y()) <= 1);
    } else if (screen.height() < Form1->height()) {
        QVERIFY(area.contains(Form1->frameGeometry().topLeft()));
        // Still as near the centre across as the screen lets it be.
        QCOMPARE(Form1->frameGeometry().left(),
                 std::max(area.left(), screen.center().x() - Form1->rect().center().x()));
    }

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
    const QStringList order { "BitBtn3", "Edit1",   "Edit2",   "Edit3",  "Edit7",
                              "Edit8",   "BitBtn2", "BitBtn4", "BitBtn1" };
    for (const QString &next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
}

void MainWindowLayoutTest::geometry_data()
{
    // For an ordinary control this is the exact class name; for a bevel it is the frame shadow,
    // Sunken or Raised, and geometry() branches on those two words.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("rect"); // width 0: a label sizing itself to its text
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown");

    struct Row
    {
        const char *name;
        const char *kind;
        QRect rect;
        // Defaults for the common case, so a row spells out just its exceptions: one false means
        // disabled, as for Edit4, and true, false means enabled but hidden, as for StaticText1.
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
    // The control's name becomes the data tag, which geometry() reads back to find the widget.
    for (const Row &row : rows)
        QTest::newRow(row.name) << QString(row.kind) << row.rect << row.enabled << row.shown;
}

void MainWindowLayoutTest::geometry()
{
    QFETCH(QString, kind);
    QFETCH(QRect, rect);
    QFETCH(bool, enabled);
    QFETCH(bool, shown);

    auto *widget = control<QWidget>(QTest::currentDataTag());
    // Positions are relative to the parent, so the rectangles in the table hold only for direct
    // children of the form.
    QCOMPARE(widget->parentWidget(), Form1);
    QCOMPARE(widget->isEnabled(), enabled);
    QCOMPARE(!widget->isHidden(), shown);
    if (kind == "Sunken" || kind == "Raised") {
        auto *bevel = qobject_cast<QFrame *>(widget);
        QVERIFY(bevel);
        // The line's direction follows from its proportions: Bevel2 at 553 x 2 must be horizontal,
        // Bevel1 at 2 x 94 vertical.
        QCOMPARE(bevel->frameShape(), rect.width() > rect.height() ? QFrame::HLine : QFrame::VLine);
        QCOMPARE(bevel->frameShadow(), kind == "Sunken" ? QFrame::Sunken : QFrame::Raised);
        QCOMPARE(bevel->focusPolicy(), Qt::NoFocus);
    } else {
        // className() names the object's actual class, so a subclass with its own meta-object
        // would not pass as its base.
        QCOMPARE(widget->metaObject()->className(), kind.toLatin1());
    }
    // A self-sizing label's extent depends on the font, so the table fixes its top left corner
    // alone and the size must match the size hint.
    if (rect.width() == 0) {
        QCOMPARE(widget->pos(), rect.topLeft());
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->geometry(), rect);
    }
}

void MainWindowLayoutTest::fonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    // The families accepted for the face that is really drawn; the family column holds the name
    // asked for, which need not be installed.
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

void MainWindowLayoutTest::fonts()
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
    // QFont repeats what was requested, while QFontInfo tells what the font system matched.
    // Checking both catches a right request that ends in a wrong face or size.
    const QFontInfo drawn(font);
    QVERIFY2(drawnWith.contains(drawn.family()), qPrintable(drawn.family()));
    QCOMPARE(drawn.pixelSize(), pixelSize);
}

void MainWindowLayoutTest::textsFit_data()
{
    // Where each text must end: the next control or bevel to its right.
    QTest::addColumn<int>("rightLimit");
    // Limits are x positions in the form. Label6 starts at 212 and Bevel17 stands at 392, which
    // leaves the text 180 pixels.
    QTest::newRow("Label6") << 392;
    QTest::newRow("Label4") << 392;
    QTest::newRow("Label1") << 120;
    QTest::newRow("Label2") << 120;
    QTest::newRow("Label3") << 120;
    QTest::newRow("Label14") << 200;
    QTest::newRow("Label15") << 560;
    QTest::newRow("Label7") << 560;
    QTest::newRow("Label8") << 560;
    // The pieces of the equation line stand close together: Label10 starts at 264 and Label9 at
    // 272, so its text has 8 pixels. Moving one of them in geometry_data() means changing its left
    // neighbour's limit here.
    QTest::newRow("Label10") << 272;
    QTest::newRow("Label9") << 281;
    QTest::newRow("Label11") << 308;
    // The direction texts are held to their own right edges: 206 + 179 = 385 here and 206 + 184 =
    // 390 for StaticText2.
    QTest::newRow("StaticText1") << 385;
    QTest::newRow("StaticText2") << 390;
    // The zeros for the four buttons are placeholders: textsFit() measures a button against its
    // own width and returns before it reads the limit.
    QTest::newRow("BitBtn1") << 0;
    QTest::newRow("BitBtn3") << 0;
    QTest::newRow("BitBtn2") << 0;
    QTest::newRow("BitBtn4") << 0;
}

void MainWindowLayoutTest::textsFit()
{
    QFETCH(int, rightLimit);
    auto *widget = control<QWidget>(QTest::currentDataTag());
    const QFontMetrics metrics(widget->font());
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // Text and picture inside the button's margins and frame.
        QStyleOptionButton option;
        // Gives the style the button's state, font and size, on which its metrics may depend.
        option.initFrom(button);
        const QStyle *style = button->style();
        int content = metrics.horizontalAdvance(button->text());
        // The picture takes its own width plus a gap of 4 pixels to the text.
        if (!button->icon().isNull())
            content += button->iconSize().width() + 4;
        // The total for both sides together: the margin once and the frame twice. With a margin of
        // 6 and a frame of 2, for example, it is 10, so BitBtn1 at 81 x 33 would have 71 pixels
        // for its content and 23 for the text's height.
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                          + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        QVERIFY2(content + frame <= button->width(),
                 qPrintable(QString("%1 + %2 > %3").arg(content).arg(frame).arg(button->width())));
        QVERIFY(metrics.height() <= button->height() - frame);
        return;
    }
    auto *label = qobject_cast<QLabel *>(widget);
    QVERIFY(label);
    // The label's x is already in the form's coordinates, like the limit, so the two compare
    // directly. Label9 at 272 with the limit 281 may be 9 pixels wide at most.
    const int textRight = label->x() + metrics.horizontalAdvance(label->text());
    QVERIFY2(textRight <= rightLimit, qPrintable(QString::number(textRight)));
    QVERIFY(metrics.height() <= label->height());
}

void MainWindowLayoutTest::labelsShowTheirWholeText()
{
    // Both windows as the program makes them: the About box belongs to the main window, whose
    // fonts must not reach the box's controls. Each label keeps its face and size, and no label
    // may cut off any part of its text, at the screen's pixel ratio.
    clickButton("BitBtn1"); // the equation line gets its texts
    AboutBox->show();
    // Waits until the box is really on screen, so that its labels have their final fonts and sizes
    // when they are measured.
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    int checked = 0;
    for (QWidget *window : { static_cast<QWidget *>(Form1), static_cast<QWidget *>(AboutBox) }) {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            // The search is recursive and the About box is a child of the main window, so its
            // labels turn up under Form1 as well; comparing the window keeps them from being
            // counted twice. A label without text has no ink and would fail the check for it
            // below.
            if (label->window() != window || label->text().isEmpty())
                continue;
            ++checked;
            const QString name = label->objectName();
            const QFontInfo face(label->font());
            QVERIFY2(QStringList({ "Liberation Sans", "Liberation Serif" }).contains(face.family()),
                     qPrintable(name + ": " + face.family()));
            QCOMPARE(face.pixelSize(), name == "Label9" ? 9 : 11);
            // Drawn from the label's text, font and alignment, not grabbed from the screen, so the
            // direction text that is hidden at the moment is checked too.
            const QRectF ink = inkOfText(label);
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

void MainWindowLayoutTest::hints()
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
    // Collecting every non-empty hint and comparing whole maps catches a hint on a control that
    // should have none, as well as a missing or changed one.
    QMap<QString, QString> found;
    for (QWidget *widget : Form1->findChildren<QWidget *>()) {
        if (!widget->toolTip().isEmpty())
            found.insert(widget->objectName(), widget->toolTip());
    }
    QCOMPARE(found, expected);

    for (const char *name : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Label4" }) {
        QWidget *widget = control<QWidget>(name);
        // Both times are in milliseconds. The delay is asked of the widget's own style, and it is
        // checked here because the events sent below do not wait for it.
        QCOMPARE(widget->toolTipDuration(), 2500);
        QCOMPARE(widget->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget), 500);
    }

    // The help event the application sends once the mouse has rested: shown for the buttons
    // and Label4, swallowed for the disabled root fields.
    const auto ask = [](QWidget *widget) {
        // A hint may linger for a moment after hideText(), so the wait makes sure that one seen
        // afterwards comes from this event and not from the control before.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = widget->rect().center();
        // The event carries the same point twice, in the widget's coordinates and in the screen's.
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    };
    // Each shown hint in the system's hint font, not in the font of the control it is about.
    const QFont hintFont = QToolTip::font();
    for (const char *name : { "BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "Label4" }) {
        ask(control<QWidget>(name));
        QVERIFY2(QToolTip::isVisible(), name);
        QCOMPARE(QToolTip::text(), expected.value(name));
        // Qt's hint window is a private class with no public accessor, so it is found by class
        // name among the top-level widgets. A hidden one may still exist, hence the test for
        // visibility.
        QWidget *tip = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        }
        QVERIFY2(tip, name);
        QCOMPARE(tip->font().family(), hintFont.family());
        // Compared through QFontInfo, since pixelSize() of a font set in points is -1.
        QCOMPARE(QFontInfo(tip->font()).pixelSize(), QFontInfo(hintFont).pixelSize());
        QCOMPARE(tip->font().bold(), hintFont.bold());
    }
    // These two do have hint texts, as the map above shows, so it is the display that must be held
    // back, not the text that is missing.
    for (const char *name : { "Edit4", "Edit5" }) {
        ask(control<QWidget>(name));
        QVERIFY2(!QToolTip::isVisible(), name);
    }
    // The hint is a window of its own, so it is closed here and not left to the clean-up of the
    // main window.
    QToolTip::hideText();
}

void MainWindowLayoutTest::parabolaAsWideAsTheGrid()
{
    // The parabola's pen is one logical pixel, as the grid's lines are: one device pixel at 1×,
    // two at 2×. Across its flatter stretches a column of the plot holds that many of the
    // line's pixels, more where it is steep or meets a square: that many is the commonest count.
    clickButton("BitBtn1");
    auto *chart = control<ChartWidget>("Chart1");
    const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QRect plot = chart->currentLayout().plot;
    const QRect device(QPoint(qCeil(plot.left() * ratio) + 1, qCeil(plot.top() * ratio) + 1),
                       QPoint(qFloor(plot.right() * ratio) - 1, qFloor(plot.bottom() * ratio) - 1));
    QMap<int, int> columns; // of so many pixels of the line
    for (int x = device.left(); x <= device.right(); ++x) {
        int count = 0;
        for (int y = device.top(); y <= device.bottom(); ++y)
            count += image.pixelColor(x, y) == vizozeda::chartstyle::kSeriesColor;
        ++columns[count];
    }
    columns.remove(0);
    QVERIFY(!columns.isEmpty());
    const auto commonest = std::max_element(columns.cbegin(), columns.cend());
    QCOMPARE(commonest.key(), qRound(ratio));
}

// Supplies main(), which creates the application object and runs the tests. The .moc file is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(MainWindowLayoutTest)
#include "tst_main_window_layout.moc"
