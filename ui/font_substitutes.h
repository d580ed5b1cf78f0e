// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms name the classic Windows faces. This system lacks them, so each is mapped to an
// installed face of the same kind, with Cyrillic glyphs and about the same widths, before any
// window is created.

namespace vizozeda {

// "MS Sans Serif" to Liberation Sans, then DejaVu Sans; "MS Serif" and "Times New Roman" to
// Liberation Serif, then DejaVu Serif. Safe to call more than once.
void installFontSubstitutes();

} // namespace vizozeda
