// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told of the main window, in the window's own words: the chart's
// description, what a chart key leaves on the screen, a save, and the outcome of a pass. Pure
// text assembly from what the window shows, so that each sentence can be checked without one.

#include "chart_layout.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vizozeda {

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
