// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up, the message loop and shut-down of the program.

#include <functional>

class QApplication;
class TForm1;

namespace vizozeda {

// After the application object: its name and icon, the desktop entry it belongs to, the font
// substitutes, the hint timing, the decimal separator and the error report for commands.
void setUpApplication();

// Form1 first, so it is the main window, then the hidden AboutBox owned by it.
void createWindows();
void destroyWindows();

// The whole program: start-up, Form1 shown, the loop until Form1 closes, then shut-down.
// beforeShow, when given, sees Form1 before it is shown (the start-up benchmark watches it).
int runProgram(int &argc, char **argv, const std::function<void(TForm1 &)> &beforeShow = {});

} // namespace vizozeda
