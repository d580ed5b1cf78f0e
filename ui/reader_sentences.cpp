// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_sentences.h"

#include "failure.h"
#include "number_text.h"
#include "parse_number.h"
#include "visible_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vizozeda {

namespace {

// Where a caption or a result starts a sentence's later part.
QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

const QChar kMinus(0x2212);

// How many significant digits a spoken fraction keeps.
constexpr qsizetype kSpokenDigits = 4;

// Adds one to the decimal digits, in place; true when a digit is carried out in front ("999"
// becomes "1000").
bool incremented(QString &digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = QLatin1Char('0');
    }
    digits.prepend(QLatin1Char('1'));
    return true;
}

QString spokenInteger(qint64 value)
{
    return spokenNumber(QString::number(value));
}

// A result field's number before its "; 0" ("1; 0"), or its whole text.
QString rootX(const QString &root)
{
    return root.section(QLatin1Char(';'), 0, 0).trimmed();
}

// The vertex field's "xv ; yv" as a point.
QString spokenVertex(const QString &vertex)
{
    if (!vertex.contains(QLatin1Char(';')))
        return spokenNumber(vertex.trimmed());
    return spokenPoint(vertex.section(QLatin1Char(';'), 0, 0).trimmed(),
                       vertex.section(QLatin1Char(';'), 1).trimmed());
}

// A number text's value, to put texts in order; either separator.
double numberValue(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Whether the field would take `text` as a number.
bool isNumberText(const QString &text, const QString &separator)
{
    try {
        textToDouble(text.toStdString(), separator.toStdString());
    } catch (const ConvertError &) {
        return false;
    } catch (const FloatingPointError &) {
        // A number, only too large.
    }
    return true;
}

// Where the text would be a number with the other decimal separator: which one the field
// takes.
QString separatorHint(const QString &typed, const QString &separator)
{
    const bool comma = separator == QLatin1String(",");
    if (!comma && separator != QLatin1String("."))
        return {};
    const QChar other = comma ? QLatin1Char('.') : QLatin1Char(',');
    if (!typed.contains(other)
        || !isNumberText(QString(typed).replace(other, separator), separator))
        return {};
    return comma ? QStringLiteral(" Дробную часть пишите через запятую.")
                 : QStringLiteral(" Дробную часть пишите через точку.");
}

} // namespace

