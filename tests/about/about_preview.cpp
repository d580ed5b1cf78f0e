// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the About box over a stand-in main window on a real display, for a look and for the
// X11 check driven by xdotool. The box is shown `cycles` times in a row (default 1); each
// showing prints where it appeared and how it closed. The stand-in's button, at 20,20 of the
// screen, prints that it was clicked and ends the program. With "quit" as a second argument
// the program is asked to end while the box is up.

#include "Unit2.h"
#include "font_substitutes.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // As the program starts: a display name would be added to every caption.
    QCoreApplication::setApplicationName(QStringLiteral("Vizozeda"));
    vizozeda::installFontSubstitutes();
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool quitWhileUp = argc > 2 && qstrcmp(argv[2], "quit") == 0;

    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Квадратные уравнения с графиком"));
    owner.resize(570, 458);
    owner.move(0, 0); // away from the centre, so following the owner would show
    QPushButton start(QStringLiteral("Пуск"), &owner);
    start.setGeometry(20, 20, 100, 30);
    QObject::connect(&start, &QPushButton::clicked, &owner, [&] {
        std::printf("owner clicked\n");
        std::fflush(stdout);
        owner.close();
    });
    owner.show();

    AboutBox = new TAboutBox(&owner);
    QTimer::singleShot(300, &owner, [&] {
        for (int i = 0; i < cycles; ++i) {
            QTimer::singleShot(200, AboutBox, [quitWhileUp] {
                const QRect f = AboutBox->frameGeometry();
                const QRect s = AboutBox->screen()->geometry();
                std::printf("shown at %d,%d size %dx%d screen %dx%d\n", f.x(), f.y(), f.width(),
                            f.height(), s.width(), s.height());
                std::fflush(stdout);
                if (quitWhileUp)
                    QCoreApplication::quit();
            });
            AboutBox->exec();
            std::printf("closed with %d at %d,%d\n", AboutBox->modalResult(),
                        AboutBox->frameGeometry().x(), AboutBox->frameGeometry().y());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
