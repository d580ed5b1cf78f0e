// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running main window, for the benchmarks and the instruction counts: opened as the
// program opens it, solved once, and driven by its keys.

#include <QByteArray>
#include <QImage>
#include <QString>

class ChartWidget;

namespace benchwindow {

// Form1 shown and active (offscreen unless QT_QPA_PLATFORM says otherwise), Start pressed with
// the start-up texts or, where given, with this range of x. False where the window does not
// become active.
bool openSolvedWindow(const QString &minX = {}, const QString &maxX = {});

// A key pressed in Form1, as the user presses it.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);

// Ctrl+C in Form1: the chart and the results put on the clipboard.
void pressCopy();

// The clipboard's image/png, as a program that pastes the picture asks for it.
QByteArray pastedPng();

ChartWidget &chart();

// The chart's picture as Copy puts it on the clipboard, before it is encoded.
QImage chartPicture();

// Form1 and the About box gone again.
void closeWindow();

} // namespace benchwindow
