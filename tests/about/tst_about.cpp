// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its form, how each way of closing it ends, where it reappears, and that it
// blocks the window behind it.

#include "Unit1.h"
#include "Unit2.h"
#include "about_visit.h"
#include "font_faces.h"
#include "font_substitutes.h"
#include "shell.h"
#include "solving_pass.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Runs exec() with `action` performed once the box is up. If the action fails to close the
// box, a guard closes it so a failing test cannot hang; `stuck` then says so.
struct ExecOutcome
{
    int execResult = -1;
    bool stuck = false;
};

ExecOutcome execWith(TAboutBox &box, const std::function<void()> &action)
{
    ExecOutcome outcome;
    QTimer::singleShot(0, &box, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        action();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &box, [&] {
        if (box.isVisible()) {
            outcome.stuck = true;
            box.done(QDialog::Rejected);
        }
    });
    guard.start(10000);
    outcome.execResult = box.exec();
    return outcome;
}

template<typename T>
T *control(TAboutBox &box, const char *name)
{
    return box.findChild<T *>(QString::fromLatin1(name));
}

// Bit depth and colour type from a PNG's header, so "24 bits per pixel" is read from the file
// rather than from the depth Qt converts it to.
bool isPng24(const QString &path, QSize *size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(33);
    if (h.size() < 33 || !h.startsWith("\x89PNG\r\n\x1a\n") || h.mid(12, 4) != "IHDR")
        return false;
    auto be32 = [&](int at) {
        return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16)
               | (quint32(quint8(h[at + 2])) << 8) | quint32(quint8(h[at + 3]));
    };
    *size = QSize(int(be32(16)), int(be32(20)));
    return quint8(h[24]) == 8 && quint8(h[25]) == 2; // 8 bits per channel, RGB, no alpha
}

// A stand-in for the main window: a window with one button that counts its clicks.
struct Owner
{
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("Пуск"), &window);
    int clicks = 0;

    Owner()
    {
        window.resize(320, 200);
        window.move(10, 10); // off the screen's centre, where the box must not follow it
        button->setGeometry(20, 20, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    // A click delivered as the window system delivers it, so modality applies.
    void clickButton()
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    }
};

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void controls_data();
    void controls();
    void readersHearTheVersion();
    void panelBevels();
    void pictureTransparentAndSharp();
    void closing_data();
    void closing();
    void escapeLeavesItOpen();
    void placement();
    void blocksItsOwner();
    void solveCountSurvivesTheBox();
};

void TestAboutBox::initTestCase()
{
    // As at start-up: the form names a Windows face this system lacks.
    vizozeda::installFontSubstitutes();
}

void TestAboutBox::form()
{
    TAboutBox box;
    QVERIFY(!box.isVisible());
    QCOMPARE(box.windowTitle(), QStringLiteral("О программе..."));
    QCOMPARE(box.size(), QSize(298, 174));
    QCOMPARE(box.minimumSize(), QSize(298, 174));
    QCOMPARE(box.maximumSize(), QSize(298, 174));
    QCOMPARE(box.modalResult(), int(TAboutBox::mrNone));

    const Qt::WindowFlags flags = box.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

    QCOMPARE(box.font().family(), vizozeda::standInFamily(QStringLiteral("MS Sans Serif")));
    QCOMPARE(box.font().pixelSize(), 11);
    QCOMPARE(box.backgroundRole(), QPalette::Button);

    auto *ok = control<QPushButton>(box, "OKButton");
    QVERIFY(ok);
    QVERIFY(ok->isDefault());
    // The panel comes first in the tab chain but takes no focus, so OK is the only stop.
    auto *panel = control<QFrame>(box, "Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    QWidget *next = panel->nextInFocusChain();
    while (next != panel && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QCOMPARE(next, ok);
    QCOMPARE(ok->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    for (const char *file : { ":/pictures/about.png", ":/pictures/about@2x.png" }) {
        QSize size;
        QVERIFY2(isPng24(QString::fromLatin1(file), &size), file);
        QCOMPARE(size, QString::fromLatin1(file).contains('@') ? QSize(342, 334) : QSize(171, 167));
    }
}

void TestAboutBox::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Panel1") << "Panel1"
                            << "TAboutBox" << QRect(8, 8, 281, 121) << QString();
    QTest::newRow("ProgramIcon") << "ProgramIcon"
                                 << "Panel1" << QRect(8, 8, 97, 105) << QString();
    // The trailing blank is part of the name.
    QTest::newRow("ProductName") << "ProductName"
                                 << "Panel1" << QRect(106, 16, 172, 13)
                                 << QStringLiteral("Vizozeda квадратных уравнений ");
    QTest::newRow("Version") << "Version"
                             << "Panel1" << QRect(161, 50, 46, 13) << QStringLiteral("Версия 1");
    QTest::newRow("OKButton") << "OKButton"
                              << "TAboutBox" << QRect(111, 140, 75, 25) << QStringLiteral("OK");
}

void TestAboutBox::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    TAboutBox box;
    auto *w = box.findChild<QWidget *>(name);
    QVERIFY(w);
    QVERIFY(w->parentWidget());
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(w)) {
        QCOMPARE(label->text(), text);
        if (!text.isEmpty())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        QCOMPARE(button->text(), text);
    }
}

