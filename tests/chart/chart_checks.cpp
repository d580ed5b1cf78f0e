// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_checks.h"

#include "chart_layout.h"
#include "chart_size.h"
#include "solving_pass.h"

#include <QFont>
#include <QPainter>

using namespace vizozeda;
using testsupport::kChartClient;

namespace chartcheck {

// These helpers fill a chart and draw it without a main window. A pass writes its five texts into
// a map and runs solvingPass on the window, whose calls to clear, add points and repaint go on to
// the chart. The chart is held by reference, so it must outlive the window. Its content can then
// be rendered into a white image of the client size, where pixels of one colour are counted.
ChartWindow::ChartWindow(ChartWidget &chart)
    : m_chart(chart)
{
    m_texts = { { Field::Edit1, "-1" },
                { Field::Edit2, "-2" },
                { Field::Edit3, "3" },
                { Field::Edit7, "2" },
                { Field::Edit8, "-4" } };
}

void ChartWindow::pass(const std::string &a, const std::string &b, const std::string &c,
                       const std::string &minX, const std::string &maxX)
{
    m_texts[Field::Edit1] = a;
    m_texts[Field::Edit2] = b;
    m_texts[Field::Edit3] = c;
    // The arguments come minimum first, but Edit8 holds the minimum and Edit7 the maximum.
    m_texts[Field::Edit8] = minX;
    m_texts[Field::Edit7] = maxX;
    solvingPass(*this, ".");
}

std::string ChartWindow::text(Field field) const
{
    // A lookup with find leaves the map unchanged, and a field without an entry reads as empty.
    const auto it = m_texts.find(field);
    return it == m_texts.end() ? std::string() : it->second;
}

void ChartWindow::setText(Field field, const std::string &text)
{
    m_texts[field] = text;
}

AxisRanges ranges(Extended x0, Extended x1, Extended y0, Extended y1)
{
    return { { x0, x1 }, { y0, y1 } };
}

QImage blankImage()
{
    QImage image(kChartClient.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage renderChart(const ChartWidget &chart)
{
    QImage image = blankImage();
    QPainter painter(&image);
    chart.renderClientArea(painter, kChartClient);
    return image;
}

int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    // bottom() is the title's last row, so one more is the first row beneath it.
    const int below = ChartLayout::compute(kChartClient, std::nullopt, ".").title.bottom() + 1;
    for (int y = below; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

void substituteSerif()
{
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), { QStringLiteral("Liberation Serif"),
                                                             QStringLiteral("DejaVu Serif") });
}

} // namespace chartcheck
