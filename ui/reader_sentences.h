// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told of the main window, in the window's own words: the chart's
// description, what a chart key leaves on the screen, a save, a copy, the equation, the
// outcome of a pass and what a failed one asks to mend; and the results as Copy puts them on
// the clipboard. Pure text assembly from what the window shows, handed over as values, so that
// each sentence can be checked without a window.

#include "chart_layout.h"
#include "extended.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vizozeda {

// The rules every spoken text follows. A voice is handed a text after speech-dispatcher's
// symbol rules, which at a screen reader's usual punctuation level name ";", ":", "…", "...",
// "/" and a hyphen aloud ("дефис"); so a sentence is made of words, commas, "=" (read «равно»)
// and a closing stop, and its numbers go through spokenNumber.

// A number text as the window shows it, as a voice should read it: its minus as the sign "−"
// (read «минус»; a hyphen after a letter is read «дефис»); a value with a fraction rounded to
// 4 significant digits, and never to fewer than its whole digits, with «примерно» before it
// where the rounding changed it ("0,416386945839634" is "примерно 0,4164", "2,5" stays); an
// exponent as «на 10 в степени» ("1,5E-7" is "1,5 на 10 в степени −7", "1E20" is "10 в
// степени 20"). Either "." or "," is the decimal separator, and is kept. Any other text comes
// back as it is.
QString spokenNumber(const QString &numberText);
// The same for a value, through its number text with the given separator.
QString spokenNumber(Extended value, std::string_view separator);

// A point by its coordinates' number texts: "x = −1, y = 4".
QString spokenPoint(const QString &x, const QString &y);

// True when a voice reads `text` without naming punctuation: no ";", ":", "…", "...", slash or
// backslash, and no hyphen before a digit, where a minus is meant.
bool readsCleanly(const QString &text);

// "точка" in the form its count takes: "1 точка", "2 точки", "5 точек", "11 точек", "21 точка".
QString pointsText(std::uint64_t count);

// The axes' ranges as "x от −4 до 2, y от −5 до 4", their numbers spoken; empty while there
// are none.
QString rangesText(const std::optional<AxisRanges> &ranges, std::string_view separator);

// What the chart shows.
struct ChartFacts
{
    std::uint64_t points = 0; // at consecutive integer x, from firstX to lastX
    std::int64_t firstX = 0;
    std::int64_t lastX = 0;
    QString vertex; // the vertex field's text, "-1 ; 4"
    bool zoomed = false;
    QString ranges; // rangesText of the axes on the screen, told when zoomed
};

// "7 точек, x от −4 до 2, вершина в точке x = −1, y = 4, масштаб автоматический", or "Точек
// нет, масштаб изменён, x от …".
QString chartDescription(const ChartFacts &chart);

// The chart as one sentence: "График, точек нет, масштаб автоматический."
QString chartSentence(const QString &chartName, const QString &description);

// After a chart key: the view it leaves, "Масштаб изменён, x от … ." or "Масштаб
// автоматический, x от … ."; the chart's sentence where there are no ranges to tell.
QString viewSentence(const QString &chartName, const QString &description, bool zoomed,
                     const QString &ranges);

// "График сохранён в файл Grafic3.wmf в папке иван.": the file's name and its folder's; a
// whole path would be read out slash by slash.
QString savedSentence(const QString &absolutePath);
// A save that failed, told beside the error report: "График не сохранён в файл Grafic3.wmf."
QString saveFailedSentence(const QString &fileName);

// The equation line of the window: the three coefficient labels with their sign prefixes, and
// the fixed letters between them.
struct EquationTexts
{
    QString a; // "-1"
    QString squareX; // "X"
    QString square; // "2", drawn raised
    QString b; // "-2", " +2", " + 2"...
    QString x; // "X"
    QString c; // "+3", "+ 1"...
};

// The line as it reads on the screen, the raised "2" as "²": "-1X²-2X+3".
QString shownEquation(const EquationTexts &line);
// The line as mathematics, the signs as words: "Уравнение минус 1 x в квадрате минус 2 x плюс 3
// равно 0"; "Уравнение пока не задано" before the first pass, when the labels are empty.
QString equationSentence(const EquationTexts &line);

// What the main window shows, as values: the form fills it from its controls, and the
// clipboard's lines and what a reader is told of a pass are made from it alone.
struct FormTexts
{
    EquationTexts equation;
    QString direction; // the shown direction text; empty where neither is shown
    QString vertexCaption; // "Вершина параболы"
    QString vertex; // "-1 ; 4"
    QString rootsCaption; // "Нули функции"
    QString firstRoot; // "1; 0", or "Нулей нет!"
    QString secondRoot; // "-3; 0", empty for a double root, or "Нулей нет!"
};

// The outcome of a pass that ended normally, in sentences: "Уравнение … равно 0. Ветви
// параболы направлены вниз. Вершина в точке x = −1, y = 4. Нули функции x = −3 и x = 1." A
// pass over an empty range shows no direction and sets no result: "Точек нет. Максимальное
// значение X меньше минимального."
QString outcomeSentence(const FormTexts &form);

// The results as the clipboard's text has them, each line captioned, the numbers as the
// fields show them: "Уравнение -1X²-2X+3 = 0", "Ветви параболы направлены вниз", "Вершина
// параболы -1 ; 4", "Нули функции 1; 0 и -3; 0" (or "Нулей нет!"). Before the first pass,
// none.
QStringList clipboardLines(const FormTexts &form);

// What Copy tells: "Скопированы график и результаты.", or "Скопирован график." while there are
// no results.
QString copiedSentence(bool withResults);

// A failed pass as a reader is told it beside the error report: which field, and what to do.
struct FailureFacts
{
    enum class Kind {
        NotANumber, // a coefficient's text
        NotAnInteger, // a range field's text
        Overflow, // a value beyond the double range
        ZeroA, // A = 0: the vertex's division by 2·A
    };
    Kind kind = Kind::NotANumber;
    QString field; // the field's name, "Коэффициент А"; empty for an overflow of the plot
    std::optional<QString> typed; // the field's text, for a field the user types into
    QString separator; // the decimal separator the texts are read with
};

// "Коэффициент А. Нужно число, например 2,5. Сейчас введено abc."; with a separator the text
// lacks, "Дробную часть пишите через запятую."; "Коэффициент А равен нулю, уравнение не
// квадратное."; "Коэффициент В. Число слишком большое. Сейчас введено 1e400." The typed text is
// quoted as the error report quotes it (visibleText), and one the report shortens is told by
// its length: "Сейчас введён текст из 1000000 знаков."
QString failureSentence(const FailureFacts &failure);

} // namespace vizozeda
