// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_substitutes.h"

#include <QFont>
#include <QStringList>

namespace vizozeda {

void installFontSubstitutes()
{
    const QStringList sans { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") };
    const QStringList serif { QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif") };
    // Replace, not append: a second call must not leave duplicates in front of the list.
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
    QFont::removeSubstitutions(QStringLiteral("MS Serif"));
    QFont::removeSubstitutions(QStringLiteral("Times New Roman"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), serif);
}

} // namespace vizozeda
