// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text the user typed, made fit to be shown and told whatever it holds: every character that
// would be invisible, reorder what follows or cut a C string short written out as an escape in
// ASCII that every face has, and a long one cut in its middle. Used by the error report and by
// what a screen reader is told beside it, so that both quote the same.

#include <QString>
#include <QStringView>

namespace vizozeda {

// The length of a quoted text (escapes counted as shown) that is quoted in full: about a line
// of it, which a box as wide as the screen allows still holds unbroken.
inline constexpr qsizetype kShownQuote = 80;

// Every control, format and separator character (and a lone surrogate) of text as an escape:
// \t, \n, \r, \xHH up to U+00FF, \uHHHH, then \UHHHHHHHH (NUL is \x00, ESC \x1B, RLO \u202E).
QString visibleText(QStringView text);

// visibleText(text), or where that is longer than kShownQuote, its first and last
// kShownQuote / 2 characters about "…", escapes kept whole.
QString shortenedVisibleText(QStringView text);

} // namespace vizozeda
