// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace vizozeda {

namespace {

class ChartAccessible : public QAccessibleWidget
{
public:
    explicit ChartAccessible(QWidget *chart)
        : QAccessibleWidget(chart, QAccessible::Chart)
    {
    }

    // "График, 7 точек, ...": the widget's name, then its description; a comma, which a voice
    // does not read out as it does a colon.
    QString text(QAccessible::Text t) const override
    {
        const QString name = QAccessibleWidget::text(t);
        if (t != QAccessible::Name)
            return name;
        const QString description = widget()->accessibleDescription();
        if (name.isEmpty() || description.isEmpty())
            return name + description;
        return name + QStringLiteral(", ") + description;
    }
};

} // namespace

QAccessibleInterface *chartAccessible(const QString &key, QObject *object)
{
    // The isWidgetType() test makes the static_cast valid; a null result lets Qt go on to its
    // other factories.
    if (key == QLatin1String("ChartWidget") && object && object->isWidgetType())
        return new ChartAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace vizozeda
