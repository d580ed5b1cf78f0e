// SPDX-License-Identifier: GPL-3.0-or-later
#include "placeable_bounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vizozeda {

namespace {

// Converts the two sides of a frame independently with toUnits and stores them as the right and
// bottom of the header, whose other fields apart from unitsPerInch keep their defaults. Without
// usable screen metrics a pixel count is taken over as units unchanged.
constexpr int kUnitsPerInch = 96;
constexpr int kHundredthsMmPerInch = 2540;

// a * b / c rounded to nearest, halves away from zero; c > 0.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t p = a * b;
    // Half the divisor goes onto the magnitude before the truncating division: 5 / 2 gives 3 and
    // -5 / 2 gives -3.
    return p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
}

std::int16_t toUnits(int frame, int pixels, int millimetres)
{
    std::int64_t units = frame;
    if (pixels > 0 && millimetres > 0) {
        // With 1000 pixels on a screen 1920 pixels and 480 mm wide, this gives 25000 hundredths,
        // then 945 units.
        const std::int64_t hundredths = mulDiv(frame, std::int64_t(millimetres) * 100, pixels);
        units = mulDiv(hundredths, kUnitsPerInch, kHundredthsMmPerInch);
    }
    // Clamping comes before the narrowing, so 40000 becomes 32767 instead of wrapping to a
    // negative side.
    return std::int16_t(
            std::clamp<std::int64_t>(units, 0, std::numeric_limits<std::int16_t>::max()));
}

} // namespace

PlaceableHeader placeableBounds(int frameWidth, int frameHeight, const ScreenMetrics &screen)
{
    // One missing figure puts both axes on the fallback, so that they are never converted by
    // different rules.
    const bool reported = screen.widthPixels > 0 && screen.heightPixels > 0
                          && screen.widthMillimetres > 0 && screen.heightMillimetres > 0;
    PlaceableHeader header;
    header.unitsPerInch = kUnitsPerInch;
    header.right = reported ? toUnits(frameWidth, screen.widthPixels, screen.widthMillimetres)
                            : toUnits(frameWidth, 0, 0);
    header.bottom = reported ? toUnits(frameHeight, screen.heightPixels, screen.heightMillimetres)
                             : toUnits(frameHeight, 0, 0);
    return header;
}

} // namespace vizozeda
