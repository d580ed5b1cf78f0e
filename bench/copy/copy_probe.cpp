// SPDX-License-Identifier: GPL-3.0-or-later
// For count_instructions.sh: copy_probe copy|png|png_default COUNT opens the main window as
// bench_copy does, does the operation once to load what it loads the first time, then COUNT
// times more in operate(), and ends.

#include "chart_clipboard.h"
#include "copy_window.h"

#include <QApplication>
#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// What count_instructions.sh counts: this function's instructions (callgrind's
// --toggle-collect), or under qemu those run between its two lines on standard error. Not the
// start-up, whose count follows how long its waits take, nor the first operation, which loads
// what it needs.
__attribute__((noinline)) void operate(const std::function<void()> &operation, int count)
{
    std::fputs("copy_probe: counting\n", stderr);
    for (int i = 0; i < count; ++i)
        operation();
    std::fputs("copy_probe: counted\n", stderr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy_probe copy|png|png_default COUNT\n");
        return 2;
    }
    const char *what = argv[1];
    const int count = std::atoi(argv[2]);
    if (!copybench::openSolvedWindow())
        return 1;
    const QImage picture = copybench::chartPicture();
    std::function<void()> operation;
    if (std::strcmp(what, "copy") == 0) {
        operation = copybench::pressCopy;
    } else if (std::strcmp(what, "png") == 0) {
        operation = [&picture] { vizozeda::pngBytes(picture); };
    } else if (std::strcmp(what, "png_default") == 0) {
        operation = [&picture] {
            QByteArray encoded;
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        };
    } else {
        std::fprintf(stderr, "copy_probe: no operation %s\n", what);
        return 2;
    }
    operation();
    operate(operation, count);
    copybench::closeWindow();
    return 0;
}
