#include "picture_export.h"

#include <QString>

namespace vizozeda {

void savePicture(const ChartWidget &, const QString &)
{
    // Placeholder until the metafile writer lands: writes nothing.
}

} // namespace vizozeda
