// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_text.h"

namespace vizozeda {

namespace {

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

} // namespace

QString visibleText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    qsizetype units = 0;
    for (qsizetype i = 0; i < text.size(); i += units)
        appendVisible(shown, codePointAt(text, i, units));
    return shown;
}

QString shortenedVisibleText(QStringView text)
{
    // An escape only lengthens a character: a text longer than kShownQuote is shortened
    // without writing it all out.
    if (text.size() <= kShownQuote) {
        QString visible = visibleText(text);
        if (visible.size() <= kShownQuote)
            return visible;
    }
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

} // namespace vizozeda
