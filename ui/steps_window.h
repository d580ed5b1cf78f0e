// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Решение по шагам»: the solution of the last Start step by step, one line a step, in a window
// of its own beside the main window. Not modal; Esc closes it, Ctrl+C copies its lines.

#include <QWidget>
#include <memory>

namespace Ui {
class TStepsWindow;
}

namespace vizozeda {
struct PassRecord;
}

class TStepsWindow : public QWidget
{
    Q_OBJECT

public:
    // Owned by the main window, whose side it opens at.
    explicit TStepsWindow(QWidget *mainWindow);
    ~TStepsWindow() override;

    // The lines of this pass; before the first one, «Нажмите «Пуск».».
    void showPass(const vizozeda::PassRecord &pass);
    // Shown, beside the main window the first time, and given the focus.
    void present();

    // The lines as shown, one a line, as Ctrl+C copies them.
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeBesideMainWindow();

    std::unique_ptr<Ui::TStepsWindow> ui;
    bool m_placed = false;
};
