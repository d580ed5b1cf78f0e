// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_fonts.h"

#include "font_faces.h"

#include <QVariant>
#include <QWidget>

namespace vizozeda {

// Turns the text of a "pixelFont" property into a font and sets it on a window and on the controls
// in it. Parsing is all or nothing: text that breaks the form gives no font, and that widget's
// font is then left alone.
std::optional<QFont> parsePixelFont(QStringView text)
{
    text = text.trimmed();
    bool bold = false;
    if (text.startsWith(QLatin1String("bold "))) {
        bold = true;
        text = text.mid(5).trimmed();
    }
    // In 19px "MS Serif" px is 2: the size is the text before it, the family starts three
    // characters on.
    const qsizetype px = text.indexOf(QLatin1String("px "));
    if (px <= 0)
        return std::nullopt;
    bool ok = false;
    const int pixels = text.left(px).toInt(&ok);
    const QStringView family = text.mid(px + 3).trimmed();
    // At least three characters: a lone quote would pass as both the opening and the closing one.
    if (!ok || pixels <= 0 || family.size() < 3 || !family.startsWith(QLatin1Char('"'))
        || !family.endsWith(QLatin1Char('"')) || family.mid(1).chopped(1).contains(u'"'))
        return std::nullopt;
    QFont font(family.mid(1).chopped(1).toString());
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

namespace {

std::optional<QFont> ownFont(const QWidget &widget)
{
    const QVariant value = widget.property("pixelFont");
    if (!value.isValid())
        return std::nullopt;
    return parsePixelFont(value.toString());
}

} // namespace

void applyPixelFonts(QWidget &window)
{
    if (const auto font = ownFont(window))
        window.setFont(*font);
    const QList<QWidget *> controls = window.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // The search goes down through child windows too; their controls belong to another
        // window().
        if (control->window() != &window)
            continue;
        if (const auto font = ownFont(*control))
            control->setFont(ownTextFont(*font));
    }
}

} // namespace vizozeda