void TestAboutBox::readersHearTheVersion()
{
    // Readers opening a dialog speak its texts of three words or more: the version, two words,
    // is heard with the product's name.
    TAboutBox box;
    QAccessibleInterface *name =
            QAccessible::queryAccessibleInterface(control<QLabel>(box, "ProductName"));
    QVERIFY(name);
    QCOMPARE(name->role(), QAccessible::StaticText);
    QCOMPARE(name->text(QAccessible::Name),
             QStringLiteral("Vizozeda квадратных уравнений, Версия 1"));
    QCOMPARE(control<QLabel>(box, "ProductName")->text(),
             QStringLiteral("Vizozeda квадратных уравнений "));
}

void TestAboutBox::panelBevels()
{
    TAboutBox box;
    auto *panel = control<QFrame>(box, "Panel1");
    QVERIFY(panel);
    const QImage shot = panel->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QPalette &pal = panel->palette();
    const QColor dark = pal.color(QPalette::Dark), light = pal.color(QPalette::Light),
                 base = pal.color(QPalette::Base);
    QVERIFY(dark != light);
    const int w = panel->width(), h = panel->height();
    auto at = [&](int x, int y) { return shot.pixelColor(int(x * dpr), int(y * dpr)); };

    // Outer ring lowered (shadow above and left, highlight below and right), inner ring raised.
    struct Probe
    {
        int x, y;
        QColor expected;
        const char *where;
    };
    const Probe probes[] = {
        { w / 2, 0, dark, "outer top" },         { 0, h / 2, dark, "outer left" },
        { w / 2, h - 1, light, "outer bottom" }, { w - 1, h / 2, light, "outer right" },
        { w / 2, 1, light, "inner top" },        { 1, h / 2, light, "inner left" },
        { w / 2, h - 2, dark, "inner bottom" },  { w - 2, h / 2, dark, "inner right" },
        { w - 4, h / 2, base, "field" },         { w / 2, h - 4, base, "field" },
    };
    for (const Probe &p : probes)
        QVERIFY2(at(p.x, p.y).rgb() == p.expected.rgb(),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(QLatin1String(p.where), at(p.x, p.y).name(),
                                         p.expected.name())));
}

