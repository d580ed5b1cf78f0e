// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>
#include <QtGlobal>

namespace vizozeda {

namespace {

// Grouping lines are drawn by frames with a line shape and nothing else.
bool isDecoration(const QWidget *w)
{
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && frame->metaObject() == &QFrame::staticMetaObject
           && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

const ReaderLayout *layoutOf(const QWidget *w)
{
    return dynamic_cast<const ReaderLayout *>(w);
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
        const QList<const QWidget *> parts = layoutOf(widget())->lineParts();
        QWidgetList list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !isDecoration(w) && !parts.contains(w))
                list << w;
        }
        return list;
    }
};

// The label standing for its line: its name is the line's text, set by the window, and it
// lies where the whole line lies on the screen.
class LineAccessible : public QAccessibleWidget
{
public:
    explicit LineAccessible(QWidget *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QRect rect() const override
    {
        QRect area = QAccessibleWidget::rect();
        if (const ReaderLayout *layout = layoutOf(widget()->parentWidget())) {
            for (const QWidget *part : layout->lineParts())
                area |= QRect(part->mapToGlobal(QPoint(0, 0)), part->size());
        }
        return area;
    }
};

// A line edit as Qt's own interface presents it, but for its text attributes. Qt's gives every
// offset an empty run (k, k), and Orca builds the line it speaks from those runs, so a field
// holding "-1" was heard as "-" on taking the focus. A line edit has one font and colour over
// all its text: one run from 0 to the end.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit FieldAccessible(QWidget *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString str = t == QAccessible::Value ? edit()->text() : QString();
        if (str.isEmpty())
            str = QAccessibleWidget::text(t);
        if (str.isEmpty() && t == QAccessible::Description)
            str = edit()->placeholderText();
        return str;
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString value = text;
        int position = 0;
        if (edit()->validator()
            && edit()->validator()->validate(value, position) != QValidator::Acceptable)
            return;
        edit()->setText(value);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text interface.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundary, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundary, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundary, startOffset,
                                                      endOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        // The field tells where its text lies only through its cursor: a character lies as far
        // from the cursor as the text between them is wide.
        const QFontMetrics metrics(edit()->font());
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.x() + metrics.horizontalAdvance(text.left(offset))
                      - metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const QRect r(edit()->mapToGlobal(QPoint(x, cursor.y())),
                      QSize(metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height()));
        return r;
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    // -2 stands for the cursor's offset.
    int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface *formAccessible(const QString &key, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    // A field that hides its text keeps Qt's own interface, which hides it from readers too.
    if (const auto *edit = qobject_cast<QLineEdit *>(w);
        edit && edit->echoMode() == QLineEdit::Normal)
        return new FieldAccessible(w);
    if (layoutOf(w))
        return new FormAccessible(w);
    if (const ReaderLayout *layout = layoutOf(w->parentWidget())) {
        if (w == layout->lineLabel())
            return new LineAccessible(w);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (key == QLatin1String("QWidget") && w->objectName() == QLatin1String("Announcement")
        && layoutOf(w->parentWidget()))
        return new QAccessibleWidget(w, QAccessible::Notification);
#else
    Q_UNUSED(key);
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
