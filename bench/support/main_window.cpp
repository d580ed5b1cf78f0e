// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include "Unit1.h"
#include "chart_clipboard.h"
#include "chart_widget.h"
#include "picture_export.h"
#include "shell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace benchwindow {

// Needs a QApplication already constructed. False also comes back when a field or the button is
// not found, and the windows made so far are then left standing.
bool openSolvedWindow(const QString &minX, const QString &maxX)
{
    vizozeda::setUpApplication();
    vizozeda::createWindows();
    Form1->show();
    if (!QTest::qWaitForWindowActive(Form1))
        return false;
    // Edit8 takes the lower bound and Edit7 the upper; an empty string leaves that field's text as
    // it was.
    for (const auto &[name, text] : { std::pair("Edit8", minX), std::pair("Edit7", maxX) }) {
        auto *field = Form1->findChild<QLineEdit *>(QLatin1String(name));
        if (!field)
            return false;
        if (!text.isEmpty())
            field->setText(text);
    }
    auto *start = Form1->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    if (!start)
        return false;
    start->click();
    return true;
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the window itself, whichever field has the focus.
    QTest::keyClick(Form1, key, modifiers);
}

void pressCopy()
{
    pressKey(Qt::Key_C, Qt::ControlModifier);
}

QByteArray pastedPng()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Empty both when the clipboard offers no data and when its data has no PNG.
    return data ? data->data(QStringLiteral("image/png")) : QByteArray();
}

ChartWidget &chart()
{
    // Not checked for null, so call it only while Form1 exists, and drop the reference before
    // closeWindow().
    return *Form1->findChild<ChartWidget *>(QStringLiteral("Chart1"));
}

QImage chartPicture()
{
    return vizozeda::chartCopy(chart(), {}, vizozeda::screenMetrics()).picture;
}

void closeWindow()
{
    vizozeda::destroyWindows();
}

} // namespace benchwindow
