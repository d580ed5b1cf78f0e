// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

namespace vizozeda {

QIcon pictureIcon(const QString &name)
{
    const QString base = QStringLiteral(":/icons/") + name;
    // Without an SVG icon engine or image reader the icon exists but draws nothing.
    QIcon drawing(base + QStringLiteral(".svg"));
    if (!drawing.pixmap(QSize(16, 16)).isNull())
        return drawing;
    QIcon renditions;
    renditions.addFile(base + QStringLiteral(".png"));
    renditions.addFile(base + QStringLiteral("@2x.png"));
    return renditions;
}

} // namespace vizozeda
