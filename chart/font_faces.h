// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program names the classic Windows faces; other systems draw them with metric-compatible
// faces, named directly so that no font request pays for matching a missing family.

#include <QFont>
#include <QString>

namespace vizozeda {

// The stand-in of a classic Windows face, from font_stand_ins.h ("Liberation Sans" for
// "MS Sans Serif"...); on Windows, and for any other name, the name itself.
QString standInFamily(const QString &family);

// The font for a text in the program's own words, which the stand-in face holds in full: no
// other face is looked up for a character it might lack. Windows' own faces may lack Cyrillic,
// so there the font is returned as it is.
QFont ownTextFont(QFont font);

} // namespace vizozeda
