// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended as soon as the main window has been painted once. Writes
// one line to standard output at that moment, for bench_startup to time.

#include "Unit1.h"
#include "first_paint.h"
#include "shell.h"

int main(int argc, char *argv[])
{
    return vizozeda::runProgram(argc, argv, [](TForm1 &form) { reportFirstPaint(form); });
}
