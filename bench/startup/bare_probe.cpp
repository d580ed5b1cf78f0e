// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the program's start-up is measured against: a bare Qt Widgets window of the main
// window's size with its line edits, captioned labels and buttons at the same places and with
// the same texts, and nothing else (no chart, icon, layout file, style sheet or fonts of its
// own). Reports its first paint as startup_probe does.

#include "first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

struct Placed
{
    int x, y, w, h;
    const char *text;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Квадратные уравнения с графиком"));
    window.setFixedSize(570, 458);

    static const Placed edits[] = {
        { 120, 272, 49, 21, "-1" }, { 120, 296, 49, 21, "-2" }, { 120, 320, 49, 21, "3" },
        { 224, 321, 65, 21, "" },   { 304, 320, 65, 21, "" },   { 64, 368, 89, 21, "" },
        { 456, 312, 49, 21, "2" },  { 456, 360, 50, 21, "-4" },
    };
    static const Placed labels[] = {
        { 212, 257, 0, 0, "Сейчас решается уравнение вида:" },
        { 250, 278, 0, 0, "" },
        { 264, 278, 0, 0, "X" },
        { 272, 274, 0, 0, "2" },
        { 299, 278, 0, 0, "X" },
        { 264, 303, 0, 0, "Нули функции" },
        { 24, 274, 0, 0, "Коэффициент А" },
        { 24, 299, 0, 0, "Коэффициент В" },
        { 24, 325, 0, 0, "Коэффициент С" },
        { 60, 352, 0, 0, "Вершина параболы" },
        { 432, 264, 0, 0, "Задайте параметры" },
        { 415, 296, 0, 0, "Максимальное значение X" },
        { 415, 344, 0, 0, "Минимальное значение X" },
    };
    static const Placed buttons[] = {
        { 32, 408, 81, 33, "Пуск" },
        { 120, 408, 137, 33, "Сохранить график" },
        { 264, 408, 121, 33, "О программе..." },
        { 392, 408, 129, 33, "Пожарный выход" },
    };
    for (const Placed &p : edits) {
        auto *edit = new QLineEdit(QString::fromUtf8(p.text), &window);
        edit->setGeometry(p.x, p.y, p.w, p.h);
    }
    for (const Placed &p : labels) {
        auto *label = new QLabel(QString::fromUtf8(p.text), &window);
        label->move(p.x, p.y);
        label->adjustSize();
    }
    for (const Placed &p : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(p.text), &window);
        button->setGeometry(p.x, p.y, p.w, p.h);
    }
    reportFirstPaint(window);
    window.show();
    return QApplication::exec();
}
