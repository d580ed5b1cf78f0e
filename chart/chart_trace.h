// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trace point: one of the chart's points, stepped to by keys from anywhere in the chart's
// window, marked on the screen (never in a picture) with its x and y beside it, and kept in
// view by scrolling the axes. Alt+Right and Alt+Left step to the next and the previous point,
// the first press after the series changed starting at the first or last point in view;
// Alt+Home and Alt+End go to the first and the last point; Alt+Up and Alt+Down to the next
// landmark right or left (landmarks.h); Esc takes the point away. It changes nothing but the
// trace point and, to keep it in view, the axes' ranges.

#include "chart_layout.h"
#include "landmarks.h"
#include "series_search.h"

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ChartWidget;
class QPainter;

namespace vizozeda {

enum class TraceKey { Next, Previous, First, Last, NextLandmark, PreviousLandmark };

struct TraceStep
{
    std::uint64_t index = 0;
    bool moved = false; // false at an end, where the key has nowhere to go
    bool operator==(const TraceStep &) const = default;
};

// Where `key` takes the trace from `current` (absent before the first step) among `count`
// points with these landmarks (which hold both ends); a first step starts where `inView`
// (pointsTowards) says. Absent when there are no points.
std::optional<TraceStep> traceStep(TraceKey key, std::optional<std::uint64_t> current,
                                   std::uint64_t count, const std::vector<Landmark> &landmarks,
                                   const IndexRange &inView);

// The ranges that bring (x, y) into `view`, each axis it lies outside of centred on it and as
// wide as before; absent where it is in view already or the result would not be finite.
std::optional<AxisRanges> rangesShowing(const AxisRanges &view, double x, double y);

// Where steps into the view start: first, the first point whose x the view shows, and last,
// the last one; where it shows none, the nearest point to its right and the nearest to its left
// (the same point where all lie on one side). Absent for an empty series.
std::optional<IndexRange> pointsTowards(const SeriesData &series, const AxisRange &x);

class ChartTrace : public QObject
{
    Q_OBJECT

public:
    // The keys as shortcuts of the chart's whole window; the mark as the chart's screen overlay.
    explicit ChartTrace(ChartWidget *chart);

    // What a key does: a step, which scrolls the view where the point leaves it.
    void press(TraceKey key);
    // Puts the point at `index` of the series (from the table of values), scrolling as a step.
    void moveTo(std::uint64_t index);
    // Takes the point away (Esc, a new pass, the automatic axes restored).
    void clear();

    std::optional<std::uint64_t> index() const { return m_index; }
    // The landmarks of the chart's series as it is now, and the one at a point (kinds 0: none).
    const std::vector<Landmark> &landmarks() const;
    Landmark landmarkAt(std::uint64_t index) const;

    // How the point is marked: an outer ring dark against the plot's white, an inner one light
    // against the series' blue, so that one of the two stands out at 3:1 or more wherever it
    // lies.
    static void paintMark(QPainter &painter, const ChartLayout &layout, double x, double y,
                          const std::string &separator);

signals:
    // After every key: where the point is now (absent without points), whether it moved and
    // whether the view scrolled to keep it in.
    void stepped(vizozeda::TraceKey key, std::optional<std::uint64_t> index, bool moved,
                 bool scrolled);
    // Whenever the point is put elsewhere, by a key or by moveTo.
    void movedTo(std::uint64_t index);
    void cleared();

private:
    bool place(std::uint64_t index); // true where the view scrolled

    ChartWidget *m_chart;
    std::optional<std::uint64_t> m_index;
    mutable std::optional<std::vector<Landmark>> m_landmarks; // found when first asked for
};

} // namespace vizozeda
