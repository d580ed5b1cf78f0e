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

void showErrorReport(const QString &message)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    withFullStop(message), QMessageBox::Ok, active);
    // The message quotes what the user typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // The window that was active before becomes active again, even where no window manager
    // hands the activation back.
    if (active)
        active->activateWindow();
}

} // namespace vizozeda
