// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bounding box of a placeable metafile from the picture's frame in screen pixels: through
// the screen's physical size into hundredths of a millimetre, then into units of 1/96 inch.

#include "wmf_writer.h"

namespace vizozeda {

// The screen as reported by the platform; a size in millimetres of 0 (or less) means the
// platform reports none.
struct ScreenMetrics
{
    int widthPixels = 0;
    int heightPixels = 0;
    int widthMillimetres = 0;
    int heightMillimetres = 0;
};

// hundredths of a millimetre = pixels * millimetres * 100 / screen pixels, rounded to nearest;
// units = that * 96 / 2540, rounded to nearest. A screen without a physical size counts as
// 96 pixels per inch.
PlaceableHeader placeableBounds(int frameWidth, int frameHeight, const ScreenMetrics &screen);

} // namespace vizozeda
