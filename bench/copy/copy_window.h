// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copy in the running main window, for the benchmark and the instruction counts: the window
// opened as the program opens it, solved once with its start-up texts, and its Ctrl+C.

#include <QImage>

namespace copybench {

// Form1 shown and active (offscreen unless QT_QPA_PLATFORM says otherwise), Start pressed.
// False where the window does not become active.
bool openSolvedWindow();

// Ctrl+C in Form1: the chart and the results put on the clipboard.
void pressCopy();

// The chart's picture as Copy puts it on the clipboard, before it is encoded.
QImage chartPicture();

// Form1 and the About box gone again.
void closeWindow();

} // namespace copybench
