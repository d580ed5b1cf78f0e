// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the solving pass needs of the main window, and nothing more. The main window
// implements it over its controls; tests implement it with a recording fake.

#include "parabola_points.h"

#include <string>

namespace vizozeda {

enum class Field { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8 };
enum class Caption { Label5, Label12, Label13 };
enum class StaticText { StaticText1, StaticText2 };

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
