// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_faces.h"

namespace vizozeda {

// Maps a few Windows font families to substitutes and switches off font merging, both only in
// builds for other systems; on Windows each function returns its argument.
QString standInFamily(const QString &family)
{
#ifndef Q_OS_WIN
    struct StandIn
    {
        const char *windows;
        const char *installed;
    };
    // The build names the same faces in the forms.
    static constexpr StandIn kStandIns[] = {
        { "MS Sans Serif", "Liberation Sans" },
        { "Arial", "Liberation Sans" },
        { "MS Serif", "Liberation Serif" },
        { "Times New Roman", "Liberation Serif" },
    };
    // Whole names are compared, ignoring case: "ARIAL" matches, "Arial Black" passes through
    // unchanged.
    for (const StandIn &s : kStandIns) {
        if (family.compare(QLatin1String(s.windows), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.installed);
    }
#endif
    return family;
}

QFont ownTextFont(QFont font)
{
#ifndef Q_OS_WIN
    font.setStyleStrategy(QFont::NoFontMerging);
#endif
    return font;
}

} // namespace vizozeda