void TestAboutBox::pictureTransparentAndSharp()
{
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *icon = control<QLabel>(box, "ProgramIcon");
    auto *panel = control<QFrame>(box, "Panel1");
    QVERIFY(icon && panel);
    QVERIFY(icon->hasScaledContents());

    // Enough source pixels for the screen, so the stretched picture is not blurred upwards.
    const qreal dpr = box.devicePixelRatioF();
    const QPixmap source = icon->pixmap();
    QVERIFY(!source.isNull());
    QVERIFY2(source.width() >= qCeil(icon->width() * dpr)
                     && source.height() >= qCeil(icon->height() * dpr),
             qPrintable(QStringLiteral("%1x%2 at ratio %3")
                                .arg(source.width())
                                .arg(source.height())
                                .arg(dpr)));

    // The picture's background colour (its bottom-left pixel) lets the panel show through;
    // the drawing itself covers the panel.
    const QImage shot = panel->grab().toImage();
    const qreal sdpr = shot.devicePixelRatio();
    const QColor base = panel->palette().color(QPalette::Base);
    const QRect r = icon->geometry();
    auto at = [&](int x, int y) { return shot.pixelColor(int(x * sdpr), int(y * sdpr)); };
    QCOMPARE(at(r.left(), r.bottom()).rgb(), base.rgb());
    QCOMPARE(at(r.right(), r.top()).rgb(), base.rgb());
    int covered = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = at(x, y);
            QVERIFY2(!(c.red() > 200 && c.green() < 60 && c.blue() > 200), "the key colour shows");
            covered += c.rgb() != base.rgb();
        }
    QVERIFY2(covered > r.width() * r.height() / 2, "the picture is not drawn");
}

void TestAboutBox::closing_data()
{
    using Action = std::function<void(TAboutBox &)>;
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("modalResult");
    QTest::addColumn<int>("execResult");

    const int ok = TAboutBox::mrOk, cancel = TAboutBox::mrCancel;
    const int accepted = QDialog::Accepted, rejected = QDialog::Rejected;
    QTest::newRow("click on OK") << Action([](TAboutBox &b) {
        QTest::mouseClick(control<QPushButton>(b, "OKButton"), Qt::LeftButton);
    }) << ok << accepted;
    QTest::newRow("Space on OK") << Action([](TAboutBox &b) {
        QTest::keyClick(b.windowHandle(), Qt::Key_Space);
    }) << ok << accepted;
    QTest::newRow("Enter") << Action([](TAboutBox &b) {
        QTest::keyClick(b.windowHandle(), Qt::Key_Return);
    }) << ok << accepted;
    QTest::newRow("keypad Enter") << Action([](TAboutBox &b) {
        QTest::keyClick(b.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    }) << ok << accepted;
    // What the title bar's close button, Alt+F4 and the system menu's Close arrive as.
    QTest::newRow("window close request")
            << Action([](TAboutBox &b) { b.windowHandle()->close(); }) << cancel << rejected;
    QTest::newRow("close()") << Action([](TAboutBox &b) { b.close(); }) << cancel << rejected;
}

void TestAboutBox::closing()
{
    using Action = std::function<void(TAboutBox &)>;
    QFETCH(Action, action);
    QFETCH(int, modalResult);
    QFETCH(int, execResult);

    TAboutBox box;
    QWidget *focusAtShow = nullptr;
    const ExecOutcome outcome = execWith(box, [&] {
        focusAtShow = box.focusWidget();
        action(box);
    });
    QVERIFY(!outcome.stuck);
    QCOMPARE(focusAtShow, control<QWidget>(box, "OKButton"));
    QCOMPARE(outcome.execResult, execResult);
    QCOMPARE(box.modalResult(), modalResult);
    QVERIFY(!box.isVisible());

    // The same box shows again; closing only hid it.
    const ExecOutcome again =
            execWith(box, [&] { QTest::keyClick(box.windowHandle(), Qt::Key_Return); });
    QVERIFY(!again.stuck);
    QCOMPARE(box.modalResult(), int(TAboutBox::mrOk));
}

void TestAboutBox::escapeLeavesItOpen()
{
    TAboutBox box;
    bool openAfterEscape = false;
    int resultWhileOpen = -1;
    const ExecOutcome outcome = execWith(box, [&] {
        QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        openAfterEscape = box.isVisible();
        resultWhileOpen = box.modalResult();
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(resultWhileOpen, int(TAboutBox::mrNone));
    QVERIFY(!outcome.stuck);
    QCOMPARE(box.modalResult(), int(TAboutBox::mrOk));
}

void TestAboutBox::placement()
{
    Owner owner;
    owner.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner.window));
    TAboutBox box(&owner.window);

    // First showing: centred on the screen, not on the owner.
    QRect first;
    ExecOutcome outcome = execWith(box, [&] {
        first = box.frameGeometry();
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    });
    QVERIFY(!outcome.stuck);
    const QRect screen = owner.window.screen()->geometry();
    QVERIFY2(qAbs(first.center().x() - screen.center().x()) <= 1
                     && qAbs(first.center().y() - screen.center().y()) <= 1,
             qPrintable(QStringLiteral("box at %1,%2 %3x%4, screen %5x%6")
                                .arg(first.x())
                                .arg(first.y())
                                .arg(first.width())
                                .arg(first.height())
                                .arg(screen.width())
                                .arg(screen.height())));

    // Moved the way the window manager moves it, not through QWidget::move().
    const QPoint moved = first.topLeft() + QPoint(-37, 41);
    outcome = execWith(box, [&] {
        box.windowHandle()->setFramePosition(moved);
        QTRY_COMPARE(box.frameGeometry().topLeft(), moved);
        box.close();
    });
    QVERIFY(!outcome.stuck);

    QPoint shownAt;
    outcome = execWith(box, [&] {
        shownAt = box.frameGeometry().topLeft();
        box.close();
    });
    QVERIFY(!outcome.stuck);
    QCOMPARE(shownAt, moved);
}

void TestAboutBox::blocksItsOwner()
{
    Owner owner;
    owner.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner.window));
    TAboutBox box(&owner.window);

    QWidget *modalWhileUp = nullptr;
    int clicksWhileUp = -1;
    const ExecOutcome outcome = execWith(box, [&] {
        modalWhileUp = QApplication::activeModalWidget();
        owner.clickButton();
        QCoreApplication::processEvents();
        clicksWhileUp = owner.clicks;
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    });
    QVERIFY(!outcome.stuck);
    QCOMPARE(modalWhileUp, &box);
    QCOMPARE(clicksWhileUp, 0);

    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    owner.clickButton();
    QCoreApplication::processEvents();
    QCOMPARE(owner.clicks, 1);
}

