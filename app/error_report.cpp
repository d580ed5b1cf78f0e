// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_report.h"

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
constexpr char16_t kEllipsis = u'\u2026';

// Control characters are invisible or drawn as a box like any other (a NUL ends the C strings
// of the accessibility bus); format characters are invisible, and the directional ones among
// them reorder what follows; separators break the line.
bool shownAsEscape(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void appendVisible(QString &to, char32_t c)
{
    if (!shownAsEscape(c)) {
        to.append(QStringView(QChar::fromUcs4(c)));
        return;
    }
    const char *named = c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : nullptr;
    if (named) {
        to.append(QLatin1String(named));
        return;
    }
    const int digits = c <= 0xFF ? 2 : c <= 0xFFFF ? 4 : 8;
    to.append(QLatin1String(digits == 2 ? "\\x" : digits == 4 ? "\\u" : "\\U"));
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        to.append(QLatin1Char("0123456789ABCDEF"[(c >> shift) & 0xF]));
}

// The code point at i, and how many UTF-16 units it takes (a lone surrogate is one).
char32_t codePointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// The code point that ends just before end.
char32_t codePointBefore(QStringView text, qsizetype end, qsizetype &units)
{
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
    }
    units = 1;
    return text[end - 1].unicode();
}

QString visibleText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    qsizetype units = 0;
    for (qsizetype i = 0; i < text.size(); i += units)
        appendVisible(shown, codePointAt(text, i, units));
    return shown;
}

// The visible text cut in its middle to about kShownQuote characters, at whole characters.
QString shortened(QStringView text, const QString &visible)
{
    if (visible.size() <= kShownQuote)
        return visible;
    QString head;
    qsizetype units = 0;
    for (qsizetype i = 0;; i += units) {
        QString next;
        appendVisible(next, codePointAt(text, i, units));
        if (head.size() + next.size() > kShownQuote / 2)
            break;
        head += next;
    }
    QString tail;
    for (qsizetype end = text.size();; end -= units) {
        QString next;
        appendVisible(next, codePointBefore(text, end, units));
        if (tail.size() + next.size() > kShownQuote / 2)
            break;
        tail.prepend(next);
    }
    return head + kEllipsis + tail;
}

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
    return { frame(visible), frame(shortened(quoted, visible)) };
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
