// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told while the chart is read point by point: a trace step, the shape
// in one sentence, what a zoomed view shows, the sound, a copy from the table. They follow the
// rules of every spoken text (reader_sentences.h: numbers through spokenNumber, nothing a
// voice reads aloud as punctuation). Pure text assembly, checked without a window.

#include "curve_shape.h"
#include "landmarks.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vizozeda {

// The point a trace step lands on.
struct TracedPoint
{
    std::uint64_t index = 0; // 0-based, told from 1
    std::uint64_t count = 0;
    double x = 0;
    double y = 0;
    unsigned kinds = 0; // landmark::Kind flags of the point
    double neighbourX = 0; // with landmark::NearZero, the x on the zero's other side
};

// «Точка 3 из 9. x = −3, y = 0. Ноль функции.»
QString pointSentence(const TracedPoint &point, std::string_view separator);
// A step with nowhere to go: «Последняя точка.» or «Первая точка.»
QString endSentence(bool last);
// «Точек нет.»
QString noPointsSentence();
// «Звук недоступен.»
QString soundUnavailableSentence();
// Alt+P where the view shows no point: «В видимой области точек нет.»
QString nothingInViewSentence();
// Ctrl+C in the table: «Скопировано 9 строк.», or where the selection held more than could be
// copied «Скопированы первые 100000 строк из 4294967296.»
QString copiedRowsSentence(std::uint64_t rows, std::uint64_t selected);

// «Парабола, ветви вверх. Слева направо y убывает от 12 при x = −5 до −4 при x = −1, затем
// возрастает до 12 при x = 3. Ось X пересекается при x = −3 и x = 1, ось Y при y = −3.»; empty
// for no points. opensUp: which way the branches point, where known.
QString shapeSentence(const CurveShape &shape, std::optional<bool> opensUp,
                      std::string_view separator);

// What a zoomed view shows: «Видно 3 точки из 9.», and where the vertex lies outside it
// («Вершина ниже видимой области.»; vertexSides from sidesOutside, 0 for none or inside).
QString viewShowsSentence(std::uint64_t visible, std::uint64_t count, unsigned vertexSides);

} // namespace vizozeda
