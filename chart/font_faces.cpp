// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_faces.h"

#include "font_stand_ins.h"

namespace vizozeda {

QString standInFamily(const QString &family)
{
#ifndef Q_OS_WIN
    // The comparison ignores case, so "arial" finds the Arial row too.
    for (const FaceStandIn &face : kFaceStandIns) {
        if (family.compare(QLatin1String(face.windows), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(face.standIn);
    }
#endif
    return family;
}

QFont ownTextFont(QFont font)
{
#ifndef Q_OS_WIN
    // This replaces the whole style strategy the font came with, rather than adding a flag to it.
    font.setStyleStrategy(QFont::NoFontMerging);
#endif
    return font;
}

} // namespace vizozeda
