// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_sentences.h"

#include "number_text.h"

#include <QDir>
#include <QStringList>

namespace vizozeda {

namespace {

// Where a caption or a result starts a sentence's later part.
QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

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
    const auto number = [separator](Extended value) {
        return QString::fromStdString(numberText(value, separator));
    };
    // All four texts go in with one arg() call, so nothing inside a number's text can be taken for
    // a place marker.
    return QStringLiteral("X от %1 до %2, Y от %3 до %4")
            .arg(number(ranges->x.lo), number(ranges->x.hi), number(ranges->y.lo),
                 number(ranges->y.hi));
}

// Leaves out the full stop, so that chartSentence can put the text after the chart's name and
// close it there.
QString chartDescription(const ChartFacts &chart)
{
    QString description;
    if (chart.points == 0) {
        description = QStringLiteral("Точек нет");
    } else {
        const auto first = qint64(chart.firstX), last = qint64(chart.lastX);
        // A single point has equal ends and is told as "1 точка, X = 5" rather than as a range
        // from 5 to 5.
        description = pointsText(chart.points)
                      + (first == last ? QStringLiteral(", X = %1").arg(first)
                                       : QStringLiteral(", X от %1 до %2").arg(first).arg(last))
                      + QStringLiteral(", вершина ") + chart.vertex;
    }
    description += chart.zoomed ? QStringLiteral(", масштаб изменён: ") + chart.ranges
                                : QStringLiteral(", масштаб автоматический");
    return description;
}

// "Точек нет" loses its capital after the colon; a description that starts with a count, such as
// "7 точек", is unchanged.
QString chartSentence(const QString &chartName, const QString &description)
{
    return chartName + QStringLiteral(": ") + lowerFirst(description) + QLatin1Char('.');
}

QString viewSentence(const QString &chartName, const QString &description, bool zoomed,
                     const QString &ranges)
{
    // rangesText gives an empty text when there are no axes; zoomed then plays no part here, as
    // the description already tells the scale.
    if (ranges.isEmpty())
        return chartSentence(chartName, description);
    return (zoomed ? QStringLiteral("Масштаб изменён: ")
                   : QStringLiteral("Масштаб автоматический: "))
           + ranges + QLatin1Char('.');
}

QString savedSentence(const QString &absolutePath)
{
    // No full stop is added, so the text ends with the path itself.
    return QStringLiteral("График сохранён: ") + QDir::toNativeSeparators(absolutePath);
}

// Joins direction, vertex and roots with commas; the captions lose their capitals because they now
// stand inside a sentence.
QString outcomeSentence(const PassTexts &pass, const QString &chartSentence)
{
    if (pass.direction.isEmpty())
        return chartSentence;
    QStringList parts { pass.direction,
                        lowerFirst(pass.vertexCaption) + QLatin1Char(' ') + pass.vertex };
    // Equal texts are told once and without the caption. Otherwise the caption leads, and "и" with
    // the second root follows only when there is one.
    if (pass.firstRoot == pass.secondRoot) // "Нулей нет!" in both
        parts << lowerFirst(pass.firstRoot);
    else
        parts << lowerFirst(pass.rootsCaption) + QLatin1Char(' ') + pass.firstRoot
                         + (pass.secondRoot.isEmpty() ? QString()
                                                      : QStringLiteral(" и ") + pass.secondRoot);
    QString sentence = parts.join(QStringLiteral(", "));
    // "нулей нет!" already closes the sentence; an ending such as "-3; 0" still needs its full
    // stop.
    if (!sentence.endsWith(QLatin1Char('!')))
        sentence += QLatin1Char('.');
    return sentence;
}

} // namespace vizozeda
