// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the solving pass needs of the main window, and nothing more. The main window
// implements it over its controls; tests implement it with a recording fake.

#include "parabola_points.h"

#include <string>

namespace vizozeda {

// The window's controls keep their own names; what each one holds:
enum class Field {
    Edit1, // coefficient A, typed
    Edit2, // coefficient B, typed
    Edit3, // coefficient C, typed
    Edit4, // the first root, written ("x; 0" or "Нулей нет!")
    Edit5, // the second root, written (empty when both roots are one)
    Edit6, // the vertex, written ("xv ; yv")
    Edit7, // the greatest x of the range, typed as an integer
    Edit8, // the least x of the range, typed as an integer
};
// The three coefficients of the equation line, with their sign prefixes.
enum class Caption {
    Label5, // A, before "X²"
    Label12, // B, before "X"
    Label13, // C, last
};
// Which way the branches point.
enum class StaticText {
    StaticText1, // "Ветви параболы направлены вниз", shown when A < 0
    StaticText2, // "Ветви параболы направлены вверх", shown when A >= 0
};

class SolverWindow
{
public:
    virtual ~SolverWindow() = default;

    // Texts are UTF-8.
    virtual std::string text(Field field) const = 0;
    virtual void setText(Field field, const std::string &text) = 0;
    virtual void setCaption(Caption label, const std::string &caption) = 0;
    virtual void setVisible(StaticText staticText, bool visible) = 0;

    // Series1: empty it; append points after the ones it holds; repaint Chart1 at once.
    virtual void clearSeries() = 0;
    virtual void addPoints(const ParabolaPoints &points) = 0;
    virtual void repaintChart() = 0;
};

} // namespace vizozeda