QString spokenNumber(const QString &numberText)
{
    // The layouts of the window's number texts: fixed, or one digit and the exponent.
    static const QRegularExpression pattern(
            QStringLiteral("^(-?)(\\d+)(?:([.,])(\\d+))?(?:E(-?)(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(numberText);
    if (!match.hasMatch())
        return numberText;
    const bool negative = !match.captured(1).isEmpty();
    QString whole = match.captured(2);
    const QString separator = match.captured(3);
    QString fraction = match.captured(4);
    const bool exponential = !match.captured(6).isEmpty();
    qint64 exponent = exponential ? match.captured(6).toLongLong() : 0;
    if (exponential && !match.captured(5).isEmpty())
        exponent = -exponent;

    // A whole number is spoken whole; a fraction keeps 4 significant digits, or the whole
    // digits where there are more.
    bool rounded = false;
    if (!fraction.isEmpty()) {
        const QString digits = whole + fraction;
        qsizetype lead = 0;
        while (lead < digits.size() && digits[lead] == QLatin1Char('0'))
            ++lead;
        const qsizetype cut = std::max(lead + kSpokenDigits, whole.size());
        if (cut < digits.size()) {
            rounded = true;
            QString kept = digits.left(cut);
            qsizetype wholeDigits = whole.size();
            if (digits[cut] >= QLatin1Char('5') && incremented(kept))
                ++wholeDigits;
            whole = kept.left(wholeDigits);
            fraction = kept.mid(wholeDigits);
            while (fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
            if (exponential && whole.size() > 1) { // 9,9999E20 is about 1E21
                whole.chop(1);
                ++exponent;
            }
            while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
                whole.remove(0, 1);
        }
    }

    QString mantissa = whole;
    if (!fraction.isEmpty())
        mantissa += separator + fraction;
    QString spoken = rounded ? QStringLiteral("примерно ") : QString();
    if (negative)
        spoken += kMinus;
    if (!exponential)
        return spoken + mantissa;
    if (mantissa != QLatin1String("1"))
        spoken += mantissa + QStringLiteral(" на ");
    spoken += QStringLiteral("10 в степени ");
    if (exponent < 0)
        spoken += kMinus;
    return spoken + QString::number(std::abs(exponent));
}

QString spokenNumber(Extended value, std::string_view separator)
{
    return spokenNumber(QString::fromStdString(numberText(value, separator)));
}

QString spokenPoint(const QString &x, const QString &y)
{
    return QStringLiteral("x = ") + spokenNumber(x) + QStringLiteral(", y = ") + spokenNumber(y);
}

bool readsCleanly(const QString &text)
{
    static const QRegularExpression named(QStringLiteral("[;:\u2026/\\\\]|\\.\\.\\.|-\\d"));
    return !named.match(text).hasMatch();
}

// The last digit picks the form, except that 11 to 14 at the end take "точек": 21 gives "точка"
// and 22 "точки", but 111 and 112 give "точек".
QString pointsText(std::uint64_t count)
{
    const std::uint64_t lastTwo = count % 100, last = count % 10;
    const char *word = "точек";
    if (last == 1 && lastTwo != 11)
        word = "точка";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = "точки";
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString rangesText(const std::optional<AxisRanges> &ranges, std::string_view separator)
{
    if (!ranges)
        return {};
    const auto number = [separator](Extended value) { return spokenNumber(value, separator); };
    return QStringLiteral("x от %1 до %2, y от %3 до %4")
            .arg(number(ranges->x.lo), number(ranges->x.hi), number(ranges->y.lo),
                 number(ranges->y.hi));
}

QString chartDescription(const ChartFacts &chart)
{
    QString description;
    if (chart.points == 0) {
        description = QStringLiteral("Точек нет");
    } else {
        const auto first = qint64(chart.firstX), last = qint64(chart.lastX);
        description = pointsText(chart.points)
                      + (first == last ? QStringLiteral(", x = %1").arg(spokenInteger(first))
                                       : QStringLiteral(", x от %1 до %2")
                                                 .arg(spokenInteger(first), spokenInteger(last)))
                      + QStringLiteral(", вершина в точке ") + spokenVertex(chart.vertex);
    }
    description += chart.zoomed ? QStringLiteral(", масштаб изменён, ") + chart.ranges
                                : QStringLiteral(", масштаб автоматический");
    return description;
}

QString chartSentence(const QString &chartName, const QString &description)
{
    return chartName + QStringLiteral(", ") + lowerFirst(description) + QLatin1Char('.');
}

QString viewSentence(const QString &chartName, const QString &description, bool zoomed,
                     const QString &ranges)
{
    if (ranges.isEmpty())
        return chartSentence(chartName, description);
    return (zoomed ? QStringLiteral("Масштаб изменён, ")
                   : QStringLiteral("Масштаб автоматический, "))
           + ranges + QLatin1Char('.');
}

QString savedSentence(const QString &absolutePath)
{
    const QFileInfo file(absolutePath);
    const QString folder = QDir(file.absolutePath()).dirName();
    return QStringLiteral("График сохранён в файл ") + file.fileName()
           + (folder.isEmpty() ? QStringLiteral(" в корневой папке.")
                               : QStringLiteral(" в папке ") + folder + QLatin1Char('.'));
}

QString saveFailedSentence(const QString &fileName)
{
    return QStringLiteral("График не сохранён в файл ") + fileName + QLatin1Char('.');
}

QString shownEquation(const EquationTexts &line)
{
    // The raised "2" is an exponent: to a reader and in a document it is the sign "²".
    const QString square = line.square == QLatin1String("2") ? QString(QChar(0x00B2)) : line.square;
    return line.a + line.squareX + square + line.b + line.x + line.c;
}

QString equationSentence(const EquationTexts &line)
{
    if (line.a.isEmpty() && line.b.isEmpty() && line.c.isEmpty())
        return QStringLiteral("Уравнение пока не задано");
    // Each label is a number text after a prefix of blanks and "+"; the sign is said as a word
    // before every term, as the equation is read aloud.
    const auto term = [](const QString &label, bool first) {
        QString number = label.trimmed();
        if (number.startsWith(QLatin1Char('+')))
            number = number.mid(1).trimmed();
        const bool negative = number.startsWith(QLatin1Char('-'));
        if (negative)
            number.remove(0, 1);
        const QString sign =
                negative ? QStringLiteral("минус ") : (first ? QString() : QStringLiteral("плюс "));
        return sign + spokenNumber(number);
    };
    return QStringLiteral("Уравнение ") + term(line.a, true) + QStringLiteral(" x в квадрате ")
           + term(line.b, false) + QStringLiteral(" x ") + term(line.c, false)
           + QStringLiteral(" равно 0");
}

QString outcomeSentence(const FormTexts &form)
{
    if (form.direction.isEmpty())
        return QStringLiteral("Точек нет. Максимальное значение X меньше минимального.");
    QStringList sentences { equationSentence(form.equation), form.direction,
                            QStringLiteral("Вершина в точке ") + spokenVertex(form.vertex) };
    if (form.firstRoot == form.secondRoot) { // "Нулей нет!" in both
        sentences << QStringLiteral("Нулей нет");
    } else if (form.secondRoot.isEmpty()) {
        sentences << QStringLiteral("Нуль функции x = ") + spokenNumber(rootX(form.firstRoot));
    } else {
        // In increasing order, as a number line reads.
        QString low = rootX(form.firstRoot), high = rootX(form.secondRoot);
        if (numberValue(high) < numberValue(low))
            std::swap(low, high);
        sentences << QStringLiteral("Нули функции x = ") + spokenNumber(low)
                             + QStringLiteral(" и x = ") + spokenNumber(high);
    }
    return sentences.join(QStringLiteral(". ")) + QLatin1Char('.');
}

QStringList clipboardLines(const FormTexts &form)
{
    QStringList lines;
    const EquationTexts &equation = form.equation;
    // Before the first pass the coefficient labels are empty and the line shows only its
    // fixed letters, which say nothing.
    if (equation.a.isEmpty() && equation.b.isEmpty() && equation.c.isEmpty())
        return lines;
    lines << QStringLiteral("Уравнение ") + shownEquation(equation) + QStringLiteral(" = 0");
    // An empty range hides the direction and leaves the rest of an earlier pass.
    if (!form.direction.isEmpty())
        lines << form.direction;
    if (!form.vertex.isEmpty())
        lines << form.vertexCaption + QLatin1Char(' ') + form.vertex;
    if (form.firstRoot == form.secondRoot) // "Нулей нет!" in both
        lines << form.firstRoot;
    else if (!form.firstRoot.isEmpty())
        lines << form.rootsCaption + QLatin1Char(' ') + form.firstRoot
                         + (form.secondRoot.isEmpty() ? QString()
                                                      : QStringLiteral(" и ") + form.secondRoot);
    return lines;
}

QString copiedSentence(bool withResults)
{
    return withResults ? QStringLiteral("Скопированы график и результаты.")
                       : QStringLiteral("Скопирован график.");
}

namespace {

// What the field holds, quoted as the error report quotes it (what a voice would skip or the
// bus would cut at written out), or where the report shortens it, told by its length: no
// voice should read it out whole.
QString typedSentence(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral(" Сейчас поле пустое.");
    if (typed.size() <= kShownQuote) {
        const QString visible = visibleText(typed);
        if (visible.size() <= kShownQuote)
            return QStringLiteral(" Сейчас введено ") + visible + QLatin1Char('.');
    }
    qsizetype characters = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (!(typed[i].isLowSurrogate() && i > 0 && typed[i - 1].isHighSurrogate()))
            ++characters;
    }
    // After «из» the count takes the genitive: «из 81 знака», «из 100 знаков».
    const bool one = characters % 10 == 1 && characters % 100 != 11;
    return QStringLiteral(" Сейчас введён текст из %1 %2.")
            .arg(characters)
            .arg(one ? QStringLiteral("знака") : QStringLiteral("знаков"));
}

} // namespace

QString failureSentence(const FailureFacts &failure)
{
    using Kind = FailureFacts::Kind;
    const QString typed = failure.typed ? typedSentence(*failure.typed) : QString();
    switch (failure.kind) {
    case Kind::NotANumber:
        return failure.field + QStringLiteral(". Нужно число, например 2") + failure.separator
               + QStringLiteral("5.") + typed
               + (failure.typed ? separatorHint(*failure.typed, failure.separator) : QString());
    case Kind::NotAnInteger:
        return failure.field + QStringLiteral(". Нужно целое число, например 10.") + typed;
    case Kind::ZeroA:
        return failure.field + QStringLiteral(" равен нулю, уравнение не квадратное.");
    case Kind::Overflow:
        if (failure.field.isEmpty())
            return QStringLiteral("График. Значения слишком большие, сузьте диапазон X или "
                                  "измените коэффициенты.");
        if (failure.typed)
            return failure.field + QStringLiteral(". Число слишком большое.") + typed;
        return failure.field + QStringLiteral(". Число слишком большое, измените коэффициенты.");
    }
    return failure.field;
}

} // namespace vizozeda
