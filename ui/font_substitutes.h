// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms name the classic Windows faces; on other systems the build names their
// metric-compatible stand-ins instead (Liberation, see standInFamily). Where even those are
// missing, each is mapped to another installed face of the same kind, with Cyrillic glyphs.

namespace vizozeda {

// Each Windows face of font_stand_ins.h to its stand-in, then its fallback ("MS Sans Serif" to
// Liberation Sans, then DejaVu Sans); each stand-in to its fallback. Before any window is
// created; safe to call more than once.
void installFontSubstitutes();

} // namespace vizozeda
