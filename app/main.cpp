#include "shell.h"

int main(int argc, char *argv[])
{
    return vizozeda::runProgram(argc, argv);
}
