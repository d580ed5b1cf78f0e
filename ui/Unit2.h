// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's name and version, shown modally by the main window.

#include <QDialog>
#include <QFrame>
#include <QPixmap>
#include <memory>

namespace Ui {
class TAboutBox;
}

// A panel filled with the window colour inside a lowered outer and a raised inner one-pixel
// bevel. Drawn here rather than by the widget style, whose frames differ from style to style.
class BevelPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BevelPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    // How the box was closed; the numbers are those the main window's commands use.
    enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // mrOk or mrCancel after the box has closed; mrNone before its first showing and while up.
    int modalResult() const { return m_modalResult; }

    void setVisible(bool visible) override;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeAtScreenCentre();
    void nameWithVersion();
    void loadPictures();

    std::unique_ptr<Ui::TAboutBox> ui;
    QPixmap m_picture;
    QPixmap m_largePicture;
    int m_modalResult = mrNone;
    bool m_placed = false;
};

// Created once at start-up, right after the main window.
extern TAboutBox *AboutBox;
