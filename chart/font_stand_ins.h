// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic Windows faces the program names; the metric-compatible face drawn in the place of
// each off Windows; and an installed face of the same kind, with Cyrillic, for where even that
// is missing. The one table of them: the build reads it too (CMakeLists.txt), to name the
// stand-ins in the forms, so each row stays on a line of its own, in this form.

namespace vizozeda {

struct FaceStandIn
{
    const char *windows;
    const char *standIn;
    const char *fallback;
};

inline constexpr FaceStandIn kFaceStandIns[] = {
    { "MS Sans Serif", "Liberation Sans", "DejaVu Sans" },
    { "Arial", "Liberation Sans", "DejaVu Sans" },
    { "MS Serif", "Liberation Serif", "DejaVu Serif" },
    { "Times New Roman", "Liberation Serif", "DejaVu Serif" },
};

} // namespace vizozeda
