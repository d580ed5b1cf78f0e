// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result fields stay disabled but must stay readable: grey, not faint.

#include <QColor>

class QPalette;

namespace vizozeda {

// The ratio the result fields' text colour is given. Thin glyphs are drawn with edges lighter
// than their colour: a colour of 7:1 keeps their darkest pixels above 4.5:1.
constexpr double kReadableTextContrast = 7.0;

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (equal) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The palette's disabled text colour, moved towards its active text colour just far enough to
// stand out from the disabled base colour by at least `ratio`:1; the active text colour itself
// where even that falls short.
QColor readableDisabledText(const QPalette &palette, double ratio = 4.5);

} // namespace vizozeda
