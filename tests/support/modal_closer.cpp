// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_closer.h"

#include "Unit2.h"

#include <QAbstractButton>
#include <QApplication>

namespace testsupport {

// A 5 ms timer looks for the active modal widget and dismisses it by type, so that the blocked
// call that opened it can return to the test; modal widgets of other types stay open.
ModalCloser::ModalCloser()
{
    // Polled: the boxes run their own event loop, which a test's code does not return into.
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::closeModal);
    m_timer.start(5);
}

QStringList ModalCloser::texts() const
{
    QStringList result;
    for (const SeenBox &box : boxes)
        result.append(box.text);
    return result;
}

void ModalCloser::closeModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // Recorded before onBox runs, so that the callback finds this box as the last entry.
        boxes.append({ box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                       box->textFormat(), box->accessibleDescription() });
        // Null when the box was made without a parent.
        activeBehindBox = box->parentWidget();
        if (onBox)
            onBox();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    } else if (auto *about = qobject_cast<TAboutBox *>(modal)) {
        ++aboutBoxes;
        about->accept();
    }
}

} // namespace testsupport
