// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell.h"

// Hands the command line to runProgram and returns its exit code.
int main(int argc, char *argv[])
{
    return vizozeda::runProgram(argc, argv);
}
