// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the main window appears to screen readers: as a frame whose children are its controls,
// without the bevels that only draw its grouping lines, with the equation line as one text,
// with line edits that give their value whole, and with a way to tell the outcome of a pass
// without moving the focus.

#include <QList>
#include <QString>

class QWidget;

namespace vizozeda {

// What a window tells the accessible interfaces of itself, through its own members, so that no
// control has to be found by its name: a line of labels that a reader meets as one text, where
// the first label stands for the others (its accessible name, set by the window, being the
// whole line's text).
class ReaderLayout
{
public:
    virtual ~ReaderLayout() = default;
    // The label that stands for the line; null while the window is being built.
    virtual const QWidget *lineLabel() const = 0;
    // The other labels of the line, which a reader does not meet on their own.
    virtual QList<const QWidget *> lineParts() const = 0;
};

// Installs the accessible interfaces of the window implementing ReaderLayout and of every line
// edit. Safe to call more than once.
void installFormAccessibility();

// Tells screen readers a short message about `window`, spoken without taking the focus and
// without any change to what the window shows.
class Announcer
{
public:
    explicit Announcer(QWidget &window);
    void announce(const QString &message);

private:
    QWidget *m_target; // the window, or the window's invisible notification object
};

} // namespace vizozeda
