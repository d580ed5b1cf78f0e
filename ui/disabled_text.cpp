// SPDX-License-Identifier: GPL-3.0-or-later
#include "disabled_text.h"

#include <QPalette>
#include <cmath>

namespace vizozeda {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
           + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableDisabledText(const QPalette &palette, double ratio)
{
    const QColor from = palette.color(QPalette::Disabled, QPalette::Text).toRgb();
    const QColor to = palette.color(QPalette::Active, QPalette::Text).toRgb();
    const QColor background = palette.color(QPalette::Disabled, QPalette::Base);
    // Each step changes a channel by at most one level of 255, so the colour found is the
    // palette's own grey as far as it can stay.
    constexpr int kSteps = 255;
    for (int i = 0; i <= kSteps; ++i) {
        const auto mix = [i](int a, int b) { return a + (b - a) * i / kSteps; };
        const QColor c(mix(from.red(), to.red()), mix(from.green(), to.green()),
                       mix(from.blue(), to.blue()));
        if (contrastRatio(c, background) >= ratio)
            return c;
    }
    return to;
}

} // namespace vizozeda
