// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended as soon as the main window has been painted once. Writes
// one line to standard output at that moment, for bench_startup to time.

#include "Unit1.h"
#include "shell.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Runs once the paint event, and the flush that follows it, are done.
            QTimer::singleShot(0, this, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    return vizozeda::runProgram(
            argc, argv, [](TForm1 &form) { form.installEventFilter(new FirstPaint(&form)); });
}
