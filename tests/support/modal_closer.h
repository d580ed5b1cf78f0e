// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Closes the modal boxes that come up while a test drives the main window.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace testsupport {

// A message box as it came up.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    QString spoken; // what a screen reader is told beside the text: its accessible description
};

// Closes every message box and About box that comes up while it lives: a message box through
// its OK button (rejected when it has none), the About box accepted. It records the message
// boxes and counts the About boxes.
class ModalCloser : public QObject
{
    Q_OBJECT

public:
    ModalCloser();

    QList<SeenBox> boxes;
    int aboutBoxes = 0;
    QWidget *activeBehindBox = nullptr; // the window the last message box came up over
    std::function<void()> onBox; // run while a message box is up, before it is closed

    // The message boxes' texts, in the order they came up.
    QStringList texts() const;

private:
    void closeModal();

    QTimer m_timer;
};

} // namespace testsupport
