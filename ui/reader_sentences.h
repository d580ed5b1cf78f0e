// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told of the main window, in the window's own words: the chart's
// description, what a chart key leaves on the screen, a save, and the outcome of a pass. Pure
// text assembly from what the window shows, so that each sentence can be checked without one.

#include "chart_layout.h"
#include "extended.h"

#include <QString>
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

// The axes' ranges as "X от … до …, Y от … до …", with the number texts of the results; empty
// while there are none.
QString rangesText(const std::optional<AxisRanges> &ranges, std::string_view separator);

// What the chart shows.
struct ChartFacts
{
    std::uint64_t points = 0; // at consecutive integer x, from firstX to lastX
    std::int64_t firstX = 0;
    std::int64_t lastX = 0;
    QString vertex; // the vertex field's text
    bool zoomed = false;
    QString ranges; // rangesText of the axes on the screen, told when zoomed
};

// "7 точек, X от -4 до 2, вершина -1 ; 4, масштаб автоматический", or "Точек нет, …".
QString chartDescription(const ChartFacts &chart);

// The chart as one sentence: "График: точек нет, масштаб автоматический."
QString chartSentence(const QString &chartName, const QString &description);

// After a chart key: the view it leaves, "Масштаб изменён: X от … ." or "Масштаб
// автоматический: X от … ."; the chart's sentence where there are no ranges to tell.
QString viewSentence(const QString &chartName, const QString &description, bool zoomed,
                     const QString &ranges);

// "График сохранён: " and the file's whole path, in the system's own separators.
QString savedSentence(const QString &absolutePath);

// The texts a pass leaves in the window.
struct PassTexts
{
    QString direction; // the shown direction text; empty where neither is shown
    QString vertexCaption; // "Вершина параболы"
    QString vertex;
    QString rootsCaption; // "Нули функции"
    QString firstRoot;
    QString secondRoot;
};

// The outcome of a pass that ended normally, in one sentence: "Ветви параболы направлены вниз,
// вершина параболы -1 ; 4, нули функции 1; 0 и -3; 0." A pass over an empty range shows no
// direction and sets no result: then the chart's sentence tells it.
QString outcomeSentence(const PassTexts &pass, const QString &chartSentence);

} // namespace vizozeda
