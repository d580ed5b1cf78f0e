// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_sentences.h"

#include "number_text.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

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
    const auto number = [separator](Extended value) {
        return QString::fromStdString(numberText(value, separator));
    };
    return QStringLiteral("X от %1 до %2, Y от %3 до %4")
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
                      + (first == last ? QStringLiteral(", X = %1").arg(first)
                                       : QStringLiteral(", X от %1 до %2").arg(first).arg(last))
                      + QStringLiteral(", вершина ") + chart.vertex;
    }
    description += chart.zoomed ? QStringLiteral(", масштаб изменён: ") + chart.ranges
                                : QStringLiteral(", масштаб автоматический");
    return description;
}

QString chartSentence(const QString &chartName, const QString &description)
{
    return chartName + QStringLiteral(": ") + lowerFirst(description) + QLatin1Char('.');
}

QString viewSentence(const QString &chartName, const QString &description, bool zoomed,
                     const QString &ranges)
{
    if (ranges.isEmpty())
        return chartSentence(chartName, description);
    return (zoomed ? QStringLiteral("Масштаб изменён: ")
                   : QStringLiteral("Масштаб автоматический: "))
           + ranges + QLatin1Char('.');
}

QString savedSentence(const QString &absolutePath)
{
    return QStringLiteral("График сохранён: ") + QDir::toNativeSeparators(absolutePath);
}

QString outcomeSentence(const PassTexts &pass, const QString &chartSentence)
{
    if (pass.direction.isEmpty())
        return chartSentence;
    QStringList parts { pass.direction,
                        lowerFirst(pass.vertexCaption) + QLatin1Char(' ') + pass.vertex };
    if (pass.firstRoot == pass.secondRoot) // "Нулей нет!" in both
        parts << lowerFirst(pass.firstRoot);
    else
        parts << lowerFirst(pass.rootsCaption) + QLatin1Char(' ') + pass.firstRoot
                         + (pass.secondRoot.isEmpty() ? QString()
                                                      : QStringLiteral(" и ") + pass.secondRoot);
    QString sentence = parts.join(QStringLiteral(", "));
    if (!sentence.endsWith(QLatin1Char('!')))
        sentence += QLatin1Char('.');
    return sentence;
}

} // namespace vizozeda
