// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace vizozeda {

QString withFullStop(const QString &message)
{
    // Comparing the last UTF-16 unit is comparing the last character: a surrogate, like every
    // character outside the basic plane, comes after ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString reportText(const QString &message)
{
    // A NUL (a pasted text can hold one) is drawn by Qt as a box at best, and the accessibility
    // bus carries C strings, so a screen reader would hear the message only up to it. The
    // symbol for null is seen and read everywhere, and the rest of the message with it.
    QString text = withFullStop(message);
    text.replace(QChar(0), QChar(0x2400));
    return text;
}

void showErrorReport(const QString &message, const QString &spoken)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    reportText(message), QMessageBox::Ok, active);
    // The message quotes what the user typed.
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleDescription(spoken);
    box.exec();
    // The window that was active before becomes active again, even where no window manager
    // hands the activation back.
    if (active)
        active->activateWindow();
}

} // namespace vizozeda
