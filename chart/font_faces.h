// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program names the classic Windows faces; other systems draw them with metric-compatible
// faces, named directly so that no font request pays for matching a missing family.

#include <QString>

namespace vizozeda {

// "Liberation Sans" for "MS Sans Serif" and "Arial", "Liberation Serif" for "MS Serif" and
// "Times New Roman"; on Windows, and for any other name, the name itself.
QString standInFamily(const QString &family);

} // namespace vizozeda
