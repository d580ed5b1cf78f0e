// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the plot values of a range first overflow the double range, found without visiting
// every x of the range.

#include <cstdint>
#include <optional>

namespace vizozeda {

// The smallest x in [xFirst, xLast] whose plot value ParabolaPoints::yAt(a, b, c, x) is
// infinite, or nothing. a must not be zero; a, b, c finite.
std::optional<std::int64_t> firstOverflowingX(double a, double b, double c, std::int64_t xFirst,
                                              std::int64_t xLast);

} // namespace vizozeda
