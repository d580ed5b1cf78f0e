#pragma once
// Save chart: the chart as drawn on screen, written as a placeable Windows Metafile.

class ChartWidget;
class QString;

namespace vizozeda {

// Writes the chart into fileName; throws a Failure with the user's message when it cannot.
void savePicture(const ChartWidget &chart, const QString &fileName);

} // namespace vizozeda
