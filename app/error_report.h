// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error report: a failed command's message in a modal box captioned with the
// application's title.

#include <QString>

namespace vizozeda {

// The application's title: the caption of every error report.
inline constexpr const char *kApplicationTitle = "Vizozeda";

// The message as the report shows it: a "." appended when the message is not empty and its
// last character comes after "." in Unicode (letters of any script, digits, ":", "?"...);
// nothing after ".", a blank, "!" to "-" or a control character.
QString withFullStop(const QString &message);

// The box's text: the message with its full stop, each NUL in it shown as U+2400 SYMBOL FOR
// NULL.
QString reportText(const QString &message);

// Shows the message (plain text, never markup) with an error icon and one OK button, modal
// over the active window, and returns when the user has dismissed it. `spoken`, where given, is
// what a screen reader tells beside the box's text: the box shows nothing more.
void showErrorReport(const QString &message, const QString &spoken = {});

} // namespace vizozeda