// Counts the window's activations, to be sure the box's closing gave it one more.
class ActivationCounter : public QObject
{
    Q_OBJECT

public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

void TestAboutBox::solveCountSurvivesTheBox()
{
    vizozeda::createWindows();
    QVERIFY(Form1 && AboutBox);
    QCOMPARE(AboutBox->parentWidget(), Form1);
    QVERIFY(!AboutBox->isVisible());
    ActivationCounter activations;
    Form1->installEventFilter(&activations);

    vizozeda::SolveCount = 99; // the first activation must bring it to 0
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTRY_COMPARE(vizozeda::SolveCount, 0);

    testsupport::pressStart(3);
    QCOMPARE(vizozeda::SolveCount, 3);

    // About through its button; while the box is up, Start does not reach the window.
    QWidget *modalWhileUp = nullptr;
    int countWhileUp = -1;
    const int activationsBefore = activations.count;
    QVERIFY(testsupport::visitAbout([&] {
        modalWhileUp = QApplication::activeModalWidget();
        testsupport::pressStart();
        QCoreApplication::processEvents();
        countWhileUp = vizozeda::SolveCount;
        QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Return);
    }));
    QCOMPARE(modalWhileUp, AboutBox);
    QCOMPARE(countWhileUp, 3);
    QCOMPARE(AboutBox->modalResult(), int(TAboutBox::mrOk));
    QVERIFY(!AboutBox->isVisible());

    // The focus comes back to the window: an activation that must not reset the count.
    if (!Form1->isActiveWindow())
        Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTRY_VERIFY(activations.count > activationsBefore);
    QCOMPARE(vizozeda::SolveCount, 3);

    testsupport::pressStart();
    QCOMPARE(vizozeda::SolveCount, 4);

    Form1->removeEventFilter(&activations);
    vizozeda::destroyWindows();
}

QTEST_MAIN(TestAboutBox)
#include "tst_about.moc"
