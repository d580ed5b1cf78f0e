// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart as screen readers meet it: a chart whose name carries its description. The chart
// takes no focus, so flat review and object navigation, which read names, are where the
// description is heard.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace vizozeda {

// The accessible interface factory for ChartWidget.
QAccessibleInterface *chartAccessible(const QString &key, QObject *object);

} // namespace vizozeda
