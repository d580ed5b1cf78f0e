// SPDX-License-Identifier: GPL-3.0-or-later
// For count_instructions.sh: copy_probe copy|copy_paste|png|png_default COUNT opens the main
// window as bench_copy does and counts the operation (counted.h). Not the start-up, whose count
// follows how long its waits take.

#include "chart_clipboard.h"
#include "counted.h"
#include "main_window.h"

#include <QApplication>
#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy_probe copy|copy_paste|png|png_default COUNT\n");
        return 2;
    }
    const char *what = argv[1];
    const int count = std::atoi(argv[2]);
    if (!benchwindow::openSolvedWindow())
        return 1;
    const QImage picture = benchwindow::chartPicture();
    std::function<void()> operation;
    if (std::strcmp(what, "copy") == 0) {
        operation = benchwindow::pressCopy;
    } else if (std::strcmp(what, "copy_paste") == 0) {
        // What a program that pastes the picture makes Copy do: its PNG asked for.
        operation = [] {
            benchwindow::pressCopy();
            if (benchwindow::pastedPng().isEmpty())
                std::abort();
        };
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
    benchprobe::runCounted(operation, count);
    benchwindow::closeWindow();
    return 0;
}
