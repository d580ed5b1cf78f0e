// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests that drive the real main window on the offscreen platform: its windows made
// as the start-up makes them, its controls by name, its buttons and keys pressed, and what it
// last told a screen reader.

#include "Unit1.h"
#include "shell.h"
#include "solving_pass.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace mainwindow {

// Form1 and AboutBox, new and not yet shown. SolveCount is not 0 before, so that the
// window's activation is seen to reset it.
inline void createWindowsUnshown()
{
    vizozeda::SolveCount = 7;
    vizozeda::createWindows();
}

// Form1 shown and active, as after the start-up.
inline bool showAndActivate()
{
    Form1->show();
    return QTest::qWaitForWindowActive(Form1);
}

template<typename T>
T *control(const char *name)
{
    T *widget = Form1->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

inline QString fieldText(const char *name)
{
    return control<QLineEdit>(name)->text();
}

inline QString labelText(const char *name)
{
    return control<QLabel>(name)->text();
}

inline void clickButton(const char *name)
{
    QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
}

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

inline QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// What the window last told a screen reader through its notification object; empty while
// the notification is hidden. Before Qt 6.8 that object is the only way to tell.
inline QString announcement()
{
    const QWidget *carrier = Form1->findChild<QWidget *>("Announcement");
    return carrier && !carrier->isHidden() ? carrier->accessibleName() : QString();
}

inline void forgetAnnouncement()
{
    if (QWidget *carrier = Form1->findChild<QWidget *>("Announcement"))
        carrier->hide();
}

} // namespace mainwindow
