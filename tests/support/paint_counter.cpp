// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint_counter.h"

#include <QEvent>
#include <QWidget>

namespace testsupport {

// Filters the widget's events, adding one to paints per paint event and letting each go on to the
// widget.
PaintCounter::PaintCounter(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    paints += event->type() == QEvent::Paint;
    return false;
}

} // namespace testsupport
