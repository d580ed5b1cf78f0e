// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_substitutes.h"

#include "font_stand_ins.h"

#include <QFont>
#include <QStringList>

namespace vizozeda {

void installFontSubstitutes()
{
    const auto substitute = [](const char *family, QStringList faces) {
        // Replace, not append: a second call must not leave duplicates in front of the list.
        QFont::removeSubstitutions(QLatin1String(family));
        QFont::insertSubstitutions(QLatin1String(family), faces);
    };
    for (const FaceStandIn &face : kFaceStandIns) {
        const QString fallback = QString::fromLatin1(face.fallback);
        substitute(face.windows, { QString::fromLatin1(face.standIn), fallback });
        substitute(face.standIn, { fallback });
    }
}

} // namespace vizozeda
