// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms give their fonts in pixels, which a form's font property cannot hold. The forms as
// built carry each as a "pixelFont" property in the style sheet's own words ("bold 19px
// "MS Serif""), set here as the control's font: a style sheet would put every control of the
// window through the style sheet engine, at every polish and paint, for nothing but a font.

#include <QFont>
#include <QStringView>

#include <optional>

class QWidget;

namespace vizozeda {

// "[bold ]Npx "Family"", or nothing when the text says anything else.
std::optional<QFont> parsePixelFont(QStringView text);

// Gives the window and each of its controls the font its "pixelFont" property names; a control
// without one keeps the window's. A control's own font is for the form's own text (ownTextFont).
void applyPixelFonts(QWidget &window);

} // namespace vizozeda
