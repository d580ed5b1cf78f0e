// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the main window appears to screen readers: as a frame whose children are its controls,
// without the bevels that only draw its grouping lines, with the equation line as one text,
// and with a way to tell the outcome of a pass without moving the focus.

#include <QString>

class QWidget;

namespace vizozeda {

// Installs the accessible interfaces of the main window's parts. Safe to call more than once.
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
