// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_table.h"

#include "ui_value_table.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

// Holds the table view in a window of its own. The first showBesideOwner() works out a position
// from the owner's outer frame and the free screen area, later calls leave the window where it is,
// and Escape without modifiers closes it.
TValueTable::TValueTable(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , ui(std::make_unique<Ui::TValueTable>())
{
    ui->setupUi(this);
}

TValueTable::~TValueTable() = default;

ValueTableView *TValueTable::table() const
{
    return ui->Table1;
}

void TValueTable::showBesideOwner()
{
    if (!m_placed) {
        m_placed = true;
        const QWidget *owner = parentWidget();
        const QRect outer = owner->frameGeometry();
        const QScreen *screen = owner->screen();
        const QRect room = screen ? screen->availableGeometry() : outer;
        const int gap = 8;
        // QRect::right() is the last pixel inside: an owner over 0 to 799 puts the window at 808.
        QPoint at(outer.right() + 1 + gap, outer.top());
        if (at.x() + width() > room.right() + 1) {
            at.setX(outer.left() - gap - width());
            if (at.x() < room.left())
                at.setX(room.right() + 1 - width());
        }
        // The inner max keeps the upper bound from falling below the lower, as std::clamp
        // requires; a window taller than the screen starts at its top.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
        move(at);
    }
    show();
    raise();
    activateWindow();
    ui->Table1->setFocus();
}

void TValueTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
