// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_visit.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testsupport {

namespace {

void clickInForm(const char *name)
{
    auto *button = Form1 ? Form1->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    if (!button)
        qFatal("no button %s", name);
    // The event goes to the window rather than to the button, so the button's centre is given in
    // Form1's coordinates.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(Form1, button->rect().center()));
}

} // namespace

void pressStart(int times)
{
    for (int i = 0; i < times; ++i)
        clickInForm("BitBtn1");
}

bool visitAbout(const std::function<void()> &whileUp)
{
    // Timers of this call only, so that none fires after it has returned.
    QTimer up;
    up.setSingleShot(true);
    QObject::connect(&up, &QTimer::timeout, AboutBox, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
        whileUp();
    });
    // A zero timeout fires only when an event loop runs, which here is the box's own, entered
    // inside the click below.
    if (whileUp)
        up.start(0);
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, AboutBox, [&] {
        if (AboutBox->isVisible()) {
            stuck = true;
            AboutBox->done(QDialog::Rejected);
        }
    });
    // Both timers must be running before the click, because the click does not return while the
    // box is up. After 10 s the guard rejects the box, which lets the click return.
    guard.start(10000);
    clickInForm("BitBtn2"); // returns when the box has closed
    return !stuck;
}

} // namespace testsupport
