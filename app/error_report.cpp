// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_report.h"

#include "visible_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace vizozeda {

namespace {

constexpr char16_t kLeftToRight = u'\u200E'; // LEFT-TO-RIGHT MARK
constexpr char16_t kIsolate = u'\u2068'; // FIRST STRONG ISOLATE
constexpr char16_t kIsolateEnd = u'\u2069'; // POP DIRECTIONAL ISOLATE

} // namespace

QString withFullStop(const QString &message)
{
    // Comparing the last UTF-16 unit is comparing the last character: a surrogate, like every
    // character outside the basic plane, comes after ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

ReportText reportText(const QString &message)
{
    const QString stopped = withFullStop(message);
    const qsizetype close = stopped.lastIndexOf(QLatin1Char('\''));
    if (!stopped.startsWith(QLatin1Char('\'')) || close == 0) {
        const QString visible = visibleText(stopped);
        return { visible, visible };
    }
    const QStringView quoted = QStringView(stopped).mid(1, close - 1);
    const QString after = stopped.mid(close);
    const QString visible = visibleText(quoted);
    const auto frame = [&](const QString &inside) {
        return kLeftToRight + (QLatin1Char('\'') + (kIsolate + inside + kIsolateEnd)) + after;
    };
    return { frame(visible), frame(shortenedVisibleText(quoted)) };
}

namespace {

// The box lays out the short text; the screen reader and Ctrl+C get the whole one.
class ErrorBox : public QMessageBox
{
public:
    ErrorBox(const ReportText &text, QWidget *parent)
        : QMessageBox(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text.shown,
                      QMessageBox::Ok, parent)
        , m_text(text)
    {
        // The message quotes what the user typed.
        setTextFormat(Qt::PlainText);
        // Qt's own name for the message's label, the one style sheets address it by.
        if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            label->setAccessibleName(text.whole);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Qt copies a message box on Windows only, and its shown text.
        if (event != QKeySequence::Copy)
            return QMessageBox::keyPressEvent(event);
        QGuiApplication::clipboard()->setText(copiedText());
    }

private:
    // As a Windows message box copies itself: title, text and buttons between dashed lines.
    QString copiedText() const
    {
        const QString line = QStringLiteral("---------------------------\n");
        QString names;
        for (const QAbstractButton *button : buttons())
            names += button->text() + QStringLiteral("   ");
        return line + windowTitle() + u'\n' + line + m_text.whole + u'\n' + line + names + u'\n'
               + line;
    }

    ReportText m_text;
};

} // namespace

void showErrorReport(const QString &message, const QString &spoken)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    ErrorBox box(reportText(message), active);
    box.setAccessibleDescription(spoken);
    box.exec();
    // The window that was active before becomes active again, even where no window manager
    // hands the activation back.
    if (active)
        active->activateWindow();
}

} // namespace vizozeda
