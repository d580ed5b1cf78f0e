#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's drawings as icons. Each SVG drawing comes with PNG renditions at the pixel sizes
// the program shows it (made at build time; on this system's own build by Qt's SVG icon engine
// itself, so that a rendition is the drawing pixel for pixel). A size with a rendition is drawn
// from it without reading the SVG; other sizes, and the disabled and selected looks, from the
// SVG where Qt can draw it (Windows builds have no SVG module, a Linux system may lack Qt's
// SVG plugins), otherwise from the nearest rendition.

#include <QIcon>

namespace vizozeda {

// name is the drawing's file name without ".svg": "start" (the Start button) or "vizozeda"
// (the application icon).
QIcon pictureIcon(const QString &name);

} // namespace vizozeda
