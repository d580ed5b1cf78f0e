// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the chart, the coefficient and range fields, the result fields and the four
// commands Start, Save chart, About and Exit.

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The commands. Each may throw a vizozeda::Failure; the buttons run them through the
    // command guard, which reports it.
    void BitBtn1Click(); // Start: the solving pass
    void BitBtn3Click(); // Save chart: "Grafic" + SolveCount + ".wmf"
    void BitBtn2Click(); // About: the About box, modally
    void BitBtn4Click(); // Exit: closes the window, which ends the program
    void FormActivate(); // the window's one activation: SolveCount = 0

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Controls;

    void activateOnce();

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Controls> m_controls;
    bool m_activated = false;
};

// The main window, created first at start-up.
extern TForm1 *Form1;
