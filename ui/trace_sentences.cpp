// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace_sentences.h"

#include "number_text.h"
#include "reader_sentences.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace vizozeda {

namespace {

// Builds the Russian sentences told about a chart's points from plain values, with no state kept
// between calls. Longer texts grow by appending: pointSentence adds to its text for the landmark
// flags that are set, and shapeSentence collects sentences in a list and joins them with spaces.
// Numbers are formatted with the separator the caller passes, and the counts of copied rows and
// visible points choose the word form by their last digits. The helper below turns a, b, c into
// «a, b и c» and gives an empty string for no items.
QString joinedWithAnd(const QStringList &items)
{
    if (items.size() <= 1)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" и ")
           + items.last();
}

// Compared exactly, with no tolerance, so the smallest difference counts as a rise or a fall.
QString change(double from, double to)
{
    if (to > from)
        return QStringLiteral("возрастает");
    if (to < from)
        return QStringLiteral("убывает");
    return QStringLiteral("не меняется");
}

} // namespace

QString pointSentence(const TracedPoint &p, std::string_view separator)
{
    const auto number = [separator](double v) { return spokenNumber(v, separator); };
    // spokenPoint takes the coordinates as numberText gives them, while a number put straight into
    // a sentence goes through spokenNumber.
    const auto text = [separator](double v) {
        return QString::fromStdString(numberText(v, separator));
    };
    QString sentence = QStringLiteral("Точка %1 из %2. ")
                               .arg(QString::number(p.index + 1), QString::number(p.count))
                       + spokenPoint(text(p.x), text(p.y)) + QLatin1Char('.');
    if (p.kinds & landmark::Zero)
        sentence += QStringLiteral(" Ноль функции.");
    // The smaller x is told first, whichever side of the zero the point is on: x = 2 with
    // neighbourX = 1 gives «между x = 1 и x = 2».
    if (p.kinds & landmark::NearZero)
        sentence += QStringLiteral(" Ноль функции между x = %1 и x = %2.")
                            .arg(number(std::min(p.x, p.neighbourX)),
                                 number(std::max(p.x, p.neighbourX)));
    // One sentence serves both kinds, with Vertex winning if both flags are set. The extremum is a
    // clause inside it, so Lowest or Highest without a vertex flag adds nothing.
    if (p.kinds & (landmark::Vertex | landmark::NearVertex)) {
        sentence += p.kinds & landmark::Vertex ? QStringLiteral(" Вершина")
                                               : QStringLiteral(" Ближайшая к вершине точка");
        if (p.kinds & landmark::Lowest)
            sentence += QStringLiteral(", наименьшее значение");
        else if (p.kinds & landmark::Highest)
            sentence += QStringLiteral(", наибольшее значение");
        sentence += QLatin1Char('.');
    }
    if (p.kinds & landmark::YAxis)
        sentence += QStringLiteral(" Пересечение с осью Y.");
    return sentence;
}

QString endSentence(bool last)
{
    return last ? QStringLiteral("Последняя точка.") : QStringLiteral("Первая точка.");
}

QString noPointsSentence()
{
    return QStringLiteral("Точек нет.");
}

QString soundUnavailableSentence()
{
    return QStringLiteral("Звук недоступен.");
}

QString nothingInViewSentence()
{
    return QStringLiteral("В видимой области точек нет.");
}

// Fewer rows than selected means the copy was cut short, and that text keeps the one form «строк»
// whatever the count.
QString copiedRowsSentence(std::uint64_t rows, std::uint64_t selected)
{
    if (rows < selected)
        return QStringLiteral("Скопированы первые %1 строк из %2.")
                .arg(QString::number(rows), QString::number(selected));
    // The verb and the noun take the form of the count's last digits, as «точка» does.
    const std::uint64_t lastTwo = rows % 100, last = rows % 10;
    // 21 gives «Скопирована 21 строка.», while 11 falls through to «Скопировано 11 строк.»; in the
    // same way 22 takes «строки» and 12 takes «строк».
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("Скопирована %1 строка.").arg(QString::number(rows));
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("Скопированы %1 строки.").arg(QString::number(rows));
    return QStringLiteral("Скопировано %1 строк.").arg(QString::number(rows));
}

