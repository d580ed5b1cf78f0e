// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <QtGlobal>

namespace vizozeda {

namespace {

// The labels that with Label5 make up the equation line, in reading order.
const char *const kEquationParts[] = { "Label10", "Label9", "Label12", "Label11", "Label13" };

bool isEquationPart(const QWidget *w)
{
    for (const char *name : kEquationParts) {
        if (w->objectName() == QLatin1String(name))
            return true;
    }
    return false;
}

// Grouping lines are drawn by frames with a line shape and nothing else.
bool isDecoration(const QWidget *w)
{
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && frame->metaObject() == &QFrame::staticMetaObject
           && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

bool isForm(const QObject *object)
{
    return object && object->inherits("TForm1");
}

// The main window: a frame, like any top-level window with a title, whose children are the
// controls a reader needs.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object())
            return -1;
        return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QWidgetList children() const
    {
        QWidgetList list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !isDecoration(w) && !isEquationPart(w))
                list << w;
        }
        return list;
    }
};

// The equation line as one text: the three coefficient labels with the fixed "X", "²" and "X"
// between them, as the window shows it.
QString equationLineText(const QWidget &form)
{
    const auto text = [&form](const char *name) {
        const auto *label = form.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    // Label9 shows the exponent "2" raised and small: to a reader it is the sign "²".
    return text("Label5") + text("Label10") + QChar(0x00B2) + text("Label12") + text("Label11")
           + text("Label13");
}

// Label5 stands for the whole equation line, where it lies on the screen.
class EquationAccessible : public QAccessibleWidget
{
public:
    explicit EquationAccessible(QWidget *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return equationLineText(*widget()->parentWidget());
        return QAccessibleWidget::text(t);
    }
    QRect rect() const override
    {
        QRect area = QAccessibleWidget::rect();
        for (const char *name : kEquationParts) {
            if (const auto *part = widget()->parentWidget()->findChild<QWidget *>(
                        QLatin1String(name), Qt::FindDirectChildrenOnly))
                area |= QRect(part->mapToGlobal(QPoint(0, 0)), part->size());
        }
        return area;
    }
};

QAccessibleInterface *formAccessible(const QString &key, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (key == QLatin1String("TForm1"))
        return new FormAccessible(w);
    if (key == QLatin1String("QLabel") && w->objectName() == QLatin1String("Label5")
        && isForm(w->parentWidget()))
        return new EquationAccessible(w);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (key == QLatin1String("QWidget") && w->objectName() == QLatin1String("Announcement")
        && isForm(w->parentWidget()))
        return new QAccessibleWidget(w, QAccessible::Notification);
#endif
    return nullptr;
}

} // namespace

void installFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(formAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

Announcer::Announcer(QWidget &window)
    : m_target(&window)
{
}

void Announcer::announce(const QString &message)
{
    QAccessibleAnnouncementEvent event(m_target, message);
    QAccessible::updateAccessibility(&event);
}

#else

// Before Qt 6.8 the bridge has no announcement, and alerts do not reach the bus; a reader
// speaks a notification when it is shown. The notification object is one pixel that paints
// nothing and takes neither the mouse nor the focus.
Announcer::Announcer(QWidget &window)
    : m_target(new QWidget(&window))
{
    m_target->setObjectName(QStringLiteral("Announcement"));
    m_target->setGeometry(0, 0, 1, 1);
    m_target->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_target->setFocusPolicy(Qt::NoFocus);
    m_target->hide();
}

void Announcer::announce(const QString &message)
{
    m_target->hide();
    m_target->setAccessibleName(message);
    m_target->show();
}

#endif

} // namespace vizozeda
