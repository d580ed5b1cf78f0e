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

// The texts of the report of one message.
struct ReportText
{
    // The message with its full stop, readable whatever the user typed. A message that begins
    // with an apostrophe quotes the user's text up to its last apostrophe ("'%s' is not a
    // valid integer value"); the quoted text is isolated (U+2068 ... U+2069), so that no
    // right-to-left letter or mark in it can reorder the rest, and the message begins with a
    // left-to-right mark (U+200E) for layouts that take its direction from the first strong
    // letter, isolated or not (Qt's text document in the box). Every control, format and
    // separator character in it (in a message that quotes nothing, in the whole message) is
    // shown as an escape in ASCII that every face has: \t, \n, \r, \xHH up to U+00FF, \uHHHH,
    // then \UHHHHHHHH (NUL is \x00, ESC \x1B, RLO \u202E). What is copied and what the screen
    // reader is given.
    QString whole;
    // What the box lays out: the same, but a quoted text longer than kShownQuote characters
    // (as shown) keeps only its first and last kShownQuote / 2, about "…", escapes kept whole.
    QString shown;
};

ReportText reportText(const QString &message);

// Shows the message (plain text, never markup) with an error icon and one OK button, modal
// over the active window, and returns when the user has dismissed it. Ctrl+C in the box copies
// its whole text, and the screen reader is given it. `spoken`, where given, is what a screen
// reader tells beside the box's text: the box shows nothing more.
void showErrorReport(const QString &message, const QString &spoken = {});

} // namespace vizozeda
