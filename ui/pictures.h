#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's drawings as icons: the SVG itself where Qt can draw it, otherwise its PNG
// renditions at one and two times its size, made from the same file at build time (Windows
// builds have no SVG module; a Linux system may lack Qt's SVG plugins).

#include <QIcon>

namespace vizozeda {

// name is the drawing's file name without ".svg": "start" (the Start button) or "vizozeda"
// (the application icon).
QIcon pictureIcon(const QString &name);

} // namespace vizozeda
