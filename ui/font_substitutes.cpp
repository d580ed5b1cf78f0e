// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_substitutes.h"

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
    const QString liberationSans = QStringLiteral("Liberation Sans");
    const QString liberationSerif = QStringLiteral("Liberation Serif");
    const QString dejaVuSans = QStringLiteral("DejaVu Sans");
    const QString dejaVuSerif = QStringLiteral("DejaVu Serif");
    substitute("MS Sans Serif", { liberationSans, dejaVuSans });
    substitute("MS Serif", { liberationSerif, dejaVuSerif });
    substitute("Times New Roman", { liberationSerif, dejaVuSerif });
    substitute("Liberation Sans", { dejaVuSans });
    substitute("Liberation Serif", { dejaVuSerif });
}

} // namespace vizozeda
