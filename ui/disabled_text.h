// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result fields stay disabled but must stay readable: grey, not faint.

#include <QColor>

class QPalette;

namespace vizozeda {

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (equal) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The palette's disabled text colour, moved towards its active text colour just far enough to
// stand out from the disabled base colour by at least `ratio`:1; the active text colour itself
// where even that falls short.
QColor readableDisabledText(const QPalette &palette, double ratio = 4.5);

} // namespace vizozeda