QString shapeSentence(const CurveShape &shape, std::optional<bool> opensUp,
                      std::string_view separator)
{
    if (shape.count == 0)
        return {};
    const auto number = [separator](double v) { return spokenNumber(v, separator); };
    const auto at = [&](const CurvePoint &p) {
        return number(p.y) + QStringLiteral(" при x = ") + number(p.x);
    };
    QStringList sentences;
    if (opensUp)
        sentences << (*opensUp ? QStringLiteral("Парабола, ветви вверх.")
                               : QStringLiteral("Парабола, ветви вниз."));
    if (shape.count == 1) {
        sentences << QStringLiteral("Одна точка, x = %1, y = %2.")
                             .arg(number(shape.first.x), number(shape.first.y));
    } else if (shape.turn) {
        // change() is asked for each side of the turn on its own, so the two verbs come from the y
        // values and not from opensUp.
        sentences << QStringLiteral("Слева направо y %1 от %2 до %3, затем %4 до %5.")
                             .arg(change(shape.first.y, shape.turn->y), at(shape.first),
                                  at(*shape.turn), change(shape.turn->y, shape.last.y),
                                  at(shape.last));
    } else {
        sentences << QStringLiteral("Слева направо y %1 от %2 до %3.")
                             .arg(change(shape.first.y, shape.last.y), at(shape.first),
                                  at(shape.last));
    }
    QString axes;
    if (shape.xCrossings.empty()) {
        axes = QStringLiteral("Ось X на графике не пересекается");
    } else {
        // «при x = −3 и x = 1» where every crossing is a point, each told whole otherwise.
        const bool atPoints = std::all_of(shape.xCrossings.begin(), shape.xCrossings.end(),
                                          [](const XCrossing &c) { return c.left == c.right; });
        QStringList at;
        for (const XCrossing &c : shape.xCrossings) {
            if (atPoints)
                at << QStringLiteral("x = ") + number(c.left);
            else if (c.left == c.right)
                at << QStringLiteral("при x = ") + number(c.left);
            else
                at << QStringLiteral("между x = %1 и x = %2").arg(number(c.left), number(c.right));
        }
        // The list has at least one item here, and one «при» serves the whole run of points; in a
        // mixed list each item brings its own preposition.
        if (atPoints)
            at.first().prepend(QStringLiteral("при "));
        axes = QStringLiteral("Ось X пересекается ") + joinedWithAnd(at);
    }
    // The Y part follows either X text after a comma, so both axes end up in one sentence.
    axes += shape.yAtZero ? QStringLiteral(", ось Y при y = ") + number(*shape.yAtZero)
                          : QStringLiteral(", ось Y на графике не пересекается");
    sentences << axes + QLatin1Char('.');
    return sentences.join(QLatin1Char(' '));
}

QString viewShowsSentence(std::uint64_t visible, std::uint64_t count, unsigned vertexSides)
{
    // «Видна 1 точка», «Видно 3 точки»: the verb agrees where the count ends in a one.
    const bool one = visible % 10 == 1 && visible % 100 != 11;
    QString sentence = (one ? QStringLiteral("Видна ") : QStringLiteral("Видно "))
                       + pointsText(visible) + QStringLiteral(" из ") + QString::number(count)
                       + QLatin1Char('.');
    // A corner gives two words: Below with Left becomes «Вершина ниже и левее видимой области.»
    // With no side set the list stays empty and nothing is added.
    QStringList where;
    if (vertexSides & outside::Below)
        where << QStringLiteral("ниже");
    if (vertexSides & outside::Above)
        where << QStringLiteral("выше");
    if (vertexSides & outside::Left)
        where << QStringLiteral("левее");
    if (vertexSides & outside::Right)
        where << QStringLiteral("правее");
    if (!where.isEmpty())
        sentence += QStringLiteral(" Вершина ") + where.join(QStringLiteral(" и "))
                    + QStringLiteral(" видимой области.");
    return sentence;
}

} // namespace vizozeda
