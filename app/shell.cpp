// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell.h"

#include "Unit1.h"
#include "Unit2.h"
#include "command_guard.h"
#include "error_report.h"
#include "float_environment.h"
#include "font_substitutes.h"
#include "hint_style.h"
#include "pictures.h"

#include <QApplication>

namespace vizozeda {

void setUpApplication()
{
    // The name only: a display name would be appended to every window's caption.
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QGuiApplication::setWindowIcon(pictureIcon(QStringLiteral("vizozeda")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vizozeda.Vizozeda"));
    installFontSubstitutes();
    QApplication::setStyle(new HintStyle);
    setFailureReport([](const QString &message, const QString &spoken) {
        resetFloatEnvironment();
        showErrorReport(message, spoken);
    });
}

void createWindows()
{
    Form1 = new TForm1;
    AboutBox = new TAboutBox(Form1);
}

void destroyWindows()
{
    delete Form1; // owns AboutBox
    Form1 = nullptr;
    AboutBox = nullptr;
}

int runProgram(int &argc, char **argv, const std::function<void(TForm1 &)> &beforeShow)
{
    resetFloatEnvironment();
    QApplication app(argc, argv);
    setUpApplication();
    createWindows();
    if (beforeShow)
        beforeShow(*Form1);
    Form1->show();
    // Closing the main window, the last one shown, ends the loop; nothing asks first.
    const int result = QApplication::exec();
    destroyWindows();
    return result;
}

} // namespace vizozeda
