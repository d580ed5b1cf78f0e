// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the paint events a widget receives from the moment it is made.

#include <QObject>

class QWidget;

namespace testsupport {

class PaintCounter : public QObject
{
    Q_OBJECT

public:
    explicit PaintCounter(QWidget *widget);
    bool eventFilter(QObject *watched, QEvent *event) override;

    int paints = 0;
};

} // namespace testsupport
