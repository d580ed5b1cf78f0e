// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended as soon as the main window has been painted once. Writes
// one line to standard output at that moment, for bench_startup to time. With the argument
// "about" it then shows the About box for the first time, as the About button does, and
// writes "about MS" once the box has been painted: the milliseconds its first showing took.

#include "Unit1.h"
#include "Unit2.h"
#include "first_paint.h"
#include "shell.h"

#include <QElapsedTimer>

#include <cstring>

namespace {

class AboutShown : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void start()
    {
        m_clock.start();
        AboutBox->installEventFilter(this);
        AboutBox->open(); // modal like exec(), without a loop of its own
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("about %.3f\n", m_clock.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_clock;
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const bool about = argc > 1 && std::strcmp(argv[1], "about") == 0;
    return vizozeda::runProgram(argc, argv, [about](TForm1 &form) {
        if (!about) {
            reportFirstPaint(form);
            return;
        }
        // Once the main window is up and painted, as when the user presses the button.
        auto *shown = new AboutShown(&form);
        auto *painted = new FirstPaint(&form, [shown] { shown->start(); });
        form.installEventFilter(painted);
    });
}

#include "startup_probe.moc"
