// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Таблица значений»: a window of its own beside the main window, not modal, holding the table
// of values of the chart's points. Esc closes it.

#include <QWidget>
#include <memory>

namespace Ui {
class TValueTable;
}
class ValueTableView;

class TValueTable : public QWidget
{
    Q_OBJECT

public:
    // A window of owner's, kept above it and closed with it.
    explicit TValueTable(QWidget *owner);
    ~TValueTable() override;

    ValueTableView *table() const;

    // Shown beside the owner: to its right where the screen has room, else to its left, else
    // over its right edge; raised and given the focus.
    void showBesideOwner();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TValueTable> ui;
    bool m_placed = false;
};
