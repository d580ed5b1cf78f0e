// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_window.h"

#include "Unit1.h"
#include "chart_clipboard.h"
#include "chart_widget.h"
#include "picture_export.h"
#include "shell.h"

#include <QPushButton>
#include <QTest>

namespace copybench {

// Needs a QApplication to exist already, and must succeed before the functions below, which rely
// on Form1.
bool openSolvedWindow()
{
    vizozeda::setUpApplication();
    vizozeda::createWindows();
    Form1->show();
    if (!QTest::qWaitForWindowActive(Form1))
        return false;
    auto *start = Form1->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    if (!start)
        return false;
    // click() emits its signal before returning, so directly connected slots have finished by
    // then.
    start->click();
    return true;
}

void pressCopy()
{
    QTest::keyClick(Form1, Qt::Key_C, Qt::ControlModifier);
}

QImage chartPicture()
{
    const auto *chart = Form1->findChild<ChartWidget *>(QStringLiteral("Chart1"));
    return vizozeda::chartCopy(*chart, {}, vizozeda::screenMetrics()).picture;
}

// Form1 is deleted with the About box it owns and both pointers become null, so a repeated call
// does nothing.
void closeWindow()
{
    vizozeda::destroyWindows();
}

} // namespace copybench
